// The engines of a turnavi-cli command: loaded from the documents the options name (or
// the program's own), with the loader's problems on stderr, and the fixture route that
// tests and development use to reach sample pages over https.
#pragma once

#include <QString>
#include <QStringList>

namespace turnavi {
class SearchEngineModel;
namespace transfer {
class TransferChannels;
}
}  // namespace turnavi

namespace turnavi::cli {

// Loads the engines of `files` (each read as development mode reads its document), or,
// with no file, the built-in documents and the user's engine folder. Problems go to
// stderr prefixed with `command`. False (after a message) when no engine was defined.
bool LoadCliEngines(const QString& command, const QStringList& files, transfer::TransferChannels& channels,
                    SearchEngineModel& engines);

// Parses the value of --fixture-server (a port of 127.0.0.1) and turns the fixture
// route on. An error message on a bad value, else the empty text.
QString RouteToFixtureServer(const QString& value, transfer::TransferChannels& channels);

// Writes one line to stderr / text to stdout, as UTF-8.
void PrintErr(const QString& line);
void PrintOut(const QString& text);

}  // namespace turnavi::cli
