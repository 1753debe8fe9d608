// The result list's "save the links" command: tells the user when there is nothing to
// write (no row, or no check mark for "Seçilmiş olanları kaydet") instead of writing an
// empty file; otherwise the save dialog in the folder last saved to, with a file name
// made from the query, and the file of the chosen type (HTML, tab-separated or
// comma-separated). Problems are told, never silent.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "search/result_row.h"

class QWidget;

namespace turnavi {
class SettingsStore;
}

namespace turnavi::mainwindow {

class UserPrompts;

// The types the save dialog offers, in the order of turnavi::ExportFileType.
const QStringList& exportFilters();

// What is said when the scope leaves no row to write.
inline const QString kNothingToExportAll =
    QStringLiteral("Listede sonuç yok; kaydedilecek bir şey olmadığı için dosya yazılmadı.");
inline const QString kNothingToExportChecked = QStringLiteral(
    "İşaretlenmiş sonuç yok; kaydedilecek bir şey olmadığı için dosya yazılmadı.\n"
    "Kaydetmek istediğiniz sonuçların kutucuklarını işaretleyin ya da \"Tümünü kaydet\"i seçin.");

// `rows`: the rows the list shows, in its order; `scope`: turnavi::ExportScope;
// `query`: the query box's text. The folder is kept in the settings ("Results"/
// "ExportFolder").
void exportLinks(QWidget* parent, UserPrompts& prompts, SettingsStore& store, const QVector<ResultRow>& rows,
                 int scope, const QString& query);

}  // namespace turnavi::mainwindow
