// XML documents and the program's queries.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include "core/turkish_text.h"
#include "core/xml_patterns.h"

namespace turnavi {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Reads one attribute from every element in list order. attributeText gives an empty string where
// the attribute is absent, so the result has one entry per element.
QStringList attributes(const QList<XmlElement>& elements, const char* name) {
  QStringList values;
  for (const XmlElement& e : elements) values << e.attributeText(u8(name));
  return values;
}

// Newspaper 14 has an empty ad, one newspaper id holds quotes, and only g2 and g3 carry a
// columnist (yi). That gives each query below both a match and a near miss.
const char* const kDirectory = R"(<?xml version="1.0" encoding="windows-1254"?>
<gazeteler_root>
  <gruplar><grup id="1" ad="Ulusal"/><grup id="2" ad="Yerel"/></gruplar>
  <bolumler><bolum id="b1" ad="Manşet"/><bolum id="b2" ad="Köşe"/></bolumler>
  <gazeteler>
    <gazete id="12" grup="1" ad="Birinci"/>
    <gazete id="13" grup="2" ad="İkinci"/>
    <gazete id="14" grup="1" ad=""/>
    <gazete id="x' or '1'='1" grup="3" ad="Tırnak"/>
  </gazeteler>
  <yazilar>
    <g id="g1" k="12" b="b1" baslik="Bir"/>
    <g id="g2" k="12" b="b2" yi="y9" baslik="İki"/>
    <g id="g3" k="13" b="b1" yi="y9" baslik="Üç"/>
    <g id="g4" k="12" b="b1" baslik="Dört"/>
  </yazilar>
</gazeteler_root>)";

class Directory : public ::testing::Test {
 protected:
  // Built anew for each test, so no test sees another's changes.
  XmlDocument doc_ = XmlDocument::fromText(u8(kDirectory));
};

TEST_F(Directory, PatternsSelectInDocumentOrder) {
  // Every later check in this test is meaningless if the fixture failed to parse.
  ASSERT_EQ(doc_.errorCode(), 0) << qPrintable(doc_.errorText());
  EXPECT_EQ(attributes(xpath::groups(doc_), "ad"), (QStringList{u8("Ulusal"), u8("Yerel")}));
  EXPECT_EQ(attributes(xpath::sections(doc_), "ad"), (QStringList{u8("Manşet"), u8("Köşe")}));
  // Group 1 holds 12 and 14. 13 belongs to group 2 and the quoted id to group 3.
  EXPECT_EQ(attributes(xpath::newspapersInGroup(doc_, u8("1")), "id"), (QStringList{u8("12"), u8("14")}));
  // Both the newspaper (k) and the section (b) must match. g2 is newspaper 12 but section b2, and
  // g3 is section b1 but newspaper 13.
  EXPECT_EQ(attributes(xpath::articlesOfSection(doc_, u8("12"), u8("b1")), "id"), (QStringList{u8("g1"), u8("g4")}));
  EXPECT_EQ(attributes(xpath::articlesByColumnist(doc_, u8("y9")), "id"), (QStringList{u8("g2"), u8("g3")}));
  EXPECT_EQ(xpath::newspaperById(doc_, u8("13")).attributeText(u8("ad")), u8("İkinci"));
  EXPECT_EQ(xpath::articleById(doc_, u8("g3")).attributeText(u8("baslik")), u8("Üç"));
  // Any element name: the first element with that id is the group, not the newspaper.
  EXPECT_EQ(xpath::anyElementById(doc_, u8("1")).name(), u8("grup"));
  EXPECT_EQ(xpath::anyElementById(doc_, u8("g4")).name(), u8("g"));
}

// Values are compared as whole, case-sensitive strings, so a leading space or a capital letter
// finds nothing. A miss gives an empty list or a null element, not an error.
TEST_F(Directory, MatchesAreExactAndNothingIsFoundQuietly) {
  EXPECT_TRUE(xpath::newspapersInGroup(doc_, u8("9")).isEmpty());
  EXPECT_TRUE(xpath::newspapersInGroup(doc_, u8(" 1")).isEmpty());
  EXPECT_TRUE(xpath::articleById(doc_, u8("G1")).isNull());
  EXPECT_TRUE(xpath::articlesOfSection(doc_, u8("13"), u8("b2")).isEmpty());
  EXPECT_TRUE(xpath::articlesByColumnist(doc_, QString()).isEmpty());  // no yi is not yi=""
}

TEST_F(Directory, QuotesInIdsCannotChangeAQuery) {
  // Pasted into an expression's text, each string would end the quoted value or add a union. None
  // equals an id or group in the fixture, so every lookup must come back empty.
  for (const char* hostile : {"' or '1'='1", "\" or \"1\"=\"1", "1'] | //g[@id='g1", "$id", "]"}) {
    EXPECT_TRUE(xpath::newspapersInGroup(doc_, u8(hostile)).isEmpty()) << hostile;
    EXPECT_TRUE(xpath::articleById(doc_, u8(hostile)).isNull()) << hostile;
  }
  // An id that holds quotes is still matched exactly.
  EXPECT_EQ(xpath::newspaperById(doc_, u8("x' or '1'='1")).attributeText(u8("ad")), u8("Tırnak"));
}

TEST_F(Directory, AbsentAndEmptyAttributesDiffer) {
  // Newspaper 14 has ad="" and no yok attribute.
  const XmlElement empty = xpath::newspaperById(doc_, u8("14"));
  ASSERT_FALSE(empty.isNull());
  // getAttribute tells a present but empty attribute (an engaged empty string) from an absent one
  // (no value). attributeText folds both into an empty string.
  EXPECT_EQ(empty.getAttribute(u8("ad")), std::optional<QString>(QString()));
  EXPECT_FALSE(empty.getAttribute(u8("yok")).has_value());
  EXPECT_TRUE(empty.hasAttribute(u8("ad")));
  EXPECT_FALSE(empty.hasAttribute(u8("yok")));
  EXPECT_EQ(empty.attributeText(u8("yok")), QString());
  // A default-constructed element is null: it has no name and no attributes, and it selects
  // nothing.
  const XmlElement none;
  EXPECT_FALSE(none.getAttribute(u8("ad")).has_value());
  EXPECT_EQ(none.name(), QString());
  EXPECT_TRUE(none.selectNodes(u8("//g")).isEmpty());
}

// An element taken from a document stays readable after that document is reloaded with other text
// and then destroyed. It can still walk to its parent.
TEST_F(Directory, ElementsOutliveTheirDocument) {
  XmlElement kept;
  {
    XmlDocument doc = XmlDocument::fromText(u8(kDirectory));
    kept = xpath::articleById(doc, u8("g2"));
    doc.loadXML(u8("<other/>"));
    // After loadXML, the old content is gone from the document itself.
    EXPECT_TRUE(xpath::articleById(doc, u8("g2")).isNull());
  }
  EXPECT_EQ(kept.attributeText(u8("baslik")), u8("İki"));
  EXPECT_EQ(kept.selectNodes(u8("..")).size(), 1);
}

TEST(XmlDocument, TextThatDoesNotParseLeavesAnEmptyDocument) {
  // The texts are empty, not XML, a mismatched close, an unclosed root, a cut-off document and two
  // roots. Each must leave a nonzero errorCode, no root, and nothing to select.
  for (const char* text : {"", "not xml", "<a><b></a>", "<a>", "<gazeteler><gazete id='1'/>", "<a></a><b/>"}) {
    XmlDocument doc = XmlDocument::fromText(u8(text));
    EXPECT_NE(doc.errorCode(), 0) << text;
    EXPECT_TRUE(doc.isEmpty()) << text;
    EXPECT_TRUE(doc.documentElement().isNull()) << text;
    EXPECT_TRUE(doc.selectNodes(u8("//*")).isEmpty()) << text;
  }
  // A default document is empty until loadXML succeeds. loadXML returns true on success and leaves
  // errorCode at 0.
  XmlDocument doc;
  EXPECT_TRUE(doc.isEmpty());
  EXPECT_TRUE(doc.loadXML(u8("<a/>")));
  EXPECT_FALSE(doc.isEmpty());
  EXPECT_EQ(doc.errorCode(), 0);
}

// Three kinds of expression select nothing: one that does not parse, one using an unbound
// variable, and one that yields a number rather than nodes. A variable bound by name in the second
// argument is used as a plain value.
TEST(XmlDocument, FaultyExpressionsAndUnboundVariablesSelectNothing) {
  const XmlDocument doc = XmlDocument::fromText(u8("<a><b id='1'/></a>"));
  EXPECT_TRUE(doc.selectNodes(u8("//b[@id=")).isEmpty());
  EXPECT_TRUE(doc.selectNodes(u8("//b[@id=$missing]")).isEmpty());
  EXPECT_TRUE(doc.selectNodes(u8("count(//b)")).isEmpty());
  EXPECT_EQ(doc.selectNodes(u8("//b[@id=$v]"), {{u8("v"), u8("1")}}).size(), 1);
}

TEST(XmlDocument, EngineScriptsComeOutOfCdataWithReferencesKept) {
  // The engine file goes through the Turkish escaping first; inside CDATA the
  // references stay literal text, outside they are resolved.
  const QString text =
      EscapeTurkishChars(u8("<SearchEngines><SearchEngine Name=\"ara\" Caption=\"Arşiv\">\n"
                            "  <ScriptCode>\n<![CDATA[Sub Query(q)\n  x = \"ş<b>\"\nEnd Sub]]></ScriptCode>\n"
                            "</SearchEngine><SearchEngine Name=\"boş\"/></SearchEngines>"));
  const XmlDocument doc = XmlDocument::fromText(text);
  const QList<XmlElement> engines = xpath::searchEngines(doc);
  ASSERT_EQ(engines.size(), 2);
  EXPECT_EQ(engines[0].attributeText(u8("Caption")), u8("Arşiv"));
  // The reference EscapeTurkishChars wrote for ş inside CDATA comes back as literal text. The one
  // in the Caption attribute resolves back to ş.
  EXPECT_EQ(xpath::scriptCodeOf(engines[0]), u8("Sub Query(q)\n  x = \"&#351;<b>\"\nEnd Sub"));
  EXPECT_EQ(engines[1].attributeText(u8("Name")), u8("boş"));
  // An engine without a ScriptCode child gives an empty string.
  EXPECT_EQ(xpath::scriptCodeOf(engines[1]), QString());
}

}  // namespace
}  // namespace turnavi
