// The result list's model, its filter and the merged view, without any widget.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "search/result_filter_model.h"
#include "search/result_model.h"
#include "support/qstring_printer.h"

namespace turnavi {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

ResultRow hit(const char* order, const char* title, const char* url, const char* engine,
              const char* description = "") {
  return makeResultRow(u8(order), u8(title), u8(description), u8(url), u8(engine));
}

QStringList column(const QVector<ResultRow>& rows, int c) {
  QStringList out;
  for (const ResultRow& r : rows) out << resultRowCell(r, c);
  return out;
}

QStringList shownColumn(const QAbstractItemModel& m, int c) {
  QStringList out;
  for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString();
  return out;
}

TEST(ResultModel, KeepsArrivalOrderUntilSortingIsOnThenInsertsInPlace) {
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setSortingOn(false);
  model.appendRow(hit("2", "Çay", "http://c.example/", "Google"));
  model.appendRow(hit("1", "ılık", "http://a.example/", "Dmoz"));
  model.appendRow(hit("1", "Ana", "http://b.example/", "Arama"));
  EXPECT_EQ(shownColumn(model, 0), (QStringList{u8("02  Çay"), u8("01  ılık"), u8("01  Ana")}));

  model.setSortingOn(true);  // column 0, ascending: Turkish order without regard to case
  EXPECT_EQ(shownColumn(model, 0), (QStringList{u8("01  Ana"), u8("01  ılık"), u8("02  Çay")}));
  // While sorting is on, a new row goes to its place, after its equals.
  model.appendRow(hit("1", "Ana", "http://d.example/", "Excite"));
  model.appendRow(hit("3", "Son", "http://e.example/", "Excite"));
  EXPECT_EQ(shownColumn(model, 1), (QStringList{"http://b.example/", "http://d.example/", "http://a.example/",
                                                "http://c.example/", "http://e.example/"}));
  // The same order as one sort of every row.
  QVector<ResultRow> all = model.hits();
  sortResultRows(all, 0, false);
  EXPECT_EQ(column(all, 1), shownColumn(model, 1));
}

TEST(ResultModel, HeaderClicksFollowTheListsRules) {
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setRows({hit("2", "Çay", "http://c.example/", "Google"), hit("1", "ılık", "http://a.example/", "Dmoz"),
                 hit("1", "Ana", "http://b.example/", "Arama")});
  struct Step {
    int click;
    int column;
    bool descending;
    bool byTitle;
    QStringList cells;  // of the clicked column
  };
  const Step steps[] = {
      {1, 1, false, false, {"http://a.example/", "http://b.example/", "http://c.example/"}},
      {1, 1, true, false, {"http://c.example/", "http://b.example/", "http://a.example/"}},
      {2, 2, true, false, {"Google", "Dmoz", "Arama"}},
      // "Başlık" sorts by the title, not the order in front of it.
      {0, 0, true, true, {u8("01  ılık"), u8("02  Çay"), u8("01  Ana")}},
      {0, 0, false, true, {u8("01  Ana"), u8("02  Çay"), u8("01  ılık")}},
      // "Motor sayısı" is not in the plain view: nothing changes.
      {3, 0, false, true, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    model.headerClicked(s.click);
    EXPECT_EQ(model.sortState(), (ResultSortState{true, s.column, s.descending, s.byTitle}));
    if (!s.cells.isEmpty()) {
      EXPECT_EQ(shownColumn(model, s.click), s.cells);
    }
  }
}

TEST(ResultModel, TheFirstOrderInterleavesByRankAndTheFirstTitleClickSortsFromA) {
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setRows({hit("2", "Armut", "http://a.example/", "Google"), hit("1", "Zeytin", "http://z.example/", "Google"),
                 hit("1", "Bal", "http://b.example/", "Dmoz"), hit("2", "Çay", "http://c.example/", "Dmoz")});
  // Every engine's first hit, then every engine's second.
  EXPECT_EQ(shownColumn(model, 0), (QStringList{u8("01  Bal"), u8("01  Zeytin"), u8("02  Armut"), u8("02  Çay")}));
  model.headerClicked(0);
  EXPECT_EQ(shownColumn(model, 0), (QStringList{u8("02  Armut"), u8("01  Bal"), u8("02  Çay"), u8("01  Zeytin")}));
  // A hit arriving while sorted by title goes to its title's place.
  model.appendRow(hit("9", "Ceviz", "http://d.example/", "Bing"));
  EXPECT_EQ(shownColumn(model, 0),
            (QStringList{u8("02  Armut"), u8("01  Bal"), u8("09  Ceviz"), u8("02  Çay"), u8("01  Zeytin")}));
}

TEST(ResultModel, CheckMarksFollowTheirRowsThroughSortingAndMerging) {
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setRows({hit("2", "B", "http://www.x.example/", "Google"), hit("1", "A", "http://y.example/", "Dmoz"),
                 hit("1", "B2", "https://x.example", "Dmoz")});
  // Row 0 after sorting is "01  A".
  EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));  // only column 0
  model.headerClicked(0);  // by title, from A
  model.headerClicked(0);  // descending: the checked row moves last
  EXPECT_EQ(model.data(model.index(2, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_TRUE(model.rows().at(2).checked);

  model.setMerged(true);
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 4);
  // A merged row's check mark is every one of its hits'.
  int merged = -1;
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.row(r).engineCount == 2) merged = r;
  ASSERT_GE(merged, 0);
  model.setChecked(merged, true);
  model.setMerged(false);
  int checked = 0;
  for (const ResultRow& r : model.rows()) checked += r.checked ? 1 : 0;
  EXPECT_EQ(checked, 3);
}

TEST(ResultRowMerge, AddressesMeetAfterNormalisation) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"http://Example.COM/a", "http://example.com/a", true},
      {"http://www.example.com/a", "http://example.com/a", true},
      {"https://example.com/a", "http://example.com/a", true},
      {"HTTP://example.com:80/a", "http://example.com/a", true},
      {"https://example.com:443/", "http://example.com", true},
      {"http://example.com/a/", "http://example.com/a", true},
      {"http://example.com/a#part", "http://example.com/a", true},
      {"http://example.com/a?q=1#x", "http://example.com/a?q=1", true},
      {"http://example.com:8080/a", "http://example.com/a", false},
      {"http://example.com/A", "http://example.com/a", false},  // the path keeps its case
      {"http://example.com/a?q=1", "http://example.com/a?q=2", false},
      {"http://wwwexample.com/", "http://example.com/", false},
      {"http://sub.example.com/", "http://example.com/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(normalizedResultUrl(u8(c.a)) == normalizedResultUrl(u8(c.b)), c.same)
        << normalizedResultUrl(u8(c.a)).toStdString() << " / " << normalizedResultUrl(u8(c.b)).toStdString();
  }
}

TEST(ResultRowMerge, OneRowPerAddressNamingEveryEngineWithItsBestOrder) {
  const QVector<ResultRow> hits = {
      hit("3", "Kitap evi", "http://www.kitap.example/", "Google", ""),
      hit("1", "Yalnız", "http://yalniz.example/", "Google"),
      hit("1", "Kitap Evi - ana sayfa", "https://kitap.example", "Excite", "Kitaplar"),
      hit("7", "Kitap", "http://kitap.example/#top", "Dmoz"),
      hit("2", "Kitap tekrar", "http://kitap.example", "Google"),
  };
  QVector<QVector<int>> members;
  const QVector<ResultRow> merged = mergeResultRows(hits, &members);
  ASSERT_EQ(merged.size(), 2);
  EXPECT_EQ(merged[0].engine, u8("Google, Excite, Dmoz"));
  EXPECT_EQ(merged[0].engineCount, 3);
  EXPECT_EQ(merged[0].text, u8("01  Kitap Evi - ana sayfa"));  // the best order's hit
  EXPECT_EQ(merged[0].url, u8("https://kitap.example"));
  EXPECT_EQ(merged[0].description, u8("Kitaplar"));
  EXPECT_EQ(members[0], (QVector<int>{0, 2, 3, 4}));
  EXPECT_EQ(merged[1].engine, u8("Google"));
  EXPECT_EQ(merged[1].engineCount, 1);

  // The engine count column puts what most engines agree on first.
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setMerged(true);
  model.setRows(hits);
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), u8("Motor sayısı"));
  model.headerClicked(ResultEngineCountColumn);
  EXPECT_EQ(shownColumn(model, 3), (QStringList{"3", "1"}));
  model.headerClicked(ResultEngineCountColumn);
  EXPECT_EQ(shownColumn(model, 3), (QStringList{"1", "3"}));
  // Back to the plain view: the count column goes, sorting falls back to the title.
  model.setMerged(false);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.sortState().column, 0);
}

TEST(ResultRowMerge, HitsArrivingInTheMergedViewJoinTheirRow) {
  ResultModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setMerged(true);
  for (bool sorting : {false, true}) {
    SCOPED_TRACE(sorting);
    model.clear();
    model.setSortingOn(sorting);
    model.appendRow(hit("4", "B", "http://b.example/", "Google"));
    model.appendRow(hit("2", "A", "http://a.example/", "Google"));
    model.appendRow(hit("1", "B bis", "http://www.b.example", "Excite"));
    ASSERT_EQ(model.rowCount(), 2);
    // Arriving one by one gives what merging every hit at once gives.
    QVector<ResultRow> expected = mergeResultRows(model.hits());
    if (sorting) sortResultRows(expected, 0, false);
    EXPECT_EQ(model.rows(), expected);
  }
}

TEST(ResultRowOrder, OrdersCompareAsTheScriptsGaveThem) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"2", "10", -1}, {"2.5", "3", -1}, {"3.5", "3.5", 0}, {"7", "x7", -1}, {"x7", "x8", -1}, {"", "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const int r = compareResultOrders(u8(c.a), u8(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST(ResultFilter, EveryWordInTitleAddressOrDescriptionTurkishCase) {
  ResultModel model;
  ResultFilterModel filter;
  filter.setSourceModel(&model);
  QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setSortingOn(false);
  model.setRows({hit("1", "ILIK SU", "http://a.example/", "G", "Kaplıca rehberi"),
                 hit("2", "İstanbul Kitapları", "http://kitap.example/ist", "G", ""),
                 hit("3", "Ilgaz dağı", "http://b.example/", "G", "kış tatili"),
                 hit("4", "iğne", "http://c.example/INDIR", "G", "")});
  struct Case {
    const char* typed;
    QStringList titles;
  };
  const Case cases[] = {
      {"", {"01  ILIK SU", u8("02  İstanbul Kitapları"), u8("03  Ilgaz dağı"), u8("04  iğne")}},
      {"ılık", {"01  ILIK SU"}},                                       // I folds to ı
      {"ilik", {}},                                                    // ... not to i
      {"istanbul", {u8("02  İstanbul Kitapları")}},                    // İ folds to i
      {"  KİTAP   ist ", {u8("02  İstanbul Kitapları")}},              // every word, anywhere
      {"kitap kış", {}},                                               // both words must occur
      {"tatil ılgaz", {u8("03  Ilgaz dağı")}},                         // title and description
      {"ındır", {u8("04  iğne")}},                                     // the address too
      {"01", {}},                                                      // not the order prefix
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    filter.setFilterWords(u8(c.typed));
    EXPECT_EQ(column(filter.rows(), 0), c.titles);
  }
  // Rows arriving while the filter is set are filtered as they come.
  filter.setFilterWords(u8("kaplıca"));
  model.appendRow(hit("5", "Kaplıcalar", "http://d.example/", "G"));
  model.appendRow(hit("6", "Deniz", "http://e.example/", "G"));
  EXPECT_EQ(column(filter.rows(), 0), (QStringList{"01  ILIK SU", u8("05  Kaplıcalar")}));
}

TEST(ResultFilter, NewOnlyKeepsTheRowsAWatchMarkedNewAsTheyComeAndGo) {
  ResultModel model;
  ResultFilterModel filter;
  filter.setSourceModel(&model);
  QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setSortingOn(false);
  model.setRows({hit("1", "Eski", "http://www.eski.example/", "G"),
                 hit("2", "Yeni haber", "https://yeni.example/haber", "G"),
                 hit("3", "Yeni spor", "http://yeni.example/spor", "G")});
  // The marks are given in the form a watch remembers addresses.
  model.setNewAddresses({normalizedResultUrl(QStringLiteral("http://yeni.example/haber/")),
                         normalizedResultUrl(QStringLiteral("http://yeni.example/spor"))});
  QStringList marked;
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.data(model.index(r, 0), ResultModel::NewRole).toBool()) marked << model.row(r).title;
  EXPECT_EQ(marked, (QStringList{"Yeni haber", "Yeni spor"}));

  filter.setOnlyNew(true);
  EXPECT_EQ(column(filter.rows(), 0), (QStringList{"02  Yeni haber", "03  Yeni spor"}));
  filter.setFilterWords(QStringLiteral("spor"));
  EXPECT_EQ(column(filter.rows(), 0), (QStringList{"03  Yeni spor"}));
  filter.setFilterWords(QString());
  // A new hit arriving later shows; an old one does not.
  model.appendRow(hit("4", "Eski tekrar", "http://eski.example", "D"));
  model.appendRow(hit("5", "Yeni spor (D)", "https://www.yeni.example/spor/", "D"));
  EXPECT_EQ(column(filter.rows(), 0), (QStringList{"02  Yeni haber", "03  Yeni spor", "05  Yeni spor (D)"}));
  // In the merged view the mark follows the address.
  model.setMerged(true);
  EXPECT_EQ(column(filter.rows(), 0), (QStringList{"02  Yeni haber", "03  Yeni spor"}));
  // No marks: the "Yeni" filter shows nothing; off, everything.
  model.setNewAddresses({});
  EXPECT_EQ(filter.rowCount(), 0);
  filter.setOnlyNew(false);
  EXPECT_EQ(filter.rowCount(), 3);
}

}  // namespace
}  // namespace turnavi
