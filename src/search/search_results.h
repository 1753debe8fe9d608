// The hits one engine found in its current search, in the order its script reported
// them. The result list on screen is rebuilt from these records when a search ends.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "script/value.h"

namespace turnavi {

// One hit, as AddResult records it.
struct CSearchResult {
  QString Engine;       // Caption of the engine that found the hit
  QString URL;          // the hit's address
  QString Description;  // may be empty
  QString Caption;      // the hit's title
  // The hit's running number in its engine's search and its rank, kept as the values
  // the script gave (a number, a text such as "x7", 2.5 ...), so the rebuilt row shows
  // the order as the row shown on arrival did.
  script::Value Order;
  script::Value Rank;
};

// A collection of records in insertion order, each with an optional text key (exact,
// case-sensitive). Positions are 1-based. Records keep their address until they are
// removed or the collection is dropped.
class CSearchResults {
 public:
  // Appends a new record. With a non-empty key that is already present nothing is
  // added and the result is null; otherwise the result is the new record.
  CSearchResult* Add(const script::Value& Rank, const script::Value& Order, const QString& Caption, const QString& Description, const QString& URL,
                     const QString& Engine, const QString& sKey = QString());
  // The same with whole-number order and rank.
  CSearchResult* Add(int Rank, int Order, const QString& Caption, const QString& Description, const QString& URL,
                     const QString& Engine, const QString& sKey = QString()) {
    return Add(script::Value::fromLong(Rank), script::Value::fromLong(Order), Caption, Description, URL, Engine, sKey);
  }

  // The record at 1-based `index`, or null outside 1 .. Count().
  const CSearchResult* Item(int index) const;
  // The record added under `key`, or null when no record has that key (the empty key
  // never matches).
  const CSearchResult* Item(const QString& key) const;

  int Count() const { return static_cast<int>(entries_.size()); }

  // Removes the record at `index` / under `key`; false when there is none.
  bool Remove(int index);
  bool Remove(const QString& key);

  // Enumeration in insertion order.
  class const_iterator {
   public:
    using Inner = std::vector<std::pair<QString, std::unique_ptr<CSearchResult>>>::const_iterator;
    explicit const_iterator(Inner it) : it_(it) {}
    const CSearchResult& operator*() const { return *it_->second; }
    const CSearchResult* operator->() const { return it_->second.get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return it_ == other.it_; }
    bool operator!=(const const_iterator& other) const { return it_ != other.it_; }

   private:
    Inner it_;
  };
  const_iterator begin() const { return const_iterator(entries_.cbegin()); }
  const_iterator end() const { return const_iterator(entries_.cend()); }

 private:
  std::vector<std::pair<QString, std::unique_ptr<CSearchResult>>> entries_;
};

}  // namespace turnavi
