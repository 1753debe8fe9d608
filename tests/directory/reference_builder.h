// An independent builder of the newspapers tree the straightforward way: one XPath
// query over the whole document per newspaper and section (ids passed as XPath
// variables), with the same skipping rules as the real builder. The tests check that
// the one-pass builder gives exactly the same tree.
#pragma once

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "directory/directory_build.h"
#include "directory/directory_tree.h"

namespace turnavi::directory::testing {

class ReferenceBuilder {
 public:
  std::unique_ptr<DirectoryTree> build(const QString& page, const FavoriteLists& favs) {
    utf8_ = page.toUtf8();
    if (!doc_.load_buffer(utf8_.constData(), static_cast<size_t>(utf8_.size()), pugi::parse_default,
                          pugi::encoding_utf8))
      doc_.reset();
    auto tree = std::make_unique<DirectoryTree>();
    tree_ = tree.get();
    TreeNode* top = tree->root();
    TreeNode* fa = tree->add(top, {keys::favoriteAuthers, QStringLiteral("Favori Yazarlar"), QStringLiteral("yazarlar"),
                                   QStringLiteral("yazarlar"), {}});
    tree->keepSorted(fa);
    TreeNode* fs = tree->add(top, {keys::favoriteSources, QStringLiteral("Favori Kaynaklar"), QStringLiteral("deste"),
                                   QStringLiteral("deste"), {}});
    tree->keepSorted(fs);
    tree->add(top, {keys::separator, QString(26, QLatin1Char('-')), {}, {}, {}});

    sections_.clear();
    std::set<std::string> seen;
    for (const pugi::xpath_node& s : doc_.select_nodes("//bolumler/bolum")) {
      const pugi::xml_node n = s.node();
      if (!*n.attribute("id").value() || !*n.attribute("caption").value()) continue;
      if (!seen.insert(n.attribute("id").value()).second) continue;
      sections_.push_back(n);
    }

    for (const QString& id : splitList(favs.authers)) {
      if (id.isEmpty()) continue;
      const pugi::xml_node g = first("//g[@yi=$v and string-length(@id) > 0]", id);
      if (!g) continue;
      tree->add(fa, {{}, attr(g, "y") + QStringLiteral(" - ") + attr(g, "c"), QStringLiteral("yazar"),
                     QStringLiteral("yazar"), QStringLiteral("type|FYZ|id|") + attr(g, "id")});
    }
    for (const QString& id : splitList(favs.sources)) {
      if (id.isEmpty()) continue;
      if (const pugi::xml_node p = first("//gazete[@id=$v]", id)) addSource(fs, p, QStringLiteral("F"));
    }
    for (const pugi::xpath_node& gr : doc_.select_nodes("//grup")) {
      const pugi::xml_node g = gr.node();
      const QString id = attr(g, "id");
      if (id.isEmpty() || attr(g, "caption").isEmpty()) continue;
      TreeNode* node = tree->add(top, {QLatin1Char('P') + id, attr(g, "caption"), QStringLiteral("deste"),
                                       QStringLiteral("deste"), {}});
      if (node == nullptr) continue;
      tree->keepSorted(node);
      for (const pugi::xpath_node& p : select("//gazeteler/gazete[@grup=$v]", {id})) addSource(node, p.node(), {});
    }
    return tree;
  }

 private:
  static QString attr(const pugi::xml_node& n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
  }

  pugi::xpath_node_set select(const char* query, const std::vector<QString>& values) {
    pugi::xpath_variable_set vars;
    const char* names[] = {"v", "w"};
    for (size_t i = 0; i < values.size(); ++i) vars.set(names[i], values[i].toUtf8().constData());
    if (values.size() < 2) vars.set("w", "");
    return doc_.select_nodes(pugi::xpath_query(query, &vars));
  }

  pugi::xml_node first(const char* query, const QString& value) {
    pugi::xpath_node_set set = select(query, {value});
    set.sort();
    return set.empty() ? pugi::xml_node() : set.first().node();
  }

  void addSource(TreeNode* parent, const pugi::xml_node& p, const QString& prefix) {
    const QString id = attr(p, "id");
    if (id.isEmpty() || attr(p, "caption").isEmpty()) return;
    TreeNode* paper = tree_->add(parent, {prefix + QLatin1Char('G') + id, attr(p, "caption"), QStringLiteral("gazete"),
                                          QStringLiteral("gazeteopen"),
                                          QStringLiteral("id|") + id + QStringLiteral("|type|") + prefix +
                                              QStringLiteral("gazete")});
    if (paper == nullptr) return;
    for (const pugi::xml_node& s : sections_) {
      pugi::xpath_node_set items =
          select("//g[@k=$v and @b=$w and string-length(@id) > 0]", {id, attr(s, "id")});
      if (items.empty()) continue;
      items.sort();
      TreeNode* section =
          tree_->add(paper, {{}, attr(s, "caption"), QStringLiteral("bolum"), QStringLiteral("bolumo"), {}});
      for (const pugi::xpath_node& it : items) {
        const pugi::xml_node g = it.node();
        const QString c = attr(g, "c");
        const QString y = attr(g, "y");
        const QString gid = attr(g, "id");
        if (c.isEmpty()) continue;
        if (!y.isEmpty()) {
          // Kept sorted from the first column on.
          if (tree_->add(section, {prefix + QLatin1Char('M') + gid, y + QStringLiteral(" - ") + c,
                                   QStringLiteral("yazar"), QStringLiteral("yazar"),
                                   QStringLiteral("id|") + gid + QStringLiteral("|type|YM")}))
            tree_->keepSorted(section);
        } else {
          tree_->add(section, {prefix + QLatin1Char('M') + gid, c, QStringLiteral("makale"), QStringLiteral("makale"),
                               QStringLiteral("id|") + gid});
        }
      }
    }
  }

  QByteArray utf8_;
  pugi::xml_document doc_;
  DirectoryTree* tree_ = nullptr;
  std::vector<pugi::xml_node> sections_;
};

}  // namespace turnavi::directory::testing
