#include "directory/directory_document.h"

#include <QHash>

#include <pugixml.hpp>

#include "core/xml_load.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

namespace turnavi::directory {

namespace {

bool named(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

const char* attr(const pugi::xml_node& n, const char* name) {
  const pugi::xml_attribute a = n.attribute(name);
  return a ? a.value() : nullptr;
}

}  // namespace

QString text(const char* value) { return value == nullptr ? QString() : QString::fromUtf8(value); }

struct DirectoryDocument::Index {
  std::unordered_map<std::string_view, std::vector<const Newspaper*>> newspapersByGroup;
  std::unordered_map<std::string_view, const Newspaper*> newspaperById;
  // Every distinct k and b value of the items gets a number; a pair of them is one
  // 64-bit code, so the many pair lookups of a build hash an integer rather than two
  // texts. The items of every pair lie in pairItems, pair after pair, each pair's
  // items in document order; itemsByPair gives where a pair's items start and how
  // many there are.
  std::unordered_map<std::string_view, uint32_t> newspaperNumber;
  std::unordered_map<std::string_view, uint32_t> sectionNumber;
  std::vector<const Item*> pairItems;
  QHash<quint64, std::pair<uint32_t, uint32_t>> itemsByPair;

  // The code of a pair, numbering values not seen before.
  quint64 addPairCode(std::string_view newspaper, std::string_view section) {
    auto number = [](std::unordered_map<std::string_view, uint32_t>& numbers, std::string_view v) {
      return numbers.try_emplace(v, static_cast<uint32_t>(numbers.size())).first->second;
    };
    const quint64 a = number(newspaperNumber, newspaper);
    return (a << 32) | number(sectionNumber, section);
  }
  // The code of a pair; nothing when no item names the newspaper or the section.
  std::optional<quint64> pairCode(std::string_view newspaper, std::string_view section) const {
    const auto a = newspaperNumber.find(newspaper);
    if (a == newspaperNumber.end()) return std::nullopt;
    const auto b = sectionNumber.find(section);
    if (b == sectionNumber.end()) return std::nullopt;
    return (quint64{a->second} << 32) | b->second;
  }

  // The first item of each id, and of each columnist; QHash keeps its entries in a
  // few large spans rather than one allocation each.
  QHash<QByteArrayView, const Item*> itemById;
  QHash<QByteArrayView, const Item*> columnByColumnist;
};

DirectoryDocument::DirectoryDocument() : index_(new Index) {}
DirectoryDocument::~DirectoryDocument() = default;

std::shared_ptr<const DirectoryDocument> DirectoryDocument::fromText(const QString& page) {
  return fromUtf8(page.toUtf8());
}

std::shared_ptr<const DirectoryDocument> DirectoryDocument::fromUtf8(QByteArray page) {
  std::shared_ptr<DirectoryDocument> d(new DirectoryDocument);
  d->load(std::move(page));
  return d;
}

namespace {

// Adds the entry unless the key has one already: the first in document order wins.
void addFirst(QHash<QByteArrayView, const Item*>& index, const char* key, const Item* item) {
  const QByteArrayView k(key);
  if (!index.contains(k)) index.insert(k, item);
}

const Item* findIn(const QHash<QByteArrayView, const Item*>& index, std::string_view key) {
  return index.value(QByteArrayView(key.data(), static_cast<qsizetype>(key.size())), nullptr);
}

}  // namespace

void DirectoryDocument::load(QByteArray utf8) {
  buffer_ = std::move(utf8);
  // The text is already UTF-8 whatever its declaration says; pugixml keeps no
  // external entities, so a document cannot reach outside its own text. Parsed in
  // place, every name and value points into buffer_, so the element tree is needed
  // only for the walk below and is dropped right after it: its memory goes back to
  // the allocator for the tree that is built next.
  pugi::xml_document xml;
  if (!loadXmlStrict(xml, buffer_.data(), static_cast<size_t>(buffer_.size()), XmlLoadMode::InPlace).ok) {
    // A document that does not parse counts as empty, not as whatever came before
    // the fault.
    buffer_.clear();
    return;
  }
  parsed_ = true;

  // Next node in document order, without recursion.
  auto next = [](pugi::xml_node n) {
    if (pugi::xml_node c = n.first_child()) return c;
    while (n && !n.next_sibling()) n = n.parent();
    return n ? n.next_sibling() : pugi::xml_node();
  };
  // Counted first, so that every vector is allocated once at its size.
  size_t itemCount = 0;
  size_t newspaperCount = 0;
  for (pugi::xml_node n = xml.first_child(); n; n = next(n)) {
    const char* name = n.name();
    if (name[0] == 'g' && name[1] == '\0') ++itemCount;
    else if (name[0] == 'g' && std::strcmp(name, "gazete") == 0) ++newspaperCount;
  }
  items_.reserve(itemCount);
  newspapers_.reserve(newspaperCount);

  // One walk over every element in document order.
  std::vector<size_t> listedNewspapers;  // gazete children of gazeteler
  for (pugi::xml_node n = xml.first_child(); n; n = next(n)) {
    if (n.type() != pugi::node_element) continue;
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
  xml.reset();
  index(listedNewspapers);
}

void DirectoryDocument::index(const std::vector<size_t>& listedNewspapers) {
  // The indexes point into the finished vectors.
  Index& ix = *index_;
  for (const size_t i : listedNewspapers) {
    const Newspaper& p = newspapers_[i];
    if (p.grup) ix.newspapersByGroup[p.grup].push_back(&p);
  }
  for (const Newspaper& p : newspapers_)
    if (p.id) ix.newspaperById.try_emplace(p.id, &p);

  // Items by pair: counted per pair, then placed, so that all pairs share one array.
  ix.itemById.reserve(static_cast<qsizetype>(items_.size()));
  std::vector<quint64> codes(items_.size());  // each item's pair code, for placing
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    // An item without an id cannot be opened, keyed or made a favourite: it is not
    // part of the directory.
    if (!filled(it.id)) continue;
    if (it.k && it.b) {
      codes[i] = ix.addPairCode(it.k, it.b);
      ++ix.itemsByPair[codes[i]].second;
    }
    addFirst(ix.itemById, it.id, &it);
    if (it.yi) addFirst(ix.columnByColumnist, it.yi, &it);
  }
  uint32_t start = 0;
  for (auto& range : ix.itemsByPair) {
    range.first = start;
    start += range.second;
    range.second = 0;  // counts again while placing
  }
  ix.pairItems.resize(start);
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!filled(it.id) || !it.k || !it.b) continue;
    auto& range = ix.itemsByPair[codes[i]];
    ix.pairItems[range.first + range.second++] = &it;
  }
}

DirectoryDocument::Builder::Builder() = default;
DirectoryDocument::Builder::~Builder() = default;

qsizetype DirectoryDocument::Builder::store(const QString& value) {
  const qsizetype at = text_.size();
  text_ += value.toUtf8();
  text_ += '\0';
  return at;
}

void DirectoryDocument::Builder::addGroup(const QString& id, const QString& caption) {
  groups_.push_back({store(id), store(caption)});
}

void DirectoryDocument::Builder::addNewspaper(const QString& id, const QString& caption, const QString& group) {
  newspapers_.push_back({store(id), store(caption), store(group)});
}

void DirectoryDocument::Builder::addSection(const QString& id, const QString& caption) {
  sections_.push_back({store(id), store(caption)});
}

void DirectoryDocument::Builder::addItem(const QString& id, const QString& newspaper, const QString& section,
                                         const QString& title, const QString& address, const QString& columnist,
                                         const QString& columnistId) {
  auto optional = [this](const QString& v) { return v.isEmpty() ? qsizetype{-1} : store(v); };
  // A column keeps its columnist's id even when that is empty, as a document would.
  items_.push_back({store(id), store(newspaper), store(section), store(title), optional(columnist),
                    columnist.isEmpty() ? qsizetype{-1} : store(columnistId), optional(address)});
}

std::shared_ptr<const DirectoryDocument> DirectoryDocument::Builder::finish() {
  std::shared_ptr<DirectoryDocument> d(new DirectoryDocument);
  d->buffer_ = std::move(text_);
  text_ = QByteArray();
  d->parsed_ = true;
  // The text is complete: only now do pointers into it stay valid.
  const char* base = d->buffer_.constData();
  auto at = [base](qsizetype offset) { return offset < 0 ? nullptr : base + offset; };
  d->groups_.reserve(groups_.size());
  for (const auto& g : groups_) d->groups_.push_back({at(g[0]), at(g[1])});
  d->sections_.reserve(sections_.size());
  for (const auto& s : sections_) d->sections_.push_back({at(s[0]), at(s[1])});
  d->newspapers_.reserve(newspapers_.size());
  std::vector<size_t> listed;
  listed.reserve(newspapers_.size());
  for (const auto& n : newspapers_) {
    listed.push_back(d->newspapers_.size());
    d->newspapers_.push_back({at(n[0]), at(n[1]), at(n[2])});
  }
  d->items_.reserve(items_.size());
  for (const auto& i : items_)
    d->items_.push_back({at(i[0]), at(i[1]), at(i[2]), at(i[3]), at(i[4]), at(i[5]), at(i[6])});
  groups_.clear();
  newspapers_.clear();
  sections_.clear();
  items_.clear();
  d->index(listed);
  return d;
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
  const std::optional<quint64> code = index_->pairCode(newspaperId, sectionId);
  if (!code) return {};
  const auto it = index_->itemsByPair.constFind(*code);
  if (it == index_->itemsByPair.cend()) return {};
  return {index_->pairItems.data() + it->first, it->second};
}

const Item* DirectoryDocument::item(std::string_view id) const { return findIn(index_->itemById, id); }

const Item* DirectoryDocument::firstColumnOf(std::string_view columnistId) const {
  return findIn(index_->columnByColumnist, columnistId);
}

}  // namespace turnavi::directory
