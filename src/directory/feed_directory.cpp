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

std::shared_ptr<const DirectoryDocument> feedDirectory(const FeedList& list, const std::vector<FeedContent>& contents) {
  DirectoryDocument::Builder out;
  for (const FeedGroup& g : list.groups) out.addGroup(g.id, g.caption);
  for (const FeedGroup& g : list.groups)
    for (const FeedNewspaper& n : g.newspapers) out.addNewspaper(n.id, n.caption, g.id);
  // One section list for every newspaper, in order of first use.
  QSet<QString> sectionIds;
  for (const FeedSource* f : feedsOf(list)) {
    const QString id = QStringLiteral("b-") + slugOf(f->caption);
    if (sectionIds.contains(id)) continue;
    sectionIds.insert(id);
    out.addSection(id, f->caption);
  }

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
          const QString id = QStringLiteral("g") + hashId(n.id, section, storyKey(item));
          if (usedIds.contains(id)) continue;  // the same story again in this section
          usedIds.insert(id);
          out.addItem(id, n.id, section, e.title, item.link, e.columnist,
                      e.columnist.isEmpty() ? QString() : columnistId(e.columnist));
        }
      }
    }
  }
  return out.finish();
}

QByteArray writeFeedDirectory(const DirectoryDocument& directory) {
  QByteArray out;
  out.reserve(64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gazetedizini kaynak=\"feeds\">\n<gruplar>\n";
  for (const Group& g : directory.groups()) {
    out += "<grup";
    attribute(out, "id", text(g.id));
    attribute(out, "caption", text(g.caption));
    out += "/>\n";
  }
  out += "</gruplar>\n<gazeteler>\n";
  for (const Newspaper& n : directory.newspapers()) {
    out += "<gazete";
    attribute(out, "id", text(n.id));
    attribute(out, "caption", text(n.caption));
    attribute(out, "grup", text(n.grup));
    out += "/>\n";
  }
  out += "</gazeteler>\n<bolumler>\n";
  for (const Section& s : directory.sections()) {
    out += "<bolum";
    attribute(out, "id", text(s.id));
    attribute(out, "caption", text(s.caption));
    out += "/>\n";
  }
  out += "</bolumler>\n<basliklar>\n";
  for (const Item& item : directory.allItems()) {
    out += "<g";
    attribute(out, "id", text(item.id));
    attribute(out, "k", text(item.k));
    attribute(out, "b", text(item.b));
    attribute(out, "c", text(item.c));
    if (item.u != nullptr) attribute(out, "u", text(item.u));
    if (item.y != nullptr) {
      attribute(out, "y", text(item.y));
      attribute(out, "yi", text(item.yi));
    }
    out += "/>\n";
  }
  out += "</basliklar>\n</gazetedizini>\n";
  return out;
}

QByteArray buildFeedDirectory(const FeedList& list, const std::vector<FeedContent>& contents) {
  return writeFeedDirectory(*feedDirectory(list, contents));
}

}  // namespace turnavi::directory
