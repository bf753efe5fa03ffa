#include "render/FaceList.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/Errors.h"

namespace facetwell {

FaceList::FaceList() : entries_(kFaceListCapacity + 1) {}

void FaceList::Reset(int32_t limit) {
  count_ = 0;
  limit_ = limit;
}

FaceEntry& FaceList::Append(uint8_t kind) {
  if (count_ >= limit_) {
    throw RangeError(Cat("the face list holds at most ", limit_, " faces; face ", count_ + 1,
                         " cannot be added"));
  }
  ++count_;
  if (static_cast<size_t>(count_) >= entries_.size()) entries_.emplace_back();
  FaceEntry& entry = entries_[static_cast<size_t>(count_)];
  entry.kind = kind;
  return entry;
}

void FaceList::SortByDepth() {
  if (count_ > kFaceListCapacity) {
    // Only an object's list is this long; the exchange sort is for a mesh's.
    SortByDepthStable();
    return;
  }
  // The exchange sort runs on a compact copy of the depths with the positions
  // they came from, making the same comparisons and exchanges as on the
  // entries themselves; each entry then moves once, to where its depth went.
  std::array<float, kFaceListCapacity + 1> depth;
  std::array<int16_t, kFaceListCapacity + 1> from;
  for (int p = 1; p <= count_; ++p) {
    depth[static_cast<size_t>(p)] = entries_[static_cast<size_t>(p)].depth;
    from[static_cast<size_t>(p)] = static_cast<int16_t>(p);
  }
  for (int i = 1; i <= count_ - 1; ++i) {
    float kept = depth[static_cast<size_t>(i)];  // what position i holds as the pass goes on
    int16_t keptFrom = from[static_cast<size_t>(i)];
    for (int j = i + 1; j <= count_; ++j) {
      if (kept < depth[static_cast<size_t>(j)]) {
        std::swap(kept, depth[static_cast<size_t>(j)]);
        std::swap(keptFrom, from[static_cast<size_t>(j)]);
      }
    }
    depth[static_cast<size_t>(i)] = kept;
    from[static_cast<size_t>(i)] = keptFrom;
  }
  std::array<FaceEntry, kFaceListCapacity + 1> unsorted;
  std::copy(entries_.begin() + 1, entries_.begin() + 1 + count_, unsorted.begin() + 1);
  for (int p = 1; p <= count_; ++p) {
    entries_[static_cast<size_t>(p)] = unsorted[static_cast<size_t>(from[static_cast<size_t>(p)])];
  }
}

void FaceList::SortByDepthStable() {
  std::stable_sort(entries_.begin() + 1, entries_.begin() + 1 + count_,
                   [](const FaceEntry& a, const FaceEntry& b) { return a.depth > b.depth; });
}

}  // namespace facetwell
