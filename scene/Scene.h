// A scene: what the views draw and the exports write, as one tree of placed
// nodes. Each node says what it is (a mesh, a part of an object, a room or
// its alternate, a static mesh instance, an item, a sprite, a marker), where it stands
// (a placement made from the level's numbers), what it draws (a shape: its
// vertices in its own coordinates and its faces with their material) and
// which room it belongs to. A mesh, an object in any pose, a room and the
// whole level are scenes of one, a few or thousands of nodes
// (scene/SceneBuild.h); the views draw a scene flattened (scene/Flatten.h),
// the exports write it node for node. A face's material is its kind and its
// surface word (a piece of a texture page for rect1 and tri1, whose object
// texture says whether it is opaque, see-through or additive; a palette
// colour for rect2 and tri2) and whether it is seen from both sides; a
// vertex's light is an optional channel of its shape or its node.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "level/Rooms.h"
#include "level/Sprites.h"
#include "mesh/MeshShape.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

enum class NodeKind : uint8_t {
  kMesh,            // a mesh of the mesh list, on its own
  kPart,            // a part of an object: one of a model's meshes, or a static mesh's one
  kRoom,            // a room's own geometry
  kAlternateRoom,   // a room that stands in for another (SceneNode::alternateOf)
  kStaticInstance,  // a static mesh placed in a room
  kItem,            // an item placing a model: the model's parts are its children
  kSprite,          // a sprite, standing upright and turned to the eye
  kJoint,           // a player's joint, filling the gap between a part and its parent
  kHair,            // a mesh of a player's hair, hanging from the head
  kMarker,          // a marker of what the level says beside its geometry (SceneNode::marker)
};

// The kind's name as the exports' extras give it: "mesh", "part", "room",
// "alternate room", "static instance", "item", "sprite", "joint", "hair",
// "marker".
std::string_view NodeKindName(NodeKind kind);

// How the views order a scene's faces when they paint them: a single mesh
// or object far to near (the painter's order: its faces never cross another
// mesh's); a room or the whole level through a depth buffer, since faces of
// different meshes cross and no far-to-near order settles which shows.
enum class DrawOrder : uint8_t { kFarToNear, kDepthBuffer };

// What nodes draw, in their own coordinates; several nodes may draw one
// (every instance of a static mesh, every item of a model).
struct SceneShape {
  int32_t meshNumber = -1;  // the mesh pointer it was decoded from; -1 for a room's own
  int32_t meshOffset = -1;  // that mesh's record offset in the mesh data
  std::vector<ObjectVertex> vertices;
  // The vertices its own count names: all of them, but for a single mesh as
  // read, which holds every vertex slot whatever its count.
  int32_t vertexCount = 0;
  std::vector<ObjectFace> faces;  // corners index `vertices`; `part` is set when flattened
  std::vector<RoomLight> light;   // the level's light of each vertex, or none
  // A player's joint: each vertex welded to the body follows a part of its
  // object, its number here (the vertex then lies in that part's frame);
  // -1, or none at all: the node's own frame.
  std::vector<int16_t> follows;
  // The model whose mesh it is where that is not its object's own (the
  // player's body, joints and hair), its ID; -1 otherwise.
  int32_t fromModel = -1;
  int32_t group = 0;  // the export's atlas it shares (Scene::groups)
};

// How a node's faces are painted beside their material: a colour multiplied
// into them (a water room's tint; 1, 1, 1 keeps them as they are), or a
// colour of their own in place of their material (a marker), painted solid
// or, glowing, added to what lies behind. Its children's faces take it too,
// unless they have their own.
struct NodeLook {
  std::array<float, 3> tint{1, 1, 1};  // red, green, blue, 0 to 1
  std::optional<uint32_t> colour;      // 0xRRGGBB
  bool glow = false;
  bool operator==(const NodeLook&) const = default;
};

// What a marker node stands for.
enum class MarkerKind : uint8_t { kTrigger, kLight, kCamera, kSink, kFlyby, kSound, kPortal };

struct Marker {
  MarkerKind kind = MarkerKind::kLight;
  // Its entry: a light's or a portal's number in its room, a camera's or a
  // sink's in the level's cameras, a flyby camera's in its flyby cameras, a
  // sound source's in its sound sources, a trigger's sector in the level's
  // sectors with a function list (LevelLogic::floors).
  int32_t index = -1;
  int32_t room = -1;  // the room it belongs to; -1 for none
  // A light's kind (LightKind), a trigger's type; a sound source's sound; a
  // flyby camera's sequence; the room a portal opens into.
  int32_t type = -1;
  bool secret = false;  // a trigger with a secret action
  // A flyby camera's index in its sequence; a trigger's sector x and z.
  std::array<int32_t, 2> detail{-1, -1};
  std::array<int64_t, 3> at{};  // where it stands, level units
};

struct SceneNode {
  NodeKind kind = NodeKind::kMesh;
  // How messages and the exports name it: "mesh 5", "part_2_mesh_14",
  // "room 3", "static 7", "item 12 (model 7)", "room 3 sprite 0".
  std::string name;
  int32_t parent = -1;                      // an earlier node; -1 for a root
  PartMatrix local = IdentityMatrix();      // where it stands in its parent
  PartMatrix placement = IdentityMatrix();  // where it stands in the scene
  int32_t shape = -1;                       // what it draws (Scene::shapes); -1 for nothing
  int32_t room = -1;                        // the room it belongs to; -1 for none
  // Which of its kind it is: a part's number in its object, an instance's
  // in its room, a sprite's in its room; the room's own index for a room.
  int32_t index = -1;
  int32_t item = -1;      // the level's item it places; -1 for none
  int32_t objectId = -1;  // the model, static mesh or sprite sequence it shows; -1 for none
  // A part of an object: the node of its object's part 0, from which its
  // object's parts follow in order (a joint's vertices follow them).
  int32_t firstPart = -1;
  // A part's and an instance's offset and angles as the level gives them
  // (ObjectPart::offset and ::angles).
  std::array<int32_t, 3> offset{};
  std::array<int32_t, 3> angles{};
  // The level's light of every vertex it and its children draw, where their
  // shapes carry none of their own.
  std::optional<RoomLight> light;
  // A room: the room it stands in for (an alternate room), the room that
  // stands in for it, and whether its data is damaged (it then holds what
  // was read before the damage).
  int32_t alternateOf = -1;
  int32_t alternate = -1;
  bool damaged = false;
  // Whether the views draw it with the originals (0) and with the alternate
  // rooms in their place (1): a room of the whole level is drawn in one of
  // them or, damaged, in neither; everything else in both.
  std::array<bool, 2> drawn{true, true};
  // An item: the rooms whose space holds it; it is drawn with one of them.
  std::vector<int32_t> standsIn;
  // A sprite: what it shows (none when the level lacks its sprite texture),
  // and the vertex of its room's own shape it stands at (-1: at its own
  // place, with a vertex of its own).
  std::optional<SpriteTexture> sprite;
  int32_t anchor = -1;
  // What stopped the building of what it holds (a room's instance, an
  // item's model); what came before is kept.
  std::optional<RunError> error;
  // How its faces and its children's are painted (a water room's tint, a
  // marker's colour); none: by their material alone.
  std::optional<NodeLook> look;
  // A marker node: what it marks.
  std::optional<Marker> marker;
};

// A room of the whole level as the portal walk sees it: where it stands,
// its portals and which rooms stand in for it.
struct PortalRoom {
  int32_t x = 0, z = 0;  // the corner of its sector grid, level coordinates
  int32_t yTop = 0, yBottom = 0;
  int32_t sectorsX = 0, sectorsZ = 0;
  std::vector<RoomPortal> portals;
  int32_t alternate = -1;       // the room that stands in for it; -1 for none
  int32_t alternateOf = -1;     // the room it stands in for; -1 for none
  std::array<bool, 2> drawn{};  // as its node's SceneNode::drawn
};

struct Scene {
  std::string name;              // "mesh 5", "model 7", "room 3", "the whole level"
  std::vector<SceneNode> nodes;  // parents before their children
  std::vector<SceneShape> shapes;
  // The exports' atlases, each named after what its shapes belong to
  // ("room 3", "static 7", "model 7", "sprites"): one image per group.
  std::vector<std::string> groups;
  DrawOrder order = DrawOrder::kFarToNear;
  // A single mesh as read: its counts, which give it its own rules of
  // drawing and writing (MeshLimits).
  std::optional<MeshLimits> mesh;
  // What stopped the building of a mesh or an object, what came before kept;
  // a room's and an item's are on their nodes.
  std::optional<RunError> error;
  // The whole level's rooms by index, for the portal walk of the flying
  // camera; empty for any other scene.
  std::vector<PortalRoom> portalRooms;

  // Appends `node`, placed by its parent's placement and then its local one
  // (a builder that knows the placement more exactly sets it after); gives
  // its index.
  int32_t Add(SceneNode node);
};

// The placement that places vertex `v` of `node`'s shape: that of the part
// the vertex follows, or the node's own.
const PartMatrix& PlacementOfVertex(const Scene& scene, const SceneNode& node, size_t v);

// `scene` with every vertex that follows another part put into its own
// node's frame, where the scene's placements put it: what a file of one
// frame per mesh writes. Each such node gets a shape of its own.
Scene WithFollowersInPlace(const Scene& scene);

}  // namespace facetwell
