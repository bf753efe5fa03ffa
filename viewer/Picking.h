// What the picture shows at a pixel, in the level's terms: the scene node
// that drew it (a mesh, a room's own face, a static mesh instance, a part of
// an item's model or of the object shown, a sprite), where it belongs, the
// face and its texture piece, and the point of the level the pixel shows.
// The window describes it on hover and selects it on a click; facetwell-cli
// pick prints its line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "level/LevelVersion.h"
#include "level/Objects.h"
#include "mesh/FaceKind.h"
#include "render/Geometry.h"
#include "render/Picking.h"
#include "scene/Flatten.h"
#include "scene/Scene.h"
#include "viewer/LevelTree.h"

namespace facetwell {

// What the thing under the pointer shows: a model, a static mesh or a
// sprite sequence, by its ID.
enum class PickedObject : uint8_t { kNone, kModel, kStatic, kSpriteSequence };

struct Picked {
  bool hit = false;                 // nothing else is set without
  NodeKind kind = NodeKind::kMesh;  // the node that drew it
  int32_t node = -1;                // that node of the scene
  // The node a click selects: an item for the parts of its model, else `node`.
  int32_t selects = -1;
  int32_t mesh = -1;  // the mesh it draws; -1 for a room's own faces and sprites
  int32_t room = -1;  // the room it belongs to, -1 for none
  int32_t item = -1;  // the level's item, -1 for none
  PickedObject object = PickedObject::kNone;
  int32_t objectId = -1;
  // A static mesh instance's number in its room, a room sprite's; -1 otherwise.
  int32_t instance = -1;
  // A part's number in its object (a joint's or hair mesh's in its role); -1 otherwise.
  int32_t part = -1;
  std::string name;  // the catalogue's name of the model or sprite sequence, if it has one
  // The face: its kind, its number in its kind's list (from 1), and its
  // piece (the object texture of a textured face) or palette colour; none
  // for a sprite.
  bool face = false;
  FaceKind faceKind = kRect1;
  int32_t faceNumber = 0;
  int32_t piece = -1;
  int32_t colour = -1;
  // The point of the level the pixel shows, rounded to whole units.
  std::array<int64_t, 3> point{};
  // Where an item stands, level units.
  std::optional<std::array<int64_t, 3>> place;
  // A marker (NodeKind::kMarker): what it marks.
  std::optional<Marker> marker;
};

// What was shown when the picture was drawn, for naming what it holds.
struct PickedSource {
  const Scene& scene;
  const Geometry& geometry;  // the flattening of `scene` the picture drew
  LevelVersion version = LevelVersion::Unknown;
  // The object shown on its own (a model or a static mesh), if one is.
  std::optional<ObjectKind> shownObject;
};

// `hit` of a picture drawn from `source`, named. Raises nothing.
Picked PickedOf(const PixelHit& hit, const PickedSource& source);

// The window's words for it, for its status bar and tooltip: "room 3;
// quadrilateral face 12, piece 80", "static 12 in room 3; rect1 face 4,
// piece 210", "item 4: model 7: Wolf in room 3 at X Y Z; part 2, rect1 face
// 3, piece 17" (where the item stands), "part 2 of model 7: Wolf; tri1 face
// 3, piece 17", "mesh 5; rect2 face 1, colour 9", "room 3 sprite 0"; a
// marker by what it marks (MarkerWords); empty for nothing.
std::string PickedDescription(const Picked& picked);

// How a marker is told: "light 3 in room 2 (light) at X Y Z", "camera 0 in
// room 1", "sink 2", "sound source 0 (sound 15)", "flyby 0.1", "trigger in
// room 4 sector 2 3 (switch)", "portal of room 2 to room 3".
std::string MarkerWords(const Marker& marker);

// facetwell-cli pick's line for it, each with the point hit: "room R face F
// (quadrilateral, piece P) at X Y Z", "static ID instance I in room R at X Y
// Z", "item K model ID \"NAME\" in room R at X Y Z", "model ID \"NAME\" part
// P face F (KIND, piece P) at X Y Z", "mesh N face F (KIND, piece P) at X Y
// Z", sprites as "room R sprite S at X Y Z" and "item K sprite sequence ID
// \"NAME\" in room R at X Y Z" (a name only where the catalogue knows the
// ID), a marker's words and the point ("sink 2 at X Y Z"); "nothing" for the
// background.
std::string PickedLine(const Picked& picked);

// The thing of the level a click on `picked` selects, as the Level panel
// names it: the item whose model or sprite was hit, the static mesh
// instance, the room (its own faces and its sprites), the mesh shown, or the
// object list's entry of the object shown (one of its parts was hit); none
// for the background, for a marker (the window selects it in its panel by
// Picked::marker) and for an object the list lacks.
std::optional<LevelThing> ThingOfPicked(const Picked& picked, const LevelObjects& objects);

}  // namespace facetwell
