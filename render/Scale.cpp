/*
 * Answers lookups on the scale box's entries from one constant table, whose positions are the
 * indices passed in and returned. Typed text is parsed into a divisor and multiplier and matched
 * against the table, so a scale the table lacks yields nothing. Stepping goes through a second
 * array, the indices ranked by picture size, because the table's own order is not by size.
 */
#include "render/Scale.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>

namespace facetwell {

namespace {

// After "1:500", the scales that hold the three sides of a whole level at
// the usual size.
constexpr std::array<ScaleEntry, kScaleCount> kEntries = {{
    {"1:1", {1, 1}},       {"1:2", {2, 1}},       {"1:3", {3, 1}},       {"1:4", {4, 1}},
    {"1:5", {5, 1}},       {"1:6", {6, 1}},       {"1:7", {7, 1}},       {"1:8", {8, 1}},
    {"1:9", {9, 1}},       {"1:10", {10, 1}},     {"1:11", {11, 1}},     {"1:12", {12, 1}},
    {"1:13", {13, 1}},     {"1:14", {14, 1}},     {"1:15", {15, 1}},     {"1:16", {16, 1}},
    {"1:17", {17, 1}},     {"1:18", {18, 1}},     {"1:19", {19, 1}},     {"1:20", {20, 1}},
    {"1:21", {21, 1}},     {"1:22", {22, 1}},     {"1:23", {23, 1}},     {"1:24", {24, 1}},
    {"1:25", {25, 1}},     {"2:1", {1, 2}},       {"4:1", {1, 4}},       {"8:1", {1, 8}},
    {"1:50", {50, 1}},     {"1:100", {100, 1}},   {"1:200", {200, 1}},   {"1:500", {500, 1}},
    {"1:750", {750, 1}},   {"1:1000", {1000, 1}}, {"1:1500", {1500, 1}}, {"1:2000", {2000, 1}},
    {"1:3000", {3000, 1}}, {"1:4000", {4000, 1}}, {"1:5000", {5000, 1}},
}};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A whole number of at most a few digits, spaces around it allowed.
std::optional<int32_t> Number(std::string_view text) {
  text = Trimmed(text);
  // Six characters at most always fit an int32_t. A minus sign still parses, but a negative number
  // matches no entry.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits followed by anything else are refused, so "5x" fails, as does the "2:3" left after the
  // first colon of "1:2:3".
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The scale entries by the size of the picture they give, smallest first.
std::array<int, kScaleCount> BySize() {
  std::array<int, kScaleCount> order{};
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    const SideScale& sa = kEntries[static_cast<size_t>(a)].scale;
    const SideScale& sb = kEntries[static_cast<size_t>(b)].scale;
    // Compares multiplier / divisor by cross-multiplying, which needs positive divisors: "1:50"
    // sorts before "1:25" because 1 * 25 < 1 * 50.
    return int64_t{sa.multiplier} * sb.divisor < int64_t{sb.multiplier} * sa.divisor;
  });
  return order;
}

}  // namespace

std::span<const ScaleEntry> ScaleEntries() { return kEntries; }

SideScale ScaleAt(int index) {
  if (index < 0 || index >= kScaleCount) return {0, 1};
  return kEntries[static_cast<size_t>(index)].scale;
}

std::optional<int> ScaleIndexOfText(std::string_view text) {
  SideScale wanted;
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    // A bare number N is "1:N".
    const auto divisor = Number(text);
    if (!divisor) return std::nullopt;
    wanted = {*divisor, 1};
  } else {
    const auto multiplier = Number(text.substr(0, colon));
    const auto divisor = Number(text.substr(colon + 1));
    if (!multiplier || !divisor) return std::nullopt;
    // The sides swap places: "2:1" becomes divisor 1, multiplier 2. Nothing is reduced, so "2:2"
    // does not find "1:1".
    wanted = {*divisor, *multiplier};
  }
  for (int i = 0; i < kScaleCount; ++i) {
    if (kEntries[static_cast<size_t>(i)].scale == wanted) return i;
  }
  return std::nullopt;
}

int SteppedScaleIndex(int index, int steps) {
  // Ranked once, on the first call.
  static const std::array<int, kScaleCount> kBySize = BySize();
  if (index < 0 || index >= kScaleCount) return 0;
  const auto rank = std::find(kBySize.begin(), kBySize.end(), index) - kBySize.begin();
  // Added in 64 bits so that a huge step count cannot overflow before the clamp. From "1:25"
  // (index 24), one step down gives "1:50" (index 28), not its list neighbour "2:1".
  const auto next = std::clamp<int64_t>(int64_t{rank} + steps, 0, kScaleCount - 1);
  return kBySize[static_cast<size_t>(next)];
}

}  // namespace facetwell
