// The query text the search command hands to every engine, built from what the user
// typed in the search box.
#pragma once

#include <QString>

namespace turnavi {

// Cuts `typed` into words with Parser and joins them with "|". A word holding a blank
// (only a quoted phrase can) is sent as "%22" + the word with its blanks turned into
// "+" + "%22". Nothing else is encoded, so "x+y" gives "x|+|y". Reading stops at the
// first empty word: "a", two quotes, "b" gives "a". An empty box gives the empty text.
QString buildQueryText(const QString& typed);

}  // namespace turnavi
