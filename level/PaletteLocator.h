// The PHD/TUB palette locator: the palette's offset in a known PHD/TUB level,
// found by the file's name and size in a built-in table.
#pragma once

#include <cstdint>
#include <string>

namespace facetwell {

// Asks the user which edition a title file comes from (the question dialog),
// waiting until the answer is given. The answer lands in TitleVariant.
class TitleQuestion {
 public:
  virtual ~TitleQuestion() = default;
  virtual void Ask() = 0;
};

// Returns the palette's byte offset in the level named `FileName` (the name as
// the open dialog gave it) of `FileSize` bytes, or 0 when the table does not
// know it. For the one title file that needs it, asks `question` and then
// reads `TitleVariant` (0 full version, 1 demo version).
int32_t PhdTubPaletteOffset(const std::string& FileName, int32_t FileSize,
                            const uint8_t& TitleVariant, TitleQuestion* question);

}  // namespace facetwell
