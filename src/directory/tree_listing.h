// A text listing of the newspapers tree, one line per node, depth-first in display
// order: two blanks per depth level, then text, key, image, selected image and tag
// separated by TABs (absent values as empty fields). turnavi-cli prints it, and the
// tests compare trees through it.
#pragma once

#include <QString>

#include "directory/directory_tree.h"

namespace turnavi::directory {

QString treeListing(const DirectoryTree& tree);

}  // namespace turnavi::directory
