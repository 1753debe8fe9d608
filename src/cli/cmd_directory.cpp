// turnavi-cli directory: not available in this build yet.
#include <cstdio>

#include "cli/commands.h"

namespace turnavi::cli {

int runDirectory(const QStringList& /*args*/) {
  std::fputs("turnavi-cli: the 'directory' command is not available in this build yet\n", stderr);
  return 2;
}

}  // namespace turnavi::cli
