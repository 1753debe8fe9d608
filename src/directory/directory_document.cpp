#include "directory/directory_document.h"

#include <pugixml.hpp>

#include "core/xml_load.h"

#include <cstring>
#include <functional>
#include <unordered_map>

namespace turnavi::directory {

namespace {

struct PairKey {
  std::string_view newspaper;
  std::string_view section;
  bool operator==(const PairKey&) const = default;
};

struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    const size_t a = std::hash<std::string_view>{}(k.newspaper);
    const size_t b = std::hash<std::string_view>{}(k.section);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};

bool named(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

const char* attr(const pugi::xml_node& n, const char* name) {
  const pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace

QString text(const char* value) { return value == nullptr ? QString() : QString::fromUtf8(value); }

struct DirectoryDocument::Xml {
  pugi::xml_document doc;
};

struct DirectoryDocument::Index {
  std::unordered_map<std::string_view, std::vector<const Newspaper*>> newspapersByGroup;
  std::unordered_map<std::string_view, const Newspaper*> newspaperById;
  std::unordered_map<PairKey, std::vector<const Item*>, PairKeyHash> itemsByPair;
  std::unordered_map<std::string_view, const Item*> itemById;
  std::unordered_map<std::string_view, const Item*> columnByColumnist;
};

DirectoryDocument::DirectoryDocument() : xml_(new Xml), index_(new Index) {}
DirectoryDocument::~DirectoryDocument() = default;

std::shared_ptr<const DirectoryDocument> DirectoryDocument::fromText(const QString& page) {
  return fromUtf8(page.toUtf8());
}

std::shared_ptr<const DirectoryDocument> DirectoryDocument::fromUtf8(QByteArray page) {
  std::shared_ptr<DirectoryDocument> d(new DirectoryDocument);
  d->load(std::move(page));
  return d;
}

void DirectoryDocument::load(QByteArray utf8) {
  buffer_ = std::move(utf8);
  // The text is already UTF-8 whatever its declaration says; pugixml keeps no
  // external entities, so a document cannot reach outside its own text.
  if (!loadXmlStrict(xml_->doc, buffer_.data(), static_cast<size_t>(buffer_.size()), XmlLoadMode::InPlace).ok) {
    // A document that does not parse counts as empty, not as whatever came before
    // the fault.
    xml_->doc.reset();
    buffer_.clear();
    return;
  }
  parsed_ = true;

  // One walk over every element in document order.
  std::vector<size_t> listedNewspapers;  // gazete children of gazeteler
  pugi::xml_node n = xml_->doc.first_child();
  while (n) {
    if (n.type() == pugi::node_element) {
      const char* name = n.name();
      if (name[0] == 'g' && name[1] == '\0') {
        Item it{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          const char* an = a.name();
          const char* v = a.value();
          // First occurrence wins, as a lookup by name would find it.
          if (std::strcmp(an, "id") == 0) { if (!it.id) it.id = v; }
          else if (std::strcmp(an, "k") == 0) { if (!it.k) it.k = v; }
          else if (std::strcmp(an, "b") == 0) { if (!it.b) it.b = v; }
          else if (std::strcmp(an, "c") == 0) { if (!it.c) it.c = v; }
          else if (std::strcmp(an, "y") == 0) { if (!it.y) it.y = v; }
          else if (std::strcmp(an, "yi") == 0) { if (!it.yi) it.yi = v; }
          else if (std::strcmp(an, "u") == 0) { if (!it.u) it.u = v; }
        }
        items_.push_back(it);
      } else if (std::strcmp(name, "gazete") == 0) {
        if (named(n.parent(), "gazeteler")) listedNewspapers.push_back(newspapers_.size());
        newspapers_.push_back({attr(n, "id"), attr(n, "caption"), attr(n, "grup")});
      } else if (std::strcmp(name, "bolum") == 0) {
        if (named(n.parent(), "bolumler")) sections_.push_back({attr(n, "id"), attr(n, "caption")});
      } else if (std::strcmp(name, "grup") == 0) {
        groups_.push_back({attr(n, "id"), attr(n, "caption")});
      }
    }
    // Next node in document order, without recursion.
    if (pugi::xml_node c = n.first_child()) {
      n = c;
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }

  // The indexes point into the finished vectors.
  Index& ix = *index_;
  for (const size_t i : listedNewspapers) {
    const Newspaper& p = newspapers_[i];
    if (p.grup) ix.newspapersByGroup[p.grup].push_back(&p);
  }
  for (const Newspaper& p : newspapers_)
    if (p.id) ix.newspaperById.try_emplace(p.id, &p);
  for (const Item& it : items_) {
    // An item without an id cannot be opened, keyed or made a favourite: it is not
    // part of the directory.
    if (!filled(it.id)) continue;
    if (it.k && it.b) ix.itemsByPair[PairKey{it.k, it.b}].push_back(&it);
    if (it.id) ix.itemById.try_emplace(it.id, &it);
    if (it.yi) ix.columnByColumnist.try_emplace(it.yi, &it);
  }
}

std::span<const Newspaper* const> DirectoryDocument::newspapersOfGroup(std::string_view groupId) const {
  const auto it = index_->newspapersByGroup.find(groupId);
  if (it == index_->newspapersByGroup.end()) return {};
  return {it->second.data(), it->second.size()};
}

const Newspaper* DirectoryDocument::newspaper(std::string_view id) const {
  const auto it = index_->newspaperById.find(id);
  return it == index_->newspaperById.end() ? nullptr : it->second;
}

std::span<const Item* const> DirectoryDocument::items(std::string_view newspaperId,
                                                      std::string_view sectionId) const {
  const auto it = index_->itemsByPair.find(PairKey{newspaperId, sectionId});
  if (it == index_->itemsByPair.end()) return {};
  return {it->second.data(), it->second.size()};
}

const Item* DirectoryDocument::item(std::string_view id) const {
  const auto it = index_->itemById.find(id);
  return it == index_->itemById.end() ? nullptr : it->second;
}

const Item* DirectoryDocument::firstColumnOf(std::string_view columnistId) const {
  const auto it = index_->columnByColumnist.find(columnistId);
  return it == index_->columnByColumnist.end() ? nullptr : it->second;
}

}  // namespace turnavi::directory
