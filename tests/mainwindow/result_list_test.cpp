// The result list: header-click sorting, opening a row, the right-button menu (copying
// an address too), and the export of both scopes through the save dialog, which says
// when there is nothing to write.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "mainwindow/export_links.h"
#include "mainwindow/result_list.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::Navigation;
using testing::WindowUnderTest;

ResultRow row(const char* text, const char* url, const char* engine, const char* description = "") {
  ResultRow r;
  r.text = QString::fromUtf8(text);
  r.order = r.text.left(2);
  r.title = r.text.mid(4);  // after the order and its two blanks
  r.url = QString::fromUtf8(url);
  r.engine = QString::fromUtf8(engine);
  r.description = QString::fromUtf8(description);
  return r;
}

QStringList column(const ResultList& list, int c) {
  QStringList out;
  for (const ResultRow& r : list.rows()) out << resultRowCell(r, c);
  return out;
}

void clickHeader(ResultList& list, int section) {
  QHeaderView* h = list.header();
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                    QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
}

TEST(ResultList, HeaderClicksSortAsTheListSays) {
  ResultList list;
  list.resize(600, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setSortingOn(false);  // rows in arrival order, as during a search
  list.addRows({row("02  Çay", "http://c.example/", "Google"), row("01  ılık", "http://a.example/", "Dmoz"),
                row("01  Ana", "http://b.example/", "Arama")});
  EXPECT_EQ(column(list, 0), (QStringList{"02  Çay", "01  ılık", "01  Ana"}));

  clickHeader(list, 1);  // "Adres": ascending (the direction stays)
  EXPECT_EQ(column(list, 1), (QStringList{"http://a.example/", "http://b.example/", "http://c.example/"}));
  clickHeader(list, 1);  // again: descending
  EXPECT_EQ(column(list, 1), (QStringList{"http://c.example/", "http://b.example/", "http://a.example/"}));
  clickHeader(list, 2);  // "Motor": by engine, still descending
  EXPECT_EQ(column(list, 2), (QStringList{"Google", "Dmoz", "Arama"}));
  EXPECT_TRUE(list.sortState().on);
  EXPECT_EQ(list.sortState().column, 2);
  EXPECT_TRUE(list.sortState().descending);

  // "Başlık": Turkish order without regard to case on the title, not on the order in
  // front of it; from another column the direction carries over, then reverses.
  clickHeader(list, 0);
  EXPECT_EQ(column(list, 0), (QStringList{"01  ılık", "02  Çay", "01  Ana"}));
  clickHeader(list, 0);
  EXPECT_EQ(column(list, 0), (QStringList{"01  Ana", "02  Çay", "01  ılık"}));
}

TEST(ResultList, FirstClicksOnTitleAndEngineCountSortAsAUserExpects) {
  ResultList list;
  list.resize(700, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setMerged(true);
  // Rebuilt after a search: the first order of the list interleaves the engines' hits
  // by rank ("01" of every engine, then "02", ...).
  list.addRows({row("01  Zeytin", "http://z.example/", "Google"), row("02  Çay", "http://c.example/", "Google"),
                row("01  Bal", "http://b.example/", "Dmoz"), row("02  Çay bahçesi", "http://c.example", "Dmoz"),
                row("03  Armut", "http://a.example/", "Dmoz"), row("03  Armut ağacı", "http://www.a.example/", "Bing"),
                row("04  Çay evi", "https://c.example/", "Bing")});
  EXPECT_EQ(column(list, 0), (QStringList{"01  Bal", "01  Zeytin", "02  Çay", "03  Armut"}));
  EXPECT_EQ(column(list, 3), (QStringList{"1", "1", "3", "2"}));

  const struct {
    const char* name;
    int click;
    QStringList titles;
    QStringList counts;
  } steps[] = {
      {"first click on Başlık: by title from A", 0, {"03  Armut", "01  Bal", "02  Çay", "01  Zeytin"}, {}},
      {"second click on Başlık: from Z", 0, {"01  Zeytin", "02  Çay", "01  Bal", "03  Armut"}, {}},
      // From a descending column too: the most engines first.
      {"first click on Motor sayısı", 3, {}, {"3", "2", "1", "1"}},
      {"second click: the fewest first", 3, {}, {"1", "1", "2", "3"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    clickHeader(list, s.click);
    if (!s.titles.isEmpty()) {
      EXPECT_EQ(column(list, 0), s.titles);
    }
    if (!s.counts.isEmpty()) {
      EXPECT_EQ(column(list, 3), s.counts);
    }
  }
  // The indicator tells the truth: the most engines first is the descending order.
  clickHeader(list, 3);
  EXPECT_EQ(list.header()->sortIndicatorSection(), 3);
  EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(column(list, 3), (QStringList{"3", "2", "1", "1"}));
}

TEST(ResultList, RowsCarryTooltipTagAndCheckMark) {
  ResultList list;
  list.addRow(row("07  Ana sayfa", "U", "E", "D"));
  const QAbstractItemModel* m = list.view()->model();
  // The title column's tip shows the whole row text, then the description.
  EXPECT_EQ(m->data(m->index(0, 0), Qt::ToolTipRole).toString(), QStringLiteral("07  Ana sayfa\nD"));
  EXPECT_EQ(m->data(m->index(0, 1), Qt::ToolTipRole).toString(), QStringLiteral("D"));
  EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(m->data(m->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  list.setChecked(0, true);
  EXPECT_TRUE(list.rows().at(0).checked);
  EXPECT_EQ(list.rows().at(0).tag, QStringLiteral("type|LI"));
}

TEST(ResultList, TheTitleColumnTakesTheWidthTheOthersLeave) {
  ResultList list;
  list.resize(700, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setColumnWidth(1, 200);
  list.setColumnWidth(2, 80);
  for (int width : {700, 420, 900}) {
    SCOPED_TRACE(width);
    list.resize(width, 300);
    const QHeaderView* h = list.header();
    static_cast<void>(QTest::qWaitFor([&] { return h->sectionViewportPosition(2) + h->sectionSize(2) == list.viewport()->width(); }, 2000));
    // No empty band right of the last column.
    EXPECT_EQ(h->sectionViewportPosition(2) + h->sectionSize(2), list.viewport()->width());
    EXPECT_EQ(list.columnWidth(1), 200);
  }
}

TEST(ResultList, ANarrowListKeepsTheTitleReadableAndTheOtherColumnsComeBack) {
  ResultList list;
  list.resize(1000, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  // Widths a user might have kept from a wide screen.
  list.setColumnWidth(1, 380);
  list.setColumnWidth(2, 220);
  const QHeaderView* h = list.header();
  const struct {
    int width;
    bool narrowed;
  } steps[] = {{1000, false}, {560, true}, {380, true}, {1000, false}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.width);
    list.resize(s.width, 300);
    static_cast<void>(QTest::qWaitFor([&] { return list.viewport()->width() < s.width; }, 2000));
    QApplication::processEvents();
    const int shown = list.viewport()->width();
    // The title keeps a third of the list at least; the columns still end at its edge.
    EXPECT_GE(h->sectionSize(0), shown / 3);
    EXPECT_EQ(h->sectionViewportPosition(2) + h->sectionSize(2), shown);
    if (s.narrowed) {
      EXPECT_LT(h->sectionSize(1), 380);
      // No column narrower than its caption.
      EXPECT_GE(h->sectionSize(1), h->fontMetrics().horizontalAdvance(QStringLiteral("Adres")));
      EXPECT_GE(h->sectionSize(2), h->fontMetrics().horizontalAdvance(QStringLiteral("Motor")));
    } else {
      EXPECT_EQ(h->sectionSize(1), 380);
      EXPECT_EQ(h->sectionSize(2), 220);
    }
    // What is kept in the settings is the width given, not the narrowed one.
    EXPECT_EQ(list.columnWidth(1), 380);
    EXPECT_EQ(list.columnWidth(2), 220);
  }
}

TEST(ResultList, FilterBoxNarrowsAsTheUserTypesAndEscapeClearsIt) {
  ResultList list;
  list.resize(600, 300);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  list.setSortingOn(false);
  list.addRows({row("01  İzmir haberleri", "http://a.example/", "A"), row("02  Ilık su", "http://b.example/", "A"),
                row("03  Başka", "http://c.example/", "A", "izmir dışı")});
  // Typed letter by letter (the test keyboard knows no Turkish letters).
  for (QChar c : QStringLiteral("İZMİR")) list.filterBox()->insert(QString(c));
  EXPECT_EQ(column(list, 0), (QStringList{"01  İzmir haberleri", "03  Başka"}));
  // A row arriving while the filter is set is filtered too.
  list.addRow(row("04  Ankara", "http://d.example/", "A"));
  list.addRow(row("05  İzmir körfezi", "http://e.example/", "A"));
  EXPECT_EQ(column(list, 0), (QStringList{"01  İzmir haberleri", "03  Başka", "05  İzmir körfezi"}));
  QTest::keyClick(list.filterBox(), Qt::Key_Escape);
  EXPECT_TRUE(list.filterBox()->text().isEmpty());
  EXPECT_EQ(list.rowCount(), 5);
}

TEST(ResultList, OpenAndMenuOnTheSelectedRow) {
  WindowUnderTest w;
  w.load();
  w.window->resize(960, 540);
  w.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
  ResultList* list = w.window->ListSearchResult();
  list->addRows({row("01  Bir", "http://1.example/", "A"), row("02  İki", "http://2.example/", "A")});
  QSignalSpy menu(list, &ResultList::contextMenuRequested);
  w.navigations.clear();

  // Nothing selected: Enter still asks for the empty address; a right click shows no menu.
  list->view()->setFocus();
  QTest::keyClick(list->view(), Qt::Key_Return);
  ASSERT_EQ(w.navigations.size(), 1u);
  EXPECT_EQ(w.navigations[0], (Navigation{"WebBrowser", "", "Turnavi"}));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 5));
  EXPECT_EQ(menu.count(), 0);

  // A double click on a row opens it in the named window.
  const QRect r1 = list->visualRect(1);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r1.center());
  ASSERT_EQ(w.navigations.size(), 2u);
  EXPECT_EQ(w.navigations[1], (Navigation{"WebBrowser", "http://2.example/", "Turnavi"}));
  // The right button on a hit opens the menu; its items open the row.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, r1.center());
  EXPECT_EQ(menu.count(), 1);
  w.window->pResults()->hide();
  const QList<QAction*> actions = w.window->pResults()->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Linki aç"));
  actions[1]->trigger();
  EXPECT_EQ(w.navigations.back(), (Navigation{"WebBrowser", "http://2.example/", "_blank"}));
}

// The keys that open the selected hit's menu without a mouse.
struct MenuKeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool opens;
};

class ResultListMenuKeys : public ::testing::TestWithParam<MenuKeyCase> {};

TEST_P(ResultListMenuKeys, OpenTheMenuUnderTheSelectedRow) {
  const MenuKeyCase& c = GetParam();
  WindowUnderTest w;
  w.load();
  w.window->resize(960, 540);
  w.window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
  ResultList* list = w.window->ListSearchResult();
  list->addRows({row("01  Bir", "http://1.example/", "A"), row("02  İki", "http://2.example/", "A")});
  QSignalSpy menu(list, &ResultList::contextMenuRequested);
  list->view()->setFocus();

  // No row selected: no menu.
  QTest::keyClick(list->view(), c.key, c.modifiers);
  EXPECT_EQ(menu.count(), 0);

  const QRect r1 = list->visualRect(1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r1.center());
  QTest::keyClick(list->view(), c.key, c.modifiers);
  ASSERT_EQ(menu.count(), c.opens ? 1 : 0);
  if (!c.opens) return;
  // The menu opens at the selected row.
  const QPoint at = list->viewport()->mapFromGlobal(menu.at(0).at(0).toPoint());
  EXPECT_GE(at.y(), r1.top());
  EXPECT_LE(at.y(), r1.bottom() + 1);
  EXPECT_TRUE(list->viewport()->rect().contains(at)) << at.x() << "," << at.y();
  w.window->pResults()->hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, ResultListMenuKeys,
                         ::testing::Values(MenuKeyCase{"menu_key", Qt::Key_Menu, Qt::NoModifier, true},
                                           MenuKeyCase{"shift_f10", Qt::Key_F10, Qt::ShiftModifier, true},
                                           MenuKeyCase{"f10_alone", Qt::Key_F10, Qt::NoModifier, false}),
                         [](const ::testing::TestParamInfo<MenuKeyCase>& i) { return std::string(i.param.name); });

QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

TEST(ResultListExport, BothScopesAndTheThreeTypes) {
  WindowUnderTest w;
  w.load();
  ResultList* list = w.window->ListSearchResult();
  list->addRows({row("07  Ana sayfa", "U", "E", "D"), row("08  \"Alıntı\"", "V", "E", "say \"hi\"")});
  list->setChecked(1, true);
  QTemporaryDir dir;
  const QString tsv = dir.filePath(QStringLiteral("all.txt"));
  const QString csv = dir.filePath(QStringLiteral("checked.csv"));
  const QString html = dir.filePath(QStringLiteral("links.htm"));
  const MenuModel& menu = w.window->menu();
  const int all = menu.indexOfKey(QStringLiteral("mnutumlinklerikaydet"));
  const int checked = menu.indexOfKey(QStringLiteral("mnusecilmisliklerikaydet"));

  w.prompts.answers.push_back(SaveChoice{tsv, 2});
  w.window->menuClick(all);
  EXPECT_EQ(readAll(tsv), QByteArray("07  Ana sayfa\tU\tD\r\n08  \"Alıntı\"\tV\tsay \"hi\"\r\n"));

  w.prompts.answers.push_back(SaveChoice{csv, 3});
  w.window->menuClick(checked);
  EXPECT_EQ(w.window->ExportScope(), 2);
  EXPECT_EQ(readAll(csv), QByteArray("\xEF\xBB\xBF\"08  \"\"Alıntı\"\"\",\"V\",\"say \"\"hi\"\"\"\r\n"));

  // Every type the dialog offers is written: HTML too (its contents: the link export's
  // own tests).
  w.prompts.answers.push_back(SaveChoice{html, 1});
  w.window->menuClick(all);
  const QString page = QString::fromUtf8(readAll(html));
  EXPECT_TRUE(page.contains(QStringLiteral("08  &quot;Alıntı&quot;"))) << page.toStdString();
  EXPECT_TRUE(w.prompts.messages.empty());

  // A cancelled dialog writes nothing.
  w.prompts.answers.push_back(std::nullopt);
  w.window->menuClick(all);
  EXPECT_TRUE(w.prompts.messages.empty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

  // The filter applies to both scopes: only the rows shown are written. A name typed
  // without an extension gets the chosen type's.
  list->filterBox()->setText(QStringLiteral("ana"));
  w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("shown")), 2});
  w.window->menuClick(all);
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("shown.txt"))), QByteArray("07  Ana sayfa\tU\tD\r\n"));
  list->setChecked(0, true);
  w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("shown")), 3});
  w.window->menuClick(checked);
  EXPECT_EQ(readAll(dir.filePath(QStringLiteral("shown.csv"))), QByteArray("\xEF\xBB\xBF\"07  Ana sayfa\",\"U\",\"D\"\r\n"));
  list->filterBox()->clear();

  // A file that cannot be written: a message, and the program goes on.
  w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("no/such/folder/x.txt")), 2});
  w.window->menuClick(all);
  ASSERT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_EQ(w.prompts.errors, w.prompts.messages);
}

TEST(ResultListExport, NothingToWriteIsSaidAndNoFileIsMade) {
  WindowUnderTest w;
  w.load();
  ResultList* list = w.window->ListSearchResult();
  const MenuModel& menu = w.window->menu();
  const int all = menu.indexOfKey(QStringLiteral("mnutumlinklerikaydet"));
  const int checked = menu.indexOfKey(QStringLiteral("mnusecilmisliklerikaydet"));
  QTemporaryDir dir;
  const struct {
    const char* name;
    std::function<void()> arrange;
    int item;
    QString said;
  } cases[] = {
      {"an empty list, all rows", [] {}, all, kNothingToExportAll},
      {"an empty list, checked rows", [] {}, checked, kNothingToExportChecked},
      {"rows, none checked", [list] { list->addRows({row("01  A", "http://a.example/", "E", "")}); }, checked,
       kNothingToExportChecked},
      {"the filter hides every row", [list] { list->filterBox()->setText(QStringLiteral("yok")); }, all,
       kNothingToExportAll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    w.prompts.messages.clear();
    w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("x.txt")), 2});
    w.window->menuClick(c.item);
    EXPECT_EQ(w.prompts.messages, std::vector<QString>{c.said});
    // The dialog was not even shown: its answer is still waiting.
    EXPECT_EQ(w.prompts.answers.size(), 1u);
    w.prompts.answers.clear();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.txt"))));
  }
}

TEST(ResultListExport, TheDialogOpensInTheLastFolderWithANameFromTheQuery) {
  WindowUnderTest w;
  w.load();
  ResultList* list = w.window->ListSearchResult();
  list->addRows({row("01  A", "http://a.example/", "E", "")});
  const int all = w.window->menu().indexOfKey(QStringLiteral("mnutumlinklerikaydet"));
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));

  w.window->txtAra()->setText(QStringLiteral("kitap \"uzay yolu\" a/b"));
  w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("sub/ilk.txt")), 2});
  w.window->menuClick(all);
  ASSERT_EQ(w.prompts.suggestedPaths.size(), 1u);
  // The first time: a folder of the user's, and the query's words as the name.
  EXPECT_EQ(QFileInfo(w.prompts.suggestedPaths[0]).fileName(), QStringLiteral("kitap uzay yolu a b"));
  EXPECT_EQ(w.prompts.preselectedType, 2);

  // The next time: the folder written to last.
  w.window->txtAra()->setText(QString());
  w.prompts.answers.push_back(std::nullopt);
  w.window->menuClick(all);
  ASSERT_EQ(w.prompts.suggestedPaths.size(), 2u);
  EXPECT_EQ(w.prompts.suggestedPaths[1], QDir(dir.filePath(QStringLiteral("sub"))).filePath(QStringLiteral("arama-sonuclari")));
}

TEST(ResultListContextMenu, CopiesTheSelectedHitsAddress) {
  WindowUnderTest w;
  w.load();
  ResultList* list = w.window->ListSearchResult();
  list->addRows({row("01  A", "http://a.example/x?y=1", "E", ""), row("02  B", "http://b.example/", "E", "")});
  QAction* copy = w.window->pResults()->findChild<QAction*>(QStringLiteral("mnuCopyLink"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->text(), QStringLiteral("Adresi kopyala"));
  QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
  list->view()->setCurrentIndex(list->view()->model()->index(0, 0));
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://a.example/x?y=1"));
  // Nothing selected: the clipboard keeps what it had.
  list->view()->clearSelection();
  QGuiApplication::clipboard()->setText(QStringLiteral("önceki"));
  copy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("önceki"));
}

}  // namespace
}  // namespace turnavi::mainwindow
