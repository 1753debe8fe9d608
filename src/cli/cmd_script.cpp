// turnavi-cli script: not available in this build yet.
#include <cstdio>

#include "cli/commands.h"

namespace turnavi::cli {

int runScript(const QStringList& /*args*/) {
  std::fputs("turnavi-cli: the 'script' command is not available in this build yet\n", stderr);
  return 2;
}

}  // namespace turnavi::cli
