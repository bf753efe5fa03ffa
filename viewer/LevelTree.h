// The things of a level a user can point at, choose and go to, free of any
// widget: the whole level, its rooms, the static meshes placed in them and
// the items, the models, the static meshes and the meshes. The Level panel's
// tree of them and its search, and the lists Go › Room... and Go › Item...
// choose from, each entry named as the object list names it (the catalogue's
// name of a model, and of what an item places, where it knows the ID).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/Objects.h"
#include "level/Rooms.h"

namespace facetwell {

enum class ThingKind : uint8_t {
  kLevel,           // the whole level
  kRoom,            // room `index`
  kStaticInstance,  // instance `index` of room `room`
  kItem,            // item `index`
  kModel,           // entry `index` of the object list, a model
  kStaticMesh,      // entry `index` of the object list, a static mesh
  kMesh,            // mesh `index` of the mesh list
};

struct LevelThing {
  ThingKind kind = ThingKind::kLevel;
  int32_t index = 0;
  int32_t room = -1;  // a static instance's room; -1 for the others
  bool operator==(const LevelThing&) const = default;
};

// An entry of the tree: a thing, or a group of them (no thing), with its label.
struct TreeEntry {
  std::optional<LevelThing> thing;
  std::string label;
  std::vector<TreeEntry> children;
};

// The label of item `index`: "item 3 (model 7: Wolf)", "item 4 (sprite
// sequence 200)", the catalogue's name of what it places where it knows it,
// as the exports name the item's node.
std::string ItemLabel(const LevelRooms& rooms, size_t index);

// The tree of the level: "whole level" holding a "room R" per room (of
// `roomCount`), each holding, once `rooms` are read, its static mesh
// instances ("instance 0: static 7") and the items in it ("item 3 (model 7:
// Wolf)"); "models (N)" and "static meshes (N)" with the object list's
// labels ("model 7: Wolf", "static 12: mesh 4"); "meshes (N)" ("mesh 12").
// Items whose room the level lacks go under "other items (N)". The rooms'
// part is there once the level has rooms.
std::vector<TreeEntry> LevelTree(const LevelObjects& objects, int32_t meshCount, int32_t roomCount,
                                 const LevelRooms* rooms);

// Whether `label` holds the words of `text`, one after the other, ignoring
// case and punctuation: each word of the text is a word of the label, but
// the last, which may begin one unless it is a number ("wol" finds "item 3
// (model 7: Wolf)", "room 2" finds "room 2" and not "room 21"). An empty
// text is found in every label.
bool PhraseMatches(std::string_view label, std::string_view text);

// The tree narrowed by the search box's `text` (name, ID, room): an entry
// whose label matches is kept whole, with all it holds ("room 3" keeps the
// room with its instances and items); else it is kept with those of its
// children that are kept, and left out when none is. An empty text keeps
// every entry.
std::vector<TreeEntry> FilterTree(const std::vector<TreeEntry>& tree, std::string_view text);

// The first thing of `tree`, depth first, whose own label matches `text`;
// none when there is none.
std::optional<LevelThing> FirstMatch(const std::vector<TreeEntry>& tree, std::string_view text);

// The room that holds `item`'s place: its own room when that holds it, else
// the first that does; none when no room does.
std::optional<int32_t> RoomOfItem(const LevelRooms& rooms, const Item& item);

// Go › Room...: "room R (S static meshes, I items)" per room, in file order.
std::vector<TreeEntry> RoomPlaces(const LevelRooms& rooms);
// Go › Item...: every item, "item 3 (model 7: Wolf) in room 2", or "...
// outside every room" for one whose place no room holds.
std::vector<TreeEntry> ItemPlaces(const LevelRooms& rooms);

}  // namespace facetwell
