// The one scratch list of faces that the views build and paint from, at
// positions 1 to count. A mesh's list holds at most 500 entries; an object's
// grows as its faces need.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "mesh/FaceKind.h"

namespace facetwell {

inline constexpr int kFaceListCapacity = 500;
// The limit of an object's list: none but what memory holds.
inline constexpr int32_t kNoFaceLimit = std::numeric_limits<int32_t>::max();

struct FaceEntry {
  uint8_t kind = 0;  // a FaceKind
  int32_t x1 = 0, y1 = 0, z1 = 0;
  int32_t x2 = 0, y2 = 0, z2 = 0;
  int32_t x3 = 0, y3 = 0, z3 = 0;
  int32_t x4 = 0, y4 = 0, z4 = 0;  // quadrilaterals only
  float depth = 0;                 // the 3D view's sort key
  int16_t surface = 0;             // the face's texture or colour word, unchanged
  // Written by the builds for the painting, the outline and the identity of
  // each pixel: the face's number in its kind's list (of its mesh, or of its
  // part's mesh), the part it came from (objects), its index in the
  // geometry's faces, and (the 3D views) its corners' indices into the
  // build's vertex table.
  int32_t number = 0;
  int32_t part = 0;
  int32_t face = 0;
  std::array<int32_t, 4> vertex{};
};

// The coordinate fields of corner k (1 to 4) of an entry.
inline constexpr int32_t FaceEntry::*kCornerX[] = {&FaceEntry::x1, &FaceEntry::x2, &FaceEntry::x3,
                                                   &FaceEntry::x4};
inline constexpr int32_t FaceEntry::*kCornerY[] = {&FaceEntry::y1, &FaceEntry::y2, &FaceEntry::y3,
                                                   &FaceEntry::y4};
inline constexpr int32_t FaceEntry::*kCornerZ[] = {&FaceEntry::z1, &FaceEntry::z2, &FaceEntry::z3,
                                                   &FaceEntry::z4};

inline int32_t& CornerX(FaceEntry& entry, int k) { return entry.*kCornerX[k - 1]; }
inline int32_t& CornerY(FaceEntry& entry, int k) { return entry.*kCornerY[k - 1]; }
inline int32_t& CornerZ(FaceEntry& entry, int k) { return entry.*kCornerZ[k - 1]; }
inline int32_t CornerX(const FaceEntry& entry, int k) { return entry.*kCornerX[k - 1]; }
inline int32_t CornerY(const FaceEntry& entry, int k) { return entry.*kCornerY[k - 1]; }
inline int32_t CornerZ(const FaceEntry& entry, int k) { return entry.*kCornerZ[k - 1]; }

class FaceList {
 public:
  FaceList();

  // Empties the list; every build starts with it. A mesh's build keeps the
  // limit of 500 entries; an object's passes kNoFaceLimit.
  void Reset() { Reset(kFaceListCapacity); }
  void Reset(int32_t limit);
  // Adds an entry of `kind` at position count + 1 and returns it for the
  // caller to fill (its other fields hold whatever they held). The entry past
  // the limit (the 501st of a mesh) raises the range error.
  FaceEntry& Append(uint8_t kind);
  // Reorders entries 1 to count from the largest depth to the smallest with
  // an exchange sort; its order of comparisons fixes the order of equal
  // depths. It compares every pair; a list longer than a mesh's (an
  // object's) takes SortByDepthStable instead.
  void SortByDepth();
  // The order from far to near for a list of any length, in O(n log n): a
  // stable sort, so faces of equal depth keep the order they were added in.
  void SortByDepthStable();

  int32_t count() const { return count_; }
  // The entry at `position`, 1 to count.
  const FaceEntry& operator[](int position) const {
    return entries_[static_cast<size_t>(position)];
  }
  FaceEntry& operator[](int position) { return entries_[static_cast<size_t>(position)]; }

 private:
  int32_t count_ = 0;
  int32_t limit_ = kFaceListCapacity;
  std::vector<FaceEntry> entries_;  // index 0 is never used
};

}  // namespace facetwell
