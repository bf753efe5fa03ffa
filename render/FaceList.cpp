#include "render/FaceList.h"

#include <utility>

#include "level/Errors.h"

namespace facetwell {

FaceEntry& FaceList::Append(uint8_t kind) {
  if (count_ >= kFaceListCapacity) {
    throw RangeError(Cat("the face list holds at most ", kFaceListCapacity,
                         " faces; face ", count_ + 1, " cannot be added"));
  }
  ++count_;
  FaceEntry& entry = entries_[count_];
  entry.kind = kind;
  return entry;
}

void FaceList::SortByDepth() {
  for (int i = 1; i <= count_ - 1; ++i) {
    for (int j = i + 1; j <= count_; ++j) {
      if (entries_[i].depth < entries_[j].depth) std::swap(entries_[i], entries_[j]);
    }
  }
}

}  // namespace facetwell
