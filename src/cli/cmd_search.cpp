// turnavi-cli search: not available in this build yet.
#include <cstdio>

#include "cli/commands.h"

namespace turnavi::cli {

int runSearch(const QStringList& /*args*/) {
  std::fputs("turnavi-cli: the 'search' command is not available in this build yet\n", stderr);
  return 2;
}

}  // namespace turnavi::cli
