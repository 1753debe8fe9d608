#include "directory/feed_directory.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace turnavi::directory {

namespace {

void appendEscaped(QByteArray& out, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  for (char ch : utf8) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        // Control characters are not allowed in XML 1.0 at all.
        if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
    }
  }
}

void attribute(QByteArray& out, const char* name, const QString& value) {
  out += ' ';
  out += name;
  out += "=\"";
  appendEscaped(out, value);
  out += '"';
}

// 64-bit FNV-1a over the UTF-8 of the parts, as 16 hex digits.
QString hashId(const QString& a, const QString& b, const QString& c) {
  quint64 h = 1469598103934665603ULL;
  for (const QString* part : {&a, &b, &c}) {
    const QByteArray bytes = part->toUtf8();
    for (char ch : bytes) {
      h ^= static_cast<unsigned char>(ch);
      h *= 1099511628211ULL;
    }
    h ^= 0xff;  // separator
    h *= 1099511628211ULL;
  }
  return QStringLiteral("%1").arg(h, 16, 16, QLatin1Char('0'));
}

struct Entry {
  const FeedItem* item;
  QString title;
  QString columnist;
};

}  // namespace

std::vector<const FeedSource*> feedsOf(const FeedList& list) {
  std::vector<const FeedSource*> out;
  for (const FeedGroup& g : list.groups)
    for (const FeedNewspaper& n : g.newspapers)
      for (const FeedSource& f : n.feeds) out.push_back(&f);
  return out;
}

void splitColumn(const FeedItem& item, QString& columnist, QString& title) {
  title = item.title;
  columnist = item.author;
  if (!columnist.isEmpty()) return;
  for (const QLatin1String sep : {QLatin1String(" - "), QLatin1String(": "), QLatin1String(" – ")}) {
    const qsizetype at = item.title.indexOf(sep);
    if (at > 0 && at + sep.size() < item.title.size()) {
      columnist = item.title.left(at).trimmed();
      title = item.title.mid(at + sep.size()).trimmed();
      return;
    }
  }
}

QByteArray buildFeedDirectory(const FeedList& list, const std::vector<FeedContent>& contents) {
  QByteArray out;
  out.reserve(64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gazetedizini kaynak=\"feeds\">\n<gruplar>\n";
  for (const FeedGroup& g : list.groups) {
    out += "<grup";
    attribute(out, "id", g.id);
    attribute(out, "caption", g.caption);
    out += "/>\n";
  }
  out += "</gruplar>\n<gazeteler>\n";
  for (const FeedGroup& g : list.groups) {
    for (const FeedNewspaper& n : g.newspapers) {
      out += "<gazete";
      attribute(out, "id", n.id);
      attribute(out, "caption", n.caption);
      attribute(out, "grup", g.id);
      out += "/>\n";
    }
  }
  // One section list for every newspaper, in order of first use.
  QStringList sectionIds;
  QHash<QString, QString> sectionCaption;
  for (const FeedSource* f : feedsOf(list)) {
    const QString id = QStringLiteral("b-") + slugOf(f->caption);
    if (sectionCaption.contains(id)) continue;
    sectionCaption.insert(id, f->caption);
    sectionIds << id;
  }
  out += "</gazeteler>\n<bolumler>\n";
  for (const QString& id : sectionIds) {
    out += "<bolum";
    attribute(out, "id", id);
    attribute(out, "caption", sectionCaption.value(id));
    out += "/>\n";
  }
  out += "</bolumler>\n<basliklar>\n";

  size_t feedIndex = 0;
  QSet<QString> usedIds;
  for (const FeedGroup& g : list.groups) {
    for (const FeedNewspaper& n : g.newspapers) {
      // The newspaper's items by section, in order of the section's first feed.
      QStringList order;
      QHash<QString, std::vector<Entry>> bySection;
      for (const FeedSource& f : n.feeds) {
        const FeedContent* content = feedIndex < contents.size() ? &contents[feedIndex] : nullptr;
        ++feedIndex;
        const QString section = QStringLiteral("b-") + slugOf(f.caption);
        if (!bySection.contains(section)) order << section;
        std::vector<Entry>& entries = bySection[section];
        if (content == nullptr || !content->ok) continue;
        for (const FeedItem& item : content->items) {
          Entry e{&item, item.title, QString()};
          if (f.columnists) splitColumn(item, e.columnist, e.title);
          entries.push_back(std::move(e));
        }
      }
      for (const QString& section : order) {
        std::vector<Entry>& entries = bySection[section];
        // Merged feeds: newest first again (stable: feed order among equals).
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.item->date > b.item->date; });
        for (const Entry& e : entries) {
          if (e.title.isEmpty()) continue;
          const FeedItem& item = *e.item;
          const QString key = storyKey(item);
          const QString id = QStringLiteral("g") + hashId(n.id, section, key);
          if (usedIds.contains(id)) continue;  // the same story again in this section
          usedIds.insert(id);
          out += "<g";
          attribute(out, "id", id);
          attribute(out, "k", n.id);
          attribute(out, "b", section);
          attribute(out, "c", e.title);
          if (!item.link.isEmpty()) attribute(out, "u", item.link);
          if (!e.columnist.isEmpty()) {
            attribute(out, "y", e.columnist);
            attribute(out, "yi", columnistId(e.columnist));
          }
          out += "/>\n";
        }
      }
    }
  }
  out += "</basliklar>\n</gazetedizini>\n";
  return out;
}

}  // namespace turnavi::directory
