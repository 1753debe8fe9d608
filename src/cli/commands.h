// Sub-commands of turnavi-cli. Each takes the arguments after its own name and
// returns the process exit code.
#pragma once

#include <QStringList>

namespace turnavi::cli {

int runScript(const QStringList& args);
int runSearch(const QStringList& args);
int runDirectory(const QStringList& args);
int runCheckEngines(const QStringList& args);
int runFeeds2Directory(const QStringList& args);
int runTryEngine(const QStringList& args);
int runWatch(const QStringList& args);

}  // namespace turnavi::cli
