// The scale list of the three-side view: what each entry means, the texts a
// user may type for it, and the order of the picture's size.
#include <gtest/gtest.h>

#include <string>

#include "render/Scale.h"
#include "render/ThreeSideView.h"

namespace facetwell {
namespace {

// Finds an entry by its exact text, so the cases below need not know list positions. A missing
// text is recorded as a failure without stopping the test: the caller goes on with -1, which is no
// entry.
int IndexOf(std::string_view text) {
  for (int i = 0; i < kScaleCount; ++i) {
    if (ScaleEntries()[static_cast<size_t>(i)].text == text) return i;
  }
  ADD_FAILURE() << "no entry " << text;
  return -1;
}

TEST(Scale, EntriesOneToTwentyFiveDivideByTheirNumberAndTheRestSayWhatTheyDo) {
  // Ends the test on a wrong size, before the loop indexes the list.
  ASSERT_EQ(ScaleEntries().size(), static_cast<size_t>(kScaleCount));
  for (int n = 1; n <= 25; ++n) {
    EXPECT_EQ(ScaleEntries()[static_cast<size_t>(n - 1)].text, "1:" + std::to_string(n));
    EXPECT_EQ(ScaleAt(n - 1), (SideScale{n, 1})) << n;
  }
  // The divisor comes first and the multiplier second, so "2:1" is {1, 2}.
  EXPECT_EQ(ScaleAt(IndexOf("2:1")), (SideScale{1, 2}));
  EXPECT_EQ(ScaleAt(IndexOf("8:1")), (SideScale{1, 8}));
  EXPECT_EQ(ScaleAt(IndexOf("1:500")), (SideScale{500, 1}));
  EXPECT_EQ(ScaleAt(IndexOf("1:5000")), (SideScale{5000, 1}));
  // No entry is no scale: the divisor 0 the three-side view reports.
  EXPECT_EQ(ScaleAt(-1).divisor, 0);
  EXPECT_EQ(ScaleAt(kScaleCount).divisor, 0);
}

TEST(Scale, ACoordinateIsDividedTowardZeroThenMultiplied) {
  // Rounding down would fail here: -7 / 3 must give -2, not -3, and -32768 / 500 must give -65,
  // not -66.
  struct Case {
    int16_t coordinate;
    const char* scale;
    // Wider than the coordinate, because 32767 * 8 = 262136 does not fit in 16 bits.
    int32_t want;
  } cases[] = {{7, "1:3", 2},    {-7, "1:3", -2},        {-1, "1:2", 0},        {7, "2:1", 14},
               {-7, "8:1", -56}, {32767, "8:1", 262136}, {-32768, "1:500", -65}};
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledCoordinate(c.coordinate, ScaleAt(IndexOf(c.scale))), c.want)
        << c.coordinate << " at " << c.scale;
  }
}

TEST(Scale, EveryEntryIsNamedByItsOwnTextAndADivisorAloneByItsNumber) {
  for (int i = 0; i < kScaleCount; ++i) {
    const ScaleEntry& entry = ScaleEntries()[static_cast<size_t>(i)];
    EXPECT_EQ(ScaleIndexOfText(entry.text), i) << entry.text;
    // Enlarging entries are left out because their divisor is not their own name: "2:1" has
    // divisor 1, and "1" must find "1:1".
    if (entry.scale.multiplier == 1) {
      EXPECT_EQ(ScaleIndexOfText(std::to_string(entry.scale.divisor)), i) << entry.text;
    }
  }
  for (const char* text : {"1:1.5", "0x5", "1::5", ":5", "5:", "1:+5", "1 5", "\t"}) {
    EXPECT_EQ(ScaleIndexOfText(text), std::nullopt) << text;
  }
}

TEST(Scale, StepsGoByTheSizeOfThePictureAndStopAtTheEnds) {
  // A positive step makes the picture larger. List order differs: "1:1" has index 0 and "1:2"
  // index 1, yet one step up from "1:1" is "2:1".
  struct Case {
    const char* from;
    int steps;
    const char* want;
  } cases[] = {
      {"1:1", 1, "2:1"},     {"2:1", 1, "4:1"},        {"8:1", 1, "8:1"},   {"8:1", -3, "1:1"},
      {"1:2", -23, "1:25"},  {"1:25", -1, "1:50"},     {"1:50", 1, "1:25"}, {"1:500", -1, "1:750"},
      {"1:750", 1, "1:500"}, {"1:5000", -1, "1:5000"}, {"1:5", 100, "8:1"}, {"1:5", -100, "1:5000"},
      {"1:5", 0, "1:5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleEntries()[static_cast<size_t>(SteppedScaleIndex(IndexOf(c.from), c.steps))].text,
              c.want)
        << c.from << " by " << c.steps;
  }
  EXPECT_EQ(SteppedScaleIndex(-1, -1), 0);  // from no entry: "1:1"
}

}  // namespace
}  // namespace facetwell
