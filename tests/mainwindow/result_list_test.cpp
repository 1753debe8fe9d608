// The result list: header-click sorting, opening a row, the right-button menu, and the
// export of both scopes through the save dialog.
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/result_list.h"
#include "window_fixture.h"

namespace turnavi::mainwindow {
namespace {

using testing::Navigation;
using testing::WindowUnderTest;

ResultRow row(const char* text, const char* url, const char* engine, const char* description = "") {
  ResultRow r;
  r.text = QString::fromUtf8(text);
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

  // Turkish order without regard to case on the row text.
  list.headerClicked(0);
  list.headerClicked(0);
  EXPECT_EQ(column(list, 0), (QStringList{"01  Ana", "01  ılık", "02  Çay"}));
}

TEST(ResultList, RowsCarryTooltipTagAndCheckMark) {
  ResultList list;
  list.addRow(row("07  Ana sayfa", "U", "E", "D"));
  QTreeWidgetItem* item = list.topLevelItem(0);
  EXPECT_EQ(item->toolTip(0), QStringLiteral("D"));
  EXPECT_EQ(item->toolTip(1), QStringLiteral("D"));
  EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
  EXPECT_EQ(item->checkState(0), Qt::Unchecked);
  item->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(list.rows().at(0).checked);
  EXPECT_EQ(list.rows().at(0).tag, QStringLiteral("type|LI"));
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
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_EQ(w.navigations.size(), 1u);
  EXPECT_EQ(w.navigations[0], (Navigation{"WebBrowser", "", "Turnavi"}));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(5, list->viewport()->height() - 5));
  EXPECT_EQ(menu.count(), 0);

  // A double click on a row opens it in the named window.
  const QRect r1 = list->visualItemRect(list->topLevelItem(1));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r1.center());
  ASSERT_EQ(w.navigations.size(), 2u);
  EXPECT_EQ(w.navigations[1], (Navigation{"WebBrowser", "http://2.example/", "Turnavi"}));
  // The right button on a hit opens the menu; its items open the row.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, r1.center());
  EXPECT_EQ(menu.count(), 1);
  w.window->pResults()->hide();
  const QList<QAction*> actions = w.window->pResults()->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("Linki aç"));
  actions[1]->trigger();
  EXPECT_EQ(w.navigations.back(), (Navigation{"WebBrowser", "http://2.example/", "_blank"}));
}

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
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  QTemporaryDir dir;
  const QString tsv = dir.filePath(QStringLiteral("all.txt"));
  const QString csv = dir.filePath(QStringLiteral("checked.csv"));
  const QString none = dir.filePath(QStringLiteral("none.txt"));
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
  EXPECT_EQ(readAll(csv), QByteArray("\"08  \"Alıntı\"\",\"V\",\"say \"hi\"\"\r\n"));

  // No check mark at all: an empty file.
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  w.prompts.answers.push_back(SaveChoice{none, 2});
  w.window->menuClick(checked);
  EXPECT_EQ(readAll(none), QByteArray());

  // HTML is refused with the message, nothing written; a cancelled dialog writes
  // nothing either.
  w.prompts.answers.push_back(SaveChoice{html, 1});
  w.window->menuClick(all);
  EXPECT_FALSE(QFile::exists(html));
  ASSERT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_EQ(w.prompts.messages[0], QStringLiteral("Henüz HTML olarak kayıt yapılamıyor. Özür dileriz"));
  w.prompts.answers.push_back(std::nullopt);
  w.window->menuClick(all);
  EXPECT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

  // A file that cannot be written: a message, and the program goes on.
  w.prompts.answers.push_back(SaveChoice{dir.filePath(QStringLiteral("no/such/folder/x.txt")), 2});
  w.window->menuClick(all);
  ASSERT_EQ(w.prompts.messages.size(), 2u);
  EXPECT_FALSE(w.prompts.messages[1].isEmpty());
}

}  // namespace
}  // namespace turnavi::mainwindow
