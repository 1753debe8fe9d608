#include "directory/feed_reader.h"

#include <pugixml.hpp>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/turkish_text.h"
#include "core/xml_load.h"
#include "directory/directory_reasons.h"
#include "core/html_entities.h"
#include "transfer/body_decoding.h"

namespace turnavi::directory {

namespace {

constexpr int kIstanbulOffsetSeconds = 3 * 3600;

std::string_view localName(const pugi::xml_node& node) {
  std::string_view name = node.name();
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool hasPrefix(const pugi::xml_node& node) { return std::strchr(node.name(), ':') != nullptr; }

pugi::xml_node child(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node c : parent.children())
    if (c.type() == pugi::node_element && localName(c) == local) return c;
  return {};
}

// The raw character data read of one element: a title of megabytes is not a title,
// and what follows the first few kilobytes is never shown.
constexpr size_t kMaxTextBytes = 64 * 1024;

// The feed is parsed without the XML parser's own reference expansion, so that every
// text goes through one decoder once: XML's five references and numbers are HTML's
// too, and HTML's named ones (&eacute;) that a feed leaves in its text come out as
// well, while "&amp;lt;b&amp;gt;" shows as "&lt;b&gt;" as its author escaped it.
QString decoded(const char* raw) { return decodeHtmlEntities(QString::fromUtf8(raw)); }

QString attrText(const pugi::xml_node& node, const char* name) { return decoded(node.attribute(name).as_string()); }

// All character data of an element, CDATA sections included, nested markup too, in
// document order, at most kMaxTextBytes of it. The walk keeps no stack of its own
// beyond the tree's parent links, so no depth of nesting can exhaust the thread's.
QString textOf(const pugi::xml_node& node) {
  QString out;
  size_t taken = 0;
  pugi::xml_node cur = node.first_child();
  while (cur && taken < kMaxTextBytes) {
    if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) {
      std::string_view value = cur.value();
      value = value.substr(0, kMaxTextBytes - taken);
      taken += value.size();
      out += decodeHtmlEntities(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    }
    if (cur.type() == pugi::node_element && cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != node && !cur.next_sibling()) cur = cur.parent();
    if (cur == node) break;
    cur = cur.next_sibling();
  }
  return out;
}

// A title as shown: inline markup the feed left in it removed, blanks collapsed, and
// no longer than kMaxTitleLength (a longer one ends in "…"). html: the text is HTML
// escaped into XML (an Atom text of type "html"), whose own entities come out after
// its markup is gone.
QString cleanText(QString s, bool html = false) {
  // Only the inline markup feeds are known to leave in titles: "<adres>" stays text.
  // A tag's attributes end at the next "<" too: "<b <b <b …" without a ">" would
  // otherwise send every try to the end of the text, and the time up with its square.
  static const QRegularExpression tag(
      QStringLiteral("</?(?:a|b|i|u|em|strong|span|font|small|big|sup|sub|br|p|div|img|mark|q|s|strike)(?:\\s[^<>]*)?/?>"),
      QRegularExpression::CaseInsensitiveOption);
  if (s.contains(u'<')) s.remove(tag);
  if (html && s.contains(u'&')) s = decodeHtmlEntities(s);
  s = s.simplified();
  if (s.size() > kMaxTitleLength) {
    qsizetype cut = kMaxTitleLength - 1;
    if (s[cut - 1].isHighSurrogate()) --cut;
    s.truncate(cut);
    s += u'…';
  }
  return s;
}

QString titleOf(const pugi::xml_node& node) {
  return cleanText(textOf(node), std::string_view(node.attribute("type").as_string()) == "html");
}

// "mail@host (Name)" gives Name; a bare mail address gives nothing.
QString authorName(QString s) {
  s = cleanText(s);
  const qsizetype open = s.indexOf(u'(');
  if (open >= 0 && s.endsWith(u')')) return s.mid(open + 1, s.size() - open - 2).trimmed();
  if (s.contains(u'@') && !s.contains(u' ')) return QString();
  return s;
}

QUrl baseOf(const pugi::xml_node& node, const QUrl& outer) {
  const QString b = attrText(node, "xml:base").trimmed();
  return !b.isEmpty() ? outer.resolved(QUrl(b)) : outer;
}

QString resolve(const QUrl& base, const QString& link) {
  if (link.isEmpty()) return QString();
  const QUrl url(link);
  if (!url.isValid()) return QString();
  return (base.isValid() ? base.resolved(url) : url).toString();
}

enum class Kind { Rss, Rdf, Atom };

FeedItem readItem(const pugi::xml_node& node, Kind kind, const QUrl& outerBase) {
  FeedItem item;
  const QUrl base = baseOf(node, outerBase);
  QString link;
  QString altLink;
  QString dateText;
  for (pugi::xml_node c : node.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view name = localName(c);
    if (name == "title" && item.title.isEmpty()) {
      item.title = titleOf(c);
    } else if (name == "link") {
      if (const QString href = attrText(c, "href").trimmed(); !href.isEmpty()) {
        const std::string_view rel = c.attribute("rel").as_string();
        if ((rel.empty() || rel == "alternate") && link.isEmpty()) link = href;
        else if (altLink.isEmpty()) altLink = href;
      } else if (link.isEmpty() && !(kind == Kind::Rss && hasPrefix(c))) {
        link = textOf(c).trimmed();
      }
    } else if ((name == "guid" || (name == "id" && kind == Kind::Atom)) && item.guid.isEmpty()) {
      item.guid = textOf(c).trimmed();
      const std::string_view permalink = c.attribute("isPermaLink").as_string("true");
      if (name == "guid" && permalink != "false" && altLink.isEmpty() &&
          (item.guid.startsWith(QLatin1String("http://")) || item.guid.startsWith(QLatin1String("https://"))))
        altLink = item.guid;
    } else if (name == "pubDate" || name == "published" || name == "issued") {
      dateText = textOf(c);  // the publication date wins over the others
    } else if ((name == "date" || name == "updated" || name == "modified") && dateText.isEmpty()) {
      dateText = textOf(c);
    } else if (name == "creator" && item.author.isEmpty()) {
      item.author = authorName(textOf(c));
    } else if (name == "author" && item.author.isEmpty()) {
      const pugi::xml_node n = child(c, "name");
      item.author = authorName(n ? textOf(n) : textOf(c));
    }
  }
  if (link.isEmpty()) link = altLink;
  if (link.isEmpty() && kind == Kind::Rdf) link = attrText(node, "rdf:about");
  item.link = resolve(base, link);
  if (!dateText.trimmed().isEmpty()) {
    const QDateTime when = parseFeedDate(dateText);
    if (when.isValid()) item.date = when.toMSecsSinceEpoch();
  }
  return item;
}

int monthOf(const QString& name) {
  static const char16_t* const english[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                            u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
  static const char16_t* const turkish[] = {u"oca", u"şub", u"mar", u"nis", u"may", u"haz",
                                            u"tem", u"ağu", u"eyl", u"eki", u"kas", u"ara"};
  const QString key = turkishLower(QStringView(name).left(3));
  for (int m = 0; m < 12; ++m)
    if (key == QStringView(english[m]) || key == QStringView(turkish[m])) return m + 1;
  return 0;
}

// Seconds ahead of UTC for a zone text; false for a text that is not a zone.
bool zoneOffset(const QString& zone, int& seconds) {
  if (zone.isEmpty()) {
    seconds = kIstanbulOffsetSeconds;
    return true;
  }
  if (zone[0] == u'+' || zone[0] == u'-') {
    QString digits = zone.mid(1);
    digits.remove(u':');
    if (digits.size() == 2) digits += QStringLiteral("00");
    if (digits.size() != 4) return false;
    bool ok = false;
    const int hh = digits.left(2).toInt(&ok);
    const int mm = digits.mid(2).toInt();
    if (!ok || hh > 14 || mm > 59) return false;
    seconds = (hh * 3600 + mm * 60) * (zone[0] == u'-' ? -1 : 1);
    return true;
  }
  static const QHash<QString, int> named = {
      {QStringLiteral("GMT"), 0},  {QStringLiteral("UT"), 0},   {QStringLiteral("UTC"), 0},
      {QStringLiteral("Z"), 0},    {QStringLiteral("EST"), -5}, {QStringLiteral("EDT"), -4},
      {QStringLiteral("CST"), -6}, {QStringLiteral("CDT"), -5}, {QStringLiteral("MST"), -7},
      {QStringLiteral("MDT"), -6}, {QStringLiteral("PST"), -8}, {QStringLiteral("PDT"), -7},
      {QStringLiteral("TRT"), 3},  {QStringLiteral("EET"), 2},  {QStringLiteral("EEST"), 3},
      {QStringLiteral("CET"), 1},  {QStringLiteral("CEST"), 2}, {QStringLiteral("BST"), 1},
  };
  const auto it = named.constFind(zone.toUpper());
  if (it == named.constEnd()) return false;
  seconds = *it * 3600;
  return true;
}

QDateTime makeDate(int y, int mo, int d, int h, int mi, int s, const QString& zone) {
  int offset = 0;
  if (!zoneOffset(zone, offset)) return {};
  const QDate date(y, mo, d);
  const QTime time(h, mi, s);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time, QTimeZone(offset));
}

}  // namespace

QString storyKey(const FeedItem& item) {
  return !item.guid.isEmpty() ? item.guid : !item.link.isEmpty() ? item.link : item.title;
}

QDateTime parseFeedDate(const QString& input) {
  const QString text = input.simplified();
  static const QRegularExpression iso(QStringLiteral(
      R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[Tt ](\d{1,2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
  static const QRegularExpression rfc(QStringLiteral(
      R"(^(?:[^\d\s,]+,?\s*)?(\d{1,2})[\s-]+([^\d\s,.-]+)\.?[\s-]+(\d{2,4}),?\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([A-Za-z]{1,5}|[+-]\d{2}:?\d{2})?(?:\s*\(.*\))?$)"));
  static const QRegularExpression dotted(
      QStringLiteral(R"(^(\d{1,2})[./](\d{1,2})[./](\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
  auto num = [](const QRegularExpressionMatch& m, int i) { return m.captured(i).toInt(); };
  if (const auto m = iso.match(text); m.hasMatch()) {
    QString zone = m.captured(7);
    if (zone == QLatin1String("z")) zone = QStringLiteral("Z");
    return makeDate(num(m, 1), num(m, 2), num(m, 3), num(m, 4), num(m, 5), num(m, 6), zone);
  }
  if (const auto m = rfc.match(text); m.hasMatch()) {
    const int month = monthOf(m.captured(2));
    if (month == 0) return {};
    int year = num(m, 3);
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;
    return makeDate(year, month, num(m, 1), num(m, 4), num(m, 5), num(m, 6), m.captured(7));
  }
  if (const auto m = dotted.match(text); m.hasMatch())
    return makeDate(num(m, 3), num(m, 2), num(m, 1), num(m, 4), num(m, 5), num(m, 6), QString());
  return {};
}

FeedContent readFeed(const QByteArray& body, const QString& contentType, const QUrl& feedUrl, int maxItems,
                     const std::atomic_bool* stop) {
  FeedContent content;
  const QByteArray utf8 = transfer::DecodeBodyToUtf8(body, contentType);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), pugi::parse_default & ~pugi::parse_escapes,
                    pugi::encoding_utf8);
  if (!parsed) {
    content.error = directoryReasonText(DirectoryReason::FeedNotXml, xmlProblemText(parsed.status));
    return content;
  }
  const pugi::xml_node root = doc.document_element();
  const std::string_view rootName = localName(root);
  Kind kind;
  pugi::xml_node channel;
  if (rootName == "rss") {
    kind = Kind::Rss;
    channel = child(root, "channel");
  } else if (rootName == "RDF") {
    kind = Kind::Rdf;
    channel = child(root, "channel");
  } else if (rootName == "feed") {
    kind = Kind::Atom;
    channel = root;
  } else {
    content.error = directoryReasonText(DirectoryReason::NotAFeed);
    return content;
  }
  content.ok = true;
  if (channel) content.title = titleOf(child(channel, "title"));

  QUrl base = baseOf(root, feedUrl);
  std::vector<pugi::xml_node> nodes;
  const std::string_view itemName = kind == Kind::Atom ? "entry" : "item";
  auto collect = [&](const pugi::xml_node& parent) {
    for (pugi::xml_node c : parent.children())
      if (c.type() == pugi::node_element && localName(c) == itemName) nodes.push_back(c);
  };
  if (kind == Kind::Rss) {
    base = baseOf(channel, base);
    collect(channel);
  } else {
    collect(root);  // RSS 1.0 items are siblings of the channel; Atom entries children of feed
    if (kind == Kind::Rdf && channel) collect(channel);
  }

  QSet<QString> seen;
  content.items.reserve(nodes.size());
  for (const pugi::xml_node& n : nodes) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return FeedContent();
    FeedItem item = readItem(n, kind, base);
    // The same story twice in one feed shows once.
    const QString key = storyKey(item);
    if (!key.isEmpty()) {
      if (seen.contains(key)) continue;
      seen.insert(key);
    }
    content.items.push_back(std::move(item));
  }
  std::stable_sort(content.items.begin(), content.items.end(),
                   [](const FeedItem& a, const FeedItem& b) { return a.date > b.date; });
  if (maxItems >= 0 && content.items.size() > static_cast<size_t>(maxItems))
    content.items.resize(static_cast<size_t>(maxItems));
  return content;
}

}  // namespace turnavi::directory
