/*
 * Turns decoded level data into scenes: a list of nodes that refer by index to shared shapes, and
 * shapes that refer by index to named groups. The four SceneOf functions at the end are the entry
 * points. A lone mesh or object is built directly, while rooms and items go through RoomBuilder
 * and ItemBuilder, which append to the scene they are given and remember what they have already
 * made. A node goes into the scene before the nodes hung under it, because children name their
 * parent by its index. A mesh or model that cannot be fully read leaves its error on a node or on
 * the scene, next to what was already built.
 */
#include "scene/SceneBuild.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <numbers>

#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"

namespace facetwell {

namespace {

PartMatrix Translation(double x, double y, double z) {
  PartMatrix m = IdentityMatrix();
  m[0][3] = x;
  m[1][3] = y;
  m[2][3] = z;
  return m;
}

// Where a part stands in the part it builds on: its placement in the object
// taken back through its parent's.
PartMatrix LocalPlacement(const std::vector<ObjectPart>& parts, const ObjectPart& part) {
  // A part without a usable parent is a root, so its placement in the object is already its local
  // one.
  if (part.parent < 0 || static_cast<size_t>(part.parent) >= parts.size()) return part.matrix;
  // With an unturned parent at x = 100 and the part at x = 130, the local x is 30; composing the
  // parent's matrix with the result gives back the part's own.
  return Compose(InversePlacement(parts[static_cast<size_t>(part.parent)].matrix), part.matrix);
}

// Gives the index of the new group, which shapes store. AddShape does the same for shapes, so
// neither list may be reordered or shortened once an index has been handed out.
int32_t AddGroup(Scene& scene, std::string name) {
  scene.groups.push_back(std::move(name));
  return static_cast<int32_t>(scene.groups.size()) - 1;
}

int32_t AddShape(Scene& scene, SceneShape shape) {
  scene.shapes.push_back(std::move(shape));
  return static_cast<int32_t>(scene.shapes.size()) - 1;
}

// The parts of an assembled object as shapes of `scene`, in one group: their
// meshes are moved out of `parts`.
std::vector<int32_t> AddPartShapes(Scene& scene, AssembledParts& parts, int32_t group) {
  // Entry p of the result belongs to part p, and callers index both lists with the same p. If the
  // two input lists differ in length, the shorter one sets how many shapes are made.
  std::vector<int32_t> shapes;
  for (size_t p = 0; p < parts.parts.size() && p < parts.shapes.size(); ++p) {
    const ObjectPart& part = parts.parts[p];
    SceneShape shape;
    shape.meshNumber = part.meshNumber;
    shape.meshOffset = part.meshOffset;
    // Only the mesh data is moved out. The descriptions in `parts.parts` stay whole, and PartNode
    // still reads them afterwards.
    shape.vertices = std::move(parts.shapes[p].vertices);
    shape.vertexCount = part.vertexCount;
    shape.faces = std::move(parts.shapes[p].faces);
    shape.follows = std::move(parts.shapes[p].follows);
    shape.fromModel = part.fromModel;
    shape.group = group;
    shapes.push_back(AddShape(scene, std::move(shape)));
  }
  return shapes;
}

// The node of part `p` of an object, drawing `shape`: a part of its tree,
// or a player's joint or hair.
SceneNode PartNode(const AssembledParts& parts, size_t p, int32_t shape, int32_t objectId) {
  const ObjectPart& part = parts.parts[p];
  SceneNode node;
  switch (part.role) {
    case PartRole::kTree:
      node.kind = NodeKind::kPart;
      node.name = Cat("part_", p, "_mesh_", part.meshNumber);
      break;
    case PartRole::kJoint:
      node.kind = NodeKind::kJoint;
      node.name = Cat("joint_", part.roleIndex, "_mesh_", part.meshNumber);
      break;
    case PartRole::kHair:
      node.kind = NodeKind::kHair;
      node.name = Cat("hair_", part.roleIndex, "_mesh_", part.meshNumber);
      break;
  }
  node.local = LocalPlacement(parts.parts, part);
  node.shape = shape;
  // A tree part is numbered by its position among the parts, a joint or hair part by its own role
  // index, matching the number in its name.
  node.index = part.role == PartRole::kTree ? static_cast<int32_t>(p) : part.roleIndex;
  node.objectId = objectId;
  node.offset = part.offset;
  node.angles = part.angles;
  return node;
}

// Vertices and light are filled side by side, so light entry i belongs to vertex i.
SceneShape RoomShape(const Room& room, int32_t group) {
  SceneShape shape;
  shape.group = group;
  shape.vertices.reserve(room.vertices.size());
  shape.light.reserve(room.vertices.size());
  for (const RoomVertex& v : room.vertices) {
    shape.vertices.push_back({v.x, v.y, v.z});
    shape.light.push_back(v.light);
  }
  shape.vertexCount = static_cast<int32_t>(shape.vertices.size());
  for (const auto* list : {&room.quads, &room.triangles}) {
    // Numbering starts again at 1 for each list: two quads and three triangles are numbered 1, 2
    // and then 1, 2, 3. A face is therefore identified by its kind together with its number.
    int32_t number = 0;
    for (const RoomFace& face : *list) {
      ObjectFace own{face.quad ? kRect1 : kTri1, face.corner, static_cast<int16_t>(face.texture), 0,
                     ++number};
      // A triangle has no fourth corner, so whatever the room's face holds there is replaced by a
      // fixed 0.
      if (!face.quad) own.corner[3] = 0;
      own.twoSided = face.doubleSided;
      shape.faces.push_back(own);
    }
  }
  return shape;
}

// Builds rooms into a scene, each static mesh decoded once however many
// instances place it.
class RoomBuilder {
 public:
  // Inverts the rooms' `alternate` links, so a room can be asked which room it stands in for. If
  // room 2 names 5 as its alternate, entry 5 becomes 2; a later room naming 5 as well does not
  // change it. Links out of range or from a room to itself are ignored.
  RoomBuilder(const LevelRooms& rooms, const LevelData& level, Scene& scene)
      : rooms_(rooms),
        level_(level),
        scene_(scene),
        mesh_(std::make_unique<CurrentMesh>()),
        alternateOf_(rooms.rooms.size(), -1) {
    const auto count = static_cast<int32_t>(rooms.rooms.size());
    for (const Room& room : rooms.rooms) {
      const int32_t alternate = room.alternate;
      if (alternate >= 0 && alternate < count && alternate != room.index &&
          alternateOf_[static_cast<size_t>(alternate)] < 0) {
        alternateOf_[static_cast<size_t>(alternate)] = room.index;
      }
    }
  }

  // Adds the room's node, its sprites and its instances; gives the room's node.
  int32_t AddRoom(const Room& room) {
    const auto count = static_cast<int32_t>(rooms_.rooms.size());
    SceneNode node;
    node.name = Cat("room ", room.index);
    node.room = node.index = room.index;
    // The room's number is checked before it indexes the table; a room numbered outside the list
    // keeps the node's default.
    if (room.index >= 0 && room.index < count) {
      node.alternateOf = alternateOf_[static_cast<size_t>(room.index)];
    }
    node.kind = node.alternateOf >= 0 ? NodeKind::kAlternateRoom : NodeKind::kRoom;
    if (room.alternate >= 0 && room.alternate < count && room.alternate != room.index) {
      node.alternate = room.alternate;
    }
    node.damaged = room.damage.has_value();
    if ((room.flags & kWaterRoomFlag) != 0) node.look = NodeLook{kWaterTint, std::nullopt, false};
    // The node's name is also the group's name, so this has to come before the node is moved into
    // the scene.
    node.shape = AddShape(scene_, RoomShape(room, AddGroup(scene_, node.name)));
    const int32_t roomNode = scene_.Add(std::move(node));
    // Sprites are added before the instances, so an instance that ends the loop below costs the
    // room none of its sprites.
    AddSprites(room, roomNode);
    for (size_t i = 0; i < room.statics.size(); ++i) {
      try {
        AddInstance(room, i, roomNode);
      } catch (const RunError& error) {
        // The first failing instance ends the loop, and its error goes on the room's node. With a
        // failure at instance 3, instances 0 to 2 stay and those after 3 are not tried.
        scene_.nodes[static_cast<size_t>(roomNode)].error = error;
        break;
      }
    }
    return roomNode;
  }

 private:
  // The room's own sprites whose sprite textures the level has (the reader
  // checked their vertices), each standing at its vertex: nodes of their
  // own beside the room, which they belong to, drawn with it.
  void AddSprites(const Room& room, int32_t roomNode) {
    for (size_t k = 0; k < room.sprites.size(); ++k) {
      const RoomSprite& sprite = room.sprites[k];
      if (sprite.texture >= rooms_.spriteTextures.size() || sprite.vertex < 0 ||
          static_cast<size_t>(sprite.vertex) >= room.vertices.size()) {
        continue;
      }
      const RoomVertex& at = room.vertices[static_cast<size_t>(sprite.vertex)];
      SceneNode node;
      node.kind = NodeKind::kSprite;
      node.name = Cat("room ", room.index, " sprite ", k);
      node.local = Translation(at.x, at.y, at.z);
      // Copies the room's setting as it stands now. SceneOfLevel sets `drawn` after AddRoom
      // returns and then covers these nodes too, recognising them by their lack of a parent.
      node.drawn = scene_.nodes[static_cast<size_t>(roomNode)].drawn;
      node.room = room.index;
      // The number is the sprite's place in the room's list, counting skipped ones: if sprite 0 is
      // skipped, the next node is still sprite 1.
      node.index = static_cast<int32_t>(k);
      node.sprite = rooms_.spriteTextures[sprite.texture];
      node.anchor = sprite.vertex;
      scene_.Add(std::move(node));
    }
  }

  void AddInstance(const Room& room, size_t index, int32_t roomNode) {
    const StaticInstance& instance = room.statics[index];
    SceneNode node;
    node.kind = NodeKind::kStaticInstance;
    node.name = Cat("static ", instance.meshId);
    node.parent = roomNode;
    node.local = InstanceMatrix(instance);
    // Raises if the mesh cannot be used. As the node is not in the scene yet, a failing instance
    // leaves no node behind.
    node.shape = ShapeOf(room, index);
    node.room = room.index;
    node.index = static_cast<int32_t>(index);
    node.objectId = instance.meshId;
    node.offset = {instance.x, instance.y, instance.z};
    // Goes from 65536 steps per turn to 4096: a quarter turn of 16384 becomes 1024. Any remainder
    // below 16 is lost here, while the matrix above uses the full value.
    node.angles = {0, static_cast<int32_t>(instance.rotation / 16), 0};
    node.light = instance.light;
    scene_.Add(std::move(node));
  }

  // The shape of the static mesh instance `index` of `room` places, made at
  // its first need. Raises the range error naming the file, the room, the
  // instance and the value for a static mesh the level lacks or that lies
  // past the mesh pointers, and the decoder's errors behind the same names.
  int32_t ShapeOf(const Room& room, size_t index) {
    const StaticInstance& instance = room.statics[index];
    // A failure is remembered just like a shape, so a second instance of a bad mesh raises at once
    // without another decode, with its own room and instance numbers in the message.
    const auto [made, added] = made_.try_emplace(instance.meshId);
    if (added) made->second = Make(instance.meshId);
    if (made->second.problem) {
      const RunError& problem = *made->second.problem;
      Raise(RunError(problem.kind(),
                     Cat(rooms_.fileName, ": room ", room.index, ", static instance ", index,
                         " (static mesh ", instance.meshId, "): ", problem.detail())));
    }
    return made->second.shape;
  }

  // The outcome for one static mesh: either `shape` is an index into the scene's shapes, or
  // `problem` is set and `shape` stays -1.
  struct Made {
    int32_t shape = -1;
    std::optional<RunError> problem;  // worded without the instance it is told of
  };

  // Failures are returned in `problem` rather than raised, so that ShapeOf can keep them. The
  // group and the shape are added to the scene only at the end, after the last check, so a mesh
  // that fails leaves neither there.
  Made Make(uint16_t meshId) {
    Made made;
    const auto found = std::find_if(rooms_.staticMeshes.begin(), rooms_.staticMeshes.end(),
                                    [&](const StaticMeshRef& s) { return s.id == meshId; });
    if (found == rooms_.staticMeshes.end()) {
      made.problem = RangeError("the level has no such static mesh");
      return made;
    }
    // The count is held between 0 and the table's size before anything is compared with it, so a
    // count beyond the table cannot let a mesh number past its end.
    const int32_t pointers = std::clamp(level_.MeshPointerCount, 0, kMeshPointerSlots);
    if (found->mesh >= pointers) {
      made.problem = RangeError(
          Cat("its mesh ", found->mesh, " lies past the mesh pointers (", pointers, ")"));
      return made;
    }
    try {
      DecodeMesh(found->mesh, level_, *mesh_);
    } catch (const RunError& error) {
      made.problem = error;
      return made;
    }
    // The vertices are copied out of `mesh_` because the next decode writes into the same buffer.
    SceneShape shape;
    shape.meshNumber = found->mesh;
    shape.meshOffset = level_.MeshPointerTable[found->mesh];
    // A negative count is taken as no vertices, and then the check below refuses any face that
    // names one.
    shape.vertexCount = std::max<int32_t>(0, mesh_->vertexCount);
    for (int32_t i = 0; i < shape.vertexCount; ++i) {
      const MeshVertex& v = mesh_->vertices[static_cast<size_t>(i)];
      shape.vertices.push_back(
          {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
    }
    try {
      ForEachFace(*mesh_, [&](const MeshFace& face) {
        ObjectFace own{face.kind, {}, face.surface, 0, face.number};
        for (int k = 0; k < face.corners(); ++k) {
          const int16_t vertex = face.vertex[static_cast<size_t>(k)];
          // Valid vertices run from 0 to the count less one: with 8 vertices, 7 passes and 8 is
          // refused. The throw leaves through ForEachFace to the catch below, which drops the
          // half-filled shape.
          if (vertex < 0 || vertex >= shape.vertexCount) {
            throw RangeError(Cat(KindName(face.kind), " face ", face.number, " of mesh ",
                                 shape.meshNumber, " names vertex ", vertex, "; the mesh has ",
                                 shape.vertexCount, " vertices"));
          }
          own.corner[static_cast<size_t>(k)] = vertex;
        }
        shape.faces.push_back(own);
      });
    } catch (const RunError& error) {
      made.problem = error;
      return made;
    }
    shape.group = AddGroup(scene_, Cat("static ", meshId));
    made.shape = AddShape(scene_, std::move(shape));
    return made;
  }

  const LevelRooms& rooms_;
  const LevelData& level_;
  Scene& scene_;
  std::unique_ptr<CurrentMesh> mesh_;  // the decoder's scratch
  std::vector<int32_t> alternateOf_;   // by room: the room it stands in for, or -1
  std::map<uint16_t, Made> made_;      // by static mesh ID
};

// The level's items, each model assembled once and its shapes shared.
class ItemBuilder {
 public:
  ItemBuilder(const LevelRooms& rooms, const LevelData& level, const LevelObjects& objects,
              Scene& scene)
      : rooms_(rooms), level_(level), objects_(objects), scene_(scene) {}

  // Adds one node for a sprite or for a model the level lacks; otherwise adds the item's node
  // followed by one node per part of its model.
  void AddItem(const Item& item, int32_t index) {
    SceneNode node;
    node.item = index;
    for (const Room& room : rooms_.rooms) {
      // An item can lie in several rooms at once. All are recorded in file order, and the first
      // becomes the node's room; with none, the room is -1.
      if (InRoom(room, item)) node.standsIn.push_back(room.index);
    }
    node.room = node.standsIn.empty() ? -1 : node.standsIn.front();
    node.objectId = item.modelId;
    // A negative light stands for no light of the item's own, and the node gets full white, which
    // leaves colours as they are when multiplied.
    node.light = item.light >= 0 ? GreyLight(item.light) : RoomLight{1, 1, 1};
    if (item.sprite) {
      node.kind = NodeKind::kSprite;
      node.name = Cat("item ", index, " (sprite sequence ", item.modelId, ")");
      node.local = Translation(item.x, item.y, item.z);
      // With a texture number out of range, the node is still added, only without a sprite
      // picture.
      if (item.spriteTexture >= 0 &&
          static_cast<size_t>(item.spriteTexture) < rooms_.spriteTextures.size()) {
        node.sprite = rooms_.spriteTextures[static_cast<size_t>(item.spriteTexture)];
      }
      scene_.Add(std::move(node));
      return;
    }
    StaticInstance place;
    // The item borrows a static instance's fields so that InstanceMatrix places both by the same
    // rule.
    place.x = item.x;
    place.y = item.y;
    place.z = item.z;
    place.rotation = item.angle;
    node.kind = NodeKind::kItem;
    node.name = Cat("item ", index, " (model ", item.modelId, ")");
    node.local = InstanceMatrix(place);
    const ObjectEntry* entry =
        FindObject(objects_, ObjectKind::kModel, static_cast<uint32_t>(item.modelId));
    if (entry == nullptr) {
      node.objectId = -1;  // the level has no such model: the item shows nothing
      scene_.Add(std::move(node));
      return;
    }
    const Model& model = ModelOf(*entry);
    // A model that stopped part way still has the parts made before the error, and the loop below
    // adds them.
    node.error = model.parts.error;
    const int32_t itemNode = scene_.Add(std::move(node));
    // Taken as a copy, because the loop adds further nodes to the same list.
    const PartMatrix at = scene_.nodes[static_cast<size_t>(itemNode)].placement;
    std::vector<int32_t> partNodes;
    for (size_t p = 0; p < model.shapes.size(); ++p) {
      const ObjectPart& part = model.parts.parts[p];
      SceneNode partNode = PartNode(model.parts, p, model.shapes[p], item.modelId);
      // The parts follow the item's node in order.
      partNode.firstPart = itemNode + 1;
      // `partNodes` turns a part number into a node index: with the item at 40, a part built on
      // part 0 hangs under node 41. A root part, or one whose parent has not been added yet, hangs
      // under the item itself.
      partNode.parent = part.parent >= 0 && static_cast<size_t>(part.parent) < partNodes.size()
                            ? partNodes[static_cast<size_t>(part.parent)]
                            : itemNode;
      partNode.room = scene_.nodes[static_cast<size_t>(itemNode)].room;
      const int32_t added = scene_.Add(std::move(partNode));
      // Placed as the object places the part, then as the item places the object.
      scene_.nodes[static_cast<size_t>(added)].placement = Compose(at, part.matrix);
      partNodes.push_back(added);
    }
  }

 private:
  // An assembled model after its meshes have moved into the scene: `parts` keeps the descriptions
  // and the error, and `shapes` gives the scene shape of each part.
  struct Model {
    AssembledParts parts;
    std::vector<int32_t> shapes;
  };

  const Model& ModelOf(const ObjectEntry& entry) {
    // The map's entries stay where they are as others are added, so the reference returned remains
    // valid for later calls.
    const auto [found, added] = models_.try_emplace(entry.id);
    if (added) {
      found->second.parts = AssembleParts(objects_, entry, level_);
      found->second.shapes =
          AddPartShapes(scene_, found->second.parts, AddGroup(scene_, found->second.parts.name));
    }
    return found->second;
  }

  const LevelRooms& rooms_;
  const LevelData& level_;
  const LevelObjects& objects_;
  Scene& scene_;
  std::map<uint32_t, Model> models_;  // by model ID
};

}  // namespace

// The rotation is the fraction of a turn in 65536ths. At 16384 the angle is a quarter turn, c is 0
// and s is 1, so the point (1, 0, 0) goes to (0, 0, -1) before the instance's place is added.
PartMatrix InstanceMatrix(const StaticInstance& instance) {
  const double a = instance.rotation * (2 * std::numbers::pi / 65536);
  const double c = std::cos(a);
  const double s = std::sin(a);
  return {{{c, 0, s, static_cast<double>(instance.x)},
           {0, 1, 0, static_cast<double>(instance.y)},
           {-s, 0, c, static_cast<double>(instance.z)}}};
}

Scene SceneOfMesh(const CurrentMesh& mesh, int meshIndex) {
  MeshShape decoded = ShapeOfMesh(mesh, meshIndex);
  Scene scene;
  scene.name = decoded.name;
  scene.mesh = decoded.limits;
  SceneShape shape;
  shape.meshNumber = meshIndex;
  shape.meshOffset = decoded.parts.at(0).meshOffset;
  shape.vertexCount = decoded.parts.at(0).vertexCount;
  shape.vertices = std::move(decoded.vertices);
  shape.faces = std::move(decoded.faces);
  // The group copies the scene's name, so the name has to be set first.
  shape.group = AddGroup(scene, scene.name);
  SceneNode node;
  node.kind = NodeKind::kMesh;
  node.name = scene.name;
  node.shape = AddShape(scene, std::move(shape));
  node.index = meshIndex;
  scene.Add(std::move(node));
  return scene;
}

Scene SceneOfObject(const LevelObjects& objects, const ObjectEntry& entry, const LevelData& level,
                    const ObjectPose* pose, AssemblyCache* cache) {
  // The parts' meshes are decoded here; a null `pose` or `cache` is passed on as it is.
  AssembledParts parts = AssembleParts(objects, entry, level, pose, cache);
  Scene scene;
  scene.name = parts.name;
  scene.error = parts.error;
  const std::vector<int32_t> shapes = AddPartShapes(scene, parts, AddGroup(scene, scene.name));
  for (size_t p = 0; p < shapes.size(); ++p) {
    SceneNode node = PartNode(parts, p, shapes[p], static_cast<int32_t>(entry.id));
    // The parts come in the tree's order, a part after the one it builds on.
    node.parent = parts.parts[p].parent;
    node.firstPart = 0;
    const int32_t added = scene.Add(std::move(node));
    // The assembly already worked out where the part stands in the object, so that matrix is used
    // as the placement.
    scene.nodes[static_cast<size_t>(added)].placement = parts.parts[p].matrix;
  }
  return scene;
}

Scene SceneOfRoom(const LevelRooms& rooms, const Room& room, const LevelData& level) {
  Scene scene;
  scene.name = Cat("room ", room.index);
  scene.order = DrawOrder::kDepthBuffer;
  try {
    // The builder gets the whole level's rooms although it adds one, since finding which room this
    // one stands in for means looking through all the others.
    RoomBuilder(rooms, level, scene).AddRoom(room);
  } catch (const std::bad_alloc&) {
    scene.error = OutOfMemoryError(
        Cat("the viewer ran out of memory building room ", room.index, " of ", rooms.fileName));
  }
  return scene;
}

Scene SceneOfLevel(const LevelRooms& rooms, const LevelData& level, const LevelObjects& objects) {
  Scene scene;
  scene.name = "the whole level";
  scene.order = DrawOrder::kDepthBuffer;
  try {
    // Two answers per room, kept as entries 0 and 1 of `drawn`. The binary search below needs both
    // lists in ascending order.
    const std::array<std::vector<int32_t>, 2> shown = {ShownRooms(rooms, false),
                                                       ShownRooms(rooms, true)};
    RoomBuilder builder(rooms, level, scene);
    for (const Room& room : rooms.rooms) {
      std::array<bool, 2> drawn{};
      for (size_t with = 0; with < shown.size(); ++with) {
        drawn[with] = std::binary_search(shown[with].begin(), shown[with].end(), room.index);
      }
      // The room and the nodes beside it that belong to it (its sprites).
      const auto first = static_cast<size_t>(builder.AddRoom(room));
      for (size_t n = first; n < scene.nodes.size(); ++n) {
        // From `first` to the end are the nodes this AddRoom call made. Static instances have the
        // room as parent and are passed over; the room and its sprites get the setting directly.
        if (n == first || scene.nodes[n].parent < 0) scene.nodes[n].drawn = drawn;
      }
      // The two -1 values are the links to and from an alternate room, filled in by the loop
      // below.
      scene.portalRooms.push_back({room.x, room.z, room.yTop, room.yBottom, room.sectorsX,
                                   room.sectorsZ, room.portals, -1, -1, drawn});
    }
    const auto count = static_cast<int32_t>(rooms.rooms.size());
    // A second pass, because a link can point forward: when room 2 names room 5, entry 5 does not
    // exist until every room has been added.
    for (const Room& room : rooms.rooms) {
      if (room.alternate >= 0 && room.alternate < count && room.alternate != room.index) {
        scene.portalRooms[static_cast<size_t>(room.index)].alternate = room.alternate;
        scene.portalRooms[static_cast<size_t>(room.alternate)].alternateOf = room.index;
      }
    }
    ItemBuilder items(rooms, level, objects, scene);
    for (size_t i = 0; i < rooms.items.size(); ++i) {
      items.AddItem(rooms.items[i], static_cast<int32_t>(i));
    }
  } catch (const std::bad_alloc&) {
    // The scene is declared outside the try, so whatever was built before memory ran out is
    // returned along with the error.
    scene.error = OutOfMemoryError(
        Cat("the viewer ran out of memory building the whole level of ", rooms.fileName));
  }
  return scene;
}

}  // namespace facetwell
