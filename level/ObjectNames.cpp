/*
 * Turns the tab-separated catalogue text into checked records and answers what a model ID is
 * called in a given kind of level. ParseObjectCatalogue cuts the text into lines and fields and
 * throws at the first line that breaks a rule, so a caller gets the whole catalogue or nothing.
 * ObjectNameOf builds a map from those records at its first call and afterwards only searches it.
 * The names are views into the parsed text, which must outlive the records and map entries made
 * from it.
 */
#include "level/ObjectNames.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <utility>

#include "base/Errors.h"
#include "level/LevelLayout.h"

namespace facetwell {

namespace {

constexpr std::string_view kHeader = "kind\tid\tname\tcategory";

std::string Where(size_t line) { return Cat("the object catalogue, line ", line, ": "); }

// The fields of `line` between its tabs.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  // What follows the last tab is a field even when it is empty: a line ending in a tab after its
  // name has four fields and an empty category, while an empty string gives one empty field.
  fields.push_back(line.substr(start));
  return fields;
}

LevelVersion VersionOfKind(std::string_view kind, size_t line) {
  for (const LevelLayout* layout : kLayouts) {
    if (layout->catalogueKind == kind) return layout->version;
  }
  std::string kinds;
  for (const LevelLayout* layout : kLayouts) {
    kinds += Cat(kinds.empty() ? "" : ", ", layout->catalogueKind);
  }
  throw RangeError(Cat(Where(line), "the kind \"", kind, "\" is none of ", kinds));
}

uint32_t IdOf(std::string_view text, size_t line) {
  uint32_t id = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), id);
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  // The field has to be digits from end to end: "12x" stops before its end, and "4294967296" is
  // reported as out of range because it needs 33 bits.
  if (!digits || problem != std::errc() || end != text.data() + text.size()) {
    throw RangeError(
        Cat(Where(line), "the ID \"", text, "\" is no whole number from 0 to ", UINT32_MAX));
  }
  return id;
}

// The catalogue the program carries, by kind and ID; empty if it could not
// be read, which its test rules out.
class Lookup {
 public:
  Lookup() {
    try {
      for (const CatalogueLine& line : ParseObjectCatalogue(ObjectCatalogueText())) {
        names_.emplace(std::pair{line.version, line.id}, line.name);
      }
    } catch (const RunError&) {
      names_.clear();
    }
  }

  std::optional<ObjectName> Find(LevelVersion version, uint32_t id) const {
    const auto found = names_.find({version, id});
    if (found == names_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::pair<LevelVersion, uint32_t>, ObjectName> names_;
};

}  // namespace

std::vector<CatalogueLine> ParseObjectCatalogue(std::string_view text) {
  std::vector<CatalogueLine> lines;
  std::map<std::pair<LevelVersion, uint32_t>, size_t> lineOf;  // where each was first given
  size_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Without a newline the rest of the text is the last line. A newline at the very end leaves
    // nothing behind it, so it does not count as an extra empty line.
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1) {
      if (line != kHeader) {
        throw RangeError(Cat(Where(number),
                             "the header is not \"kind id name category\", "
                             "separated by tabs"));
      }
      continue;
    }
    if (line.empty()) {
      throw RangeError(Cat(Where(number),
                           "the line is empty; a line gives a kind, an ID, a name "
                           "and a category"));
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 4) {
      throw RangeError(Cat(Where(number), "it has ", fields.size(),
                           " fields; a line has four, separated by tabs (kind, ID, name, "
                           "category)"));
    }
    CatalogueLine entry;
    entry.version = VersionOfKind(fields[0], number);
    entry.id = IdOf(fields[1], number);
    if (fields[2].empty()) throw RangeError(Cat(Where(number), "the name is empty"));
    entry.name = {fields[2], fields[3]};
    // When the key exists, try_emplace leaves the older entry alone, so `first` still holds the
    // line that gave this ID first.
    const auto [first, added] = lineOf.try_emplace({entry.version, entry.id}, number);
    if (!added) {
      throw RangeError(Cat(Where(number), fields[0], " ", entry.id, " is named on line ",
                           first->second, " already"));
    }
    lines.push_back(entry);
  }
  if (number == 0) throw RangeError(Cat(Where(1), "the catalogue is empty"));
  return lines;
}

std::optional<ObjectName> ObjectNameOf(LevelVersion version, int64_t id) {
  static const Lookup lookup;
  // The range is tested before the cast to 32 bits; otherwise 4294967303 would wrap round and find
  // the name of object 7.
  if (!KnownVersion(version) || id < 0 || id > UINT32_MAX) return std::nullopt;
  return lookup.Find(version, static_cast<uint32_t>(id));
}

}  // namespace facetwell
