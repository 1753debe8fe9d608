// XML documents on pugixml, with XPath queries whose ids arrive as variables.
#include "core/xml_document.h"

#include <QByteArray>
#include <QDebug>

#include <pugixml.hpp>

#include "core/xml_load.h"

namespace turnavi {

namespace {

QString fromPugi(const pugi::char_t* text) { return QString::fromUtf8(text); }

// Evaluates `xpath` at `context` with every variable bound as a string. A faulty
// expression (or one that is not a node set) selects nothing; the fault is logged, as
// it can only come from the program's own code.
pugi::xpath_node_set evaluate(const pugi::xml_node& context, const QString& xpath, const XPathVariables& variables) {
  if (!context) return {};
  pugi::xpath_variable_set bound;
  for (const auto& [name, value] : variables) {
    bound.set(name.toUtf8().constData(), value.toUtf8().constData());
  }
  try {
    const pugi::xpath_query query(xpath.toUtf8().constData(), &bound);
    pugi::xpath_node_set found = query.evaluate_node_set(context);
    found.sort();
    return found;
  } catch (const pugi::xpath_exception& e) {
    qWarning("XPath %s: %s", qUtf8Printable(xpath), e.what());
    return {};
  }
}

}  // namespace

QString XmlElement::name() const { return isNull() ? QString() : fromPugi(pugi::xml_node(node_).name()); }

std::optional<QString> XmlElement::getAttribute(const QString& attributeName) const {
  if (isNull()) return std::nullopt;
  const pugi::xml_attribute attribute = pugi::xml_node(node_).attribute(attributeName.toUtf8().constData());
  if (!attribute) return std::nullopt;
  return fromPugi(attribute.value());
}

QString XmlElement::attributeText(const QString& attributeName) const {
  return getAttribute(attributeName).value_or(QString());
}

QString XmlElement::firstChildValue() const {
  if (isNull()) return QString();
  return fromPugi(pugi::xml_node(node_).first_child().value());
}

QList<XmlElement> XmlElement::selectNodes(const QString& xpath, const XPathVariables& variables) const {
  QList<XmlElement> elements;
  if (isNull()) return elements;
  const pugi::xpath_node_set found = evaluate(pugi::xml_node(node_), xpath, variables);
  elements.reserve(static_cast<qsizetype>(found.size()));
  for (const pugi::xpath_node& hit : found) {
    // Attribute hits carry no node of their own; the program selects elements only.
    if (hit.node()) elements.append(XmlElement(doc_, hit.node().internal_object()));
  }
  return elements;
}

XmlElement XmlElement::selectSingleNode(const QString& xpath, const XPathVariables& variables) const {
  const QList<XmlElement> found = selectNodes(xpath, variables);
  return found.isEmpty() ? XmlElement() : found.first();
}

XmlDocument::XmlDocument() : doc_(std::make_shared<pugi::xml_document>()) {}

XmlDocument XmlDocument::fromText(const QString& text) {
  XmlDocument document;
  document.loadXML(text);
  return document;
}

bool XmlDocument::loadXML(const QString& text) {
  // A fresh document for every load: elements handed out earlier keep the old one.
  doc_ = std::make_shared<pugi::xml_document>();
  QByteArray utf8 = text.toUtf8();
  // Only well-formed XML counts: a document that did not parse is empty, not the
  // part read before the fault.
  const XmlLoadResult result =
      loadXmlStrict(*doc_, utf8.data(), static_cast<size_t>(utf8.size()), XmlLoadMode::Copy);
  errorCode_ = result.code;
  errorText_ = result.description;
  return result.ok;
}

bool XmlDocument::isEmpty() const { return !doc_->document_element(); }

XmlElement XmlDocument::root() const { return XmlElement(doc_, doc_->internal_object()); }

XmlElement XmlDocument::documentElement() const {
  const pugi::xml_node element = doc_->document_element();
  return element ? XmlElement(doc_, element.internal_object()) : XmlElement();
}

QList<XmlElement> XmlDocument::selectNodes(const QString& xpath, const XPathVariables& variables) const {
  return root().selectNodes(xpath, variables);
}

XmlElement XmlDocument::selectSingleNode(const QString& xpath, const XPathVariables& variables) const {
  return root().selectSingleNode(xpath, variables);
}

}  // namespace turnavi
