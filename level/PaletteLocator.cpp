/*
 * Matches a level's bare upper-case file name, and for most names its size, against a fixed table
 * and returns the palette offset of the matching row. The caller's path is first cut down to its
 * last component, so the table holds names without directories. One title row has no offset of its
 * own: it hands the choice to the TitleQuestion, whose answer picks one of two constants. A result
 * of 0 means that no offset is known.
 */
#include "level/PaletteLocator.h"

#include <optional>
#include <string_view>

namespace facetwell {

namespace {

// A known PHD/TUB file: its upper-case name, its size when the name alone does
// not decide, and where its palette lies.
struct KnownFile {
  std::string_view name;
  // Without a value the name alone decides, so CUT1.PHD gives 503254 at any size.
  std::optional<int32_t> size;
  int32_t paletteOffset;  // 0 for the title file that needs the question
};

// The same 0 that stands for an unknown level, so an answer other than 0 or 1 leaves the title
// file reported as unknown.
constexpr int32_t kAsked = 0;
constexpr int32_t kFullTitleOffset = 215336;
constexpr int32_t kDemoTitleOffset = 207028;

// Tested in this order; at most one row matches.
// clang-format off
constexpr KnownFile kKnownFiles[] = {
    {"TITLE.PHD", 316518, 215658},
    {"TITLE.PHD", 316138, kAsked},
    {"TITLE.PHD", 316460, 215658},
    {"LEVEL2.PHD", 2873406, 1462584},
    {"LEVEL2.PHD", 2628808, 1249108},
    {"CUT1.PHD", std::nullopt, 503254},
    {"CUT2.PHD", std::nullopt, 267334},
    {"CUT3.PHD", std::nullopt, 434718},
    {"CUT4.PHD", std::nullopt, 778356},
    {"CAT.TUB", std::nullopt, 1748702},
    {"EGYPT.TUB", std::nullopt, 1749240},
    {"END.TUB", std::nullopt, 1658168},
    {"END2.TUB", std::nullopt, 1613720},
    {"GYM.PHD", 3282970, 978538},
    {"LEVEL1.PHD", 2533634, 1328768},
    {"LEVEL2.PHD", 2873450, 1493750},
    {"LEVEL3A.PHD", 2934730, 1511242},
    {"LEVEL3B.PHD", 2738258, 1319248},
    {"LEVEL4.PHD", 3030872, 1450882},
    {"LEVEL5.PHD", 2718540, 1351076},
    {"LEVEL6.PHD", 3074376, 1550350},
    {"LEVEL7A.PHD", 2817612, 1461394},
    {"LEVEL7B.PHD", 3395618, 1615520},
    {"LEVEL8A.PHD", 2880564, 1439124},
    {"LEVEL8B.PHD", 2886756, 1532978},
    {"LEVEL8C.PHD", 3025380, 1485878},
    {"LEVEL10A.PHD", 3154346, 1615000},
    {"LEVEL10B.PHD", 3094342, 1604514},
    {"LEVEL10C.PHD", 3496692, 1627230},
    {"GYM.PHD", 3236806, 978216},
    {"LEVEL1.PHD", 2533312, 1328446},
    {"LEVEL2.PHD", 2873128, 1493428},
    {"LEVEL3A.PHD", 2934408, 1510920},
    {"LEVEL3B.PHD", 2737936, 1318926},
    {"LEVEL4.PHD", 3030550, 1450560},
    {"LEVEL5.PHD", 2718218, 1350754},
    {"LEVEL6.PHD", 3139590, 1615564},
    {"LEVEL7A.PHD", 2817290, 1461072},
    {"LEVEL7B.PHD", 3388774, 1615198},
    {"LEVEL8A.PHD", 2880242, 1438802},
    {"LEVEL8B.PHD", 2886434, 1532656},
    {"LEVEL8C.PHD", 3105128, 1485556},
    {"LEVEL10A.PHD", 3223816, 1614678},
    {"LEVEL10B.PHD", 3094020, 1604192},
    {"LEVEL10C.PHD", 3531702, 1626908},
};
// clang-format on

constexpr size_t kTitleQuestionRow = 1;

}  // namespace

int32_t PhdTubPaletteOffset(const std::string& FileName, int32_t FileSize,
                            TitleQuestion* question) {
  // Only a to z are turned to upper case; only the backslash separates directories.
  std::string name = FileName;
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // Cuts up to and including the last backslash, so "C:\GAMES\Level1.phd" becomes "LEVEL1.PHD"; a
  // name without a backslash stays whole.
  if (const size_t slash = name.rfind('\\'); slash != std::string::npos) name.erase(0, slash + 1);

  int32_t result = 0;
  for (size_t row = 0; row < std::size(kKnownFiles); ++row) {
    const KnownFile& known = kKnownFiles[row];
    // Names repeat across rows, so the size must agree where the row has one: LEVEL2.PHD with
    // 2873450 bytes passes over two rows of the same name and gives 1493750.
    if (known.name != name || (known.size && *known.size != FileSize)) continue;
    result = known.paletteOffset;
    // The row is recognised by its position, so a row inserted above it in the table must move
    // kTitleQuestionRow too.
    if (row == kTitleQuestionRow) {
      const uint8_t TitleVariant = question ? question->Ask() : 0;
      if (TitleVariant == 0) result = kFullTitleOffset;
      if (TitleVariant == 1) result = kDemoTitleOffset;
    }
  }
  return result;
}

}  // namespace facetwell
