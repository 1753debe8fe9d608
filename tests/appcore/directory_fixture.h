// A small newspapers directory for the tests of new articles: two newspapers of one
// group, one section, and the articles a test names.
#pragma once

#include <QString>

#include <initializer_list>
#include <memory>

#include "directory/directory_document.h"

namespace turnavi::testing_directory {

struct Article {
  const char* id;
  const char* paper;  // "1" Sabah Postası, "2" Yeni Gündem
  const char* title;
  const char* url;    // "" for none
  const char* columnist = "";
  const char* columnistId = "";
};

inline std::shared_ptr<const directory::DirectoryDocument> directoryOf(std::initializer_list<Article> articles) {
  directory::DirectoryDocument::Builder b;
  b.addGroup(QStringLiteral("1"), QStringLiteral("Ulusal Gazeteler"));
  b.addNewspaper(QStringLiteral("1"), QStringLiteral("Sabah Postası"), QStringLiteral("1"));
  b.addNewspaper(QStringLiteral("2"), QStringLiteral("Yeni Gündem"), QStringLiteral("1"));
  b.addSection(QStringLiteral("b1"), QStringLiteral("Gündem"));
  for (const Article& a : articles)
    b.addItem(QString::fromUtf8(a.id), QString::fromUtf8(a.paper), QStringLiteral("b1"), QString::fromUtf8(a.title),
              QString::fromUtf8(a.url), QString::fromUtf8(a.columnist), QString::fromUtf8(a.columnistId));
  return b.finish();
}

}  // namespace turnavi::testing_directory
