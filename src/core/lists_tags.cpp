// Delimited lists and item tags.
#include "core/lists_tags.h"

#include <QStringList>

namespace turnavi {

namespace {

// The members of a list in order of first occurrence; the empty list has none.
QStringList uniqueMembers(const QString& list) {
  QStringList members;
  if (list.isEmpty()) return members;
  for (const QString& item : list.split(kListSeparator)) {
    if (!members.contains(item)) members.append(item);
  }
  return members;
}

}  // namespace

QString GetTagValue(const QString& tag, const QString& name) {
  if (tag.isEmpty()) return QString();
  const QStringList fields = tag.split(kListSeparator);
  QString value;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    if (fields[i] == name) value = fields[i + 1];
  }
  return value;
}

QString AddToList(const QString& list, const QString& item) {
  QStringList members = uniqueMembers(list);
  if (!members.contains(item)) members.append(item);
  return members.join(kListSeparator);
}

QString RemoveFromList(const QString& list, const QString& item) {
  QStringList members = uniqueMembers(list);
  members.removeOne(item);
  return members.join(kListSeparator);
}

}  // namespace turnavi
