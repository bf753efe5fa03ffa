// A scene flattened into what the views draw: every node that is drawn
// placed into one list of vertices (in the scene's coordinates) and one of
// faces, a part per node with a shape, its sprites standing at vertices, and
// the light of each vertex where the scene carries the level's light. Each
// part, and so each face, keeps the node it came from (ObjectPart::node),
// and each sprite its node.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "level/Rooms.h"
#include "level/Sprites.h"
#include "mesh/MeshShape.h"
#include "mesh/ObjectAssembly.h"
#include "scene/Scene.h"

namespace facetwell {

// A sprite to stand upright at one of the flattened vertices, turned to the eye.
struct PlacedSprite {
  int32_t vertex = 0;  // an index into the flattened vertices
  SpriteTexture texture;
  int32_t node = -1;  // the scene node it came from
};

// What the whole level's picture holds and leaves out, for its listing.
struct DrawnCounts {
  int32_t rooms = 0;         // rooms drawn
  int32_t items = 0;         // items whose model is drawn
  int32_t sprites = 0;       // items drawn as their sprite
  int32_t itemsOutside = 0;  // items left out, standing in no room drawn
  // What the markers (View › Show) add to the drawn vertices and faces, which
  // the level's own counts leave out.
  int64_t markerVertices = 0;
  int64_t markerFaces = 0;
};

// The views' choice of what a scene shows.
struct FlattenOptions {
  // Each room that has an alternate drawn as its alternate (SceneNode::drawn).
  bool alternates = false;
};

// The whole level's rooms as the portal walk of the flying camera takes
// them, for the options flattened: each room's place and portals, each
// portal opening into the room drawn in its target's place (-1: none is),
// and the rooms each part and each sprite belongs to (drawn when one of them
// is seen; none: always drawn).
struct RoomGraph {
  struct WalkedRoom {
    int32_t x = 0, z = 0, yTop = 0, yBottom = 0, sectorsX = 0, sectorsZ = 0;
    bool drawn = false;
    std::vector<RoomPortal> portals;  // RoomPortal::room as said above
  };
  std::vector<WalkedRoom> rooms;
  std::vector<std::vector<int32_t>> partRooms;    // by part of FlatScene::object
  std::vector<std::vector<int32_t>> spriteRooms;  // by FlatScene::sprites
};

struct FlatScene {
  // The scene's name; a part per node drawn that has a shape, in the order
  // of the nodes (its placement the node's, its parent the part of the
  // node's parent where that draws); the placed vertices and the faces; the
  // scene's error or else the first error of a node drawn.
  AssembledObject object;
  std::vector<RoomLight> light;  // one per vertex where the scene has the level's light; else none
  std::vector<PlacedSprite> sprites;  // the sprites of the nodes drawn that have their texture
  // How each part's faces are painted beside their material (a water room's
  // tint, a marker's colour), by part of `object`: its node's look, else its
  // nearest parent's, else the plain one. Empty when no node has a look.
  std::vector<NodeLook> looks;
  DrawOrder order = DrawOrder::kFarToNear;
  std::optional<MeshLimits> mesh;
  DrawnCounts counts;
  RoomGraph rooms;  // empty but for the whole level
};

// Flattens `scene`: a node is drawn when its parent is, SceneNode::drawn
// says so for the options, and, for an item, a room it stands in is drawn.
// A vertex of a shape is placed by its node's placement and rounded to
// single precision; its light is its shape's own, else its node's or its
// nearest parent's, else full; a part's look is its node's or its nearest
// parent's. A sprite stands at its anchor vertex of its
// room's own shape, or at its own place with a vertex of its own. Raises
// nothing of ours.
FlatScene Flatten(const Scene& scene, const FlattenOptions& options = {});

}  // namespace facetwell
