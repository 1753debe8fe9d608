// Runs one search session to its end or its time-out: the one run loop of the
// commands that search (search, check-engines).
//
//   SearchEngineModel engines; …                    // loaded, the engines to ask ticked
//   SearchSession session(engines);
//   const SearchEnd end = runSearch(session, engines, request, 60s, /*stopOnInterrupt=*/true);
//   session.results() / session.currentFigures() …
//
// Every engine's script deadline is the time-out's moment, so no script runs past it.
// At the time-out (or Ctrl-C, when asked) every channel of the search is cancelled and
// the rows that arrived stay in the session.
#pragma once

#include <chrono>

#include "search/search_session.h"

namespace turnavi {
class SearchEngineModel;
}

namespace turnavi::cli {

enum class SearchEnd { Finished, TimedOut, Interrupted };

SearchEnd runSearchSession(SearchSession& session, SearchEngineModel& engines, const SearchRequest& request,
                           std::chrono::milliseconds timeout, bool stopOnInterrupt = false);

}  // namespace turnavi::cli
