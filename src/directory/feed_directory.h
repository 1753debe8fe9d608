// The newspapers directory made from a feed list and what its feeds gave: filled in
// memory (feedDirectory) for the tree, or written as a document in the schema a
// downloaded directory has (buildFeedDirectory, for a server of one's own):
//
//   <gazetedizini kaynak="feeds">
//     <gruplar><grup id="t-…" caption="…"/>…</gruplar>      one per list group
//     <gazeteler><gazete id="k-…" caption="…" grup="t-…"/>…</gazeteler>
//     <bolumler><bolum id="b-…" caption="…"/>…</bolumler>   every section caption of
//                                                            the list, first use first
//     <basliklar><g id="g…" k="k-…" b="b-…" c="title" u="link" [y="name" yi="y-…"]/>
//
// Items go under their newspaper and the section of their feed, newest first within
// a section (feeds of one newspaper that share a section caption are merged, a story
// twice in one section shows once). An item of a columnists' feed is a column: its
// columnist is the item's author, else the part of its title before " - " or ": "
// (the rest being the title); an item whose columnist cannot be told is a plain
// article. An article id is "g" + a hash of newspaper, section and the item's
// storyKey, so it stays the same from one build to the next.
#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

#include "directory/directory_document.h"

#include "directory/feed_list.h"
#include "directory/feed_reader.h"

namespace turnavi::directory {

// The feeds of the list in list order (groups, newspapers, feeds).
std::vector<const FeedSource*> feedsOf(const FeedList& list);

// contents[i] is what feedsOf(list)[i] gave (a feed that failed: ok false, no items).
std::shared_ptr<const DirectoryDocument> feedDirectory(const FeedList& list, const std::vector<FeedContent>& contents);

// The document of a directory feedDirectory made, as UTF-8 text.
QByteArray writeFeedDirectory(const DirectoryDocument& directory);

// writeFeedDirectory(*feedDirectory(list, contents)).
QByteArray buildFeedDirectory(const FeedList& list, const std::vector<FeedContent>& contents);

// Splits a columnists' feed item into columnist and title (see above).
void splitColumn(const FeedItem& item, QString& columnist, QString& title);

}  // namespace turnavi::directory
