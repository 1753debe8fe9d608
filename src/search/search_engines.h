// The engines of the program: CSearchEngines, the keyed collection of every engine
// (AllEngines), and SearchEngineModel, the engines with the user's ticks as an item
// model that the window shows as its engine tree and that the CLI uses as it is.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "search/search_engine.h"

namespace turnavi {

// Engines keyed by Name, in insertion order; positions are 1-based. Owns its engines.
class CSearchEngines {
 public:
  // Adds `engine` under its Name. A name already present refuses the engine (null
  // result, the engine is dropped); otherwise the result is the engine as stored.
  CSearchEngine* AddEngine(std::unique_ptr<CSearchEngine> engine);
  // The engine at 1-based `index` / with `name`, or null.
  CSearchEngine* Item(int index) const;
  CSearchEngine* Item(const QString& name) const;
  int Count() const { return static_cast<int>(engines_.size()); }
  bool Remove(int index);
  bool Remove(const QString& name);

  // Enumeration in insertion order.
  auto begin() const { return engines_.begin(); }
  auto end() const { return engines_.end(); }

 private:
  std::vector<std::unique_ptr<CSearchEngine>> engines_;
};

// One row per engine, in the order of the collection:
//   Qt::DisplayRole     the engine's Caption (the node text)
//   Qt::CheckStateRole  the tick (editable)
//   KeyRole             the engine's Name (the node key)
//   Qt::ToolTipRole     the engine's status text (a compile error stays there)
class SearchEngineModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int KeyRole = Qt::UserRole + 1;

  explicit SearchEngineModel(QObject* parent = nullptr);
  ~SearchEngineModel() override;

  // AllEngines: every engine of the program.
  CSearchEngines& engines() { return engines_; }
  const CSearchEngines& engines() const { return engines_; }

  // Appends an engine and its row (unticked); null when the name is taken.
  CSearchEngine* addEngine(std::unique_ptr<CSearchEngine> engine);
  // Removes every engine and row.
  void clear();

  bool isChecked(int row) const;
  bool isChecked(const QString& name) const;
  // Ticks or unticks the row whose key is `name`; false when there is none.
  bool setChecked(const QString& name, bool checked);
  void setAllChecked(bool checked);
  // Keys of the ticked rows, in row order.
  QStringList checkedNames() const;
  // The same joined by "|", as the settings store keeps it.
  QString checkedNamesJoined() const { return checkedNames().join(QLatin1Char('|')); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QHash<int, QByteArray> roleNames() const override;

 private:
  CSearchEngines engines_;
  std::vector<bool> checked_;
};

}  // namespace turnavi
