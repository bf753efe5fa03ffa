// The face list: capacity and the exchange sort by depth.
#include <gtest/gtest.h>

#include "level/Errors.h"
#include "render/FaceList.h"

namespace facetwell {
namespace {

// Fills a list with faces of the given depths, each face's surface its position.
FaceList WithDepths(std::initializer_list<float> depths) {
  FaceList list;
  int16_t position = 0;
  for (float depth : depths) {
    FaceEntry& entry = list.Append(kTri1);
    entry.depth = depth;
    entry.surface = ++position;
  }
  return list;
}

std::vector<int16_t> Surfaces(const FaceList& list) {
  std::vector<int16_t> out;
  for (int i = 1; i <= list.count(); ++i) out.push_back(list[i].surface);
  return out;
}

TEST(FaceList, SortByDepthRunsFromFarToNear) {
  struct Case {
    std::initializer_list<float> depths;
    std::vector<int16_t> order;  // surfaces (original positions) after the sort
  } cases[] = {
      {{5, 4, 3}, {1, 2, 3}},
      {{3, 4, 5}, {3, 2, 1}},
      // Depths 1, 2, 2, 3 with the 2s being A (2) and B (3): the exchange
      // with the 3 reverses them, giving 3, B, A, 1.
      {{1, 2, 2, 3}, {4, 3, 2, 1}},
      {{7}, {1}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    FaceList list = WithDepths(c.depths);
    list.SortByDepth();
    EXPECT_EQ(Surfaces(list), c.order);
  }
}

TEST(FaceList, HoldsFiveHundredAndRefusesTheNext) {
  FaceList list;
  for (int i = 0; i < kFaceListCapacity; ++i) list.Append(kRect2).surface = static_cast<int16_t>(i);
  EXPECT_EQ(list.count(), 500);
  EXPECT_EQ(list[500].kind, kRect2);
  try {
    list.Append(kTri2);
    FAIL() << "the 501st face was accepted";
  } catch (const RangeError& error) {
    EXPECT_NE(std::string(error.what()).find("face 501"), std::string::npos);
  }
  EXPECT_EQ(list[500].surface, 499);
  list.Reset();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.Append(kTri1).kind, kTri1);
  EXPECT_EQ(list.count(), 1);
}

}  // namespace
}  // namespace facetwell
