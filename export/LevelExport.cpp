#include "export/LevelExport.h"

#include <map>
#include <string>

#include "mesh/RoomGeometry.h"

namespace facetwell {

namespace {

// Gathers the pieces of many exported models into one scene: each model's
// images (its atlas) and the materials over them as its own, the colour
// materials once each by name, meshes appended with their materials
// renumbered.
class SceneMerger {
 public:
  explicit SceneMerger(Scene& scene) : scene_(scene) {}

  // Appends the meshes of `part` and gives the index its mesh 0 now has.
  // Every model's atlas is named "atlas" but holds its own pieces at its own
  // places, so its images and their materials are named after the model.
  int AddMeshes(const Scene& part) {
    std::vector<int> image(part.images.size(), -1);
    for (size_t i = 0; i < part.images.size(); ++i) {
      image[i] = static_cast<int>(scene_.images.size());
      scene_.images.push_back(part.images[i]);
      scene_.images.back().name = Cat(part.name, " ", part.images[i].name);
    }
    std::vector<int> material(part.materials.size(), 0);
    for (size_t i = 0; i < part.materials.size(); ++i) {
      SceneMaterial copy = part.materials[i];
      if (copy.image >= 0) {
        copy.image = image.at(static_cast<size_t>(copy.image));
        copy.name = Cat(part.name, " ", copy.name);
      }
      material[i] = Material(copy);
    }
    const auto first = static_cast<int>(scene_.meshes.size());
    for (SceneMesh mesh : part.meshes) {
      for (ScenePrimitive& primitive : mesh.primitives) {
        primitive.material = material[static_cast<size_t>(primitive.material)];
      }
      scene_.meshes.push_back(std::move(mesh));
    }
    return first;
  }

  // Appends a node and gives its index.
  int AddNode(SceneNode node) {
    scene_.nodes.push_back(std::move(node));
    return static_cast<int>(scene_.nodes.size()) - 1;
  }

  // Appends the nodes of `part` under `parent`, their meshes from `firstMesh`.
  void AddNodes(const Scene& part, int firstMesh, int parent) {
    const auto first = static_cast<int>(scene_.nodes.size());
    for (SceneNode node : part.nodes) {
      node.parent = node.parent < 0 ? parent : node.parent + first;
      if (node.mesh >= 0) node.mesh += firstMesh;
      scene_.nodes.push_back(std::move(node));
    }
  }

 private:
  int Material(const SceneMaterial& material) {
    const auto [found, added] = materials_.try_emplace(material.name, scene_.materials.size());
    if (added) scene_.materials.push_back(material);
    return static_cast<int>(found->second);
  }

  Scene& scene_;
  std::map<std::string, size_t> materials_;
};

// The glTF scene of an object of the level, exported as the views draw it.
Scene ObjectScene(const LevelObjects& objects, const ObjectEntry& entry,
                  const ExportSource& source) {
  const AssembledObject object = AssembleObject(objects, entry, source.level);
  return GltfScene(ExportModelOf(GeometryOf(object), object.name, source));
}

}  // namespace

Scene LevelScene(const LevelRooms& rooms, const LevelObjects& objects, const ExportSource& source,
                 std::optional<int32_t> only) {
  if (only && (*only < 0 || static_cast<size_t>(*only) >= rooms.rooms.size())) {
    throw RangeError(
        Cat(rooms.fileName, " has no room ", *only, "; it has ", rooms.rooms.size(), " rooms"));
  }
  Scene scene;
  scene.name = only ? Cat("room ", *only) : std::string("level");
  SceneMerger merger(scene);
  std::map<int32_t, int32_t> alternateOf;  // room → the room it stands in for
  for (const Room& room : rooms.rooms) {
    if (room.alternate >= 0 && room.alternate != room.index) {
      alternateOf.try_emplace(room.alternate, room.index);
    }
  }
  std::map<uint16_t, int> staticMesh;  // static ID → its one mesh in the scene
  for (const Room& room : rooms.rooms) {
    if (only && room.index != *only) continue;
    const RoomGeometry built = BuildRoomGeometry(rooms, room, source.level);
    // The room's own faces: part 0 alone, with its light.
    RoomGeometry own;
    own.object.name = Cat("room ", room.index);
    if (!built.object.parts.empty()) {
      const ObjectPart& part = built.object.parts[0];
      own.object.parts.push_back(part);
      own.object.vertices.assign(built.object.vertices.begin(),
                                 built.object.vertices.begin() + part.vertexCount);
      own.object.faces.assign(built.object.faces.begin(),
                              built.object.faces.begin() + part.faceCount);
      own.light.assign(built.light.begin(), built.light.begin() + part.vertexCount);
    }
    const Scene roomScene = GltfScene(ExportModelOf(GeometryOf(own), own.object.name, source));
    const int firstMesh = merger.AddMeshes(roomScene);
    SceneNode node;
    node.name = own.object.name;
    if (!roomScene.meshes.empty()) node.mesh = firstMesh;
    const auto alternate = alternateOf.find(room.index);
    if (alternate != alternateOf.end()) node.alternateOf = alternate->second;
    const int roomNode = merger.AddNode(node);
    for (const StaticInstance& instance : room.statics) {
      const ObjectEntry* entry = FindObject(objects, ObjectKind::kStatic, instance.meshId);
      if (entry == nullptr) continue;
      auto [found, added] = staticMesh.try_emplace(instance.meshId, -1);
      if (added) {
        const Scene meshScene = ObjectScene(objects, *entry, source);
        if (!meshScene.meshes.empty()) found->second = merger.AddMeshes(meshScene);
      }
      SceneNode placed;
      placed.name = Cat("static ", instance.meshId);
      placed.mesh = found->second;
      placed.parent = roomNode;
      placed.matrix = UprightMatrix(InstanceMatrix(instance));
      merger.AddNode(placed);
    }
  }
  if (only) return scene;
  // The items: each model's scene made once, its meshes shared by its items.
  std::map<int16_t, std::pair<Scene, int>> models;
  for (size_t i = 0; i < rooms.items.size(); ++i) {
    const Item& item = rooms.items[i];
    if (item.sprite) continue;
    const ObjectEntry* entry =
        FindObject(objects, ObjectKind::kModel, static_cast<uint32_t>(item.modelId));
    if (entry == nullptr) continue;
    auto [found, added] = models.try_emplace(item.modelId);
    if (added) {
      found->second.first = ObjectScene(objects, *entry, source);
      found->second.second = merger.AddMeshes(found->second.first);
    }
    StaticInstance place;
    place.x = item.x;
    place.y = item.y;
    place.z = item.z;
    place.rotation = item.angle;
    SceneNode node;
    node.name = Cat("item ", i, " (model ", item.modelId, ")");
    node.matrix = UprightMatrix(InstanceMatrix(place));
    const int itemNode = merger.AddNode(node);
    merger.AddNodes(found->second.first, found->second.second, itemNode);
  }
  return scene;
}

}  // namespace facetwell
