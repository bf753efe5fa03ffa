// The PHD/TUB palette locator: the palette's offset in a known PHD/TUB level,
// found by the file's name and size in a built-in table.
#pragma once

#include <cstdint>
#include <string>

namespace facetwell {

// Asks the user which edition a title file comes from (the question dialog),
// waiting until the answer is given, and returns the answer: the TitleVariant,
// 0 "from the full version" or 1 "from Vilcabamba demo version".
class TitleQuestion {
 public:
  virtual ~TitleQuestion() = default;
  virtual uint8_t Ask() = 0;
};

// A question answered without asking anyone (the command-line tool, tests).
class FixedTitleAnswer : public TitleQuestion {
 public:
  explicit FixedTitleAnswer(uint8_t TitleVariant) : titleVariant_(TitleVariant) {}
  uint8_t Ask() override { return titleVariant_; }

 private:
  uint8_t titleVariant_;
};

// Returns the palette's byte offset in the level named `FileName` (the name as
// the open dialog gave it) of `FileSize` bytes, or 0 when the table does not
// know it. For the one title file that needs it, asks `question` (none
// answers "from the full version").
int32_t PhdTubPaletteOffset(const std::string& FileName, int32_t FileSize, TitleQuestion* question);

}  // namespace facetwell
