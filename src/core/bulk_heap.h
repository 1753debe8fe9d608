// Preparing the heap for a large build done in one go, such as the newspapers tree
// of a big directory document in a short-lived command.
//
// Touching fresh memory a small page at a time costs one page fault per 4 KiB; for
// the tens of megabytes of a large build the faults, not the work, dominate a short
// process. PrepareHeapForBulkBuild grows the heap once by about `bytes` and asks the
// kernel to back that stretch with huge pages where the system allows them on
// request, so that the build faults a few times rather than thousands. Large
// buffers (the document's text, big vectors) are then taken from that stretch too,
// and freed memory is kept for the rest of the build rather than handed back.
//
// Meant for processes that do one build and end (the command-line tool): the
// settings stay for the rest of the process. Elsewhere, and where the allocator or
// the kernel do not offer this, it does nothing.
#pragma once

#include <cstddef>

namespace turnavi {

void PrepareHeapForBulkBuild(size_t bytes);

}  // namespace turnavi
