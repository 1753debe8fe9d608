// Loading the engine definition document: the ten shipped engines are built into the
// program (the resource ":/turnavi/SearchEngines.xml"); development mode reads
// "SearchEngines.xml" from the program's data folder instead (beside the executable in
// a build, <prefix>/share/turnavi when installed), so that engines can be changed
// without rebuilding.
//
// Document shape: any number of <SearchEngine name="..." caption="..."> elements,
// anywhere in the document, each with a <ScriptCode> child whose first child node (a
// CDATA section) holds the script.
//
// Usage (window and CLI alike):
//   SearchEngineModel engines;
//   transfer::TransferChannels channels;
//   const EngineLoadReport report = LoadSearchEngines(
//       engines, channels, SearchEnginesDocumentText(developmentMode), firstRun,
//       settings.value("Search", "Engines"));
//   // report.problems: definitions left out (no name, no script, a duplicate name) and
//   // engines whose script did not compile; nothing of it stops the loading.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace turnavi {

namespace transfer {
class TransferChannels;
}
class SearchEngineModel;

// One <SearchEngine> element of the document.
struct EngineDefinition {
  QString name;
  QString caption;
  QString script;
};

struct EngineDefinitions {
  std::vector<EngineDefinition> engines;  // in document order, usable ones only
  QStringList problems;                   // one line per definition left out
};

// The definitions of a document text. A text that does not parse gives no engine (and
// no problem line: an unreadable document is an empty one). A definition without a
// name or without a ScriptCode child, and a second definition of a name, are left out
// with a problem line.
EngineDefinitions ParseEngineDefinitions(const QString& documentText);

// The built-in document.
QString BuiltInSearchEnginesText();
// The document as development mode reads it: the file read whole and passed through
// EscapeTurkishChars. A missing file gives the empty text.
QString SearchEnginesFileText(const QString& path);
// The path development mode reads: "SearchEngines.xml" in the program's data folder
// (ProgramDataFolder: <prefix>/share/turnavi when installed, the executable's folder in
// a build).
QString DevelopmentSearchEnginesPath();
// The document text of the run mode.
QString SearchEnginesDocumentText(bool developmentMode);

struct EngineLoadReport {
  QStringList problems;  // definitions left out and engines whose script did not compile
};

// Replaces the engines of `model` with those of `documentText`: one CSearchEngine per
// definition, in document order, each with its own script engine and its own channel
// (element i of InetSearch for the i-th engine), each a row of the model. On the first
// run every engine is ticked; otherwise the names in `storedEngines` (joined by "|")
// are ticked, and a name no engine bears is skipped.
EngineLoadReport LoadSearchEngines(SearchEngineModel& model, transfer::TransferChannels& channels,
                                   const QString& documentText, bool firstRun, const QString& storedEngines);

}  // namespace turnavi
