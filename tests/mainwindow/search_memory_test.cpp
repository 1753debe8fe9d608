// The window's history completer, the saved-searches menu and a watch's new hits in the
// result list, with the questions answered by the test.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "core/settings_store.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_memory.h"
#include "search/result_filter_model.h"
#include "search/result_model.h"
#include "support/qstring_printer.h"

namespace turnavi::mainwindow {
namespace {

// Reads the literal as UTF-8 so the Turkish letters in these queries and names reach Qt intact.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Each test gets a SearchMemory that keeps its settings and saved searches in a temporary folder,
// with every dialog replaced by a lambda that records the question and returns an answer the test
// sets beforehand.
class SearchMemoryTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ exists before its paths are taken and
  // settings_ and window_ exist before memory_ receives them.
  SearchMemoryTest()
      : settings_(SettingsStore::atFile(dir_.filePath(QStringLiteral("Turnavi.conf")))),
        memory_(settings_, services(), &window_, dir_.filePath(QStringLiteral("saved-searches.json"))) {}

  // Every hook captures this and reads its answer field only when called, so a test can change
  // saveAnswer_, newName_, watchAnswer_ or confirm_ between two triggers and the next call sees
  // the new value.
  SearchMemory::Services services() {
    SearchMemory::Services s;
    // Returns form_ as it is at call time; changing form_.text to blanks makes the next save see
    // an empty query.
    s.currentRequest = [this] { return form_; };
    s.runRequest = [this](const SearchRequest& r) { ran_.append(r); };
    s.showRun = [this](const WatchRun& run) { shown_.append(run.name); };
    // Records the name offered first and returns saveAnswer_; an empty optional plays a cancelled
    // dialog.
    s.askSave = [this](QWidget*, const SaveSearchChoice& initial) -> std::optional<SaveSearchChoice> {
      asked_.append(initial.name);
      return saveAnswer_;
    };
    s.askNewName = [this](QWidget*, const QString&) { return newName_; };
    // Keeps the whole choice shown, so a test can check the watched flag and hours the question
    // started from.
    s.askWatch = [this](QWidget*, const SaveSearchChoice& current) -> std::optional<SaveSearchChoice> {
      askedWatch_.append(current);
      return watchAnswer_;
    };
    s.confirm = [this](QWidget*, const QString&) { return confirm_; };
    // Collects every message; tests that expect none assert told_ is empty and print it if not.
    s.tell = [this](QWidget*, const QString& text) { told_.append(text); };
    return s;
  }

  // The action of `menu` (or its sub-menus) with this text.
  static QAction* action(QMenu* menu, const QString& text) {
    // Depth-first through sub-menus: the first action in menu order with this text wins.
    for (QAction* a : menu->actions()) {
      if (a->text() == text) return a;
      if (a->menu())
        if (QAction* inner = action(a->menu(), text)) return inner;
    }
    return nullptr;
  }
  // Looks only at the top level and only at entries that carry a sub-menu.
  static QMenu* subMenu(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->menu() && a->text() == text) return a->menu();
    return nullptr;
  }
  // Picks out run entries by their object name, so fixed items such as "Aramayı kaydet..." are
  // never counted.
  static QStringList runEntries(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
      if (a->objectName() == QLatin1String("mnuSavedSearchRun")) out << a->text();
    return out;
  }
  // Emits aboutToShow without a popup; the tests call it after each change and before reading the
  // entries, so whatever the menu does on showing has run.
  static void open(QMenu* menu) { emit menu->aboutToShow(); }

  QTemporaryDir dir_;
  SettingsStore settings_;
  QWidget window_;
  // Query text, 20 hits per engine, OR mode and two engines; a run of a saved search is checked
  // against each of these.
  SearchRequest form_{u8("güneş enerjisi"), 20, QStringLiteral("OR"), {QStringLiteral("google"), QStringLiteral("dmoz")}};
  std::optional<SaveSearchChoice> saveAnswer_;
  std::optional<QString> newName_;
  std::optional<SaveSearchChoice> watchAnswer_;
  QVector<SaveSearchChoice> askedWatch_;
  bool confirm_ = true;
  SearchMemory memory_;
  QVector<SearchRequest> ran_;
  QStringList shown_, asked_, told_;
};

TEST_F(SearchMemoryTest, CompleterOffersTheHistoryNewestFirstAsTheUserTypes) {
  for (const char* q : {"İzmir otelleri", "Ankara", "izmir haberleri", "ılıca"}) memory_.searched(u8(q));
  QLineEdit box(&window_);
  memory_.attachQueryBox(&box);
  window_.show();
  QTest::keyClicks(&box, QStringLiteral("iz"));  // "İzmir" is found: İ folds to i
  auto* model = qobject_cast<QStringListModel*>(box.completer()->model());
  ASSERT_NE(model, nullptr);
  // "izmir haberleri" was searched after "İzmir otelleri", so it is listed first; "Ankara" and
  // "ılıca" do not start with "iz" once folded.
  EXPECT_EQ(model->stringList(), (QStringList{u8("izmir haberleri"), u8("İzmir otelleri")}));
  box.clear();
  QTest::keyClicks(&box, QStringLiteral("I"));  // dotless: ılıca only
  EXPECT_EQ(model->stringList(), QStringList{u8("ılıca")});
}

TEST_F(SearchMemoryTest, SavedSearchIsListedRunWithAClickRenamedAndDeleted) {
  QMenu* menu = memory_.createMenu(&window_);
  EXPECT_EQ(runEntries(menu), QStringList());
  // The name, whether the search is watched, and the hours between runs (here 6).
  saveAnswer_ = SaveSearchChoice{u8("Güneş"), true, 6};
  action(menu, QStringLiteral("Aramayı kaydet..."))->trigger();
  EXPECT_EQ(asked_, QStringList{u8("güneş enerjisi")});  // the query offered as the name
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList{u8("Güneş (izleniyor)")});

  // The entry's text carries the watch mark, and triggering it hands the stored request to
  // runRequest.
  action(menu, u8("Güneş (izleniyor)"))->trigger();
  ASSERT_EQ(ran_.size(), 1);
  EXPECT_EQ(ran_[0].text, form_.text);
  EXPECT_EQ(ran_[0].mode, QStringLiteral("OR"));
  EXPECT_EQ(ran_[0].hitsPerEngine, 20);
  EXPECT_EQ(ran_[0].engines, form_.engines);

  newName_ = u8("Yenilenebilir enerji");
  // The only saved search is the sub-menu's first action.
  subMenu(menu, QStringLiteral("Yeniden adlandır"))->actions().first()->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList{u8("Yenilenebilir enerji (izleniyor)")});

  // With the confirmation declined the entry stays listed; the second attempt, confirmed, removes
  // it.
  confirm_ = false;
  subMenu(menu, QStringLiteral("Sil"))->actions().first()->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu).size(), 1);
  confirm_ = true;
  subMenu(menu, QStringLiteral("Sil"))->actions().first()->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList());
  EXPECT_TRUE(told_.isEmpty()) << told_.join(QLatin1Char('\n')).toStdString();
}

// A saved search's watch changed from the menu: the question starts from what is stored,
// the answer is stored under the same name with its query untouched, and a cancel or
// an unchanged answer writes nothing.
TEST_F(SearchMemoryTest, AWatchIsTurnedOnChangedAndOffFromTheMenu) {
  QMenu* menu = memory_.createMenu(&window_);
  saveAnswer_ = SaveSearchChoice{u8("Güneş"), false, 24};
  action(menu, QStringLiteral("Aramayı kaydet..."))->trigger();
  open(menu);
  QMenu* watches = subMenu(menu, u8("İzleme ayarı"));
  ASSERT_NE(watches, nullptr);
  // One entry for the single saved search.
  ASSERT_EQ(watches->actions().size(), 1);

  watchAnswer_ = SaveSearchChoice{u8("Güneş"), true, 3};
  watches->actions().first()->trigger();
  ASSERT_EQ(askedWatch_.size(), 1);
  EXPECT_FALSE(askedWatch_[0].watched);
  EXPECT_EQ(askedWatch_[0].name, u8("Güneş"));
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList{u8("Güneş (izleniyor)")});
  watches = subMenu(menu, u8("İzleme ayarı"));
  EXPECT_EQ(watches->actions().first()->text(), u8("Güneş (3 saatte bir)"));
  // Reads the saved-searches file through a fresh store, so the check is on what was written to
  // disk.
  const std::optional<SavedSearch> stored = SavedSearchStore(dir_.filePath(QStringLiteral("saved-searches.json"))).find(u8("Güneş"));
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->watched);
  EXPECT_EQ(stored->everyHours, 3);
  EXPECT_EQ(stored->query, form_.text);

  // The next question starts from the stored hours; cancelling keeps them.
  watchAnswer_.reset();
  watches->actions().first()->trigger();
  ASSERT_EQ(askedWatch_.size(), 2);
  EXPECT_TRUE(askedWatch_[1].watched);
  EXPECT_EQ(askedWatch_[1].everyHours, 3);
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList{u8("Güneş (izleniyor)")});

  // Turning the watch off drops the "(izleniyor)" mark from the run entry.
  watchAnswer_ = SaveSearchChoice{u8("Güneş"), false, 3};
  subMenu(menu, u8("İzleme ayarı"))->actions().first()->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList{u8("Güneş")});
  EXPECT_TRUE(told_.isEmpty()) << told_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SearchMemoryTest, RenameToATakenNameIsRefusedWithAMessage) {
  QMenu* menu = memory_.createMenu(&window_);
  for (const char* name : {"a", "b"}) {
    saveAnswer_ = SaveSearchChoice{u8(name), false, 24};
    action(menu, QStringLiteral("Aramayı kaydet..."))->trigger();
  }
  open(menu);
  // "B" differs from the existing "b" only in case, yet the rename is refused and both names stay
  // as they were.
  newName_ = QStringLiteral("B");
  subMenu(menu, QStringLiteral("Yeniden adlandır"))->actions().first()->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  ASSERT_EQ(told_.size(), 1);
  // The message quotes the name as typed.
  EXPECT_TRUE(told_[0].contains(QStringLiteral("\"B\""))) << told_[0].toStdString();
}

TEST_F(SearchMemoryTest, NothingToSaveOrCancelledSavesNothing) {
  QMenu* menu = memory_.createMenu(&window_);
  // The first save is cancelled; the second has a query of blanks.
  saveAnswer_.reset();
  action(menu, QStringLiteral("Aramayı kaydet..."))->trigger();
  form_.text = QStringLiteral("   ");
  saveAnswer_ = SaveSearchChoice{QStringLiteral("boş"), false, 24};
  action(menu, QStringLiteral("Aramayı kaydet..."))->trigger();
  open(menu);
  EXPECT_EQ(runEntries(menu), QStringList());
  ASSERT_EQ(told_.size(), 1);  // the empty query is told, the cancel is not
}

TEST_F(SearchMemoryTest, ClearHistoryFromTheMenu) {
  memory_.searched(QStringLiteral("kitap"));
  QMenu* menu = memory_.createMenu(&window_);
  action(menu, QStringLiteral("Geçmişi temizle"))->trigger();
  EXPECT_EQ(memory_.history(), QStringList());
}

// Rows are set on the model directly; the "chkYeni" box stays hidden until rows are marked new and
// only-new filtering is turned on.
TEST(NewHitMarks, TheYeniBoxAppearsWithAWatchRunAndFiltersTheList) {
  ResultList list;
  ResultRow oldHit, newHit;
  oldHit.text = QStringLiteral("01  Eski");
  oldHit.url = QStringLiteral("http://eski.example/");
  newHit.text = QStringLiteral("02  Yeni");
  newHit.url = QStringLiteral("http://yeni.example/");
  list.model()->setRows({oldHit, newHit});
  auto* box = list.findChild<QCheckBox*>(QStringLiteral("chkYeni"));
  ASSERT_NE(box, nullptr);
  auto* view = list.findChild<QTreeView*>();
  ASSERT_NE(view, nullptr);
  list.show();
  EXPECT_FALSE(box->isVisible());
  // The new row is drawn bold: its text takes more room than before it was marked.
  QStyleOptionViewItem option;
  option.initFrom(view);
  // Measures the delegate's size hint for column 0 of whatever row the filter shows at r now, so
  // the same index can hold a different hit after filtering.
  auto width = [&](int r) { return view->itemDelegate()->sizeHint(option, list.filterModel()->index(r, 0)).width(); };
  // Widths before any row is marked, kept as the baseline.
  const int plainOld = width(0), plainNew = width(1);

  list.model()->setNewAddresses({QStringLiteral("yeni.example")});
  list.filterModel()->setOnlyNew(true);
  EXPECT_TRUE(box->isVisible());
  EXPECT_TRUE(box->isChecked());
  ASSERT_EQ(list.filterModel()->rowCount(), 1);
  // Only the new hit is left, at row 0, so its bold width is compared with its own plain width.
  EXPECT_GT(width(0), plainNew);
  // Unchecking the box lifts the filter; row 0 is the old, unmarked hit again, back at its plain
  // width, and the box stays shown.
  box->click();
  ASSERT_EQ(list.filterModel()->rowCount(), 2);
  EXPECT_EQ(width(0), plainOld);
  EXPECT_TRUE(box->isVisible());
}

}  // namespace
}  // namespace turnavi::mainwindow
