// The PHD/TUB palette locator: the table of known files by name and size, the
// title file that needs the question, and names it must not match.
#include <gtest/gtest.h>

#include "level/PaletteLocator.h"

namespace facetwell {
namespace {

// Gives a fixed answer, and counts the questions.
class ScriptedQuestion : public TitleQuestion {
 public:
  explicit ScriptedQuestion(uint8_t answer) : answer_(answer) {}
  uint8_t Ask() override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  uint8_t answer_;
};

TEST(PaletteLocator, FindsKnownFilesByNameAndSize) {
  struct Case {
    const char* name;
    int32_t size;
    int32_t offset;
  } cases[] = {
      // Rows with a size.
      {"TITLE.PHD", 316518, 215658},
      {"TITLE.PHD", 316460, 215658},
      {"LEVEL2.PHD", 2873406, 1462584},
      {"LEVEL2.PHD", 2628808, 1249108},
      {"LEVEL2.PHD", 2873450, 1493750},
      {"LEVEL2.PHD", 2873128, 1493428},
      {"GYM.PHD", 3236806, 978216},
      {"LEVEL10C.PHD", 3531702, 1626908},
      // An unknown size of a known name.
      {"TITLE.PHD", 316519, 0},
      {"LEVEL2.PHD", 2873407, 0},
      // Rows that match the name alone.
      {"CUT3.PHD", 1, 434718},
      {"CUT3.PHD", -5, 434718},
      {"cut3.phd", 999999, 434718},
      {"CuT3.pHd", 0, 434718},
      {"end2.tub", 123, 1613720},
      {"CAT.TUB", 7, 1748702},
      // Unknown names, and names the table must not match.
      {"LEVEL11.PHD", 2873406, 0},
      {"CUT3.PHD.BAK", 1, 0},
      {"CUT3", 1, 0},
      {"", 0, 0},
      // Only the backslash separates directories.
      {R"(C:\Games\Data\cut1.phd)", 5, 503254},
      {R"(\\server\share\CAT.TUB)", 5, 1748702},
      {"C:/Games/Data/CUT1.PHD", 5, 0},
      {"data/CUT1.PHD", 5, 0},
      {"C:CUT1.PHD", 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhdTubPaletteOffset(c.name, c.size, nullptr), c.offset) << c.name << " " << c.size;
  }
}

TEST(PaletteLocator, AsksWhichTitleFileOnlyForTheAmbiguousOne) {
  struct Case {
    uint8_t answer;
    int32_t offset;
  } cases[] = {{0, 215336}, {1, 207028}};
  for (const Case& c : cases) {
    ScriptedQuestion question(c.answer);
    EXPECT_EQ(PhdTubPaletteOffset("D:\\tr1\\data\\title.phd", 316138, &question), c.offset);
    EXPECT_EQ(question.asked, 1);
  }
  ScriptedQuestion question(1);
  EXPECT_EQ(PhdTubPaletteOffset("TITLE.PHD", 316518, &question), 215658);
  EXPECT_EQ(PhdTubPaletteOffset("CUT1.PHD", 316138, &question), 503254);
  EXPECT_EQ(PhdTubPaletteOffset("TITLE.PHD", 1, &question), 0);
  EXPECT_EQ(question.asked, 0);
  // Without anyone to ask, the answer is the full version.
  EXPECT_EQ(PhdTubPaletteOffset("TITLE.PHD", 316138, nullptr), 215336);
}

}  // namespace
}  // namespace facetwell
