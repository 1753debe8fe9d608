// The newspapers directory in memory: groups, newspapers, sections and items, from
// either source (directory_source.h). The server's document is parsed into it once;
// the feed-list source fills it directly (DirectoryDocument::Builder). Either way it
// is indexed once, so that every question the tree and the favourites ask (the
// newspapers of a group, the items of a newspaper's section, an article by id, a
// columnist's first column, a newspaper by id) is a hash lookup rather than a search
// of the whole directory.
//
// What is read of a document (everything else is ignored):
//   grup    anywhere                      id, caption
//   gazete  child of gazeteler (groups);  id, caption, grup
//           anywhere (lookup by id)
//   bolum   child of bolumler             id, caption
//   g       anywhere                      id, k, b, c, y, yi, u
//
// A g element without an id (absent or empty) is left out of every item lookup.
// Ids are compared as exact byte text. Lookups never build a query from an id, so
// no id (quotes included) can change what a lookup means.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace turnavi::directory {

// Attribute values point into the document; nullptr means the attribute is absent.
struct Group {
  const char* id;
  const char* caption;
};

struct Newspaper {
  const char* id;
  const char* caption;
  const char* grup;
};

struct Section {
  const char* id;
  const char* caption;
};

struct Item {
  const char* id;
  const char* k;   // newspaper id
  const char* b;   // section id
  const char* c;   // title
  const char* y;   // columnist's name; empty or absent for a plain article
  const char* yi;  // columnist's id
  const char* u;   // address of the article page
};

// Text of an attribute value; absent gives the empty text.
QString text(const char* value);
// True when the attribute is present and not empty.
inline bool filled(const char* value) { return value != nullptr && *value != '\0'; }

class DirectoryDocument {
 public:
  // Parses the document text. A text that is not well-formed XML (loadXmlStrict)
  // gives an empty document (no elements at all), never a partly read one.
  static std::shared_ptr<const DirectoryDocument> fromText(const QString& page);
  static std::shared_ptr<const DirectoryDocument> fromUtf8(QByteArray page);

  // Fills a directory without a document: every element added is listed (a
  // newspaper is one of its group's, a section one of the section list), in the
  // order added. Values are kept as given; an absent optional value (empty text)
  // of an item reads as an absent attribute of a document.
  class Builder {
   public:
    Builder();
    ~Builder();
    void addGroup(const QString& id, const QString& caption);
    void addNewspaper(const QString& id, const QString& caption, const QString& group);
    void addSection(const QString& id, const QString& caption);
    // columnist empty for a plain article (columnistId is then left out), address
    // empty for none.
    void addItem(const QString& id, const QString& newspaper, const QString& section, const QString& title,
                 const QString& address, const QString& columnist, const QString& columnistId);
    // The finished directory; the builder is empty afterwards.
    std::shared_ptr<const DirectoryDocument> finish();

   private:
    qsizetype store(const QString& value);  // offset into text_, -1 for an absent value
    QByteArray text_;
    std::vector<std::array<qsizetype, 2>> groups_;
    std::vector<std::array<qsizetype, 3>> newspapers_;
    std::vector<std::array<qsizetype, 2>> sections_;
    std::vector<std::array<qsizetype, 7>> items_;
  };

  DirectoryDocument(const DirectoryDocument&) = delete;
  DirectoryDocument& operator=(const DirectoryDocument&) = delete;
  ~DirectoryDocument();

  bool parsed() const { return parsed_; }
  // True when the text parsed and holds at least one grup or gazete element: a
  // newspapers directory rather than some other document (an error page, say).
  bool isDirectory() const { return parsed_ && (!groups_.empty() || !newspapers_.empty()); }

  // Every grup element, in document order.
  const std::vector<Group>& groups() const { return groups_; }
  // Every gazete element, in document order.
  const std::vector<Newspaper>& newspapers() const { return newspapers_; }
  // Every g element, in document order.
  const std::vector<Item>& allItems() const { return items_; }
  // Every bolum element whose parent is a bolumler element, in document order.
  const std::vector<Section>& sections() const { return sections_; }
  // The gazete children of gazeteler elements whose grup is groupId, in document order.
  std::span<const Newspaper* const> newspapersOfGroup(std::string_view groupId) const;
  // The first gazete element anywhere whose id is id.
  const Newspaper* newspaper(std::string_view id) const;
  // The g elements whose k is newspaperId and b is sectionId, in document order.
  std::span<const Item* const> items(std::string_view newspaperId, std::string_view sectionId) const;
  // The first g element whose id is id.
  const Item* item(std::string_view id) const;
  // The first g element whose yi is columnistId.
  const Item* firstColumnOf(std::string_view columnistId) const;

  size_t itemCount() const { return items_.size(); }
  size_t newspaperCount() const { return newspapers_.size(); }

 private:
  struct Index;
  DirectoryDocument();
  void load(QByteArray utf8);
  // Builds the lookups over the filled vectors; listed are the newspapers that are
  // their group's (indexes into newspapers_).
  void index(const std::vector<size_t>& listed);

  QByteArray buffer_;  // the parsed or filled text; every value points into it
  bool parsed_ = false;
  std::vector<Group> groups_;
  std::vector<Section> sections_;
  std::vector<Newspaper> newspapers_;  // every gazete element
  std::vector<Item> items_;            // every g element
  std::unique_ptr<Index> index_;
};

}  // namespace turnavi::directory
