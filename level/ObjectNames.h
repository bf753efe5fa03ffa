// What the objects of each kind of level are called: object 7 of a PHD/TUB
// level is "Wolf", of the category "Entity". The names come from the object
// catalogue, data/object-names.tsv, which the build checks and carries into
// the program (with data/object-names-NOTICE.txt, the licence it comes
// under): a header "kind id name category", then a line per object, its
// fields separated by tabs: the kind of level as its layout marks it
// (LevelLayout::catalogueKind: v32, v45, v38, F4, F5), the object ID, its
// name and its category, which may be empty. The IDs are those of the
// level's entities (models, sprite sequences, what items place); static
// meshes are numbered apart and are not looked up here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "level/LevelVersion.h"

namespace facetwell {

struct ObjectName {
  std::string_view name;      // "Wolf"
  std::string_view category;  // "Entity", "Pickup,Weapon"; empty when the catalogue gives none
};

// One line of a catalogue.
struct CatalogueLine {
  LevelVersion version = LevelVersion::Unknown;
  uint32_t id = 0;
  ObjectName name;
};

// The lines of the catalogue `text` after its header, in order, their names
// pointing into `text`. A carriage return before a newline is left out.
// Raises the range error naming the line and what is wrong with it for a
// header other than "kind<TAB>id<TAB>name<TAB>category", a line of other
// than four fields (an empty line among them), a kind no layout marks, an ID
// that is no whole number of 32 bits, an empty name, and an ID that an
// earlier line gives the same kind.
std::vector<CatalogueLine> ParseObjectCatalogue(std::string_view text);

// The catalogue's name of object `id` in a level of `version`; none for an
// ID the catalogue lacks for that kind and for a level of no known version.
// The catalogue the program carries is read at the first call, once; raises
// nothing (its test sees that it reads whole).
std::optional<ObjectName> ObjectNameOf(LevelVersion version, int64_t id);

// The catalogue and its notice as the program carries them (made by the
// build from the two files in data/).
std::string_view ObjectCatalogueText();
std::string_view ObjectCatalogueNotice();

}  // namespace facetwell
