// The per-engine collection of hits.
#include "search/search_results.h"

namespace turnavi {

CSearchResult* CSearchResults::Add(const script::Value& Rank, const script::Value& Order, const QString& Caption, const QString& Description,
                                   const QString& URL, const QString& Engine, const QString& sKey) {
  if (!sKey.isEmpty() && Item(sKey) != nullptr) return nullptr;
  auto record = std::make_unique<CSearchResult>();
  record->Engine = Engine;
  record->URL = URL;
  record->Description = Description;
  record->Caption = Caption;
  record->Order = Order;
  record->Rank = Rank;
  CSearchResult* added = record.get();
  entries_.emplace_back(sKey, std::move(record));
  return added;
}

const CSearchResult* CSearchResults::Item(int index) const {
  if (index < 1 || index > Count()) return nullptr;
  return entries_[static_cast<size_t>(index - 1)].second.get();
}

const CSearchResult* CSearchResults::Item(const QString& key) const {
  if (key.isEmpty()) return nullptr;
  for (const auto& [entryKey, record] : entries_) {
    if (entryKey == key) return record.get();
  }
  return nullptr;
}

bool CSearchResults::Remove(int index) {
  if (index < 1 || index > Count()) return false;
  entries_.erase(entries_.begin() + (index - 1));
  return true;
}

bool CSearchResults::Remove(const QString& key) {
  if (key.isEmpty()) return false;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace turnavi
