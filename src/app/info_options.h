// `turnavi --version` and `turnavi --help`: answered before any window or display is
// needed, so they work in a terminal without a desktop session.
#pragma once

namespace turnavi::app {

// When the whole command line is one of --version, --help or -h, prints the answer
// to stdout and returns the exit status (0); otherwise returns -1 and start-up goes on
// (any other argument text is the start-up routine's to judge).
int AnswerInfoOption(int argc, char* argv[]);

}  // namespace turnavi::app
