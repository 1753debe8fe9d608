#include "directory/feed_list.h"

#include <pugixml.hpp>

#include <QHash>

#include <set>

#include "core/turkish_text.h"
#include "core/xml_load.h"
#include "directory/directory_reasons.h"
#include "transfer/body_decoding.h"

namespace turnavi::directory {

namespace {

QString attr(const pugi::xml_node& node, const char* name) {
  return QString::fromUtf8(node.attribute(name).as_string()).trimmed();
}

// text is the OPML 1/2 caption, title the one some readers write instead.
QString captionOf(const pugi::xml_node& outline) {
  QString text = attr(outline, "text");
  if (text.isEmpty()) text = attr(outline, "title");
  return text;
}

bool isFeed(const pugi::xml_node& outline) { return outline.attribute("xmlUrl") != nullptr; }

bool isOutline(const pugi::xml_node& node) {
  return node.type() == pugi::node_element && std::string_view(node.name()) == "outline";
}

bool looksLikeColumnists(const pugi::xml_node& outline, const QString& caption, const QUrl& url) {
  const QString category = attr(outline, "category").toLower();
  if (category.contains(QLatin1String("yazarlar")) || category.contains(QLatin1String("columnists"))) return true;
  const QString slug = slugOf(caption);
  if (slug.contains(QLatin1String("yazar")) || slug.contains(QLatin1String("kose-yazi"))) return true;
  return url.path().toLower().contains(QLatin1String("yazar")) || url.query().toLower().contains(QLatin1String("yazar"));
}

class ListReader {
 public:
  explicit ListReader(const QUrl& base) : base_(base) {}

  void readBody(const pugi::xml_node& body) {
    for (pugi::xml_node child : body.children()) {
      if (!isOutline(child)) continue;
      if (isFeed(child)) {
        // The group only when the feed is kept: a repeated address makes none.
        if (FeedSource feed; makeFeed(child, feed)) addSingleFeed(group(kOtherSourcesCaption), std::move(feed));
      } else {
        readGroup(child);
      }
    }
  }

  FeedList take() { return std::move(list_); }

 private:
  void readGroup(const pugi::xml_node& folder) {
    const QString caption = captionOf(folder);
    if (caption.isEmpty()) return;
    FeedGroup& g = group(caption);
    for (pugi::xml_node child : folder.children()) {
      if (!isOutline(child)) continue;
      if (isFeed(child)) {
        if (FeedSource feed; makeFeed(child, feed)) addSingleFeed(g, std::move(feed));
        continue;
      }
      const QString paper = captionOf(child);
      if (paper.isEmpty()) continue;
      FeedNewspaper& n = newspaper(g, paper);
      addFeedsUnder(n, child);
    }
  }

  // Every feed under folder, at any depth, as a section of the newspaper, in
  // document order. The walk follows the tree's own links instead of recursing, so a
  // list nested however deep cannot exhaust the stack.
  void addFeedsUnder(FeedNewspaper& n, const pugi::xml_node& folder) {
    pugi::xml_node cur = folder.first_child();
    while (cur) {
      if (isOutline(cur)) {
        if (!isFeed(cur)) {
          if (cur.first_child()) {
            cur = cur.first_child();
            continue;
          }
        } else if (FeedSource feed; makeFeed(cur, feed)) {
          if (feed.caption.isEmpty()) feed.caption = kSingleFeedSection;
          n.feeds.push_back(std::move(feed));
        }
      }
      while (cur != folder && !cur.next_sibling()) cur = cur.parent();
      if (cur == folder) break;
      cur = cur.next_sibling();
    }
  }

  void addSingleFeed(FeedGroup& g, FeedSource feed) {
    const QString paper = feed.caption.isEmpty() ? feed.url.host() : feed.caption;
    feed.caption = feed.columnists ? QStringLiteral("Yazarlar") : kSingleFeedSection;
    newspaper(g, paper).feeds.push_back(std::move(feed));
  }

  // False for an outline without a usable address, and for an address the list has
  // named before: a list that names one feed a hundred times fetches it once.
  bool makeFeed(const pugi::xml_node& outline, FeedSource& feed) {
    const QString address = attr(outline, "xmlUrl");
    if (address.isEmpty()) return false;
    feed.url = base_.isValid() ? base_.resolved(QUrl(address)) : QUrl(address);
    if (!feed.url.isValid()) return false;
    feed.url.setFragment(QString());
    if (!addresses_.insert(feed.url.toString(QUrl::FullyEncoded)).second) return false;
    feed.caption = captionOf(outline);
    feed.columnists = looksLikeColumnists(outline, feed.caption, feed.url);
    return true;
  }

  // Groups and newspapers are found by hash, not by a walk of those made so far: a
  // list of a hundred thousand entries is read in linear time.
  FeedGroup& group(const QString& caption) {
    const QString id = QStringLiteral("t-") + slugOf(caption);
    if (const auto it = groupIndex_.constFind(id); it != groupIndex_.constEnd()) return list_.groups[*it];
    groupIndex_.insert(id, list_.groups.size());
    paperIndex_.emplace_back();
    list_.groups.push_back(FeedGroup{id, caption, {}});
    return list_.groups.back();
  }

  // Newspapers are one per caption within a group; the same caption in two groups
  // gives two newspapers with distinct ids.
  FeedNewspaper& newspaper(FeedGroup& g, const QString& caption) {
    QHash<QString, size_t>& index = paperIndex_[static_cast<size_t>(&g - list_.groups.data())];
    if (const auto it = index.constFind(caption); it != index.constEnd()) return g.newspapers[*it];
    index.insert(caption, g.newspapers.size());
    const QString stem = QStringLiteral("k-") + slugOf(caption);
    int& uses = idUses_[stem];
    ++uses;
    const QString id = uses == 1 ? stem : stem + u'-' + QString::number(uses);
    g.newspapers.push_back(FeedNewspaper{id, caption, {}});
    return g.newspapers.back();
  }

  QUrl base_;
  FeedList list_;
  QHash<QString, int> idUses_;
  std::set<QString> addresses_;
  QHash<QString, size_t> groupIndex_;                // group id -> index in list_.groups
  std::vector<QHash<QString, size_t>> paperIndex_;  // per group: caption -> index
};

}  // namespace

int FeedList::feedCount() const {
  int n = 0;
  for (const FeedGroup& g : groups)
    for (const FeedNewspaper& p : g.newspapers) n += static_cast<int>(p.feeds.size());
  return n;
}

QString slugOf(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool dash = false;
  // Small letters by the Turkish rules, Turkish letters as ASCII, accents dropped.
  for (const QChar c : turkishAsciiFold(text)) {
    if (c.isLetterOrNumber()) {
      if (dash && !out.isEmpty()) out += u'-';
      dash = false;
      out += c;
    } else if (c.isMark()) {
      // a mark the fold kept (a spacing one) adds nothing to the slug
    } else {
      dash = true;
    }
  }
  return out.isEmpty() ? QStringLiteral("x") : out;
}

QString columnistId(const QString& name) {
  if (name.trimmed().isEmpty()) return QString();
  return QStringLiteral("y-") + slugOf(name);
}

FeedList readFeedList(const QByteArray& opml, const QUrl& base) {
  const QByteArray utf8 = transfer::DecodeBodyToUtf8(opml, QString());
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
  FeedList list;
  if (!parsed) {
    list.error = directoryReasonText(DirectoryReason::FeedListNotXml, xmlProblemText(parsed.status));
    return list;
  }
  const pugi::xml_node body = doc.child("opml").child("body");
  if (!body) {
    list.error = directoryReasonText(DirectoryReason::NotAFeedList);
    return list;
  }
  ListReader reader(base);
  reader.readBody(body);
  list = reader.take();
  // Newspapers without a usable feed give nothing to show.
  for (FeedGroup& g : list.groups)
    std::erase_if(g.newspapers, [](const FeedNewspaper& n) { return n.feeds.empty(); });
  return list;
}

}  // namespace turnavi::directory
