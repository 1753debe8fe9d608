// Strict XML loading: what the lenient parser would let through is refused, for the
// plain pugixml loads (directory, engine document) and XmlDocument alike.
#include <gtest/gtest.h>

#include "support/qstring_printer.h"

#include <QByteArray>

#include <cstring>

#include "core/xml_document.h"
#include "core/xml_load.h"

namespace turnavi {
namespace {

// One input text and the verdict expected for it.
struct LoadCase {
  const char* name;
  const char* text;
  // 0 means the text must parse. A positive value is the strict check's own code, which must be
  // reported. A negative value accepts any nonzero code from the parser.
  int code;  // 0: parses
};

class StrictLoad : public ::testing::TestWithParam<LoadCase> {};

// Each text is loaded three ways: into a pugixml document from the text, in place from a buffer,
// and through XmlDocument. All three must agree on accepted or refused.
TEST_P(StrictLoad, CountsOnlyWellFormedXmlAsParsed) {
  const LoadCase& c = GetParam();
  {
    pugi::xml_document doc;
    const XmlLoadResult r = loadXmlStrict(doc, c.text, std::strlen(c.text));
    EXPECT_EQ(r.ok, c.code == 0);
    if (c.code > 0) {
      EXPECT_EQ(r.code, c.code) << r.description.toStdString();
    } else if (c.code < 0) {
      EXPECT_NE(r.code, 0);  // the parser's own refusal
    }
    if (!r.ok) {
      EXPECT_FALSE(doc.first_child()) << "a refused document is empty";
      EXPECT_FALSE(r.description.isEmpty());
    }
  }
  {
    // In place: the caller's buffer is parsed and the same verdict given.
    QByteArray buffer(c.text);
    // The QByteArray owns the buffer the in-place parse works on. It is declared first, so it
    // outlives the document within this block.
    pugi::xml_document doc;
    EXPECT_EQ(loadXmlStrict(doc, buffer.data(), static_cast<size_t>(buffer.size()), XmlLoadMode::InPlace).ok,
              c.code == 0);
  }
  XmlDocument doc = XmlDocument::fromText(QString::fromUtf8(c.text));
  EXPECT_EQ(doc.errorCode() == 0, c.code == 0);
  // XmlDocument is empty exactly when the text is refused.
  EXPECT_EQ(doc.isEmpty(), c.code != 0);
}

// Ampersands are allowed where they are not references: CDATA, comments, processing instructions
// and DOCTYPE declarations. A DOCTYPE is accepted when unused, but an entity it declares still
// counts as undefined when referenced.
const LoadCase kCases[] = {
    // Well-formed.
    {"Plain", "<a x='1'><b/>metin</a>", 0},
    {"DeclarationCommentsAndBlanksAround", "<?xml version='1.0'?>\n<!-- c -->\n<a/>\n<!-- & -->\n  ", 0},
    {"PredefinedAndCharacterReferences", "<a x='&lt;&gt;&amp;&apos;&quot;'>&#65;&#x41;&#x1F600;&amp;foo;</a>", 0},
    {"AmpersandsInCdataCommentsAndPis", "<?pi a & b?><a><![CDATA[x = a & b &foo; &]]><!-- & &x; --></a>", 0},
    {"DoctypeWithoutUse", "<!DOCTYPE a [<!ENTITY e 'a &amp; b'> <!ATTLIST a x CDATA '>'>]><a/>", 0},
    {"GreaterThanInAttribute", "<a x='>' y=\"&amp;\"/>", 0},
    // Content outside the root element.
    {"TextAfterRoot", "<a/>junk", kXmlErrorContentOutsideRoot},
    {"ReferenceAfterRoot", "<a/>&amp;", kXmlErrorContentOutsideRoot},
    {"TextBeforeRoot", "junk<a/>", kXmlErrorContentOutsideRoot},
    {"CdataAfterRoot", "<a/><![CDATA[x]]>", kXmlErrorContentOutsideRoot},
    {"HtmlAfterDocument", "<gazeteler/>\n<html><body>hata</body></html>", kXmlErrorSeveralRoots},
    {"TwoRoots", "<a></a><b/>", kXmlErrorSeveralRoots},
    {"NoRoot", "<!-- only a comment -->", kXmlErrorNoRoot},
    {"Empty", "", kXmlErrorNoRoot},
    // Entities and references.
    {"UndefinedEntityInText", "<a>&nbsp;</a>", kXmlErrorUndefinedEntity},
    {"UndefinedEntityInAttribute", "<a x='&foo;'/>", kXmlErrorUndefinedEntity},
    {"DeclaredEntityIsNotExpanded", "<!DOCTYPE a [<!ENTITY e 'v'>]><a>&e;</a>", kXmlErrorUndefinedEntity},
    {"BareAmpersand", "<a>fiyat & kalite</a>", kXmlErrorBadReference},
    {"UnterminatedReference", "<a>&amp</a>", kXmlErrorBadReference},
    {"ReferenceToNul", "<a>&#0;</a>", kXmlErrorBadReference},
    {"BadHexReference", "<a>&#xZZ;</a>", kXmlErrorBadReference},
    {"ReferenceBeyondUnicode", "<a>&#x110000;</a>", kXmlErrorBadReference},
    {"AmpersandAfterCdataEnds", "<a><![CDATA[&]]>&</a>", kXmlErrorBadReference},
    // The parser's own refusals.
    {"Unclosed", "<a><b></a>", -1},
    {"NotXml", "not xml", -1},
};

// Each instance is named after its case, so the names must be unique and valid test names.
INSTANTIATE_TEST_SUITE_P(Texts, StrictLoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

// Returns the offset of the first ampersand that does not start a valid reference, passing over
// CDATA and comments. In "<a>&amp; &x;</a>" the valid &amp; at 3 is passed and &x; at 9 is
// reported. The flag is set because &x; is a complete but undefined entity reference.
TEST(FirstBadReference, PointsAtTheOffendingAmpersand) {
  bool undefined = false;
  EXPECT_EQ(firstBadReference("<a>&amp; &x;</a>", &undefined), 9u);
  EXPECT_TRUE(undefined);
  // The ampersands at 12 (CDATA) and 21 (comment) are passed over. The bare one at 27 starts no
  // reference at all, so the flag is cleared.
  EXPECT_EQ(firstBadReference("<a><![CDATA[&]]><!-- & --> & </a>", &undefined), 27u);
  EXPECT_FALSE(undefined);
  // The flag pointer may be left out.
  EXPECT_EQ(firstBadReference("<a>&lt;</a>"), std::string_view::npos);
  // An ampersand in an unterminated comment is the comment's.
  EXPECT_EQ(firstBadReference("<a/><!-- & "), std::string_view::npos);
}

}  // namespace
}  // namespace turnavi
