#include "render/FaceList.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/Errors.h"

namespace facetwell {

FaceEntry& FaceList::Append(uint8_t kind) {
  if (count_ >= kFaceListCapacity) {
    throw RangeError(Cat("the face list holds at most ", kFaceListCapacity, " faces; face ",
                         count_ + 1, " cannot be added"));
  }
  ++count_;
  FaceEntry& entry = entries_[count_];
  entry.kind = kind;
  return entry;
}

void FaceList::SortByDepth() {
  // The exchange sort runs on a compact copy of the depths with the positions
  // they came from, making the same comparisons and exchanges as on the
  // entries themselves; each entry then moves once, to where its depth went.
  std::array<float, kFaceListCapacity + 1> depth;
  std::array<int16_t, kFaceListCapacity + 1> from;
  for (int p = 1; p <= count_; ++p) {
    depth[p] = entries_[p].depth;
    from[p] = static_cast<int16_t>(p);
  }
  for (int i = 1; i <= count_ - 1; ++i) {
    float kept = depth[i];  // what position i holds as the pass goes on
    int16_t keptFrom = from[i];
    for (int j = i + 1; j <= count_; ++j) {
      if (kept < depth[j]) {
        std::swap(kept, depth[j]);
        std::swap(keptFrom, from[j]);
      }
    }
    depth[i] = kept;
    from[i] = keptFrom;
  }
  std::array<FaceEntry, kFaceListCapacity + 1> unsorted;
  std::copy(entries_.begin() + 1, entries_.begin() + 1 + count_, unsorted.begin() + 1);
  for (int p = 1; p <= count_; ++p) entries_[p] = unsorted[from[p]];
}

}  // namespace facetwell
