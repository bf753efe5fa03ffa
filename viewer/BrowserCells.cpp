/*
 * Lists the cells of a level, writes their captions and decides which of them a filter text shows.
 * The constructor of CellFilter lowers the text, cuts it into words and turns them into groups,
 * mostly by opening a group or adding to the last one, so the order of the words matters. Matches
 * then reads these groups: inside a group the kind, the name and the numbers must all agree, while
 * one agreeing group is enough to show a cell. The same table of kind words serves the captions
 * and the filter.
 */
#include "viewer/BrowserCells.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "base/Errors.h"

namespace facetwell {

namespace {

struct KindWord {
  std::string_view singular;
  std::string_view plural;
  CellKind kind;
};

// A new CellKind needs a row here: without one CellCaption falls back to the bare number and no
// filter word names the kind.
constexpr std::array<KindWord, 4> kKindWords = {{
    {"mesh", "meshes", CellKind::kMesh},
    {"model", "models", CellKind::kModel},
    {"static", "statics", CellKind::kStatic},
    {"room", "rooms", CellKind::kRoom},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The kinds a word of letters names: those it begins, and those whose plural it is.
std::vector<CellKind> KindsOf(std::string_view letters) {
  std::vector<CellKind> kinds;
  for (const KindWord& word : kKindWords) {
    // "m" gives mesh and model, "me" mesh alone; "meshes" matches through the plural, and "meshe"
    // names nothing. Empty letters would begin every word, so the caller must not pass them.
    if (word.singular.starts_with(letters) || word.plural == letters) kinds.push_back(word.kind);
  }
  return kinds;
}

// "42" or "10-20" (either way round); nothing for any other text or a
// number too long to be one.
std::optional<std::pair<int64_t, int64_t>> NumbersOf(std::string_view text) {
  auto number = [](std::string_view digits) -> std::optional<int64_t> {
    // Twelve digits fit easily in 64 bits, so from_chars below cannot overflow and its result
    // needs no check. The empty test refuses a range with a missing end, such as "10-".
    if (digits.empty() || digits.size() > 12 ||
        !std::all_of(digits.begin(), digits.end(), IsDigit)) {
      return std::nullopt;
    }
    int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
  };
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    const auto value = number(text);
    if (!value) return std::nullopt;
    return std::pair{*value, *value};
  }
  const auto first = number(text.substr(0, dash));
  // Cut at the first dash, "1-2-3" leaves "2-3" here, which fails the digit test, so the whole
  // text is refused.
  const auto last = number(text.substr(dash + 1));
  if (!first || !last) return std::nullopt;
  return std::pair{std::min(*first, *last), std::max(*first, *last)};
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == ':'; }

struct Word {
  std::string_view text;
  bool afterComma = false;  // a comma stands between it and the word before
};

// The words are views into `text`, which must outlive them.
std::vector<Word> Words(std::string_view text) {
  std::vector<Word> words;
  size_t start = 0;
  bool comma = false;
  // The loop goes one past the end so that a last word without a separator after it is stored too.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsSeparator(text[i])) {
      if (i > start) {
        words.push_back({text.substr(start, i - start), comma});
        comma = false;
      }
      // Set after the word before the comma is stored, so the mark falls on the next word, even
      // with spaces between: in "a , b" it is b that gets it.
      if (i < text.size() && text[i] == ',') comma = true;
      start = i + 1;
    }
  }
  return words;
}

// A name as the filter reads it: lower case, its words separated by single spaces.
std::string NameWords(std::string_view name) {
  const std::string lower = Lower(name);
  std::string words;
  for (const Word& word : Words(lower)) {
    if (!words.empty()) words += ' ';
    words += word.text;
  }
  return words;
}

}  // namespace

std::vector<BrowserCell> BrowserCells(int32_t meshCount, const LevelObjects& objects,
                                      int32_t roomCount) {
  std::vector<BrowserCell> cells;
  // A negative count is taken as 0, since cast to size_t it would ask for an enormous reserve.
  cells.reserve(static_cast<size_t>(std::max(meshCount, 0)) + objects.list.size() +
                static_cast<size_t>(std::max(roomCount, 0)));
  for (int32_t mesh = 0; mesh < meshCount; ++mesh) cells.push_back({CellKind::kMesh, mesh, -1});
  for (size_t i = 0; i < objects.list.size(); ++i) {
    const ObjectEntry& entry = objects.list[i];
    cells.push_back({entry.kind == ObjectKind::kModel ? CellKind::kModel : CellKind::kStatic,
                     int64_t{entry.id}, static_cast<int32_t>(i),
                     entry.known ? entry.known->name : std::string_view()});
  }
  // The object list holds the whole level after the objects, then the rooms.
  const auto firstRoom = static_cast<int32_t>(objects.list.size()) + 1;
  // With five objects, entries 0 to 4 are theirs, 5 is the whole level and room 0 is entry 6.
  for (int32_t room = 0; room < roomCount; ++room) {
    cells.push_back({CellKind::kRoom, room, firstRoom + room});
  }
  return cells;
}

std::string CellCaption(const BrowserCell& cell) {
  const std::string named = cell.name.empty() ? "" : Cat(": ", cell.name);
  for (const KindWord& word : kKindWords) {
    if (word.kind == cell.kind) return Cat(word.singular, " ", cell.number, named);
  }
  return Cat(cell.number, named);
}

std::string CountsCaption(int64_t vertices, int64_t faces) {
  return Cat(vertices, " v, ", faces, " f");
}

std::string CountsInWords(int64_t vertices, int64_t faces) {
  return Cat(vertices, vertices == 1 ? " vertex, " : " vertices, ", faces,
             faces == 1 ? " face" : " faces");
}

CellFilter::CellFilter(std::string_view text) {
  const std::string lower = Lower(text);
  bool naming = false;     // the words go on the last group's name, up to a comma
  bool afterKind = false;  // the last word was a kind without numbers
  // For "wolf 3, 42" the first group gets the name "wolf 3", because a number goes on a name; the
  // comma ends the name, and 42 opens a second group of any kind.
  for (const auto& [word, afterComma] : Words(lower)) {
    if (afterComma) naming = false;
    // A word is letters, numbers, or letters followed by numbers.
    const auto digits = std::find_if(word.begin(), word.end(), IsDigit);
    const std::string_view letters = word.substr(0, static_cast<size_t>(digits - word.begin()));
    const std::string_view rest = word.substr(letters.size());
    const std::vector<CellKind> kinds =
        letters.empty() ? std::vector<CellKind>{} : KindsOf(letters);
    if (kinds.empty() && (naming || !letters.empty())) {
      if (naming) {
        groups_.back().name += Cat(" ", word);
        continue;
      }
      // Right after a bare kind the name narrows that kind's group: "static plant" makes one
      // group, "static 12 plant" makes two.
      if (!afterKind) groups_.emplace_back();  // a name of any kind
      groups_.back().name = word;
      naming = true;
      afterKind = false;
      continue;
    }
    naming = false;
    afterKind = !letters.empty() && rest.empty();
    if (!letters.empty()) {
      Group group;
      group.anyKind = false;
      group.kinds = kinds;
      groups_.push_back(std::move(group));
    } else if (groups_.empty() || !groups_.back().name.empty()) {
      groups_.emplace_back();  // numbers before any kind or after a name: cells of every kind
    }
    if (rest.empty()) continue;
    if (const auto numbers = NumbersOf(rest)) {
      groups_.back().numbers.push_back({numbers->first, numbers->second});
    } else {
      // Dropping the word instead would leave a group without numbers, which takes every number:
      // "mesh 7x" would show all meshes rather than none.
      groups_.back().never = true;
    }
  }
}

bool CellFilter::Matches(const BrowserCell& cell) const {
  if (groups_.empty()) return true;
  return std::any_of(groups_.begin(), groups_.end(), [&](const Group& group) {
    if (group.never) return false;
    if (!group.anyKind &&
        std::find(group.kinds.begin(), group.kinds.end(), cell.kind) == group.kinds.end()) {
      return false;
    }
    // The name is sought as a substring, so "olf" finds "Wolf"; a cell without a name fails here.
    if (!group.name.empty() && NameWords(cell.name).find(group.name) == std::string::npos) {
      return false;
    }
    return group.numbers.empty() ||
           std::any_of(group.numbers.begin(), group.numbers.end(), [&](const Range& range) {
             return cell.number >= range.first && cell.number <= range.last;
           });
  });
}

}  // namespace facetwell
