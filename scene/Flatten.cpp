/*
 * Turns a scene's node tree into flat lists in one forward pass over the nodes, after a first pass
 * has found the node of each room. For a node that shows, the pass settles its rooms, light and
 * look from its own values or its parent's, then appends its shape as a part and its sprite as a
 * vertex index. Later nodes read what earlier ones left in tables indexed by node, so the order of
 * the nodes matters. Vertex and face indices are rebased from shape to scene as they are copied,
 * and the lists that run beside the vertices, parts and sprites grow in step with them.
 */
#include "scene/Flatten.h"

#include <algorithm>
#include <array>

namespace facetwell {

namespace {

// The comparison is exact: a matrix off by a rounding error counts as a placement and goes through
// Placed.
bool IsIdentity(const PartMatrix& m) { return m == IdentityMatrix(); }

// The first three columns turn the vertex and the fourth moves it: with an identity turn and 1024
// in m[0][3], x = 10 becomes 1034.
ObjectVertex Placed(const PartMatrix& m, const ObjectVertex& v) {
  std::array<float, 3> p{};
  for (size_t r = 0; r < 3; ++r) {
    p[r] = static_cast<float>(m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3]);
  }
  return {p[0], p[1], p[2]};
}

// One light anywhere, even on a node that ends up hidden, makes the whole scene lit; every
// flattened vertex then gets an entry.
bool Lit(const Scene& scene) {
  return std::any_of(scene.shapes.begin(), scene.shapes.end(),
                     [](const SceneShape& s) { return !s.light.empty(); }) ||
         std::any_of(scene.nodes.begin(), scene.nodes.end(),
                     [](const SceneNode& n) { return n.light.has_value(); });
}

bool Looked(const Scene& scene) {
  return std::any_of(scene.nodes.begin(), scene.nodes.end(),
                     [](const SceneNode& n) { return n.look.has_value(); });
}

// The room drawn in room `room`'s place with the options: itself, or the
// room that stands in for it or that it stands in for; -1 for none.
int32_t DrawnInPlaceOf(const std::vector<PortalRoom>& rooms, int32_t room, size_t with) {
  // A portal's room number may be negative or past the list; both give -1 before anything is
  // indexed.
  if (room < 0 || static_cast<size_t>(room) >= rooms.size()) return -1;
  const PortalRoom& own = rooms[static_cast<size_t>(room)];
  if (own.drawn[with]) return room;
  // The alternate is tried before the room this one stands in for. If room 3 has alternate 7 and
  // only 7 is drawn with these options, a portal into 3 leads to 7, and one into 7 stays there.
  for (const int32_t other : {own.alternate, own.alternateOf}) {
    if (other >= 0 && static_cast<size_t>(other) < rooms.size() &&
        rooms[static_cast<size_t>(other)].drawn[with]) {
      return other;
    }
  }
  return -1;
}

// Rooms that are not drawn stay in the list with their flag false, so that a room's index here is
// still its index in the scene and the portals' numbers hold.
RoomGraph GraphOf(const Scene& scene, size_t with) {
  RoomGraph graph;
  graph.rooms.reserve(scene.portalRooms.size());
  for (const PortalRoom& room : scene.portalRooms) {
    RoomGraph::WalkedRoom walked{room.x,        room.z,        room.yTop,        room.yBottom,
                                 room.sectorsX, room.sectorsZ, room.drawn[with], room.portals};
    // The portals were copied into `walked`, so redirecting them leaves the scene as it was for a
    // later call with other options.
    for (RoomPortal& portal : walked.portals) {
      portal.room = DrawnInPlaceOf(scene.portalRooms, portal.room, with);
    }
    graph.rooms.push_back(std::move(walked));
  }
  return graph;
}

}  // namespace

// A parent must come before its children and a room's node before the items standing in it: both
// are looked up in tables this same pass fills, and a node not yet reached reads as not drawn.
FlatScene Flatten(const Scene& scene, const FlattenOptions& options) {
  FlatScene flat;
  AssembledObject& object = flat.object;
  object.name = scene.name;
  flat.order = scene.order;
  flat.mesh = scene.mesh;
  // Picks the entry of each `drawn` pair: 0 with the rooms as they are, 1 with the alternates.
  const size_t with = options.alternates ? 1 : 0;
  const bool lit = Lit(scene);
  const bool looked = Looked(scene);
  const size_t count = scene.nodes.size();
  std::vector<uint8_t> drawn(count, 0);
  std::vector<int32_t> partOf(count, -1);
  std::vector<std::optional<RoomLight>> lightOf(count);
  std::vector<std::optional<NodeLook>> lookOf(looked ? count : 0);
  std::vector<int32_t> roomNode;  // by room index: its node
  const bool walked = !scene.portalRooms.empty();
  if (walked) flat.rooms = GraphOf(scene, with);
  // The rooms each node belongs to, for the portal walk: an item's the rooms
  // it stands in, a child's its parent's.
  std::vector<std::vector<int32_t>> roomsOf(walked ? count : 0);
  for (size_t i = 0; i < count; ++i) {
    const SceneNode& node = scene.nodes[i];
    if ((node.kind == NodeKind::kRoom || node.kind == NodeKind::kAlternateRoom) && node.room >= 0) {
      if (roomNode.size() <= static_cast<size_t>(node.room)) {
        // Gaps are filled with -1, so a room number that no node carries is told apart from node
        // 0.
        roomNode.resize(static_cast<size_t>(node.room) + 1, -1);
      }
      roomNode[static_cast<size_t>(node.room)] = static_cast<int32_t>(i);
    }
  }
  // Room enough for every node that draws, the hidden ones too.
  size_t vertices = 0, faces = 0;
  for (const SceneNode& node : scene.nodes) {
    if (node.shape < 0 || static_cast<size_t>(node.shape) >= scene.shapes.size()) continue;
    vertices += scene.shapes[static_cast<size_t>(node.shape)].vertices.size();
    faces += scene.shapes[static_cast<size_t>(node.shape)].faces.size();
  }
  object.vertices.reserve(vertices);
  object.faces.reserve(faces);
  if (lit) flat.light.reserve(vertices);
  std::optional<RunError> firstError;
  for (size_t i = 0; i < count; ++i) {
    const SceneNode& node = scene.nodes[i];
    // For a node without a parent, -1 becomes a huge index here; every use below is guarded by
    // node.parent >= 0.
    const auto parent = static_cast<size_t>(node.parent);
    bool show = node.drawn[with] && (node.parent < 0 || drawn[parent] != 0);
    if (show && node.item >= 0) {
      // An item with an empty `standsIn` is left out too. The count below takes only items that
      // passed the test above, so nodes under an item left out fail on their parent and are not
      // counted again.
      show = std::any_of(node.standsIn.begin(), node.standsIn.end(), [&](int32_t room) {
        return room >= 0 && static_cast<size_t>(room) < roomNode.size() &&
               roomNode[static_cast<size_t>(room)] >= 0 &&
               drawn[static_cast<size_t>(roomNode[static_cast<size_t>(room)])] != 0;
      });
      if (!show) ++flat.counts.itemsOutside;
    }
    if (!show) continue;
    drawn[i] = 1;
    if (walked) {
      // The parent's rooms win over the node's own item or room, even when the parent's list is
      // empty.
      roomsOf[i] = node.parent >= 0 ? roomsOf[parent]
                   : node.item >= 0 ? node.standsIn
                   : node.room >= 0 ? std::vector<int32_t>{node.room}
                                    : std::vector<int32_t>{};
    }
    if (node.error && !firstError) firstError = node.error;
    // One step up is enough to find the nearest light: the parent's entry already holds what it
    // inherited itself.
    lightOf[i] = node.light ? node.light : node.parent >= 0 ? lightOf[parent] : std::nullopt;
    const RoomLight light = lightOf[i].value_or(RoomLight{1, 1, 1});
    if (looked)
      lookOf[i] = node.look ? node.look : node.parent >= 0 ? lookOf[parent] : std::nullopt;
    if (node.kind == NodeKind::kRoom || node.kind == NodeKind::kAlternateRoom) ++flat.counts.rooms;
    if (node.item >= 0 && node.kind == NodeKind::kItem && node.objectId >= 0) ++flat.counts.items;
    if (node.item >= 0 && node.kind == NodeKind::kSprite && node.sprite) ++flat.counts.sprites;

    if (node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size()) {
      const SceneShape& shape = scene.shapes[static_cast<size_t>(node.shape)];
      const auto partIndex = static_cast<int32_t>(object.parts.size());
      ObjectPart part;
      part.meshNumber = shape.meshNumber;
      part.meshOffset = shape.meshOffset;
      // Only the direct parent is asked: if it has no shape, the part gets -1 even where a
      // grandparent has a part.
      part.parent = node.parent >= 0 ? partOf[parent] : -1;
      part.offset = node.offset;
      part.angles = node.angles;
      part.matrix = node.placement;
      part.firstVertex = static_cast<int32_t>(object.vertices.size());
      part.vertexCount = shape.vertexCount;
      part.firstFace = static_cast<int32_t>(object.faces.size());
      part.faceCount = static_cast<int32_t>(shape.faces.size());
      part.room = shape.meshNumber < 0 ? node.room : -1;
      part.node = static_cast<int32_t>(i);
      part.role = node.kind == NodeKind::kJoint  ? PartRole::kJoint
                  : node.kind == NodeKind::kHair ? PartRole::kHair
                                                 : PartRole::kTree;
      part.roleIndex = std::max(node.index, 0);
      part.fromModel = shape.fromModel;
      part.welded = static_cast<int32_t>(std::count_if(shape.follows.begin(), shape.follows.end(),
                                                       [](int16_t f) { return f >= 0; }));
      if (!shape.follows.empty()) {
        // A joint's welded vertices are placed by the parts they follow.
        for (size_t v = 0; v < shape.vertices.size(); ++v) {
          object.vertices.push_back(Placed(PlacementOfVertex(scene, node, v), shape.vertices[v]));
        }
      } else if (IsIdentity(node.placement)) {
        object.vertices.insert(object.vertices.end(), shape.vertices.begin(), shape.vertices.end());
      } else {
        for (const ObjectVertex& v : shape.vertices) {
          object.vertices.push_back(Placed(node.placement, v));
        }
      }
      if (lit) {
        // A shape's own light counts only with exactly one entry per vertex; otherwise the node's
        // light is repeated, so `light` stays as long as the vertex list.
        if (shape.light.size() == shape.vertices.size()) {
          flat.light.insert(flat.light.end(), shape.light.begin(), shape.light.end());
        } else {
          flat.light.insert(flat.light.end(), shape.vertices.size(), light);
        }
      }
      // Each face is a copy, so the shape can serve several nodes. Its corners count from the
      // shape's first vertex: corner 3 of a part starting at vertex 120 becomes 123.
      for (ObjectFace face : shape.faces) {
        for (int k = 0; k < face.corners(); ++k) {
          face.corner[static_cast<size_t>(k)] += part.firstVertex;
        }
        face.part = partIndex;
        object.faces.push_back(face);
      }
      if (node.kind == NodeKind::kMarker) {
        flat.counts.markerVertices += shape.vertexCount;
        flat.counts.markerFaces += part.faceCount;
      }
      partOf[i] = partIndex;
      object.parts.push_back(part);
      // Looks and part rooms are pushed together with the part, since all three are read by the
      // same part index.
      if (looked) flat.looks.push_back(lookOf[i].value_or(NodeLook{}));
      if (walked) flat.rooms.partRooms.push_back(roomsOf[i]);
    }

    if (node.sprite) {
      int32_t vertex = -1;
      // The anchor counts within the room's shape, so it helps only if that room's node has
      // already left a part; a hidden room leaves -1 in `partOf` and the sprite falls back to its
      // own place.
      const int32_t holderNode =
          node.anchor >= 0 && node.room >= 0 && static_cast<size_t>(node.room) < roomNode.size()
              ? roomNode[static_cast<size_t>(node.room)]
              : -1;
      if (holderNode >= 0 && partOf[static_cast<size_t>(holderNode)] >= 0) {
        const ObjectPart& holder =
            object.parts[static_cast<size_t>(partOf[static_cast<size_t>(holderNode)])];
        // Anchor 5 in a room whose vertices start at 100 gives vertex 105; an anchor past the
        // room's count would land in another part's vertices.
        if (node.anchor < static_cast<int32_t>(holder.vertexCount)) {
          vertex = holder.firstVertex + node.anchor;
        }
      }
      if (vertex < 0) {
        vertex = static_cast<int32_t>(object.vertices.size());
        const PartMatrix& m = node.placement;
        // The placement's fourth column is where the node's origin lands. This vertex lies outside
        // every part's range, and its light is pushed with it to keep the two lists equally long.
        object.vertices.push_back({static_cast<float>(m[0][3]), static_cast<float>(m[1][3]),
                                   static_cast<float>(m[2][3])});
        if (lit) flat.light.push_back(light);
      }
      flat.sprites.push_back({vertex, *node.sprite, static_cast<int32_t>(i)});
      if (walked) flat.rooms.spriteRooms.push_back(roomsOf[i]);
    }
  }
  // The scene's own error outranks those of the nodes; errors of hidden nodes were never
  // collected.
  object.error = scene.error ? scene.error : firstError;
  return flat;
}

}  // namespace facetwell
