// The face list: capacity and the exchange sort by depth.
#include <gtest/gtest.h>

#include "base/Errors.h"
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

// The exchange sort as it reads, moving whole entries: the order to match.
std::vector<int16_t> ExchangeSorted(std::vector<float> depths) {
  std::vector<int16_t> surfaces(depths.size());
  for (size_t i = 0; i < depths.size(); ++i) surfaces[i] = static_cast<int16_t>(i + 1);
  for (size_t i = 0; i + 1 < depths.size(); ++i) {
    for (size_t j = i + 1; j < depths.size(); ++j) {
      if (depths[i] < depths[j]) {
        std::swap(depths[i], depths[j]);
        std::swap(surfaces[i], surfaces[j]);
      }
    }
  }
  return surfaces;
}

TEST(FaceList, SortByDepthKeepsTheExchangeSortsOrderOfEqualDepthsAtEverySize) {
  // Few distinct depths, so that most faces tie with others; the whole entry
  // must travel with its depth.
  for (int size : {2, 3, 17, 100, 499, 500}) {
    for (int distinct : {1, 3, 40}) {
      SCOPED_TRACE(::testing::Message() << size << " faces, " << distinct << " depths");
      std::vector<float> depths;
      FaceList list;
      for (int p = 1; p <= size; ++p) {
        depths.push_back(static_cast<float>((p * 7919) % distinct) * 0.5f);
        FaceEntry& entry = list.Append(p % 2 ? kRect1 : kTri2);
        entry.depth = depths.back();
        entry.surface = static_cast<int16_t>(p);
        entry.x1 = p;
        entry.z4 = -p;
      }
      list.SortByDepth();
      const std::vector<int16_t> expected = ExchangeSorted(depths);
      ASSERT_EQ(Surfaces(list), expected);
      for (int p = 1; p <= size; ++p) {
        const FaceEntry& entry = list[p];
        ASSERT_EQ(entry.depth, depths[static_cast<size_t>(entry.surface - 1)]);
        ASSERT_EQ(entry.kind, entry.surface % 2 ? kRect1 : kTri2);
        ASSERT_EQ(entry.x1, entry.surface);
        ASSERT_EQ(entry.z4, -entry.surface);
      }
    }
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
