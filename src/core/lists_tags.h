// Delimited lists ("a|b|c": short identifiers kept in one settings value) and item
// tags ("id|12|type|gazete": alternating names and values attached to a tree node or
// list row). Pure functions of their texts; every comparison is exact.
#pragma once

#include <QString>

namespace turnavi {

// The separator of both formats.
inline constexpr QChar kListSeparator = u'|';

// The value stored under `name` in `tag`, or the empty text when no pair has that
// name. A name given twice yields its later value. A malformed tag (an odd number of
// fields) has its last, unpaired field ignored.
QString GetTagValue(const QString& tag, const QString& name);

// The list with duplicates dropped (first occurrence kept) and `item` appended when it
// is not yet a member. Empty members (from "a||b") are ordinary members.
QString AddToList(const QString& list, const QString& item);

// The list with duplicates dropped and `item` removed when present; removing an
// absent item is a normal call. An empty set gives the empty text.
QString RemoveFromList(const QString& list, const QString& item);

}  // namespace turnavi
