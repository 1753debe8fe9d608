// A text listing of the newspapers tree, one line per node, depth-first in display
// order: two blanks per depth level, then text, key, image, selected image and tag
// separated by TABs (absent values as empty fields). turnavi-cli prints it, and the
// tests compare trees through it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

#include "directory/directory_tree.h"

namespace turnavi::directory {

QString treeListing(const DirectoryTree& tree);

// Receives the listing as UTF-8, a piece at a time (pieces end at line ends).
using ListingSink = std::function<void(const char* data, size_t size)>;

// Writes the listing as UTF-8 to sink in pieces of some tens of kilobytes, encoding
// each field straight into one reused buffer: no text per line or per field is made
// on the way, and the whole listing is never held at once, which matters for a tree
// of tens of thousands of nodes.
void writeTreeListing(const DirectoryTree& tree, const ListingSink& sink);

// The whole listing as UTF-8.
QByteArray treeListingUtf8(const DirectoryTree& tree);

}  // namespace turnavi::directory
