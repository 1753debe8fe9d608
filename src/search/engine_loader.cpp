// Engine definitions: parsing the document and building the engines.
#include "search/engine_loader.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

#include "core/program_data.h"
#include "core/text_files.h"
#include "search/search_engines.h"
#include "transfer/transfer_channels.h"

// The resource lives in this static library; its initialiser has to be referenced from
// outside any namespace.
static void initSearchEnginesResource() { Q_INIT_RESOURCE(search_engines); }

namespace turnavi {

EngineDefinitions ParseEngineDefinitions(const QString& documentText) {
  EngineDefinitions out;
  const QByteArray utf8 = documentText.toUtf8();
  pugi::xml_document doc;
  if (!doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8)) {
    return out;
  }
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
    bool duplicate = false;
    for (const EngineDefinition& d : out.engines) duplicate = duplicate || d.name == name;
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

QString SearchEnginesFileText(const QString& path) { return EscapeTurkishChars(ReadWholeFile(path)); }

QString DevelopmentSearchEnginesPath() {
  return QDir(ProgramDataFolder()).filePath(QStringLiteral("SearchEngines.xml"));
}

QString SearchEnginesDocumentText(bool developmentMode) {
  return developmentMode ? SearchEnginesFileText(DevelopmentSearchEnginesPath()) : BuiltInSearchEnginesText();
}

EngineLoadReport LoadSearchEngines(SearchEngineModel& model, transfer::TransferChannels& channels,
                                   const QString& documentText, bool firstRun, const QString& storedEngines) {
  EngineLoadReport report;
  model.clear();
  EngineDefinitions definitions = ParseEngineDefinitions(documentText);
  report.problems = definitions.problems;

  int index = 0;
  for (EngineDefinition& d : definitions.engines) {
    auto engine = std::make_unique<CSearchEngine>();
    engine->Name = d.name;
    engine->Caption = d.caption;
    engine->ScriptText = std::move(d.script);
    CSearchEngine* added = model.addEngine(std::move(engine));
    if (!added) continue;  // ParseEngineDefinitions already left duplicates out
    ++index;
    added->Init(channels.LoadInetSearch(index));
    if (!added->IsUsable()) report.problems << added->Name + QStringLiteral(": ") + added->LoadError();
  }

  if (firstRun) {
    model.setAllChecked(true);
  } else if (!storedEngines.isEmpty()) {
    for (const QString& name : storedEngines.split(QLatin1Char('|'))) model.setChecked(name, true);
  }
  return report;
}

}  // namespace turnavi
