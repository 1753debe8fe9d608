// The program's document queries.
#include "core/xml_patterns.h"

namespace turnavi::xpath {

namespace {

QString q(const char16_t* pattern) { return QString::fromUtf16(pattern); }

}  // namespace

QList<XmlElement> searchEngines(const XmlDocument& doc) { return doc.selectNodes(q(kSearchEngines)); }

QString scriptCodeOf(const XmlElement& engine) { return engine.selectSingleNode(q(kScriptCode)).firstChildValue(); }

QList<XmlElement> groups(const XmlDocument& doc) { return doc.selectNodes(q(kGroups)); }

QList<XmlElement> sections(const XmlDocument& doc) { return doc.selectNodes(q(kSections)); }

QList<XmlElement> newspapersInGroup(const XmlDocument& doc, const QString& groupId) {
  return doc.selectNodes(q(kNewspapersInGroup), {{QStringLiteral("id"), groupId}});
}

QList<XmlElement> articlesOfSection(const XmlDocument& doc, const QString& newspaperId, const QString& sectionId) {
  return doc.selectNodes(q(kArticlesOfSection), {{QStringLiteral("k"), newspaperId}, {QStringLiteral("b"), sectionId}});
}

QList<XmlElement> articlesByColumnist(const XmlDocument& doc, const QString& columnistId) {
  return doc.selectNodes(q(kArticlesByColumnist), {{QStringLiteral("id"), columnistId}});
}

XmlElement newspaperById(const XmlDocument& doc, const QString& newspaperId) {
  return doc.selectSingleNode(q(kNewspaperById), {{QStringLiteral("id"), newspaperId}});
}

XmlElement anyElementById(const XmlDocument& doc, const QString& id) {
  return doc.selectSingleNode(q(kAnyElementById), {{QStringLiteral("id"), id}});
}

XmlElement articleById(const XmlDocument& doc, const QString& articleId) {
  return doc.selectSingleNode(q(kArticleById), {{QStringLiteral("id"), articleId}});
}

}  // namespace turnavi::xpath
