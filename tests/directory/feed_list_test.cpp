// The feed list: the shipped OPML and lists exported from feed readers, ids made from
// captions (Turkish case folded), relative addresses, columnists' feeds.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "directory/directory_document.h"
#include "directory/feed_directory.h"
#include "directory/feed_list.h"
#include "support/qstring_printer.h"

using namespace turnavi::directory;

namespace {

// Each case pairs an input text with the slug slugOf must give for it. Both are kept as UTF-8 char
// pointers so the cases stay a plain literal table.
struct SlugCase {
  const char* text;
  const char* slug;
};

// Parameterised over SlugCase: each value in the instantiation below runs as its own test.
class Slug : public ::testing::TestWithParam<SlugCase> {};

// Both sides go through QString::fromUtf8, so the Turkish letters in the literals compare as the
// same characters.
TEST_P(Slug, FoldsTurkishCaseAndLetters) {
  EXPECT_EQ(slugOf(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().slug));
}

// The cases fold one name in upper, title and lower case to one slug. Runs of spaces become a
// single hyphen, and spaces at either end are dropped. A circumflex is dropped and an existing
// hyphen is kept. Text with no letters at all, whether punctuation only or empty, falls back to
// "x".
INSTANTIATE_TEST_SUITE_P(Texts, Slug,
                         ::testing::Values(SlugCase{"İLKER IŞIK", "ilker-isik"}, SlugCase{"İlker Işık", "ilker-isik"},
                                           SlugCase{"ilker ışık", "ilker-isik"}, SlugCase{"  Çağrı   Öğüt ", "cagri-ogut"},
                                           SlugCase{"Kültür-Sanat", "kultur-sanat"}, SlugCase{"Hâkimiyet", "hakimiyet"},
                                           SlugCase{"I\xCC\x87pek", "ipek"},  // a decomposed İ: the dot drops out
                                           SlugCase{"CNN Türk", "cnn-turk"}, SlugCase{"!!!", "x"}, SlugCase{"", "x"}));

// columnistId puts "y-" before the slug. Doubled spaces and any casing give the same id, while a
// longer surname gives a different one.
TEST(FeedList, ColumnistIdsIgnoreTurkishCaseAndSpacing) {
  const QString id = columnistId(QStringLiteral("İLKER IŞIK"));
  EXPECT_EQ(id, QStringLiteral("y-ilker-isik"));
  EXPECT_EQ(columnistId(QStringLiteral("ilker  ışık")), id);
  EXPECT_EQ(columnistId(QStringLiteral("İlker Işık")), id);
  EXPECT_NE(columnistId(QStringLiteral("İlker Işıkçı")), id);
  // Whitespace alone gives an empty id, not the "x" fallback that slugOf uses.
  EXPECT_EQ(columnistId(QStringLiteral("  ")), QString());
}

// The base address ends in a file name, so a relative xmlUrl such as "rss/gundem" resolves inside
// "/liste/", while "/rss/y" resolves from the host root, as the expected addresses below show.
TEST(FeedList, ReadsGroupsNewspapersAndFeeds) {
  const FeedList list = readFeedList(R"(<?xml version="1.0"?>
<opml version="2.0"><body>
  <outline text="Ulusal Gazeteler">
    <outline text="Örnek">
      <outline text="Gündem" xmlUrl="rss/gundem"/>
      <outline title="Ekonomi" xmlUrl="https://example.invalid/eko"/>
      <outline text="Yazarlar" category="yazarlar" xmlUrl="/rss/y"/>
      <outline text="Arşiv"><outline text="Eski" xmlUrl="eski.xml"/></outline>
      <outline text="Adressiz" xmlUrl=""/>
    </outline>
    <outline text="Köşe">
      <outline text="Yazılar" xmlUrl="https://example.invalid/feeds-rss-category-yazar"/>
      <outline text="KÖŞE YAZILARI" xmlUrl="https://example.invalid/opinion"/>
    </outline>
    <outline text="Boş"/>
  </outline>
  <outline text="Haber Ajansları"><outline text="Örnek"><outline text="Son" xmlUrl="a"/></outline></outline>
</body></opml>)",
                                     QUrl(QStringLiteral("http://127.0.0.1:9/liste/feeds.opml")));
  // Streaming the error text puts the parser's message into the failure output.
  ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
  // Only the two top-level outlines become groups.
  ASSERT_EQ(list.groups.size(), 2u);
  const FeedGroup& g = list.groups[0];
  // Group ids are "t-" followed by the slug of the caption, and newspaper ids are "k-" followed by
  // the slug.
  EXPECT_EQ(g.id, QStringLiteral("t-ulusal-gazeteler"));
  EXPECT_EQ(g.caption, QStringLiteral("Ulusal Gazeteler"));
  ASSERT_EQ(g.newspapers.size(), 2u);  // "Boş" has no feed
  const FeedNewspaper& n = g.newspapers[0];
  EXPECT_EQ(n.id, QStringLiteral("k-ornek"));
  // Five children are listed. "Adressiz" has an empty xmlUrl and is dropped, and the "Arşiv"
  // folder adds its one feed, which gives 4.
  ASSERT_EQ(n.feeds.size(), 4u);
  EXPECT_EQ(n.feeds[0].url.toString(), QStringLiteral("http://127.0.0.1:9/liste/rss/gundem"));
  // The title attribute is used as the caption when there is no text attribute.
  EXPECT_EQ(n.feeds[1].caption, QStringLiteral("Ekonomi"));
  EXPECT_EQ(n.feeds[2].url.toString(), QStringLiteral("http://127.0.0.1:9/rss/y"));
  // This feed counts as columnists because of its category attribute.
  EXPECT_TRUE(n.feeds[2].columnists);
  EXPECT_FALSE(n.feeds[0].columnists);
  EXPECT_EQ(n.feeds[3].caption, QStringLiteral("Eski"));  // deeper folders belong to the newspaper
  EXPECT_TRUE(g.newspapers[1].feeds[0].columnists);       // told by its address
  EXPECT_TRUE(g.newspapers[1].feeds[1].columnists);       // told by its title
  // The same caption in another group is another newspaper with its own id.
  EXPECT_EQ(list.groups[1].newspapers[0].id, QStringLiteral("k-ornek-2"));
  // The count is 4 + 2 + 1 over the three newspapers that have feeds. The empty address and the
  // feedless newspaper add nothing.
  EXPECT_EQ(list.feedCount(), 7);
}

// The base address is empty because every address here is absolute.
TEST(FeedList, ReadsAFeedReaderExport) {
  // Readers export folders of feeds, and feeds outside any folder.
  const FeedList list = readFeedList(R"(<opml version="1.0"><head><title>x</title></head><body>
  <outline text="Haberler" title="Haberler">
    <outline type="rss" text="BBC Türkçe" xmlUrl="https://example.invalid/turkce/rss.xml" htmlUrl="https://example.invalid"/>
    <outline type="rss" text="Bir Gazete Yazarları" xmlUrl="https://example.invalid/yazarlar.rss"/>
  </outline>
  <outline type="rss" text="DW Türkçe" xmlUrl="https://example.invalid/rss-tur-all"/>
  <outline type="rss" xmlUrl="https://feeds.example.invalid/x"/>
</body></opml>)",
                                     QUrl());
  ASSERT_TRUE(list.error.isEmpty());
  ASSERT_EQ(list.groups.size(), 2u);
  EXPECT_EQ(list.groups[0].caption, QStringLiteral("Haberler"));
  ASSERT_EQ(list.groups[0].newspapers.size(), 2u);
  EXPECT_EQ(list.groups[0].newspapers[0].caption, QStringLiteral("BBC Türkçe"));
  // A feed that sits directly in a folder becomes a newspaper of its own, and its one section
  // takes the caption kSingleFeedSection.
  EXPECT_EQ(list.groups[0].newspapers[0].feeds[0].caption, kSingleFeedSection);
  // For this feed the expected section caption is "Yazarlar" rather than kSingleFeedSection, and
  // the feed counts as columnists.
  EXPECT_EQ(list.groups[0].newspapers[1].feeds[0].caption, QStringLiteral("Yazarlar"));
  EXPECT_TRUE(list.groups[0].newspapers[1].feeds[0].columnists);
  // Feeds outside any folder are gathered into a further group, captioned kOtherSourcesCaption,
  // which comes after the folder groups.
  EXPECT_EQ(list.groups[1].caption, kOtherSourcesCaption);
  ASSERT_EQ(list.groups[1].newspapers.size(), 2u);
  EXPECT_EQ(list.groups[1].newspapers[0].caption, QStringLiteral("DW Türkçe"));
  EXPECT_EQ(list.groups[1].newspapers[1].caption, QStringLiteral("feeds.example.invalid"));  // no title: the host
}

// 200 000 nested folders sit between the newspaper and its deepest feed, so a reader that recursed
// once per level would run out of stack. The reader must also come back out to the newspaper, so
// that "Sonra" lands there too.
TEST(FeedList, ReadsFoldersNestedFarDeeperThanTheStackCouldRecurse) {
  constexpr int kDepth = 200'000;
  QByteArray text = R"(<opml version="2.0"><body><outline text="Grup"><outline text="Gazete">)";
  text += QByteArray(R"(<outline text="klasör">)").repeated(kDepth);
  text += R"(<outline text="Derin" xmlUrl="https://example.invalid/derin"/>)";
  text += QByteArray("</outline>").repeated(kDepth);
  text += R"(<outline text="Sonra" xmlUrl="https://example.invalid/sonra"/></outline></outline></body></opml>)";
  // No base address is given because both feed addresses are absolute.
  const FeedList list = readFeedList(text, QUrl());
  ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
  ASSERT_EQ(list.groups.size(), 1u);
  ASSERT_EQ(list.groups[0].newspapers.size(), 1u);
  const auto& feeds = list.groups[0].newspapers[0].feeds;
  // The folders add no feeds of their own, so exactly the deepest feed and the one after the
  // folders remain, in document order.
  ASSERT_EQ(feeds.size(), 2u);
  EXPECT_EQ(feeds[0].caption, QStringLiteral("Derin"));
  EXPECT_EQ(feeds[1].caption, QStringLiteral("Sonra"));
}

TEST(FeedList, NamesEachAddressOnce) {
  // The same feed a hundred times (and once more by a relative address and once with
  // a fragment) is fetched once: the first mention keeps it.
  QByteArray text = R"(<opml version="2.0"><body><outline text="Grup"><outline text="Gazete">)";
  // The same absolute address is listed 100 times, and only the first of these should be kept.
  for (int i = 0; i < 100; ++i) text += R"(<outline text="Aynı" xmlUrl="http://127.0.0.1:9/liste/a.xml"/>)";
  // "a.xml" resolves against the base to the address above, and "a.xml#x" differs from it only by
  // a fragment, so both count as repeats.
  text += R"(<outline text="Göreli" xmlUrl="a.xml"/><outline text="Parçalı" xmlUrl="a.xml#x"/>)";
  text += R"(<outline text="Başka" xmlUrl="b.xml"/></outline></outline>)";
  text += R"(<outline text="Tek" xmlUrl="http://127.0.0.1:9/liste/a.xml"/></body></opml>)";
  const FeedList list = readFeedList(text, QUrl(QStringLiteral("http://127.0.0.1:9/liste/feeds.opml")));
  ASSERT_TRUE(list.error.isEmpty());
  // Two distinct addresses remain: a.xml and b.xml.
  EXPECT_EQ(list.feedCount(), 2);
  ASSERT_EQ(list.groups.size(), 1u);  // the top-level repeat made no group of its own
  const auto& feeds = list.groups[0].newspapers.at(0).feeds;
  ASSERT_EQ(feeds.size(), 2u);
  EXPECT_EQ(feeds[0].caption, QStringLiteral("Aynı"));
  EXPECT_EQ(feeds[1].url.toString(), QStringLiteral("http://127.0.0.1:9/liste/b.xml"));
}

// Three kinds of bad input are tried: well-formed XML with the wrong root, a start tag cut short,
// and empty input. Each must set error.
TEST(FeedList, RefusesWhatIsNotOpml) {
  EXPECT_FALSE(readFeedList("<html><body>x</body></html>", QUrl()).error.isEmpty());
  EXPECT_FALSE(readFeedList("<opml", QUrl()).error.isEmpty());
  EXPECT_FALSE(readFeedList("", QUrl()).error.isEmpty());
}

// The shipped list: groups as the directory groups newspapers, every feed an
// absolute web address, ids unique. Nothing is fetched.
TEST(FeedList, ShippedListIsWellFormed) {
  // TURNAVI_SOURCE_DIR is a string literal joined to the path, so the list is read from the source
  // tree.
  QFile f(QStringLiteral(TURNAVI_SOURCE_DIR "/data/feeds.opml"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The base is empty, so any relative address would stay relative and fail the https and host
  // checks below.
  const FeedList list = readFeedList(f.readAll(), QUrl());
  ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
  QStringList groups;
  QSet<QString> ids;
  int columnists = 0;
  for (const FeedGroup& g : list.groups) {
    groups << g.caption;
    // Group and newspaper ids share one set, so a group id that clashes with a newspaper id also
    // fails.
    EXPECT_FALSE(ids.contains(g.id));
    ids.insert(g.id);
    EXPECT_FALSE(g.newspapers.empty()) << g.caption.toStdString();
    for (const FeedNewspaper& n : g.newspapers) {
      EXPECT_FALSE(ids.contains(n.id)) << n.id.toStdString();
      // No newspaper id may start with 'g'.
      EXPECT_FALSE(n.id.startsWith(u'g'));
      ids.insert(n.id);
      for (const FeedSource& s : n.feeds) {
        // Every shipped feed address must use https and must name a host.
        EXPECT_EQ(s.url.scheme(), QStringLiteral("https")) << s.url.toString().toStdString();
        EXPECT_FALSE(s.url.host().isEmpty());
        if (s.columnists) ++columnists;
      }
    }
  }
  // These three captions must be present among the groups, and other groups may exist beside them.
  for (const char* g : {"Ulusal Gazeteler", "Ekonomi Gazeteleri", "Haber Ajansları"})
    EXPECT_TRUE(groups.contains(QString::fromUtf8(g))) << g;
  // Across the whole shipped list, more than three feeds must be marked as columnists.
  EXPECT_GT(columnists, 3);
}

// The checks below match literal substrings, so they fix the exact element names, the attribute
// order and the quoting that buildFeedDirectory writes.
TEST(FeedDirectory, WritesTheSchemaTheTreeReads) {
  const FeedList list = readFeedList(R"(<opml><body><outline text="Grup &quot;1&quot;">
    <outline text="Gazete"><outline text="Gündem" xmlUrl="http://h/a"/><outline text="Yazarlar" category="yazarlar" xmlUrl="http://h/y"/></outline>
  </outline></body></opml>)",
                                     QUrl());
  // contents is indexed in feed order, one entry per feed of the list: index 0 is "Gündem" and
  // index 1 is "Yazarlar".
  std::vector<FeedContent> contents(2);
  contents[0].ok = true;
  FeedItem a;
  a.title = QStringLiteral("Başlık <'\"&>");
  a.link = QStringLiteral("http://h/1?a=1&b=2");
  contents[0].items.push_back(a);
  contents[1].ok = true;
  FeedItem y;
  y.title = QStringLiteral("Köşe");
  y.author = QStringLiteral("AYŞE IŞIL");
  contents[1].items.push_back(y);
  const QByteArray doc = buildFeedDirectory(list, contents);
  // The quotes in the caption, read from &quot; in the list, are written back as &quot;. The slug
  // drops them, so the caption Grup "1" gives the id "t-grup-1".
  EXPECT_TRUE(doc.contains(R"(<grup id="t-grup-1" caption="Grup &quot;1&quot;"/>)")) << doc.constData();
  EXPECT_TRUE(doc.contains(R"(<gazete id="k-gazete" caption="Gazete" grup="t-grup-1"/>)"));
  // A section id is "b-" followed by the slug of the feed's caption.
  EXPECT_TRUE(doc.contains(R"(<bolum id="b-gundem" caption="Gündem"/>)"));
  // All five characters < ' " & > in the title are escaped, the apostrophe as &#39;, and the & in
  // the link is written as &amp;.
  EXPECT_TRUE(doc.contains(R"(c="Başlık &lt;&#39;&quot;&amp;&gt;" u="http://h/1?a=1&amp;b=2")"));
  // The author is copied as written. Its id "yi" is folded to "y-ayse-isil", which is the same
  // result columnistId gives.
  EXPECT_TRUE(doc.contains(R"(b="b-yazarlar" c="Köşe" y="AYŞE IŞIL" yi="y-ayse-isil")"));
}

// The directory the tree is built from, filled without a document: every value in
// its place, an address or a columnist that is not there absent.
TEST(FeedDirectory, FillsTheDirectoryTheTreeReads) {
  const FeedList list = readFeedList(R"(<opml><body><outline text="Ulusal">
    <outline text="Gazete"><outline text="Gündem" xmlUrl="http://h/a"/><outline text="Yazarlar" category="yazarlar" xmlUrl="http://h/y"/></outline>
    <outline text="Öteki"><outline text="Gündem" xmlUrl="http://h/b"/></outline>
  </outline></body></opml>)",
                                     QUrl());
  // There are three feeds, in list order: Gazete/Gündem, Gazete/Yazarlar and Öteki/Gündem.
  std::vector<FeedContent> contents(3);
  contents[0].ok = true;
  FeedItem plain;
  plain.title = QStringLiteral("Haber");
  contents[0].items.push_back(plain);
  contents[1].ok = true;
  FeedItem column;
  column.title = QStringLiteral("Ali Veli: Köşe yazısı");
  column.link = QStringLiteral("http://h/k");
  contents[1].items.push_back(column);
  // contents[2]: the feed failed; its newspaper is still listed.
  const auto d = feedDirectory(list, contents);
  ASSERT_TRUE(d->isDirectory());
  ASSERT_EQ(d->groups().size(), 1u);
  EXPECT_EQ(text(d->groups()[0].caption), QStringLiteral("Ulusal"));
  // Newspapers are looked up by group id and come back in list order.
  const auto papers = d->newspapersOfGroup("t-ulusal");
  ASSERT_EQ(papers.size(), 2u);
  EXPECT_EQ(text(papers[0]->id), QStringLiteral("k-gazete"));
  EXPECT_EQ(text(papers[1]->caption), QStringLiteral("Öteki"));
  ASSERT_EQ(d->sections().size(), 2u);  // "Gündem" once for both newspapers
  EXPECT_EQ(text(d->sections()[0].id), QStringLiteral("b-gundem"));
  EXPECT_EQ(text(d->sections()[1].caption), QStringLiteral("Yazarlar"));

  const auto news = d->items("k-gazete", "b-gundem");
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(text(news[0]->c), QStringLiteral("Haber"));
  // Absent values read as null pointers rather than as empty text. This item has no link and,
  // being in a section that is not for columnists, no author.
  EXPECT_EQ(news[0]->u, nullptr);
  EXPECT_EQ(news[0]->y, nullptr);
  EXPECT_EQ(news[0]->yi, nullptr);
  const auto columns = d->items("k-gazete", "b-yazarlar");
  ASSERT_EQ(columns.size(), 1u);
  // In the columnists section the title "Ali Veli: Köşe yazısı" is split at the colon. The part
  // before it becomes the author y and its id yi, and the rest becomes the caption c.
  EXPECT_EQ(text(columns[0]->c), QStringLiteral("Köşe yazısı"));
  EXPECT_EQ(text(columns[0]->y), QStringLiteral("Ali Veli"));
  EXPECT_EQ(text(columns[0]->yi), QStringLiteral("y-ali-veli"));
  EXPECT_EQ(text(columns[0]->u), QStringLiteral("http://h/k"));
  // firstColumnOf and item return the same Item pointer that items gave, so one entry is shared by
  // all three lookups.
  EXPECT_EQ(d->firstColumnOf("y-ali-veli"), columns[0]);
  EXPECT_EQ(d->item(columns[0]->id), columns[0]);
  // The failed feed gives no items, although its newspaper is still listed above.
  EXPECT_TRUE(d->items("k-oteki", "b-gundem").empty());
}

}  // namespace

// Whatever the feeds carry in their texts, the document stays one the directory
// parser reads in full: one bad title must not cost the whole directory.
TEST(FeedDirectory, StaysWellFormedWhateverTheTexts) {
  // The captions "P & Q" and "S]]>" become the ids "k-p-q" and "b-s", which the last check uses to
  // look the items up.
  const FeedList list = readFeedList(
      R"(<opml><body><outline text="G"><outline text="P &amp; Q"><outline text="S]]>" xmlUrl="http://h/a"/></outline></outline></body></opml>)",
      QUrl());
  ASSERT_EQ(list.feedCount(), 1);
  // Six awkward titles: control characters, tab and line breaks, CDATA and entity markers, a lone
  // QChar, and characters outside the Basic Multilingual Plane.
  const QString odd[] = {
      QStringLiteral("kontrol \x01\x02\x1f karakterleri"),
      QString::fromUtf8("yasak \xef\xbf\xbe ve \xef\xbf\xbf"),
      QStringLiteral("sekme\tsatır\nbaşı\r"),
      QStringLiteral("]]> <![CDATA[ & &amp; &#0; \"'"),
      QString(QChar(0xD800)) + QStringLiteral("yalnız vekil"),
      QStringLiteral("𝕋ürkçe 🙂"),
  };
  std::vector<FeedContent> contents(1);
  contents[0].ok = true;
  int n = 0;
  for (const QString& t : odd) {
    FeedItem item;
    item.title = t;
    // Each link gets its own path number and a query made of quote and angle characters, which
    // must also be escaped.
    item.link = QStringLiteral("http://h/") + QString::number(n++) + QStringLiteral("?q=\"<>'");
    contents[0].items.push_back(item);
  }
  const auto doc = DirectoryDocument::fromUtf8(buildFeedDirectory(list, contents));
  ASSERT_TRUE(doc->isDirectory());
  // All six items must be read back, not only the well-behaved ones.
  EXPECT_EQ(doc->itemCount(), std::size(odd));
  // Only the last title is compared exactly, and it must come back unchanged.
  EXPECT_EQ(text(doc->items("k-p-q", "b-s")[5]->c), QStringLiteral("𝕋ürkçe 🙂"));
}
