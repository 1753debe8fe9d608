// Building the newspapers tree from a directory document: node kinds, keys, tags and
// order; the favourite branches; documents that break the rules.
#include <gtest/gtest.h>

#include "directory/directory_build.h"
#include "directory/directory_document.h"
#include "directory/tree_listing.h"

using namespace turnavi::directory;

namespace {

// Group 3 has no newspapers and newspaper 11 has no items. Columnist y1 writes in two newspapers
// (g4, g9). g6 has an empty columnist, g7 a lower-case one, and g8 an empty title.
const char* const kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<dizin>
  <gruplar>
    <grup id="1" caption="Ulusal"/>
    <grup id="2" caption="Yerel"/>
    <grup id="3" caption="Boş Grup"/>
  </gruplar>
  <gazeteler>
    <gazete id="10" caption="Yeni Sabah" grup="1"/>
    <gazete id="11" caption="Akşam Postası" grup="1"/>
    <gazete id="12" caption="Ege Haber" grup="2"/>
  </gazeteler>
  <bolumler>
    <bolum id="b1" caption="Gündem"/>
    <bolum id="b2" caption="Ekonomi"/>
    <bolum id="b3" caption="Spor"/>
    <bolum id="b4" caption="Yazarlar"/>
    <bolum id="b5" caption="Kültür"/>
  </bolumler>
  <haberler>
    <g id="g1" k="10" b="b3" c="Derbi bu akşam" u="http://localhost:8080/test/m/g1.html"/>
    <g id="g2" k="10" b="b1" c="Zam geldi"/>
    <g id="g3" k="10" b="b1" c="Bütçe görüşmeleri"/>
    <g id="g4" k="10" b="b4" c="Sonbahar" y="Zeki Öztürk" yi="y1"/>
    <g id="g5" k="10" b="b4" c="Kış" y="Çağdaş Ilgın" yi="y2"/>
    <g id="g6" k="10" b="b4" c="Deniz" y=""/>
    <g id="g7" k="10" b="b4" c="Cemre" y="cem Ak" yi="y3"/>
    <g id="g8" k="12" b="b2" c=""/>
    <g id="g9" k="12" b="b5" c="Festival" y="Zeki Öztürk" yi="y1"/>
  </haberler>
</dizin>
)";

// One tree node as treeListing prints it: depth, text, key, image, selected image and tag. An
// empty string is printed as an empty field.
struct Row {
  int depth;
  const char* text;
  const char* key;
  const char* image;
  const char* selected;
  const char* tag;
};

// Builds expected listing text: two spaces per depth level, then the five fields separated by
// tabs, one line per row. {1, "Ege Haber", "FG12", ...} becomes two spaces, Ege Haber, tab, FG12,
// and so on through the tag, then a newline.
QString listing(std::initializer_list<Row> rows) {
  QString out;
  for (const Row& r : rows)
    out += QString(r.depth * 2, QLatin1Char(' ')) + QString::fromUtf8(r.text) + QLatin1Char('\t') +
           QString::fromUtf8(r.key) + QLatin1Char('\t') + QString::fromUtf8(r.image) + QLatin1Char('\t') +
           QString::fromUtf8(r.selected) + QLatin1Char('\t') + QString::fromUtf8(r.tag) + QLatin1Char('\n');
  return out;
}

// The three top-level nodes every tree has. With nothing else found they are the whole tree.
const std::initializer_list<Row> kFixedTop = {
    {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
    {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
    {0, "--------------------------", "ayirac1", "", "", ""},
};

// Parses the page, builds the tree with the favourites (none by default) and returns its listing.
QString build(const QString& page, const FavoriteLists& favs = {}) {
  const auto doc = DirectoryDocument::fromText(page);
  return treeListing(*BuildGazetelerTree(*doc, favs));
}

}  // namespace

// Columnist y1 appears once among favourites, with g4, the first of its two columns. Favourite
// newspaper 12 repeats its whole subtree with F-prefixed keys. Group 3, with no newspapers, still
// appears, childless.
TEST(BuildGazetelerTree, BuildsEveryKindOfNodeInItsPlaceAndOrder) {
  // The first list holds columnist ids and the second newspaper ids, each separated by |. yok and
  // 99 match nothing and leave no node.
  const FavoriteLists favs{QStringLiteral("y1|yok"), QStringLiteral("12|99")};
  // Groups are keyed P plus id, newspapers G plus id and articles M plus item id; sections have no
  // key. Favourite nodes add an F before the key and the tag type. The favourite columnist node
  // has no key and lists type before id.
  const QString expected = listing({
      {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
      // A columnist shows with the first column in the document.
      {1, "Zeki Öztürk - Sonbahar", "", "yazar", "yazar", "type|FYZ|id|g4"},
      {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
      {1, "Ege Haber", "FG12", "gazete", "gazeteopen", "id|12|type|Fgazete"},
      // A section with items, all without title, is there but empty.
      {2, "Ekonomi", "", "bolum", "bolumo", ""},
      {2, "Kültür", "", "bolum", "bolumo", ""},
      {3, "Zeki Öztürk - Festival", "FMg9", "yazar", "yazar", "id|g9|type|YM"},
      {0, "--------------------------", "ayirac1", "", "", ""},
      {0, "Ulusal", "P1", "deste", "deste", ""},
      // Newspapers of a group are alphabetical; one without items has no children.
      {1, "Akşam Postası", "G11", "gazete", "gazeteopen", "id|11|type|gazete"},
      {1, "Yeni Sabah", "G10", "gazete", "gazeteopen", "id|10|type|gazete"},
      // Only the sections with items, in the order of the section list.
      {2, "Gündem", "", "bolum", "bolumo", ""},
      // Plain articles keep document order.
      {3, "Zam geldi", "Mg2", "makale", "makale", "id|g2"},
      {3, "Bütçe görüşmeleri", "Mg3", "makale", "makale", "id|g3"},
      {2, "Spor", "", "bolum", "bolumo", ""},
      {3, "Derbi bu akşam", "Mg1", "makale", "makale", "id|g1"},
      // A section with a column is alphabetical, Turkish order, case ignored; an
      // empty columnist makes a plain article.
      {2, "Yazarlar", "", "bolum", "bolumo", ""},
      {3, "cem Ak - Cemre", "Mg7", "yazar", "yazar", "id|g7|type|YM"},
      {3, "Çağdaş Ilgın - Kış", "Mg5", "yazar", "yazar", "id|g5|type|YM"},
      {3, "Deniz", "Mg6", "makale", "makale", "id|g6"},
      {3, "Zeki Öztürk - Sonbahar", "Mg4", "yazar", "yazar", "id|g4|type|YM"},
      {0, "Yerel", "P2", "deste", "deste", ""},
      {1, "Ege Haber", "G12", "gazete", "gazeteopen", "id|12|type|gazete"},
      {2, "Ekonomi", "", "bolum", "bolumo", ""},
      {2, "Kültür", "", "bolum", "bolumo", ""},
      {3, "Zeki Öztürk - Festival", "Mg9", "yazar", "yazar", "id|g9|type|YM"},
      {0, "Boş Grup", "P3", "deste", "deste", ""},
  });
  EXPECT_EQ(build(QString::fromUtf8(kDocument), favs), expected);
}

// Text that does not parse as a directory yields only the three fixed nodes. This holds even when
// favourites name ids that exist in kDocument.
TEST(BuildGazetelerTree, TextThatIsNotADirectoryGivesTheThreeFixedNodes) {
  const QString fixedOnly = listing(kFixedTop);
  // 700 characters stop inside the document's elements, so the text is not well-formed.
  const QString truncated = QString::fromUtf8(kDocument).left(700);
  const struct {
    const char* name;
    QString page;
  } cases[] = {
      {"empty", QString()},
      {"error page", QStringLiteral("<html><body><h1>500 Internal Server Error</h1><br></body></html>")},
      {"plain text", QStringLiteral("Service Unavailable")},
      {"cut off in the middle", truncated},
      {"binary", QString::fromLatin1("\x01\x02<\xff\xfe>&&")},
      {"no groups", QStringLiteral("<dizin><gazeteler><gazete id='1' caption='x' grup='1'/></gazeteler></dizin>")},
  };
  for (const auto& c : cases) {
    // Favourites find nothing in such a document either.
    EXPECT_EQ(build(c.page, {QStringLiteral("y1"), QStringLiteral("10")}), fixedOnly) << c.name;
  }
}

// A parsed text counts as a directory only when it has at least one grup or gazete; sections and
// items alone are not enough. Content after the root, an undefined entity and a cut-off text all
// fail to parse.
TEST(DirectoryDocument, IsADirectoryOnlyWhenWellFormedWithGroupsOrNewspapers) {
  const struct {
    const char* page;
    bool directory;
  } cases[] = {
      {"<d><gruplar><grup id='1' caption='G'/></gruplar></d>", true},
      {"<d><gazeteler><gazete id='1' caption='x' grup='1'/></gazeteler></d>", true},
      {"<html><body><p>Sayfa bulunamadı</p></body></html>", false},
      {"<d><bolumler><bolum id='b' caption='B'/></bolumler><g id='g1' k='1' b='b' c='t'/></d>", false},
      {"<d><grup id='1' caption='G'/></d>\n<p>sonra</p>", false},   // content after the root
      {"<d><grup id='1' caption='G&nbsp;'/></d>", false},          // undefined entity
      {"<d><grup id='1' caption='G'/>", false},                    // cut off
      {"", false},
  };
  for (const auto& c : cases) {
    const auto doc = DirectoryDocument::fromText(QString::fromUtf8(c.page));
    EXPECT_EQ(doc->isDirectory(), c.directory) << c.page;
    // A refused text leaves no groups, newspapers or items behind.
    if (!doc->parsed()) {
      EXPECT_TRUE(doc->groups().empty() && doc->newspaperCount() == 0 && doc->itemCount() == 0);
    }
  }
}

// A group, newspaper or section is dropped if it has no id, an empty id, or no caption; an item is
// dropped if it has no id or an empty id. For a repeated id only the first element counts. The
// grup and g elements here sit directly under the root and are still found.
TEST(BuildGazetelerTree, SkipsElementsThatWouldBreakTheTree) {
  const QString page = QStringLiteral(R"(<d>
    <grup caption="no id"/><grup id="" caption="empty id"/><grup id="1"/>
    <grup id="2" caption="İkinci"/><grup id="2" caption="again"/>
    <gazeteler>
      <gazete caption="no id" grup="2"/><gazete id="20" grup="2"/>
      <gazete id="21" caption="Birinci" grup="2"/><gazete id="21" caption="Kopya" grup="2"/>
    </gazeteler>
    <bolumler><bolum caption="no id"/><bolum id="b1"/><bolum id="b2" caption="Gündem"/><bolum id="b2" caption="Kopya"/></bolumler>
    <g k="21" b="b2" c="no id"/><g id="" k="21" b="b2" c="empty id"/>
    <g id="g1" k="21" b="b2" c="İlk"/><g id="g1" k="21" b="b2" c="Tekrar"/>
    <g id="g2" k="21" b="b1" c="bölümsüz"/>
  </d>)");
  // What survives is group 2 (İkinci), newspaper 21 (Birinci), section b2 (Gündem) and item g1
  // (İlk). g2 is left out because its section b1 was dropped for having no caption.
  const QString expected = listing({
      {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
      {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
      {0, "--------------------------", "ayirac1", "", "", ""},
      {0, "İkinci", "P2", "deste", "deste", ""},
      {1, "Birinci", "G21", "gazete", "gazeteopen", "id|21|type|gazete"},
      {2, "Gündem", "", "bolum", "bolumo", ""},
      {3, "İlk", "Mg1", "makale", "makale", "id|g1"},
  });
  EXPECT_EQ(build(page), expected);
}

// Ids holding single quotes are matched as plain values, both in item lookups and in the two
// favourite lists.
TEST(BuildGazetelerTree, QuotesInIdsAreMatchedExactly) {
  const QString page = QStringLiteral(R"(<d><grup id="1" caption="G"/>
    <gazeteler><gazete id="a'b" caption="Tırnaklı" grup="1"/><gazete id="x" caption="Düz" grup="1"/></gazeteler>
    <bolumler><bolum id="s'1" caption="Bölüm"/></bolumler>
    <g id="g'1" k="a'b" b="s'1" c="Başlık" y="Yazar" yi="y'1"/>
  </d>)");
  const auto doc = DirectoryDocument::fromText(page);
  // Ids that would widen or break a query written as text find only themselves.
  for (const char* id : {"' or '1'='1", "x' or @id!='", "a'b'", "'"}) {
    const QString listingOf = treeListing(*BuildGazetelerTree(*doc, {QString::fromUtf8(id), QString::fromUtf8(id)}));
    EXPECT_FALSE(listingOf.contains(QStringLiteral("\tFG"))) << id;
    EXPECT_FALSE(listingOf.contains(QStringLiteral("type|FYZ"))) << id;
  }
  // The real ids y'1 and a'b find their columnist and their newspaper.
  const QString withQuotes = treeListing(*BuildGazetelerTree(*doc, {QStringLiteral("y'1"), QStringLiteral("a'b")}));
  EXPECT_TRUE(withQuotes.contains(QStringLiteral("  Yazar - Başlık\t\tyazar\tyazar\ttype|FYZ|id|g'1\n")));
  EXPECT_TRUE(withQuotes.contains(QStringLiteral("  Tırnaklı\tFGa'b\t")));
  // Six spaces: the article sits at depth 3, under the favourite newspaper and its section.
  EXPECT_TRUE(withQuotes.contains(QStringLiteral("      Yazar - Başlık\tMg'1\t")));
  // item() needs the whole id, so g', a prefix of g'1, finds nothing.
  ASSERT_NE(doc->item("g'1"), nullptr);
  EXPECT_EQ(doc->item("g'"), nullptr);
}

// Whole trees for small documents, each written out as the user sees it.
TEST(BuildGazetelerTree, TreesOfSmallDirectories) {
  // In the first case Ziya Ak appears once among favourite columnists, with m1, his first column
  // in document order, though he also writes m2. Favourite branches sort their entries, Ayla
  // before Ziya and Akşam before Zaman Postası. Each favourite newspaper brings its full section
  // and article subtree.
  const struct {
    const char* name;
    const char* page;
    // In the third case the columnist list is empty, so Favori Yazarlar has no children while
    // newspaper 7 still appears under Favori Kaynaklar.
    FavoriteLists favs;
    // In the second case Spor comes before Gündem, as in bolumler. Spor holds columns and is
    // sorted whole in Turkish order (Bahis, Işık, Maç, Ömer), while Gündem keeps Zafer before
    // Anlaşma. Items 7, 8 and 9 lack a known newspaper or a section and appear nowhere. In the
    // third case newspaper 7, listed in both groups, appears only under Birinci.
    std::initializer_list<Row> tree;
  } cases[] = {
      {"favourites: unknown ids left out, each branch alphabetical, a columnist's first column",
       R"(<d><gruplar><grup id="1" caption="Ulusal"/></gruplar>
          <gazeteler><gazete id="20" caption="Zaman Postası" grup="1"/><gazete id="21" caption="Akşam" grup="1"/></gazeteler>
          <bolumler><bolum id="b" caption="Yazarlar"/></bolumler>
          <g id="m1" k="20" b="b" c="Birinci" y="Ziya Ak" yi="z"/>
          <g id="m2" k="21" b="b" c="İkinci" y="Ziya Ak" yi="z"/>
          <g id="m3" k="21" b="b" c="Üçüncü" y="Ayla Su" yi="a"/></d>)",
       {QStringLiteral("z|yok|a"), QStringLiteral("20|yok|21")},
       {
           {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
           {1, "Ayla Su - Üçüncü", "", "yazar", "yazar", "type|FYZ|id|m3"},
           {1, "Ziya Ak - Birinci", "", "yazar", "yazar", "type|FYZ|id|m1"},
           {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
           {1, "Akşam", "FG21", "gazete", "gazeteopen", "id|21|type|Fgazete"},
           {2, "Yazarlar", "", "bolum", "bolumo", ""},
           {3, "Ayla Su - Üçüncü", "FMm3", "yazar", "yazar", "id|m3|type|YM"},
           {3, "Ziya Ak - İkinci", "FMm2", "yazar", "yazar", "id|m2|type|YM"},
           {1, "Zaman Postası", "FG20", "gazete", "gazeteopen", "id|20|type|Fgazete"},
           {2, "Yazarlar", "", "bolum", "bolumo", ""},
           {3, "Ziya Ak - Birinci", "FMm1", "yazar", "yazar", "id|m1|type|YM"},
           {0, "--------------------------", "ayirac1", "", "", ""},
           {0, "Ulusal", "P1", "deste", "deste", ""},
           {1, "Akşam", "G21", "gazete", "gazeteopen", "id|21|type|gazete"},
           {2, "Yazarlar", "", "bolum", "bolumo", ""},
           {3, "Ayla Su - Üçüncü", "Mm3", "yazar", "yazar", "id|m3|type|YM"},
           {3, "Ziya Ak - İkinci", "Mm2", "yazar", "yazar", "id|m2|type|YM"},
           {1, "Zaman Postası", "G20", "gazete", "gazeteopen", "id|20|type|gazete"},
           {2, "Yazarlar", "", "bolum", "bolumo", ""},
           {3, "Ziya Ak - Birinci", "Mm1", "yazar", "yazar", "id|m1|type|YM"},
       }},
      {"sections in list order; a section is alphabetical from its first column on; items "
       "without newspaper or section belong nowhere",
       R"(<d><grup id="1" caption="G"/>
          <gazeteler><gazete id="k" caption="Kâğıt" grup="1"/></gazeteler>
          <bolumler><bolum id="s2" caption="Spor"/><bolum id="s1" caption="Gündem"/></bolumler>
          <g id="1" k="k" b="s1" c="Zafer"/>
          <g id="2" k="k" b="s1" c="Anlaşma"/>
          <g id="3" k="k" b="s2" c="Maç"/>
          <g id="4" k="k" b="s2" c="Yorum" y="Ömer Can" yi="o"/>
          <g id="5" k="k" b="s2" c="Bahis"/>
          <g id="6" k="k" b="s2" c="Gol" y="Işık Er" yi="i"/>
          <g id="7" k="x" b="s2" c="başka gazete"/>
          <g id="8" k="k" c="bölümü yok"/>
          <g id="9" b="s2" c="gazetesi yok"/></d>)",
       {},
       {
           {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
           {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
           {0, "--------------------------", "ayirac1", "", "", ""},
           {0, "G", "P1", "deste", "deste", ""},
           {1, "Kâğıt", "Gk", "gazete", "gazeteopen", "id|k|type|gazete"},
           {2, "Spor", "", "bolum", "bolumo", ""},
           {3, "Bahis", "M5", "makale", "makale", "id|5"},
           {3, "Işık Er - Gol", "M6", "yazar", "yazar", "id|6|type|YM"},
           {3, "Maç", "M3", "makale", "makale", "id|3"},
           {3, "Ömer Can - Yorum", "M4", "yazar", "yazar", "id|4|type|YM"},
           {2, "Gündem", "", "bolum", "bolumo", ""},
           {3, "Zafer", "M1", "makale", "makale", "id|1"},
           {3, "Anlaşma", "M2", "makale", "makale", "id|2"},
       }},
      {"a newspaper listed in two groups shows in the first; as a favourite it shows again",
       R"(<d><gruplar><grup id="1" caption="Birinci"/><grup id="2" caption="İkinci"/></gruplar>
          <gazeteler><gazete id="7" caption="Ortak" grup="1"/><gazete id="7" caption="Ortak" grup="2"/>
                     <gazete id="8" caption="Yalnız" grup="2"/></gazeteler>
          <bolumler><bolum id="b" caption="Gündem"/></bolumler>
          <g id="a" k="7" b="b" c="Haber"/></d>)",
       {QString(), QStringLiteral("7")},
       {
           {0, "Favori Yazarlar", "favoriteauthers", "yazarlar", "yazarlar", ""},
           {0, "Favori Kaynaklar", "favoriteSources", "deste", "deste", ""},
           {1, "Ortak", "FG7", "gazete", "gazeteopen", "id|7|type|Fgazete"},
           {2, "Gündem", "", "bolum", "bolumo", ""},
           {3, "Haber", "FMa", "makale", "makale", "id|a"},
           {0, "--------------------------", "ayirac1", "", "", ""},
           {0, "Birinci", "P1", "deste", "deste", ""},
           {1, "Ortak", "G7", "gazete", "gazeteopen", "id|7|type|gazete"},
           {2, "Gündem", "", "bolum", "bolumo", ""},
           {3, "Haber", "Ma", "makale", "makale", "id|a"},
           {0, "İkinci", "P2", "deste", "deste", ""},
           {1, "Yalnız", "G8", "gazete", "gazeteopen", "id|8|type|gazete"},
       }},
  };
  for (const auto& c : cases) {
    // Puts the case name into any failure message from this iteration.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(build(QString::fromUtf8(c.page), c.favs), listing(c.tree));
  }
}
