/*
 * Builds the level's tree, searches it, and lists its rooms and items as places to go to. Entries
 * carry a thing, a kind with an index into the level's own lists, while group headings carry none
 * and so cannot be a search result. All the searches cut label and text into lower-case words and
 * compare them through Matches, so filtering and finding the first match agree on what fits. Rooms
 * that have been read add static instances and items to the tree; before that the room count alone
 * gives bare room entries.
 */
#include "viewer/LevelTree.h"

#include <algorithm>
#include <cctype>

#include "base/Errors.h"
#include "level/ObjectNames.h"

namespace facetwell {

namespace {

// The words of `text`, lower case: its runs of letters and digits.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) {
      word += static_cast<char>(std::tolower(u));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // gathered.
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool IsNumber(const std::string& word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The words of `text` must stand one after the other in the label. The last may be only a
// beginning, so that a word still being typed finds something, unless it is a number: "room 1"
// does not find "room 12". In "item 3 (model 7: Wolf)", "model 7 wo" fits from the third word on.
bool Matches(const std::vector<std::string>& label, const std::vector<std::string>& text) {
  if (text.empty()) return true;
  if (text.size() > label.size()) return false;
  for (size_t start = 0; start + text.size() <= label.size(); ++start) {
    bool found = true;
    for (size_t i = 0; i < text.size() && found; ++i) {
      const std::string& want = text[i];
      const std::string& have = label[start + i];
      const bool last = i + 1 == text.size();
      found = last && !IsNumber(want) ? have.starts_with(want) : have == want;
    }
    if (found) return true;
  }
  return false;
}

std::optional<TreeEntry> Filtered(const TreeEntry& entry, const std::vector<std::string>& text) {
  // An entry that fits keeps its whole subtree, so "room 3" still shows what is in the room.
  // Otherwise it stays just as the path to children that fit, and goes when there are none.
  if (Matches(WordsOf(entry.label), text)) return entry;
  TreeEntry kept{entry.thing, entry.label, {}};
  for (const TreeEntry& child : entry.children) {
    if (std::optional<TreeEntry> shown = Filtered(child, text)) {
      kept.children.push_back(std::move(*shown));
    }
  }
  if (kept.children.empty()) return std::nullopt;
  return kept;
}

std::optional<LevelThing> First(const std::vector<TreeEntry>& tree,
                                const std::vector<std::string>& text) {
  for (const TreeEntry& entry : tree) {
    // An entry is tried before its children, so the result is the first in the order the tree is
    // read from the top. An empty text fits the first entry that has a thing.
    if (entry.thing && Matches(WordsOf(entry.label), text)) return entry.thing;
    if (std::optional<LevelThing> found = First(entry.children, text)) return found;
  }
  return std::nullopt;
}

TreeEntry Group(std::string_view name, std::vector<TreeEntry> entries) {
  // The braces evaluate from left to right, so the size is read before the entries are moved away.
  return {std::nullopt, Cat(name, " (", entries.size(), ")"), std::move(entries)};
}

}  // namespace

std::string ItemLabel(const LevelRooms& rooms, size_t index) {
  // at() throws std::out_of_range for an index beyond the items.
  const Item& item = rooms.items.at(index);
  const std::optional<ObjectName> known = ObjectNameOf(rooms.version, item.modelId);
  return Cat("item ", index, " (", item.sprite ? "sprite sequence " : "model ", item.modelId,
             known ? Cat(": ", known->name) : "", ")");
}

std::vector<TreeEntry> LevelTree(const LevelObjects& objects, int32_t meshCount, int32_t roomCount,
                                 const LevelRooms* rooms) {
  std::vector<TreeEntry> tree;
  if (roomCount > 0 || (rooms != nullptr && !rooms->rooms.empty())) {
    TreeEntry level{LevelThing{ThingKind::kLevel, 0}, "whole level", {}};
    // Rooms that have been read take precedence over `roomCount`, as the loop below indexes them.
    const int32_t count =
        rooms != nullptr ? static_cast<int32_t>(rooms->rooms.size()) : std::max(roomCount, 0);
    for (int32_t r = 0; r < count; ++r) {
      TreeEntry room{LevelThing{ThingKind::kRoom, r}, Cat("room ", r), {}};
      if (rooms != nullptr) {
        const Room& read = rooms->rooms[static_cast<size_t>(r)];
        // A damaged room keeps its entry, so that a room's place among the children stays equal to
        // its number; the items below are placed by that.
        if (read.damage) room.label += ": damaged";
        for (size_t i = 0; i < read.statics.size(); ++i) {
          room.children.push_back(
              {LevelThing{ThingKind::kStaticInstance, static_cast<int32_t>(i), r},
               Cat("instance ", i, ": static ", read.statics[i].meshId),
               {}});
        }
      }
      level.children.push_back(std::move(room));
    }
    std::vector<TreeEntry> others;
    if (rooms != nullptr) {
      for (size_t i = 0; i < rooms->items.size(); ++i) {
        TreeEntry item{
            LevelThing{ThingKind::kItem, static_cast<int32_t>(i)}, ItemLabel(*rooms, i), {}};
        const size_t room = rooms->items[i].room;
        // An item naming a room the level does not have goes to "other items" instead of indexing
        // past the children.
        if (room < level.children.size()) {
          level.children[room].children.push_back(std::move(item));
        } else {
          others.push_back(std::move(item));
        }
      }
    }
    tree.push_back(std::move(level));
    if (!others.empty()) tree.push_back(Group("other items", std::move(others)));
  }
  std::vector<TreeEntry> models;
  std::vector<TreeEntry> statics;
  // The index stored is the place in objects.list, not the place within the group: a static listed
  // after three models carries 3.
  for (size_t i = 0; i < objects.list.size(); ++i) {
    const ObjectEntry& entry = objects.list[i];
    const bool model = entry.kind == ObjectKind::kModel;
    (model ? models : statics)
        .push_back({LevelThing{model ? ThingKind::kModel : ThingKind::kStaticMesh,
                               static_cast<int32_t>(i)},
                    entry.label,
                    {}});
  }
  if (!models.empty()) tree.push_back(Group("models", std::move(models)));
  if (!statics.empty()) tree.push_back(Group("static meshes", std::move(statics)));
  std::vector<TreeEntry> meshes;
  meshes.reserve(static_cast<size_t>(std::max(meshCount, 0)));
  for (int32_t m = 0; m < meshCount; ++m) {
    meshes.push_back({LevelThing{ThingKind::kMesh, m}, Cat("mesh ", m), {}});
  }
  if (!meshes.empty()) tree.push_back(Group("meshes", std::move(meshes)));
  return tree;
}

bool PhraseMatches(std::string_view label, std::string_view text) {
  return Matches(WordsOf(label), WordsOf(text));
}

std::vector<TreeEntry> FilterTree(const std::vector<TreeEntry>& tree, std::string_view text) {
  const std::vector<std::string> words = WordsOf(text);
  // A text without letters or digits, such as spaces alone, filters nothing.
  if (words.empty()) return tree;
  std::vector<TreeEntry> kept;
  for (const TreeEntry& entry : tree) {
    if (std::optional<TreeEntry> shown = Filtered(entry, words)) kept.push_back(std::move(*shown));
  }
  return kept;
}

std::optional<LevelThing> FirstMatch(const std::vector<TreeEntry>& tree, std::string_view text) {
  return First(tree, WordsOf(text));
}

std::vector<TreeEntry> RoomPlaces(const LevelRooms& rooms) {
  // The counts start at zero and are gathered in one pass over the items, rather than one pass for
  // each room.
  std::vector<int32_t> items(rooms.rooms.size());
  for (const Item& item : rooms.items) {
    if (item.room < items.size()) ++items[item.room];
  }
  std::vector<TreeEntry> places;
  places.reserve(rooms.rooms.size());
  for (size_t r = 0; r < rooms.rooms.size(); ++r) {
    const Room& room = rooms.rooms[r];
    places.push_back({LevelThing{ThingKind::kRoom, static_cast<int32_t>(r)},
                      Cat("room ", r, room.damage ? ": damaged" : "", " (", room.statics.size(),
                          " static meshes, ", items[r], " items)"),
                      {}});
  }
  return places;
}

std::optional<int32_t> RoomOfItem(const LevelRooms& rooms, const Item& item) {
  // The room the item names is tried first, so it wins when several rooms contain the item; the
  // bounds test must come before the indexing. The other rooms follow in list order.
  if (item.room < rooms.rooms.size() && InRoom(rooms.rooms[item.room], item)) return item.room;
  for (const Room& room : rooms.rooms) {
    if (InRoom(room, item)) return room.index;
  }
  return std::nullopt;
}

std::vector<TreeEntry> ItemPlaces(const LevelRooms& rooms) {
  std::vector<TreeEntry> places;
  places.reserve(rooms.items.size());
  for (size_t i = 0; i < rooms.items.size(); ++i) {
    // The room comes from where the item lies, so it can differ from the room LevelTree files the
    // item under, which is the one it names.
    const std::optional<int32_t> room = RoomOfItem(rooms, rooms.items[i]);
    places.push_back({LevelThing{ThingKind::kItem, static_cast<int32_t>(i)},
                      Cat(ItemLabel(rooms, i),
                          room ? Cat(" in room ", *room) : std::string(" outside every room")),
                      {}});
  }
  return places;
}

}  // namespace facetwell
