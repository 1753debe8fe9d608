// The favourite commands: each changes the tree in place and writes the stored list
// at once; the next build shows what the stored lists say.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "directory/directory_build.h"
#include "directory/favorites.h"
#include "directory/tree_listing.h"

using namespace turnavi;
using namespace turnavi::directory;

namespace {

const char* const kDocument = R"(<d>
  <grup id="1" caption="Ulusal"/>
  <gazeteler>
    <gazete id="10" caption="Yeni Sabah" grup="1"/>
    <gazete id="11" caption="Akşam" grup="1"/>
  </gazeteler>
  <bolumler><bolum id="b1" caption="Gündem"/><bolum id="b2" caption="Yazarlar"/></bolumler>
  <g id="g1" k="10" b="b1" c="Zam geldi" u="http://localhost:8080/test/makale/g1.html"/>
  <g id="g2" k="10" b="b2" c="Sonbahar" y="Zeki Öztürk" yi="y1"/>
  <g id="g3" k="11" b="b2" c="Kış" y="Zeki Öztürk" yi="y1"/>
  <g id="g4" k="11" b="b2" c="Bahar" y="Ayşe Kaya" yi="y2"/>
  <g id="g5" k="11" b="b2" c="Kimsesiz" y="Adsız"/>
</d>)";

class Favorites : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    doc_ = DirectoryDocument::fromText(QString::fromUtf8(kDocument));
  }

  SettingsStore store() const { return SettingsStore::atFile(dir_.filePath(QStringLiteral("t.conf"))); }

  // Writes the lists, then builds the tree from them as a download would.
  void buildWith(const QString& authers, const QString& sources) {
    SettingsStore s = store();
    s.write(settings::kFavoriteAuthors, authers);
    s.write(settings::kFavoriteSources, sources);
    model_.setTree(BuildGazetelerTree(*doc_, readFavoriteLists(s)));
  }

  // What a fresh store reads from disk now.
  QString stored(const settings::TextKey& key) const { return store().read(key); }

  TreeNode* node(const QString& key) const { return model_.tree().find(key); }
  TreeNode* favoriteColumnist(int row) const { return node(keys::favoriteAuthers)->child(row); }
  QString childrenOf(const QString& key) const {
    QStringList out;
    const TreeNode* n = node(key);
    for (int i = 0; i < n->childCount(); ++i) out << n->child(i)->text() + QLatin1Char('/') + n->child(i)->key();
    return out.join(QLatin1Char(','));
  }

  QTemporaryDir dir_;
  std::shared_ptr<const DirectoryDocument> doc_;
  DirectoryTreeModel model_;
};

}  // namespace

TEST_F(Favorites, StoredListsUpdateAtOnceAndCleanDuplicates) {
  SettingsStore s = store();
  s.write(settings::kFavoriteSources, QStringLiteral("3|1|3"));
  s.sync();
  const struct {
    void (*op)(SettingsStore&, const QString&);
    const settings::TextKey* key;
    const char* arg;
    const char* after;
  } steps[] = {
      {AddFavoriteSource, &settings::kFavoriteSources, "7", "3|1|7"},
      {AddFavoriteSource, &settings::kFavoriteSources, "1", "3|1|7"},
      {RemoveFavoriteSource, &settings::kFavoriteSources, "3", "1|7"},
      {RemoveFavoriteSource, &settings::kFavoriteSources, "x", "1|7"},
      {AddFavoriteAuther, &settings::kFavoriteAuthors, "y1", "y1"},
      {AddFavoriteAuther, &settings::kFavoriteAuthors, "Y1", "y1|Y1"},
      {RemoveFavoriteAuther, &settings::kFavoriteAuthors, "y1", "Y1"},
  };
  for (const auto& st : steps) {
    SettingsStore writer = store();
    st.op(writer, QString::fromUtf8(st.arg));
    EXPECT_EQ(stored(*st.key), QString::fromUtf8(st.after)) << st.arg;
  }
}

TEST_F(Favorites, NewspaperIsAddedOnceAndRemovedWithItsBranch) {
  buildWith({}, {});
  SettingsStore s = store();
  EXPECT_EQ(node(keys::favoriteSources)->childCount(), 0);

  GazeteAddToFavorite(model_, *doc_, s, node(QStringLiteral("G10")));
  GazeteAddToFavorite(model_, *doc_, s, node(QStringLiteral("G11")));
  GazeteAddToFavorite(model_, *doc_, s, node(QStringLiteral("G10")));  // already a favourite: rebuilt, not doubled
  EXPECT_EQ(stored(settings::kFavoriteSources), QStringLiteral("10|11"));
  EXPECT_EQ(childrenOf(keys::favoriteSources), QStringLiteral("Akşam/FG11,Yeni Sabah/FG10"));
  ASSERT_NE(node(QStringLiteral("FMg1")), nullptr);
  EXPECT_EQ(node(QStringLiteral("FG10"))->tag(), QStringLiteral("id|10|type|Fgazete"));
  EXPECT_EQ(node(QStringLiteral("FMg2"))->tag(), QStringLiteral("id|g2|type|YM"));

  // The command only acts on the node kind its menu belongs to.
  GazeteAddToFavorite(model_, *doc_, s, node(QStringLiteral("FG10")));
  RemoveFavoriteGazete(model_, s, node(QStringLiteral("G10")));
  EXPECT_EQ(stored(settings::kFavoriteSources), QStringLiteral("10|11"));

  RemoveFavoriteGazete(model_, s, node(QStringLiteral("FG10")));
  EXPECT_EQ(stored(settings::kFavoriteSources), QStringLiteral("11"));
  EXPECT_EQ(node(QStringLiteral("FG10")), nullptr);
  EXPECT_EQ(node(QStringLiteral("FMg1")), nullptr);
  EXPECT_NE(node(QStringLiteral("G10")), nullptr);  // the group branch stays

  // The next build shows what is stored.
  model_.setTree(BuildGazetelerTree(*doc_, readFavoriteLists(store())));
  EXPECT_EQ(childrenOf(keys::favoriteSources), QStringLiteral("Akşam/FG11"));
}

TEST_F(Favorites, ColumnistIsStoredByIdAndShownWithTheFirstColumnAfterABuild) {
  buildWith({}, {});
  SettingsStore s = store();
  // Added from the second column of y1 (g3); the stored id is the columnist's.
  YazarAddToFavorite(model_, *doc_, s, node(QStringLiteral("Mg3")));
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QStringLiteral("y1"));
  EXPECT_EQ(childrenOf(keys::favoriteAuthers), QStringLiteral("Zeki Öztürk - Kış/FYMg3"));
  EXPECT_EQ(node(QStringLiteral("FYMg3"))->tag(), QStringLiteral("type|FYZ|id|g3"));

  // Adding the same column again replaces its node.
  YazarAddToFavorite(model_, *doc_, s, node(QStringLiteral("Mg3")));
  EXPECT_EQ(node(keys::favoriteAuthers)->childCount(), 1);

  // After a build the columnist shows with the first column in the document.
  model_.setTree(BuildGazetelerTree(*doc_, readFavoriteLists(store())));
  EXPECT_EQ(childrenOf(keys::favoriteAuthers), QStringLiteral("Zeki Öztürk - Sonbahar/"));

  // Adding a column of a columnist already shown gives a second node until the next
  // build; the stored list keeps the id once.
  YazarAddToFavorite(model_, *doc_, s, node(QStringLiteral("Mg2")));
  EXPECT_EQ(childrenOf(keys::favoriteAuthers), QStringLiteral("Zeki Öztürk - Sonbahar/,Zeki Öztürk - Sonbahar/FYMg2"));
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QStringLiteral("y1"));

  // Removing removes only the selected node, and the id from the list.
  FavoriYazarRemoveFavorite(model_, *doc_, s, favoriteColumnist(1));
  EXPECT_EQ(childrenOf(keys::favoriteAuthers), QStringLiteral("Zeki Öztürk - Sonbahar/"));
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QString());
  model_.setTree(BuildGazetelerTree(*doc_, readFavoriteLists(store())));
  EXPECT_EQ(node(keys::favoriteAuthers)->childCount(), 0);
}

TEST_F(Favorites, StoredIdsMissingFromTheDocumentShowNothingButStay) {
  buildWith(QStringLiteral("y9|y2"), QStringLiteral("99|11"));
  EXPECT_EQ(childrenOf(keys::favoriteAuthers), QStringLiteral("Ayşe Kaya - Bahar/"));
  EXPECT_EQ(childrenOf(keys::favoriteSources), QStringLiteral("Akşam/FG11"));
  SettingsStore s = store();
  YazarAddToFavorite(model_, *doc_, s, node(QStringLiteral("Mg2")));
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QStringLiteral("y9|y2|y1"));
}

TEST_F(Favorites, ColumnWithoutColumnistIdIsNotStored) {
  buildWith({}, {});
  SettingsStore s = store();
  YazarAddToFavorite(model_, *doc_, s, node(QStringLiteral("Mg5")));
  EXPECT_EQ(stored(settings::kFavoriteAuthors), QString());
  EXPECT_EQ(node(keys::favoriteAuthers)->childCount(), 0);
}
