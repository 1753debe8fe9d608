// The queries the program makes on its two documents, the engine definitions and the
// newspapers directory. Every id goes in as an XPath variable, never spliced into the
// expression.
#pragma once

#include <QString>

#include "core/xml_document.h"

namespace turnavi::xpath {

// Engine definitions.
inline constexpr const char16_t* kSearchEngines = u"//SearchEngine";
inline constexpr const char16_t* kScriptCode = u"ScriptCode";  // children of one engine element

// Newspapers directory.
inline constexpr const char16_t* kGroups = u"//grup";
inline constexpr const char16_t* kSections = u"//bolumler/bolum";
// $id: a group id.
inline constexpr const char16_t* kNewspapersInGroup = u"//gazeteler/gazete[@grup=$id]";
// $k: a newspaper id, $b: a section id.
inline constexpr const char16_t* kArticlesOfSection = u"//g[@k=$k and @b=$b]";
// $id: a columnist id.
inline constexpr const char16_t* kArticlesByColumnist = u"//g[@yi=$id]";
// $id: a newspaper id.
inline constexpr const char16_t* kNewspaperById = u"//gazete[@id=$id]";
// $id: any element's id, whatever the element's name.
inline constexpr const char16_t* kAnyElementById = u"//*[@id=$id]";
// $id: an article id.
inline constexpr const char16_t* kArticleById = u"//g[@id=$id]";

// Named forms of the queries above.
QList<XmlElement> searchEngines(const XmlDocument& doc);
// The engine's script text: the value of the first child of its first ScriptCode
// child (the CDATA section); empty when there is none.
QString scriptCodeOf(const XmlElement& engine);
QList<XmlElement> groups(const XmlDocument& doc);
QList<XmlElement> sections(const XmlDocument& doc);
QList<XmlElement> newspapersInGroup(const XmlDocument& doc, const QString& groupId);
QList<XmlElement> articlesOfSection(const XmlDocument& doc, const QString& newspaperId, const QString& sectionId);
QList<XmlElement> articlesByColumnist(const XmlDocument& doc, const QString& columnistId);
XmlElement newspaperById(const XmlDocument& doc, const QString& newspaperId);
XmlElement anyElementById(const XmlDocument& doc, const QString& id);
XmlElement articleById(const XmlDocument& doc, const QString& articleId);

}  // namespace turnavi::xpath
