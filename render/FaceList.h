// The one scratch list of faces that both views build and paint from:
// up to 500 entries at positions 1 to 500.
#pragma once

#include <array>
#include <cstdint>

#include "mesh/FaceKind.h"

namespace facetwell {

inline constexpr int kFaceListCapacity = 500;

struct FaceEntry {
  uint8_t kind = 0;  // a FaceKind
  int32_t x1 = 0, y1 = 0, z1 = 0;
  int32_t x2 = 0, y2 = 0, z2 = 0;
  int32_t x3 = 0, y3 = 0, z3 = 0;
  int32_t x4 = 0, y4 = 0, z4 = 0;  // quadrilaterals only
  float depth = 0;                 // the 3D view's sort key
  int16_t surface = 0;             // the face's texture or colour word, unchanged
  // Written by the 3D view's build for the textured view, read by nothing
  // else: the face's number in its list and its corners' vertex indices.
  int16_t number = 0;
  std::array<int16_t, 4> vertex{};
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
  // Empties the list; every build starts with it.
  void Reset() { count_ = 0; }
  // Adds an entry of `kind` at position count + 1 and returns it for the
  // caller to fill. The 501st raises the range error.
  FaceEntry& Append(uint8_t kind);
  // Reorders entries 1 to count from the largest depth to the smallest with
  // an exchange sort; its order of comparisons fixes the order of equal depths.
  void SortByDepth();

  int16_t count() const { return count_; }
  // The entry at `position`, 1 to count.
  const FaceEntry& operator[](int position) const { return entries_[position]; }
  FaceEntry& operator[](int position) { return entries_[position]; }

 private:
  int16_t count_ = 0;
  std::array<FaceEntry, kFaceListCapacity + 1> entries_{};  // index 0 is never used
};

}  // namespace facetwell
