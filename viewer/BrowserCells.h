// The browser's cells, free of any widget: one per mesh of the open level,
// one per object of its object list and one per room, their captions, and the filter that
// narrows them by number, ID, kind or the objects' names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/Objects.h"

namespace facetwell {

enum class CellKind : uint8_t { kMesh, kModel, kStatic, kRoom };

struct BrowserCell {
  CellKind kind = CellKind::kMesh;
  int64_t number = 0;  // the mesh's number, the object's ID or the room's number
  // The entry of the main window's object list it chooses: the object's in
  // LevelObjects::list, a room's after the objects and the whole level; -1
  // for a mesh.
  int32_t object = -1;
  // What the object catalogue calls the object ("Wolf"); empty for a mesh,
  // a room and an object the catalogue does not name.
  std::string_view name{};
  bool operator==(const BrowserCell&) const = default;
};

// Every mesh (0 to meshCount - 1), then every object of `objects`, in the
// order of their list, then every room (0 to roomCount - 1).
std::vector<BrowserCell> BrowserCells(int32_t meshCount, const LevelObjects& objects,
                                      int32_t roomCount = 0);

// What a cell is: "mesh 42", "model 7", "static 12" or "room 3", and an
// object's name after it when it has one: "model 7: Wolf".
std::string CellCaption(const BrowserCell& cell);
// Its counts, short enough for a small cell: "12 v, 8 f".
std::string CountsCaption(int64_t vertices, int64_t faces);
// The same in words, for its tooltip: "12 vertices, 8 faces".
std::string CountsInWords(int64_t vertices, int64_t faces);

// The filter box's text, read once. It is words separated by spaces, commas
// or colons: a kind ("mesh", "model", "static", "room", a plural or any
// beginning of them: "m" is meshes and models), a number ("42", a mesh's
// number or an object's ID) or a range of them ("10-20"); a kind and a
// number may be written together ("model7"). A kind starts a group, and the
// numbers after it narrow that group; numbers before any kind, or after a
// name and a comma, stand for cells of every kind. Any other word begins a
// name: it and the words after it up to the next kind or comma, numbers
// too, are looked for together, in any case, in the objects' names ("wolf"
// takes the wolf, "pushable block 2" the object of that name); right after
// a kind it narrows that kind's group ("static plant" takes the static
// meshes whose name holds "plant"), else it is a group of its own. A cell is
// shown when some group takes it: "model 7 static 12" shows model 7 and
// static 12, "mesh 10-20" meshes 10 to 20, "42" every cell numbered 42; an
// empty text matches every cell.
class CellFilter {
 public:
  CellFilter() = default;
  explicit CellFilter(std::string_view text);

  [[nodiscard]] bool Matches(const BrowserCell& cell) const;
  // Whether the text holds no words: every cell is shown.
  [[nodiscard]] bool empty() const { return groups_.empty(); }

 private:
  struct Range {
    int64_t first = 0;
    int64_t last = 0;
  };
  struct Group {
    bool anyKind = true;
    std::vector<CellKind> kinds;
    std::vector<Range> numbers;  // none: every number
    // Words the cell's name must hold one after the other, lower case and
    // separated by single spaces; empty: any name, or none.
    std::string name;
    bool never = false;  // a word it could not read
  };
  std::vector<Group> groups_;
};

}  // namespace facetwell
