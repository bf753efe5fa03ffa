// The browser's filter by the objects' names: a name of several words and
// numbers, a name after a kind, and names beside kinds and numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/BrowserCells.h"

namespace facetwell {
namespace {

TEST(CellFilter, FindsObjectsByTheWordsOfTheirNames) {
  const std::vector<BrowserCell> cells = {
      {CellKind::kModel, 48, 0, "Pushable Block 1"},
      {CellKind::kModel, 49, 1, "Pushable Block 2"},
      {CellKind::kModel, 191, 2, "Plant 1"},
      {CellKind::kModel, 1, 3, "Player: pistols animation"},
      {CellKind::kStatic, 12, 4, ""},  // no name
      {CellKind::kMesh, 1, -1, ""},
  };
  struct Case {
    const char* text;
    std::vector<int64_t> numbers;  // of the cells it takes, in order
  };
  const std::vector<Case> cases = {
      {"block", {48, 49}},
      {"pushable block 2", {49}},  // the number goes with the name, not the ID
      {"Plant 1", {191}},
      {"model plant", {191}},
      {"static plant", {}},
      {"player pistols", {1}},  // a colon in the name is a separator, as in the text
      {"player: pistols animation", {1}},
      {"pistols player", {}},    // the words in their order
      {"plant, 12", {191, 12}},  // a comma ends the name
      {"model pushable, plant", {48, 49, 191}},
      {"mesh 1 plant", {191, 1}},
      {"model 49", {49}},
      {"model49 block", {48, 49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CellFilter filter(c.text);
    std::vector<int64_t> taken;
    for (const BrowserCell& cell : cells) {
      if (filter.Matches(cell)) taken.push_back(cell.number);
    }
    EXPECT_EQ(taken, c.numbers);
  }
}

TEST(CellFilter, ACaptionNamesItsObject) {
  const BrowserCell wolf{CellKind::kModel, 7, 0, "Wolf"};
  EXPECT_EQ(CellCaption(wolf), "model 7: Wolf");
  EXPECT_EQ(CellCaption({CellKind::kModel, 7, 0}), "model 7");
  EXPECT_TRUE(CellFilter(CellCaption(wolf)).Matches(wolf));
}

}  // namespace
}  // namespace facetwell
