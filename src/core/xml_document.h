// XML documents loaded from text and queried with XPath 1.0.
//
// Ids from documents or settings never become part of an expression: they are passed
// as XPath variables, so a quote in an id cannot change what a query selects:
//   doc.selectNodes(u"//gazeteler/gazete[@grup=$id]"_s, {{"id", groupId}});
// The patterns the program uses are named in xml_patterns.h.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace turnavi {

// Values for the $name variables of an expression, all of them texts.
using XPathVariables = QList<std::pair<QString, QString>>;

class XmlElement;

// A node of a loaded document (an element, in every query the program makes). Keeps
// its document alive, so it stays valid after the XmlDocument it came from is gone or
// reloaded. A default-constructed element is null: no selection found anything.
class XmlElement {
 public:
  XmlElement() = default;

  bool isNull() const { return node_ == nullptr; }
  explicit operator bool() const { return !isNull(); }

  // The element's name ("gazete"); empty for a null element.
  QString name() const;
  // The attribute's text, or nothing when the element has no such attribute, so that
  // an absent attribute and an empty one can be told apart.
  std::optional<QString> getAttribute(const QString& attributeName) const;
  // The attribute's text; the empty text when it is absent.
  QString attributeText(const QString& attributeName) const;
  bool hasAttribute(const QString& attributeName) const { return getAttribute(attributeName).has_value(); }
  // The value of the first child node (the text of a CDATA section or a text child);
  // empty when there is no child or the child is an element.
  QString firstChildValue() const;

  // Queries relative to this element (a bare name selects its children of that name).
  // Matching nodes in document order; none for a null element or a faulty expression.
  QList<XmlElement> selectNodes(const QString& xpath, const XPathVariables& variables = {}) const;
  // The first match in document order, or a null element.
  XmlElement selectSingleNode(const QString& xpath, const XPathVariables& variables = {}) const;

 private:
  friend class XmlDocument;
  XmlElement(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
      : doc_(std::move(doc)), node_(node) {}

  std::shared_ptr<const pugi::xml_document> doc_;
  pugi::xml_node_struct* node_ = nullptr;
};

// A document. Loading text that does not parse leaves it empty, so every selection on
// it is empty; errorCode() then tells why.
class XmlDocument {
 public:
  // An empty document.
  XmlDocument();
  // A document parsed from `text` (any encoding declaration in it is ignored: the
  // text is already decoded).
  static XmlDocument fromText(const QString& text);

  // Replaces the content with the parse of `text`. True when it parsed.
  bool loadXML(const QString& text);

  // 0 after a successful load (or none); otherwise a non-zero code with a description
  // and the character offset where parsing stopped.
  int errorCode() const { return errorCode_; }
  QString errorText() const { return errorText_; }

  // True when the document holds no element.
  bool isEmpty() const;
  // The root element, or a null element for an empty document.
  XmlElement documentElement() const;

  // Queries from the document root, as XmlElement's.
  QList<XmlElement> selectNodes(const QString& xpath, const XPathVariables& variables = {}) const;
  XmlElement selectSingleNode(const QString& xpath, const XPathVariables& variables = {}) const;

 private:
  XmlElement root() const;

  std::shared_ptr<pugi::xml_document> doc_;
  int errorCode_ = 0;
  QString errorText_;
};

}  // namespace turnavi
