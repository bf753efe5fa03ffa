// The object catalogue: the names it gives by kind of level and ID, the
// catalogue the program carries (read whole, each ID once per kind, byte for
// byte the file in data/), and a malformed catalogue's error naming its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "level/ObjectNames.h"

namespace facetwell {
namespace {

// Looks up each version and ID with ObjectNameOf and checks both the name and the category. A null
// name in a row means the lookup must give no value at all, unlike an empty category, where a name
// is still expected. One ID can mean different things by version: 200 must give "Puzzle 7 Combo 2"
// for Tr4 but "Key 5" for Trc.
TEST(ObjectNames, NamesAnObjectByTheKindOfLevelAndItsId) {
  struct Case {
    LevelVersion version;
    int64_t id;
    const char* name;  // none: the catalogue has no name for it
    const char* category;
  };
  // IDs are 64 bits wide here so that values outside 32 bits can be asked for. UINT32_MAX + 7 is
  // 4294967302, which would become 6 if cut to 32 bits; neither it nor -1 may find the name of a
  // wrapped ID.
  const std::vector<Case> cases = {
      {LevelVersion::PhdTub, 7, "Wolf", "Entity"},
      {LevelVersion::PhdTub, 5, "Player (alternative)", ""},  // no category
      {LevelVersion::PhdTub, 191, "Plant 1", "Scenery"},
      {LevelVersion::Tr2, 21, "Rat", "Entity"},
      {LevelVersion::Tr3, 12, "UPV", "Vehicle"},
      {LevelVersion::Tr4, 200, "Puzzle 7 Combo 2", "Pickup,Puzzle"},
      {LevelVersion::Trc, 200, "Key 5", "Pickup,Key"},
      // Object 7 of a TR4 level has no name, though that of a PHD/TUB level has.
      {LevelVersion::Tr4, 7, nullptr, nullptr},
      {LevelVersion::PhdTub, 67, nullptr, nullptr},  // a gap in the PHD/TUB IDs
      {LevelVersion::Trc, 1000, nullptr, nullptr},
      {LevelVersion::Tr2, -1, nullptr, nullptr},
      {LevelVersion::Tr2, int64_t{UINT32_MAX} + 7, nullptr, nullptr},
      {LevelVersion::Unknown, 7, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << VersionLabel(c.version) << ", " << c.id);
    const std::optional<ObjectName> name = ObjectNameOf(c.version, c.id);
    if (c.name == nullptr) {
      // The name is streamed only when the expectation fails, which is when the optional holds a
      // value to read.
      EXPECT_FALSE(name) << name->name;
      continue;
    }
    // Stops the test on an empty result, because the next lines read through the optional.
    ASSERT_TRUE(name);
    EXPECT_EQ(name->name, c.name);
    EXPECT_EQ(name->category, c.category);
  }
}

// Reads a whole file in binary mode, so no line ending is translated and a comparison byte for
// byte means something. A file that does not open is recorded as a failure with its path; the text
// is then empty and the caller goes on.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ObjectNames, TheProgramCarriesTheCatalogueAndItsNoticeAsTheyAre) {
  const std::string data = std::string(FACETWELL_SOURCE_DIR) + "/data/";
  EXPECT_EQ(ObjectCatalogueText(), FileText(data + "object-names.tsv"));
  EXPECT_EQ(ObjectCatalogueNotice(), FileText(data + "object-names-NOTICE.txt"));
  // Two equal texts could both be wrong, so this pins a phrase of the notice itself.
  EXPECT_NE(ObjectCatalogueNotice().find("MIT License"), std::string_view::npos);
}

TEST(ObjectNames, EveryLineOfTheCatalogueReadsAndEachKindGivesAnIdOnce) {
  const std::string_view text = ObjectCatalogueText();
  std::vector<CatalogueLine> lines;
  // The parser throws on a malformed line or an ID repeated within a kind, so getting past this
  // block already proves both for the whole catalogue.
  try {
    lines = ParseObjectCatalogue(text);
  } catch (const RunError& error) {
    FAIL() << error.what();
  }
  // A line for each line of the file after its header: none is left out.
  const auto fileLines = std::count(text.begin(), text.end(), '\n');
  // Counting newlines works only if the last line ends with one: a header and three entries give
  // four newlines and three parsed lines.
  EXPECT_EQ(static_cast<int64_t>(lines.size()), fileLines - 1);
  for (const LevelLayout* layout : kLayouts) {
    SCOPED_TRACE(layout->catalogueKind);
    const auto named = std::count_if(lines.begin(), lines.end(), [&](const CatalogueLine& line) {
      return line.version == layout->version;
    });
    // A floor rather than an exact count: added names pass, while a layout whose lines are lost or
    // read as another version fails.
    EXPECT_GT(named, 100);
  }
}

// The first entry ends in a carriage return after an empty category, and the last has no line end
// at all; neither may leak into a field. The ID 4294967295 is the largest accepted, and the comma
// in the category separates no fields.
TEST(ObjectNames, ReadsItsFieldsByTabsWithOrWithoutCarriageReturns) {
  const std::vector<CatalogueLine> lines = ParseObjectCatalogue(
      "kind\tid\tname\tcategory\r\nv32\t7\tWolf\t\r\nF5\t4294967295\tLion (Male)\tEntity,Scenery");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].version, LevelVersion::PhdTub);
  EXPECT_EQ(lines[0].id, 7u);
  EXPECT_EQ(lines[0].name.name, "Wolf");
  EXPECT_EQ(lines[0].name.category, "");
  EXPECT_EQ(lines[1].version, LevelVersion::Trc);
  EXPECT_EQ(lines[1].id, 4294967295u);
  EXPECT_EQ(lines[1].name.name, "Lion (Male)");
  EXPECT_EQ(lines[1].name.category, "Entity,Scenery");
}

TEST(ObjectNames, AMalformedLineIsARangeErrorNamingItAndWhatIsWrong) {
  const std::string header = "kind\tid\tname\tcategory\n";
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "line 1: the catalogue is empty"},
      {"header", "kind\tid\tname\n", "line 1: the header is not"},
      {"three fields", header + "v45\t7\tRat\n", "line 2: it has 3 fields; a line has four"},
      {"five fields", header + "v45\t7\tRat\tEntity\tmore\n", "line 2: it has 5 fields"},
      {"empty line", header + "v45\t7\tRat\t\n\nv45\t8\tBat\t\n", "line 3: the line is empty"},
      {"kind", header + "v99\t7\tRat\t\n",
       "line 2: the kind \"v99\" is none of v45, v32, v38, F4, F5"},
      {"ID", header + "v45\tx7\tRat\t\n", "line 2: the ID \"x7\" is no whole number"},
      {"negative ID", header + "v45\t-7\tRat\t\n", "line 2: the ID \"-7\" is no whole number"},
      {"ID of 33 bits", header + "v45\t4294967296\tRat\t\n",
       "line 2: the ID \"4294967296\" is no whole number from 0 to 4294967295"},
      {"name", header + "v45\t7\t\tEntity\n", "line 2: the name is empty"},
      {"ID twice", header + "v45\t7\tRat\t\nv32\t7\tWolf\t\nv45\t7\tBat\t\n",
       "line 4: v45 7 is named on line 2 already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The result is dropped, as only the exception matters. FAIL leaves the whole test, so the
      // cases after one that parses without an error do not run.
      ParseObjectCatalogue(c.text);
      FAIL() << "no error";
    } catch (const RangeError& error) {
      EXPECT_NE(std::string(error.what()).find(Cat("the object catalogue, ", c.message)),
                std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace facetwell
