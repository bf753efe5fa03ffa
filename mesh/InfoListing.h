// The lines of the info list: one for every value the mesh selection reads,
// in the form the user sees it. A mesh at capacity lists thousands of lines,
// so each line is formatted into a small stack buffer with std::to_chars and
// becomes one string; the window receives all of them in one batch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace facetwell {

class InfoListing {
 public:
  // Makes room for `moreLines` lines beyond those already listed.
  void Reserve(size_t moreLines);

  // "Meshinfo: 0x" and the ten header bytes, two upper-case hex digits each.
  void AddHeader(std::span<const uint8_t, 10> header);
  // A section heading: `title` (e.g. "# Vertex: "), the count as read,
  // "      offset: " and the offset of the count in the mesh data.
  void AddHeading(std::string_view title, int16_t count, int32_t offset);
  // A vertex or normal value: the entry number, `axis` (" x ", " y " or " z "), the value.
  void AddCoordinate(int entry, std::string_view axis, int16_t value);
  // A value of a normal list stored with a negative count: the entry number, " ? ", the value.
  void AddUnknownValue(int entry, int16_t value);
  // A face word: the face number, `field` (e.g. ": vertice1: "), the word in decimal.
  void AddFaceWord(int face, std::string_view field, uint16_t word);
  // A colour word: the face number, ": color: ", the word as four upper-case hex digits.
  void AddColourWord(int face, uint16_t word);

  const std::vector<std::string>& Lines() const { return lines_; }
  // Hands the lines over, leaving the listing empty.
  std::vector<std::string> TakeLines();

 private:
  std::vector<std::string> lines_;
};

}  // namespace facetwell
