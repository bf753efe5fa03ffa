/*
 * Turns mesh values into lines of text and gathers them in call order. Each Add call chains its
 * pieces through a temporary line builder, whose last step copies the finished text to the end of
 * one shared list. Taking the lines empties that list.
 */
#include "mesh/InfoListing.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace facetwell {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Assembles one line in a fixed buffer. The longest line, a heading with a
// count of -32768 and a six-digit offset, takes 36 characters; the buffer
// leaves room for any 32-bit offset.
class Line {
 public:
  // The text must fit in the room left after the pieces already added.
  Line& Text(std::string_view text) {
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return *this;
  }
  Line& Decimal(int32_t value) {
    end_ = std::to_chars(end_, buffer_ + sizeof buffer_, value).ptr;
    return *this;
  }
  Line& Hex(uint32_t value, int digits) {
    // Takes the highest digit first and keeps leading zeros: 10 with two digits gives "0A".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
      *end_++ = kHexDigits[(value >> shift) & 0xF];
    return *this;
  }
  void AppendTo(std::vector<std::string>& lines) const {
    lines.emplace_back(buffer_, static_cast<size_t>(end_ - buffer_));
  }

 private:
  char buffer_[64];
  // Points into this object's own buffer, so a copied Line would still write to the original's;
  // use one in place.
  char* end_ = buffer_;
};

}  // namespace

// vector::reserve takes a total, hence the lines already held are added.
void InfoListing::Reserve(size_t moreLines) { lines_.reserve(lines_.size() + moreLines); }

void InfoListing::AddHeader(std::span<const uint8_t, 10> header) {
  Line line;
  line.Text("Meshinfo: 0x");
  for (uint8_t byte : header) line.Hex(byte, 2);
  line.AppendTo(lines_);
}

void InfoListing::AddHeading(std::string_view title, int16_t count, int32_t offset) {
  Line().Text(title).Decimal(count).Text("      offset: ").Decimal(offset).AppendTo(lines_);
}

void InfoListing::AddCoordinate(int entry, std::string_view axis, int16_t value) {
  Line().Decimal(entry).Text(axis).Decimal(value).AppendTo(lines_);
}

void InfoListing::AddUnknownValue(int entry, int16_t value) {
  Line().Decimal(entry).Text(" ? ").Decimal(value).AppendTo(lines_);
}

void InfoListing::AddFaceWord(int face, std::string_view field, uint16_t word) {
  Line().Decimal(face).Text(field).Decimal(word).AppendTo(lines_);
}

void InfoListing::AddColourWord(int face, uint16_t word) {
  Line().Decimal(face).Text(": color: ").Hex(word, 4).AppendTo(lines_);
}

std::vector<std::string> InfoListing::TakeLines() { return std::exchange(lines_, {}); }

}  // namespace facetwell
