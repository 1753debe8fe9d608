// The link export command; see export_links.h.
#include "mainwindow/export_links.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/settings_store.h"
#include "mainwindow/prompts.h"
#include "search/link_export.h"

namespace turnavi::mainwindow {

namespace {
const QString kSection = QStringLiteral("Results");
const QString kFolderKey = QStringLiteral("ExportFolder");
}  // namespace

// Built once on first call and returned by reference, so every caller shares the same list.
const QStringList& exportFilters() {
  static const QStringList filters{
      QStringLiteral("HTML dosyası (*.htm *.html)"),
      QStringLiteral("Tab ile ayrılmış (*.txt)"),
      QStringLiteral("Excel Virgül ile ayrılmış (*.csv)"),
  };
  return filters;
}

void exportLinks(QWidget* parent, UserPrompts& prompts, SettingsStore& store, const QVector<ResultRow>& rows,
                 int scope, const QString& query) {
  // Checked before any dialog, so a scope with no rows never opens a save dialog or writes a file.
  if (exportedRowCount(rows, scope) == 0) {
    prompts.message(parent, scope == ExportCheckedRows ? kNothingToExportChecked : kNothingToExportAll);
    return;
  }
  // The folder of the last export while it is still there, else the documents folder.
  QString folder = store.read(kSection, kFolderKey);
  // A stored folder that has since been removed falls back to documents, and then to the home
  // folder if documents is missing too.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  }
  const QString suggested = QDir(folder).filePath(suggestedExportName(query));
  // The tab-separated type is preselected in the dialog.
  const auto choice = prompts.askSaveFile(parent, exportFilters(), ExportTabSeparated, suggested);
  if (!choice || choice->fileName.isEmpty()) return;
  // A name typed without an extension gets the chosen type's.
  const QString fileName = exportFileName(choice->fileName, choice->type);
  QString error;
  // Tab and comma exports share one writer and differ only in the separator.
  switch (choice->type) {
    case ExportHtml: error = SaveLinksAsHtml(fileName, rows, scope); break;
    case ExportTabSeparated: error = SaveLinksAsText(fileName, QStringLiteral("\t"), rows, scope); break;
    case ExportCommaSeparated: error = SaveLinksAsText(fileName, QStringLiteral(","), rows, scope); break;
    // Any other type writes nothing and leaves the stored folder unchanged.
    default: return;
  }
  // A non-empty string is the writer's failure text.
  if (!error.isEmpty()) {
    prompts.error(parent, error);
    return;
  }
  // Only a successful write moves the remembered folder.
  store.write(kSection, kFolderKey, QFileInfo(fileName).absolutePath());
}

}  // namespace turnavi::mainwindow
