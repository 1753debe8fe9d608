// The newspapers tab in a loaded main window against the local test server: the one
// automatic download, the download dialog's three endings, clicks on the tree and the
// favourite commands of its pop-up menus.
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTemporaryDir>

#include "core/settings_keys.h"
#include "dev_server.h"
#include "directory/directory_source.h"
#include "directory/feed_loader.h"
#include "directory/directory_build.h"
#include "directory/directory_model.h"
#include "directory/gazeteler_directory.h"
#include "directory/tree_listing.h"
#include "mainwindow/busy_animation.h"
#include "mainwindow/gazeteler_download.h"
#include "mainwindow/gazeteler_tab.h"
#include "mainwindow/gazeteler_tree.h"
#include "mainwindow/pane.h"
#include "window_fixture.h"

using namespace turnavi;
using namespace turnavi::mainwindow;
using turnavi::directory::TreeNode;
using turnavi::mainwindow::testing::WindowUnderTest;

namespace {

// Fixture for every test here: it starts the local test server, builds a window with the
// newspapers tab, points the directory address at the server's document, and watches each download
// dialog the tab shows. No dialog appears during SetUp itself, since only selecting the tab or
// pressing the button starts a download. The connection to downloadDialogShown is made after the
// window is shown, and tests rely on dialogs being zero until they act.
class GazetelerTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp ends the test at once if the server cannot listen, so no test runs
    // against a dead port.
    ASSERT_TRUE(server.start());
    w = std::make_unique<WindowUnderTest>();
    // The server's document unless a test chooses the feeds: never the shipped feed
    // list, whose feeds are outside this machine.
    w->store.write(settings::kDirectorySource, QStringLiteral("server"));
    // The tab takes the clips folder of the source tree; its pointer is kept raw in the fixture
    // and used until TearDown.
    tab = new GazetelerTab(*w->window, QStringLiteral(TURNAVI_SOURCE_DIR "/data/clips"));
    w->load();
    // The server's port is only known after start(), so the address is built from server.port() at
    // run time rather than written out.
    w->window->setDirectoryUrl(QStringLiteral("http://127.0.0.1:%1/test/gazeteler.shtml").arg(server.port()));
    w->window->resize(1000, 700);
    w->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->window.get()));

    // Each shown dialog increments dialogs, which tests compare with the number of downloads they
    // started: one per first selection or button press.
    QObject::connect(tab, &GazetelerTab::downloadDialogShown, [this](frmGazetelerDownload* dialog) {
      ++dialogs;
      // A download that never ends must not hang the suite.
      QTimer::singleShot(30000, dialog, [dialog] {
        ADD_FAILURE() << "download dialog still open";
        dialog->done(0);
      });
      // The label as each text of this download's source has set it.
      QObject::connect(tab->source(), &directory::DirectorySource::progress, dialog, [this](const QString&) {
        if (tab->downloadDialog()) labelTexts << tab->downloadDialog()->lblState()->text();
      });
      // The test's own hook runs last, after the counter and the watchdog are in place for this
      // dialog.
      if (onDialog) onDialog(dialog);
    });
  }

  directory::GazetelerDirectory& dir() { return tab->directory(); }
  GazetelerTreeView* tree() { return tab->tvGazeteler(); }
  // Returns null when no node has the key; tests use that to check that a node was added or
  // removed.
  TreeNode* node(const QString& key) { return dir().model()->tree().find(key); }
  QModelIndex index(const QString& key) { return dir().model()->indexOfKey(key); }
  // A text rendering of the whole tree, compared before and after a failed download to show the
  // tree was not replaced.
  QString listing() { return directory::treeListing(dir().model()->tree()); }
  // Reads through a newly opened settings object, so it reports what the favourite commands
  // persisted rather than only what the tree shows.
  QString stored(const settings::TextKey& key) { return w->settings.open().read(key); }

  // The first child of parent (depth-first) whose tag has this type.
  TreeNode* firstOfType(const TreeNode* parent, const QString& type) {
    // Depth-first in pre-order: a child is tested, then its whole subtree, before the next
    // sibling. A tag matches when it starts or ends with "type|" plus the type, e.g. "type|YM" for
    // type "YM".
    for (int i = 0; i < parent->childCount(); ++i) {
      TreeNode* c = parent->child(i);
      if (c->tag().endsWith(QStringLiteral("type|") + type) || c->tag().startsWith(QStringLiteral("type|") + type))
        return c;
      if (TreeNode* found = firstOfType(c, type)) return found;
    }
    return nullptr;
  }
  TreeNode* firstPlainArticle(const TreeNode* parent) {
    for (int i = 0; i < parent->childCount(); ++i) {
      TreeNode* c = parent->child(i);
      // Plain articles are recognised by their image name "makale", not by their tag.
      if (c->image() == QLatin1String("makale")) return c;
      if (TreeNode* found = firstPlainArticle(c)) return found;
    }
    return nullptr;
  }

  // Makes the node visible, selects it and clicks it with button.
  void click(const TreeNode* n, Qt::MouseButton button) {
    // Every ancestor is expanded first, because a row under a collapsed parent has no visual
    // rectangle to click; scrollTo then brings the row into the viewport.
    const QModelIndex idx = dir().model()->indexOf(n);
    for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent()) tree()->expand(p);
    tree()->scrollTo(idx);
    // The click lands on the centre of the row's text, not on its branch arrow, so it goes through
    // the tree's click handling rather than the built-in toggle.
    QTest::mouseClick(tree()->viewport(), button, {}, tree()->visualRect(idx).center());
  }
  void select(const TreeNode* n) {
    const QModelIndex idx = dir().model()->indexOf(n);
    for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent()) tree()->expand(p);
    // Only the current index changes, with no mouse event; the keys test relies on this, since it
    // clears navigations before select and expects exactly one after the key.
    tree()->setCurrentIndex(idx);
  }

  void openNewspapersTab() {
    w->window->selectTab(QStringLiteral("gazeteler"));  // returns when the download has ended
  }

  // Serves the files under the data folder of the source tree, and answers through a request hook
  // when a test sets one.
  devserver::DevServer server{QStringLiteral(TURNAVI_SOURCE_DIR "/data")};
  std::unique_ptr<WindowUnderTest> w;
  GazetelerTab* tab = nullptr;
  int dialogs = 0;
  QStringList labelTexts;
  // Called for each dialog after the fixture's own handling; empty unless a test sets it.
  std::function<void(frmGazetelerDownload*)> onDialog;
};

}  // namespace

TEST_F(GazetelerTabTest, FirstSelectionDownloadsOnceAndBuildsTheTree) {
  bool modal = false;
  bool buttonDisabled = false;
  int animCount = 0;
  onDialog = [&](frmGazetelerDownload* d) {
    // The zero-delay timer fires inside the dialog's event loop, so the state is sampled while the
    // dialog is up: whether it is the active modal widget, whether the button is disabled, and the
    // toolbar animation count.
    QTimer::singleShot(0, d, [&, d] {
      modal = QApplication::activeModalWidget() == d;
      buttonDisabled = !w->window->cmdGetBaslik()->isEnabled();
      animCount = w->window->ToolbarAnimation()->count();
    });
  };
  openNewspapersTab();
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(buttonDisabled);
  EXPECT_EQ(animCount, 1);
  ASSERT_FALSE(labelTexts.isEmpty());
  // The label passes through the connecting text and ends on the final text, which is set before
  // the dialog closes.
  EXPECT_TRUE(labelTexts.contains(QStringLiteral("Bağlanıyor")));
  EXPECT_EQ(labelTexts.last(), QStringLiteral("Bilgiler alındı kullanıma hazırlanıyor"));
  // Once selection returns, the dialog pointer is cleared, the button is enabled again, the
  // animation count is back to zero and the empty pane is still current.
  EXPECT_EQ(tab->downloadDialog(), nullptr);
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
  EXPECT_NE(node(QStringLiteral("P1")), nullptr);
  EXPECT_EQ(w->window->CurrentPane(), w->window->paneBos());

  // Later selections do not download again; the button does, and replaces the tree.
  w->window->selectTab(QStringLiteral("arama"));
  openNewspapersTab();
  EXPECT_EQ(dialogs, 1);
  // Writing favourite source "2" before the button makes the rebuilt tree hold "FG2", showing each
  // build reads the favourites from the store.
  w->store.write(settings::kFavoriteSources, QStringLiteral("2"));
  QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(dialogs, 2);
  EXPECT_NE(node(QStringLiteral("FG2")), nullptr);
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
}

// Tab on the newspapers page: the tabs, the button, the tree, the collapse button, the
// splitter, and round again.
TEST_F(GazetelerTabTest, TabReachesTheTreeBetweenTheButtonAndTheCollapseButton) {
  openNewspapersTab();
  ASSERT_NE(node(QStringLiteral("P1")), nullptr);
  w->window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w->window.get()));
  // The loop starts from the tab bar, presses Tab up to 20 times, and stops when focus comes back
  // to the tab bar, collecting each stop's object name on the way.
  QWidget* first = w->window->Tabs()->tabBar();
  first->setFocus(Qt::TabFocusReason);
  QStringList stops;
  for (int i = 0; i < 20; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == first) break;
    stops << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(stops, (QStringList{QStringLiteral("cmdGetBaslik"), QStringLiteral("tvGazeteler"),
                                QStringLiteral("picDugme2"), QStringLiteral("imgSplitter")}));
}

TEST_F(GazetelerTabTest, FailedDownloadShowsTheErrorAndKeepsTheTree) {
  openNewspapersTab();
  const QString before = listing();
  server.setRequestHook([](const devserver::DevRequest&) {
    // Each request gets status 200 with a 4000-byte body, but the connection is closed after 10
    // body bytes, so the download ends on a broken connection rather than an HTTP error.
    devserver::DevResponse r = devserver::DevResponse::html(200, QByteArray(4000, 'x'));
    r.closeAfterBodyBytes = 10;
    return std::optional<devserver::DevResponse>(r);
  });
  QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(dialogs, 2);
  // Exactly one message: the failure is reported once, not once per retry or per step.
  ASSERT_EQ(w->prompts.messages.size(), 1u);
  EXPECT_EQ(w->prompts.messages.back(), QStringLiteral("Sunucuyla bağlantı kesildi."));
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
  EXPECT_EQ(tab->downloadDialog(), nullptr);
  EXPECT_EQ(listing(), before);
}

TEST_F(GazetelerTabTest, ErrorPageShowsTheFailureAndKeepsTheTree) {
  openNewspapersTab();
  const QString before = listing();
  // A path the server does not have, so the answer is a 404 and the message names that status.
  w->window->setDirectoryUrl(QStringLiteral("http://127.0.0.1:%1/test/no-such-file").arg(server.port()));
  QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(w->prompts.messages.size(), 1u);
  EXPECT_EQ(w->prompts.messages.back(), QStringLiteral("Sunucu HTTP 404 durum koduyla yanıt verdi (sayfa bulunamadı)."));
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
  EXPECT_EQ(tab->downloadDialog(), nullptr);
  EXPECT_EQ(listing(), before);
}

TEST_F(GazetelerTabTest, ArticleAddressesOtherThanWebAddressesAreRefused) {
  // The hook answers every request with a small inline document holding one newspaper and four
  // articles whose addresses use four schemes; only g4 uses http. Their nodes have the keys "Mg1"
  // to "Mg4".
  server.setRequestHook([](const devserver::DevRequest&) {
    return std::optional<devserver::DevResponse>(devserver::DevResponse::html(
        200,
        "<d><gruplar><grup id='1' caption='G'/></gruplar><gazeteler><gazete id='1' caption='P' grup='1'/></gazeteler>"
        "<bolumler><bolum id='b' caption='B'/></bolumler>"
        "<g id='g1' k='1' b='b' c='Betik' u='javascript:alert(document.cookie)'/>"
        "<g id='g2' k='1' b='b' c='Dosya' u='file:///etc/passwd'/>"
        "<g id='g3' k='1' b='b' c='Veri' u='data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;'/>"
        "<g id='g4' k='1' b='b' c='Web' u='http://127.0.0.1:1/haber.html'/></d>"));
  });
  openNewspapersTab();
  for (const char* key : {"Mg1", "Mg2", "Mg3"}) {
    SCOPED_TRACE(key);
    // The pane and the recorded navigations are reset for each case, so each refused address is
    // checked on its own.
    w->window->ShowPane(w->window->paneBos());
    w->navigations.clear();
    click(node(QString::fromUtf8(key)), Qt::LeftButton);
    EXPECT_TRUE(w->navigations.empty());
    EXPECT_EQ(w->window->CurrentPane(), w->window->paneBos());
    EXPECT_TRUE(w->window->windowTitle().contains(QStringLiteral("yalnızca http ve https adresleri açılır")));
  }
  w->navigations.clear();
  // The http address is accepted and recorded as one navigation, and the browser pane is shown,
  // even though nothing listens on port 1.
  click(node(QStringLiteral("Mg4")), Qt::LeftButton);
  ASSERT_EQ(w->navigations.size(), 1u);
  EXPECT_EQ(w->navigations[0].url, QStringLiteral("http://127.0.0.1:1/haber.html"));
  EXPECT_EQ(w->window->CurrentPane(), w->window->paneBrowser());
}

TEST_F(GazetelerTabTest, CancelAndEscapeEndTheDownloadWithoutAMessage) {
  // Every answer is held back 4 s while the dialog acts after 200 ms, so the cancel comes before
  // any document arrives.
  server.setResponseDelayMs(4000);
  for (const bool escape : {false, true}) {
    onDialog = [escape](frmGazetelerDownload* d) {
      QTimer::singleShot(200, d, [d, escape] {
        if (escape)
          QTest::keyClick(d, Qt::Key_Escape);
        else
          QTest::mouseClick(d->Command1(), Qt::LeftButton);
      });
    };
    // The first round starts the download through the first selection and the second through the
    // button, since selecting the tab again would not download.
    if (escape)
      QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
    else
      openNewspapersTab();
    EXPECT_TRUE(w->prompts.messages.empty());
    EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
    EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
    // Had the download gone on, the delayed document would have built a tree.
    EXPECT_EQ(dir().model()->tree().nodeCount(), 0) << "escape=" << escape;
  }
  EXPECT_EQ(dialogs, 2);
  // The first selection counts as done even though its download was cancelled, which is why the
  // second round needs the button.
  EXPECT_TRUE(w->window->GazetelerRequested());
}

TEST_F(GazetelerTabTest, LeftClickOpensArticlesAndTogglesNodes) {
  // Stored favourite author "y1" gives the favourite columnists node a child for the last case.
  w->store.write(settings::kFavoriteAuthors, QStringLiteral("y1"));
  openNewspapersTab();
  const TreeNode* paper = node(QStringLiteral("G1"));
  ASSERT_NE(paper, nullptr);
  const struct {
    const char* name;
    const TreeNode* node;
    bool opens;
  } cases[] = {
      {"group", node(QStringLiteral("P2")), false},
      {"newspaper", node(QStringLiteral("G3")), false},
      {"section", paper->child(0), false},
      {"plain article", firstPlainArticle(paper), true},
      {"column", firstOfType(node(QStringLiteral("P1")), QStringLiteral("YM")), true},
      {"favourite columnist", node(directory::keys::favoriteAuthers)->child(0), true},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.name;
    w->window->ShowPane(w->window->paneBos());
    w->navigations.clear();
    const QModelIndex idx = dir().model()->indexOf(c.node);
    click(c.node, Qt::LeftButton);
    // Every node toggles; on a leaf that shows nothing.
    EXPECT_TRUE(tree()->isExpanded(idx)) << c.name;
    if (c.opens) {
      // The id is the second field of a tag starting with "id", otherwise its fourth field; e.g. a
      // tag "id|g1001|..." gives "g1001". The expected address is built from that id.
      const QString id = c.node->tag().section(QLatin1Char('|'), c.node->tag().startsWith(QLatin1String("id")) ? 1 : 3, 
                                               c.node->tag().startsWith(QLatin1String("id")) ? 1 : 3);
      EXPECT_EQ(w->window->CurrentPane(), w->window->paneBrowser()) << c.name;
      ASSERT_EQ(w->navigations.size(), 1u) << c.name;
      EXPECT_EQ(w->navigations[0].url, QStringLiteral("http://localhost:8080/test/makale/%1.html").arg(id)) << c.name;
      EXPECT_EQ(w->navigations[0].browser, QStringLiteral("WebBrowser")) << c.name;
    } else {
      EXPECT_EQ(w->window->CurrentPane(), w->window->paneBos()) << c.name;
      EXPECT_TRUE(w->navigations.empty()) << c.name;
    }
    click(c.node, Qt::LeftButton);  // and closed by the next
    EXPECT_FALSE(tree()->isExpanded(idx)) << c.name;
  }
  // Without the easy menu mode, opening articles leaves the left menu pane visible; compare the
  // easy menu test, where it is hidden.
  EXPECT_TRUE(w->window->paneSolMenu()->isVisible());
}

TEST_F(GazetelerTabTest, TreeGesturesAndClicksToggleOnceEach) {
  openNewspapersTab();
  const QModelIndex group = index(QStringLiteral("P1"));
  tree()->setCurrentIndex(group);
  // The branch arrow left of the text: the tree's own toggle, not doubled on release.
  const QRect r = tree()->visualRect(group);
  // Half an indentation left of the row's rectangle is the branch arrow; a click there toggles
  // once, through the tree's own handling.
  const QPoint arrow(r.left() - tree()->indentation() / 2, r.center().y());
  QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, arrow);
  EXPECT_TRUE(tree()->isExpanded(group));
  QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, arrow);
  EXPECT_FALSE(tree()->isExpanded(group));
  // A double click on the text is two clicks: open, then closed again.
  QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(group).center());
  EXPECT_FALSE(tree()->isExpanded(group));
}

TEST_F(GazetelerTabTest, AClickOnAnotherNodesArrowOpensOrClosesThatNodeAlone) {
  openNewspapersTab();
  const TreeNode* article = firstPlainArticle(node(QStringLiteral("G1")));
  ASSERT_NE(article, nullptr);
  click(article, Qt::LeftButton);
  ASSERT_EQ(w->navigations.size(), 1u);
  // With the article selected, clicks on another row's arrow must neither move the selection nor
  // open the article again.
  ASSERT_EQ(tree()->selectedNode(), article);

  const QModelIndex group = index(QStringLiteral("P2"));
  tree()->scrollTo(group);
  const QRect r = tree()->visualRect(group);
  const QPoint arrow(r.left() - tree()->indentation() / 2, r.center().y());
  for (const bool expanded : {true, false}) {
    SCOPED_TRACE(expanded);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(tree()->isExpanded(group), expanded);
    // The selected article is neither opened again nor toggled.
    EXPECT_EQ(w->navigations.size(), 1u);
    EXPECT_EQ(tree()->selectedNode(), article);
  }
  // Pressed on one node, released on another: nothing.
  const QModelIndex other = index(QStringLiteral("P3"));
  tree()->scrollTo(other);
  // The press is on P3 and the release on P2, so no single row got a whole click and nothing
  // opens.
  QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(other).center());
  QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(group).center());
  EXPECT_EQ(w->navigations.size(), 1u);
}

TEST_F(GazetelerTabTest, AnArticleWithoutAnAddressOpensNothing) {
  // The server's document with one article's address taken out.
  QFile file(QStringLiteral(TURNAVI_SOURCE_DIR "/data/devserver/test/gazeteler.shtml"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray document = file.readAll();
  const QByteArray address = " u=\"http://localhost:8080/test/makale/g1001.html\"";
  ASSERT_TRUE(document.contains(address));
  document.replace(address, QByteArray());
  // Only the directory path gets the edited document; returning nullopt leaves every other path to
  // the server's own answer.
  server.setRequestHook([document](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (r.path != QLatin1String("/test/gazeteler.shtml")) return std::nullopt;
    devserver::DevResponse answer = devserver::DevResponse::html(200, document);
    answer.headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    return answer;
  });
  openNewspapersTab();
  // Finds a node whose tag, split on '|', has the id as a whole field, so "g1001" does not match
  // "g10010".
  std::function<const TreeNode*(const TreeNode*, const QString&)> withId = [&](const TreeNode* parent,
                                                                              const QString& id) -> const TreeNode* {
    for (int i = 0; i < parent->childCount(); ++i) {
      const TreeNode* c = parent->child(i);
      if (c->tag().split(QLatin1Char('|')).contains(id)) return c;
      if (const TreeNode* found = withId(c, id)) return found;
    }
    return nullptr;
  };
  const TreeNode* bare = withId(dir().model()->tree().root(), QStringLiteral("g1001"));
  const TreeNode* linked = withId(dir().model()->tree().root(), QStringLiteral("g1002"));
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(linked, nullptr);
  EXPECT_TRUE(tree()->articleWithoutAddress(bare));
  EXPECT_FALSE(tree()->articleWithoutAddress(linked));
  // The check holds only for articles: a newspaper node has no address and is still not counted.
  EXPECT_FALSE(tree()->articleWithoutAddress(node(QStringLiteral("G1"))));

  w->window->ShowPane(w->window->paneBos());
  click(bare, Qt::LeftButton);
  EXPECT_TRUE(w->navigations.empty());
  EXPECT_EQ(w->window->CurrentPane(), w->window->paneBos());
  click(linked, Qt::LeftButton);
  ASSERT_EQ(w->navigations.size(), 1u);
  EXPECT_EQ(w->navigations[0].url, QStringLiteral("http://localhost:8080/test/makale/g1002.html"));
}

TEST_F(GazetelerTabTest, EasyMenuModeHidesTheLeftPaneAfterOpeningAnArticle) {
  openNewspapersTab();
  // Switches on the easy menu mode; the left pane is then shown by hand, as the hover strip would
  // show it.
  w->window->picDugme2_Click();
  ASSERT_TRUE(w->window->EasyMenuMode());
  w->window->paneSolMenu()->show();  // as the hover strip shows it
  const TreeNode* group = node(QStringLiteral("P1"));
  click(group, Qt::LeftButton);
  EXPECT_TRUE(w->window->paneSolMenu()->isVisible());
  // Clicking a group leaves the pane up; opening an article hides it and shows the browser pane.
  click(firstPlainArticle(group), Qt::LeftButton);
  EXPECT_FALSE(w->window->paneSolMenu()->isVisible());
  EXPECT_EQ(w->window->CurrentPane(), w->window->paneBrowser());
}

TEST_F(GazetelerTabTest, RightClickSelectsTheNodeUnderTheMouseAndShowsItsMenu) {
  w->store.write(settings::kFavoriteAuthors, QStringLiteral("y1"));
  // Stored favourites give the tree a favourite newspaper "FG5" and a favourite columnist node.
  w->store.write(settings::kFavoriteSources, QStringLiteral("5"));
  openNewspapersTab();
  const TreeNode* p1 = node(QStringLiteral("P1"));
  const struct {
    const char* name;
    const TreeNode* node;
    QMenu* menu;
  } cases[] = {
      {"newspaper", node(QStringLiteral("G1")), tree()->pmnuGazete()},
      {"favourite newspaper", node(QStringLiteral("FG5")), tree()->pmnuFavoriGazete()},
      {"column", firstOfType(p1, QStringLiteral("YM")), tree()->pmnuYazarMakale()},
      {"favourite columnist", node(directory::keys::favoriteAuthers)->child(0), tree()->pmnuFavoriYazarMakale()},
      {"group", p1, nullptr},
      {"section", node(QStringLiteral("G1"))->child(0), nullptr},
      {"plain article", firstPlainArticle(p1), nullptr},
      {"fixed top node", node(directory::keys::favoriteSources), nullptr},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.node, nullptr) << c.name;
    // Another node is selected; the right click over this one selects it first, so
    // the menu acts on the node under the mouse.
    select(c.node);  // its parents expanded
    // select(c.node) expands its parents, then P2 takes the selection, so the right click has to
    // move the selection to the row under the mouse.
    select(node(QStringLiteral("P2")));
    tree()->scrollTo(dir().model()->indexOf(c.node));
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {},
                      tree()->visualRect(dir().model()->indexOf(c.node)).center());
    EXPECT_EQ(tree()->selectedNode(), c.node) << c.name;
    if (c.menu) {
      EXPECT_EQ(tree()->lastPopup(), c.menu) << c.name;
      EXPECT_TRUE(c.menu->isVisible()) << c.name;
      c.menu->hide();
    } else {
      // lastPopup may still be a menu from an earlier case, hidden by c.menu->hide(), so a node
      // without a menu passes when it is null or not visible.
      EXPECT_TRUE(tree()->lastPopup() == nullptr || !tree()->lastPopup()->isVisible()) << c.name;
    }
  }
  EXPECT_EQ(tree()->pmnuGazete()->title(), QStringLiteral("gazetepopup"));
  EXPECT_EQ(tree()->pmnuFavoriYazarMakale()->actions().at(0)->text(), QStringLiteral("Favorilerden kaldır"));
  EXPECT_EQ(tree()->pmnuFavoriGazete()->actions().at(0)->text(), QStringLiteral("Favorilerden Kaldır"));
}

TEST_F(GazetelerTabTest, KeysDoWhatTheMouseDoesOnTheSelectedNode) {
  openNewspapersTab();
  const TreeNode* paper = node(QStringLiteral("G1"));
  ASSERT_NE(paper, nullptr);
  const TreeNode* article = firstPlainArticle(paper);
  ASSERT_NE(article, nullptr);
  // Enter, Return and Space on an article open it, as a click does.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    w->window->ShowPane(w->window->paneBos());
    w->navigations.clear();
    select(article);
    QTest::keyClick(tree(), key);
    EXPECT_EQ(w->window->CurrentPane(), w->window->paneBrowser()) << key;
    EXPECT_EQ(w->navigations.size(), 1u) << key;
  }
  // Space on a group opens it and closes it again.
  const QModelIndex group = index(QStringLiteral("P2"));
  select(node(QStringLiteral("P2")));
  // The group's open state before the keys is whatever earlier steps left, so only the change is
  // checked: two presses bring it back.
  const bool wasOpen = tree()->isExpanded(group);
  QTest::keyClick(tree(), Qt::Key_Space);
  EXPECT_NE(tree()->isExpanded(group), wasOpen);
  QTest::keyClick(tree(), Qt::Key_Space);
  EXPECT_EQ(tree()->isExpanded(group), wasOpen);
  // The menu key (or Shift+F10) opens the selected newspaper's menu under its row; a
  // context-menu event of the mouse opens nothing (the right button's release does).
  select(paper);
  // A mouse-reason context menu event opens nothing; the menu key sends a keyboard-reason event,
  // which opens the selected newspaper's menu.
  QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(1, 1), tree()->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(tree(), &byMouse);
  EXPECT_FALSE(tree()->pmnuGazete()->isVisible());
  QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(), tree()->mapToGlobal(QPoint()));
  QApplication::sendEvent(tree(), &byKey);
  EXPECT_EQ(tree()->lastPopup(), tree()->pmnuGazete());
  EXPECT_TRUE(tree()->pmnuGazete()->isVisible());
  tree()->pmnuGazete()->hide();
}

TEST_F(GazetelerTabTest, FavouriteCommandsChangeTheTreeAndPersistAtOnce) {
  openNewspapersTab();
  // Selects the node, right-clicks its row to show the menu, triggers the menu's first action and
  // hides the menu again. All four favourite menus used here put their command first.
  auto run = [this](const TreeNode* n, QMenu* menu) {
    select(n);
    QTest::mouseClick(tree()->viewport(), Qt::RightButton, {},
                      tree()->visualRect(dir().model()->indexOf(n)).center());
    ASSERT_TRUE(menu->isVisible());
    menu->actions().at(0)->trigger();
    menu->hide();
  };
  run(node(QStringLiteral("G3")), tree()->pmnuGazete());
  // The stored favourite sources become exactly "3" and the tree gets "FG3" at once, without a new
  // download.
  EXPECT_EQ(stored(settings::kFavoriteSources), QStringLiteral("3"));
  ASSERT_NE(node(QStringLiteral("FG3")), nullptr);

  const TreeNode* column = firstOfType(node(QStringLiteral("P1")), QStringLiteral("YM"));
  ASSERT_NE(column, nullptr);
  // The column's key without its first letter is the id; the favourite copy's key is "FYM" plus
  // that id.
  const QString articleId = column->key().mid(1);
  run(column, tree()->pmnuYazarMakale());
  EXPECT_FALSE(stored(settings::kFavoriteAuthors).isEmpty());
  ASSERT_NE(node(QStringLiteral("FYM") + articleId), nullptr);

  run(node(QStringLiteral("FYM") + articleId), tree()->pmnuFavoriYazarMakale());
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QString());
  EXPECT_EQ(node(QStringLiteral("FYM") + articleId), nullptr);

  run(node(QStringLiteral("FG3")), tree()->pmnuFavoriGazete());
  EXPECT_EQ(stored(settings::kFavoriteSources), QString());
  EXPECT_EQ(node(QStringLiteral("FG3")), nullptr);
  // Removing the only favourite newspaper leaves both the stored value empty and the favourite
  // newspapers node with no children.
  EXPECT_EQ(node(directory::keys::favoriteSources)->childCount(), 0);
}

// The directory from the feeds of the sample list the test server serves.
class GazetelerFeedsTest : public GazetelerTabTest {
 protected:
  // The source setting and list address take effect at the next download, so a test may call this
  // before the first selection or before pressing the button.
  void useFeeds(const QString& list = QStringLiteral("/test/feeds/feeds.opml")) {
    w->store.write(settings::kDirectorySource, QStringLiteral("feeds"));
    w->store.write(settings::kFeedList, QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(list));
  }
};

TEST_F(GazetelerFeedsTest, BuildsTheTreeCountsTheFeedsAndNamesTheFailedOnesOnce) {
  useFeeds();
  w->store.write(settings::kFavoriteAuthors, QStringLiteral("y-ilker-isik"));
  openNewspapersTab();
  EXPECT_EQ(dialogs, 1);
  // The label starts at 0 of the list's nine feeds and reaches 9/9 before the final text.
  EXPECT_EQ(labelTexts.first(), QStringLiteral("0/9 kaynak alındı"));
  EXPECT_TRUE(labelTexts.contains(QStringLiteral("9/9 kaynak alındı")));
  EXPECT_EQ(labelTexts.last(), QStringLiteral("Bilgiler alındı kullanıma hazırlanıyor"));
  // A count in the message, the failed feeds in its details.
  ASSERT_EQ(w->prompts.messages.size(), 1u);
  // Two of the nine feeds fail, but the tree is built from the other seven and the failures are
  // reported in one message, with one detail line per failed feed.
  EXPECT_EQ(w->prompts.messages.back(), QStringLiteral("9 kaynaktan 2 tanesi alınamadı; ağaç alınanlardan kuruldu."));
  ASSERT_EQ(w->prompts.detailTexts.size(), 1u);
  EXPECT_EQ(w->prompts.detailTexts.back(),
            QStringLiteral("Alınamayan kaynaklar:\nAjans / Spor: Sunucu HTTP 404 durum koduyla yanıt verdi (sayfa bulunamadı).\n"
                           "Ajans / Kültür-Sanat: Belge bir RSS ya da Atom kaynağı değil."));
  EXPECT_NE(node(QStringLiteral("Pt-ulusal-gazeteler")), nullptr);
  EXPECT_NE(node(QStringLiteral("Gk-ornek-gazete")), nullptr);
  EXPECT_EQ(node(QStringLiteral("favoriteauthers"))->childCount(), 1);
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);

  // A favourite newspaper added now is there after the next build: its id is stable.
  select(node(QStringLiteral("Gk-atom-haber")));
  dir().GazeteAddToFavorite(node(QStringLiteral("Gk-atom-haber")));
  const QString before = listing();
  QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(dialogs, 2);
  EXPECT_NE(node(QStringLiteral("FGk-atom-haber")), nullptr);
  EXPECT_EQ(listing(), before);
}

TEST_F(GazetelerFeedsTest, EveryFeedFailingIsTheFailureEndingAndKeepsTheTree) {
  openNewspapersTab();  // the server's tree first
  const QString before = listing();
  useFeeds();
  // The list itself loads normally while every feed answers 503, so each of the nine feeds fails.
  server.setRequestHook([](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (r.path.endsWith(QLatin1String(".opml"))) return std::nullopt;
    return devserver::DevResponse::html(503, "<html>yok</html>");
  });
  QTest::mouseClick(w->window->cmdGetBaslik(), Qt::LeftButton);
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(w->prompts.messages.size(), 1u);
  EXPECT_EQ(w->prompts.messages.back(), QStringLiteral("Hiçbir kaynak alınamadı."));
  ASSERT_EQ(w->prompts.detailTexts.size(), 1u);
  EXPECT_TRUE(w->prompts.detailTexts.back().startsWith(QStringLiteral("Alınamayan kaynaklar:\n")));
  // The header line ends with a newline and the nine entries are separated by eight more, the last
  // without one: 1 + 8 = 9.
  EXPECT_EQ(w->prompts.detailTexts.back().count(u'\n'), 9);  // each of the nine feeds once
  EXPECT_EQ(listing(), before);
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
}

TEST_F(GazetelerFeedsTest, CancelStopsEveryFetch) {
  useFeeds();
  int feedRequests = 0;
  QPointer<frmGazetelerDownload> dialog;
  // The hook counts feed requests; on the request that fills one batch of parallel fetches it
  // queues a click on the dialog's cancel button, and it delays every feed answer by 3 s so none
  // arrives first.
  server.setRequestHook([&](const devserver::DevRequest& r) -> std::optional<devserver::DevResponse> {
    if (r.path.endsWith(QLatin1String(".opml"))) return std::nullopt;
    // "İptal" once as many feeds as are fetched at a time are out.
    if (++feedRequests == directory::FeedDirectoryLoader::kDefaultParallel && dialog)
      QTimer::singleShot(0, dialog, [d = dialog] { QTest::mouseClick(d->Command1(), Qt::LeftButton); });
    devserver::DevResponse slow = server.route(r);
    slow.delayMs = 3000;
    return slow;
  });
  // QPointer turns null if the dialog is gone, so the queued click is skipped rather than sent to
  // a deleted dialog.
  onDialog = [&](frmGazetelerDownload* d) { dialog = d; };
  openNewspapersTab();
  EXPECT_EQ(tab->downloadDialog(), nullptr);
  const int started = feedRequests;
  // Only one batch was started before the cancel, so the loader never had more than
  // kDefaultParallel fetches out.
  EXPECT_EQ(started, directory::FeedDirectoryLoader::kDefaultParallel);
  // Every connection is gone at the server: no answer can come, and no fetch starts.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, 10000));
  QCoreApplication::processEvents();
  EXPECT_EQ(feedRequests, started);  // nothing fetched after "İptal"
  EXPECT_TRUE(w->prompts.messages.empty());
  EXPECT_EQ(node(QStringLiteral("Pt-ulusal-gazeteler")), nullptr);
  EXPECT_TRUE(w->window->cmdGetBaslik()->isEnabled());
  EXPECT_EQ(w->window->ToolbarAnimation()->count(), 0);
}

TEST(DirectorySourceSetting, DefaultsByRunModeAndFollowsTheStoredChoice) {
  QTemporaryDir dir;
  SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("s.conf")));
  using DirectorySource = directory::DirectorySourceKind;
  // With nothing stored, the mode flag chooses: true gives the server's document and false gives
  // the feeds.
  EXPECT_EQ(directory::directorySource(store, true), DirectorySource::Server);
  EXPECT_EQ(directory::directorySource(store, false), DirectorySource::Feeds);
  // The stored value "Feeds", with a capital letter, is still read as the feeds choice, and a
  // stored choice overrides the mode flag either way.
  store.write(settings::kDirectorySource, QStringLiteral("Feeds"));
  EXPECT_EQ(directory::directorySource(store, true), DirectorySource::Feeds);
  store.write(settings::kDirectorySource, QStringLiteral("server"));
  EXPECT_EQ(directory::directorySource(store, false), DirectorySource::Server);
  // Without a stored list, the default is feeds.opml in the given folder, or the local test
  // server's list when the third argument is true; a stored list wins in both cases.
  EXPECT_EQ(directory::feedListLocation(store, QStringLiteral("/d")), QStringLiteral("/d/feeds.opml"));
  EXPECT_EQ(directory::feedListLocation(store, QStringLiteral("/d"), true),
            QStringLiteral("http://localhost:8080/test/feeds/feeds.opml"));
  store.write(settings::kFeedList, QStringLiteral("/home/u/benim.opml"));
  EXPECT_EQ(directory::feedListLocation(store, QStringLiteral("/d")), QStringLiteral("/home/u/benim.opml"));
  EXPECT_EQ(directory::feedListLocation(store, QStringLiteral("/d"), true), QStringLiteral("/home/u/benim.opml"));
}
