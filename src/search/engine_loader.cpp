// Engine definitions: parsing the document and building the engines.
#include "search/engine_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pugixml.hpp>

#include "core/program_data.h"
#include "core/text_files.h"
#include "core/turkish_text.h"
#include "core/xml_load.h"
#include "search/search_engines.h"
#include "transfer/http_interface.h"
#include "transfer/transfer_channels.h"

// The resource lives in this static library; its initialiser has to be referenced from
// outside any namespace.
static void initSearchEnginesResource() { Q_INIT_RESOURCE(search_engines); }
static void initEnginePackResource() { Q_INIT_RESOURCE(engine_pack); }

namespace turnavi {

EngineDefinitions ParseEngineDefinitions(const QString& documentText, const QStringList& taken) {
  EngineDefinitions out;
  const QByteArray utf8 = documentText.toUtf8();
  pugi::xml_document doc;
  if (!loadXmlStrict(doc, utf8.constData(), static_cast<size_t>(utf8.size())).ok) return out;
  int position = 0;
  for (const pugi::xpath_node& hit : doc.select_nodes("//SearchEngine")) {
    ++position;
    const pugi::xml_node element = hit.node();
    const pugi::xml_attribute nameAttr = element.attribute("name");
    const QString caption = QString::fromUtf8(element.attribute("caption").value());
    if (!nameAttr || QString::fromUtf8(nameAttr.value()).isEmpty()) {
      out.problems << QStringLiteral("Arama motoru tanımı %1 (%2): \"name\" özniteliği yok, motor alınmadı")
                          .arg(position)
                          .arg(caption);
      continue;
    }
    const QString name = QString::fromUtf8(nameAttr.value());
    const pugi::xml_node code = element.child("ScriptCode");
    if (!code) {
      out.problems << QStringLiteral("%1: ScriptCode yok, motor alınmadı").arg(name);
      continue;
    }
    if (transfer::IsReservedClientName(name)) {
      out.problems << QStringLiteral("%1: bu ad başka bir aktarım istemcisinin, motor alınmadı").arg(name);
      continue;
    }
    // "|" separates the names in the saved list of ticked engines.
    if (name.contains(QLatin1Char('|'))) {
      out.problems << QStringLiteral("%1: adda \"|\" olamaz, motor alınmadı").arg(name);
      continue;
    }
    // Names are keys of the settings, the engine tree and the transfer clients: two that
    // differ only in case would be confused.
    bool duplicate = taken.contains(name, Qt::CaseInsensitive);
    for (const EngineDefinition& d : out.engines)
      duplicate = duplicate || d.name.compare(name, Qt::CaseInsensitive) == 0;
    if (duplicate) {
      out.problems << QStringLiteral("%1: bu adla ikinci bir motor tanımı, alınmadı").arg(name);
      continue;
    }
    out.engines.push_back({name, caption, QString::fromUtf8(code.first_child().value())});
  }
  return out;
}

QString BuiltInSearchEnginesText() {
  initSearchEnginesResource();
  QFile file(QStringLiteral(":/turnavi/SearchEngines.xml"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString BuiltInEnginePackText() {
  initEnginePackResource();
  QFile file(QStringLiteral(":/turnavi/EnginePack.xml"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

QString UserEnginesFolder() {
  // GenericDataLocation + the program's name rather than AppDataLocation, so that the
  // CLI (whose application name differs) reads the window's folder.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Turnavi/engines");
}

std::vector<EngineDocument> UserEngineDocuments(const QString& folder) {
  std::vector<EngineDocument> out;
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return out;
  // QDir::System too: a link to a device or a named pipe is listed, then refused by
  // ReadRegularFile (and reported), rather than left out without a word.
  const QFileInfoList files =
      dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::System, QDir::Name);
  for (const QFileInfo& file : files) out.push_back(UserEngineDocument(file.absoluteFilePath()));
  return out;
}

EngineDocument UserEngineDocument(const QString& path) {
  EngineDocument doc;
  doc.source = path;
  FileReadProblem problem;
  const QByteArray bytes = ReadRegularFile(doc.source, kMaxEngineDocumentBytes, &problem);
  switch (problem) {
    case FileReadProblem::None: doc.text = QString::fromUtf8(bytes); break;
    case FileReadProblem::NotRegular: doc.readProblem = QStringLiteral("sıradan bir dosya değil"); break;
    case FileReadProblem::TooLarge:
      doc.readProblem = QStringLiteral("%1 MB'tan büyük").arg(kMaxEngineDocumentBytes / (1024 * 1024));
      break;
    case FileReadProblem::Missing:
    case FileReadProblem::Unreadable: doc.readProblem = QStringLiteral("okunamadı"); break;
  }
  return doc;
}

std::vector<EngineDocument> SearchEngineDocuments(bool developmentMode) {
  std::vector<EngineDocument> docs;
  // A new user's first search must reach services that answer today: outside
  // development mode the first run ticks the pack, not the ten engines of old whose
  // services are gone; development mode, whose test server answers for the ten,
  // ticks those.
  docs.push_back({SearchEnginesDocumentText(developmentMode), QString(), developmentMode});
  docs.push_back({BuiltInEnginePackText(), QString(), !developmentMode});
  for (EngineDocument& d : UserEngineDocuments()) docs.push_back(std::move(d));
  return docs;
}

QString SearchEnginesFileText(const QString& path) {
  // The scripts in their CDATA sections keep their letters; names and captions are
  // escaped as the file format has always had them.
  return EscapeTurkishCharsOutsideCData(ReadWholeFile(path));
}

QString DevelopmentSearchEnginesPath() {
  return QDir(ProgramDataFolder()).filePath(QStringLiteral("SearchEngines.xml"));
}

QString SearchEnginesDocumentText(bool developmentMode) {
  return developmentMode ? SearchEnginesFileText(DevelopmentSearchEnginesPath()) : BuiltInSearchEnginesText();
}

EngineLoadReport LoadSearchEngines(SearchEngineModel& model, transfer::TransferChannels& channels,
                                   const QString& documentText, bool firstRun, const QString& storedEngines) {
  return LoadSearchEngines(model, channels, std::vector<EngineDocument>{{documentText, QString(), true}}, firstRun,
                           storedEngines);
}

EngineLoadReport LoadSearchEngines(SearchEngineModel& model, transfer::TransferChannels& channels,
                                   const std::vector<EngineDocument>& documents, bool firstRun,
                                   const QString& storedEngines, const QString& fileAccessEngines) {
  EngineLoadReport report;
  const QStringList allowedFiles = fileAccessEngines.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  model.clear();
  QStringList taken;
  QStringList tickedFirst;
  int index = 0;
  for (const EngineDocument& doc : documents) {
    const bool user = !doc.source.isEmpty();
    const QString prefix = user ? QFileInfo(doc.source).fileName() + QStringLiteral(": ") : QString();
    auto note = [&](const QString& line) {
      report.problems << prefix + line;
      if (user) report.userProblems << prefix + line;
    };
    if (user && !doc.readProblem.isEmpty()) {
      note(QStringLiteral("belge %1, motorları alınmadı").arg(doc.readProblem));
      continue;
    }
    if (user) {
      const QByteArray utf8 = doc.text.toUtf8();
      pugi::xml_document parsed;
      const XmlLoadResult loaded = loadXmlStrict(parsed, utf8.constData(), static_cast<size_t>(utf8.size()));
      if (!loaded.ok) {
        note(QStringLiteral("belge okunamadı (%1), motorları alınmadı").arg(loaded.description));
        continue;
      }
    }
    EngineDefinitions definitions = ParseEngineDefinitions(doc.text, taken);
    for (const QString& problem : definitions.problems) note(problem);
    for (EngineDefinition& d : definitions.engines) {
      auto engine = std::make_unique<CSearchEngine>();
      engine->Name = d.name;
      engine->Caption = d.caption;
      engine->ScriptText = std::move(d.script);
      CSearchEngine* added = model.addEngine(std::move(engine));
      if (!added) continue;  // ParseEngineDefinitions already left duplicates out
      taken << added->Name;
      if (doc.tickedOnFirstRun) tickedFirst << added->Name;
      ++index;
      // Before Init: the script's top-level code runs there.
      added->Library().SetFileAccess(!user || allowedFiles.contains(added->Name));
      added->Init(channels.LoadInetSearch(index));
      if (!added->IsUsable()) note(added->Name + QStringLiteral(": ") + added->LoadError());
    }
  }

  if (firstRun) {
    for (const QString& name : tickedFirst) model.setChecked(name, true);
  } else if (!storedEngines.isEmpty()) {
    for (const QString& name : storedEngines.split(QLatin1Char('|'))) model.setChecked(name, true);
  }
  return report;
}

}  // namespace turnavi
