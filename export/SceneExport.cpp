#include "export/SceneExport.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "export/ExportFiles.h"
#include "export/Gltf.h"
#include "export/LogicExport.h"
#include "level/ObjectNames.h"
#include "mesh/FaceKind.h"

namespace facetwell {

namespace {

// A single mesh's counts and corners, checked before anything is written: a
// file holds only what a mesh can.
void CheckMesh(const Scene& scene) {
  const MeshLimits& mesh = *scene.mesh;
  if (mesh.vertexCount > kMaxVertices) {
    throw RangeError(Cat("mesh ", mesh.meshIndex, " has ", mesh.vertexCount, " vertices; at most ",
                         kMaxVertices, " are supported"));
  }
  for (const FaceKindInfo& info : kFaceKinds) {
    const int16_t count = mesh.faceCounts[info.kind];
    if (count > info.capacity) {
      throw RangeError(Cat("mesh ", mesh.meshIndex, " has ", count, " ", info.name,
                           " faces; at most ", info.capacity, " are supported"));
    }
  }
  for (const SceneShape& shape : scene.shapes) {
    const auto vertexCount = static_cast<int64_t>(
        std::min(shape.vertices.size(), static_cast<size_t>(std::max<int>(0, mesh.vertexCount))));
    for (const ObjectFace& face : shape.faces) {
      for (int c = 0; c < face.corners(); ++c) {
        const int32_t vertex = face.corner[static_cast<size_t>(c)];
        if (vertex < 0 || vertex >= vertexCount) {
          throw RangeError(Cat(scene.name, ", ", KindName(face.kind), " face ", face.number,
                               ": corner ", c + 1, " names vertex ", vertex, "; the mesh has ",
                               vertexCount, " vertices"));
        }
      }
    }
  }
}

// How the file names a model: by the catalogue's name of its ID ("Wolf"),
// else "model ID".
std::string ModelName(int32_t id, LevelVersion version) {
  if (const std::optional<ObjectName> known = ObjectNameOf(version, id)) {
    return std::string(known->name);
  }
  return Cat("model ", id);
}
std::string ModelName(const Scene& scene, LevelVersion version) {
  const int32_t id = scene.nodes.empty() ? -1 : scene.nodes.front().objectId;
  return id >= 0 ? ModelName(id, version) : scene.name;
}

// A joint of a model's rig by what it is: "Wolf part 3", "Lara joint 2",
// "Lara hair 0".
std::string JointName(const SceneNode& node, const std::string& model) {
  switch (node.kind) {
    case NodeKind::kJoint:
      return Cat(model, " joint ", node.index);
    case NodeKind::kHair:
      return Cat(model, " hair ", node.index);
    default:
      return Cat(model, " part ", node.index);
  }
}

// Whether `scene` is a static mesh's object (its part named by its own
// number, never the catalogue's: AssembleParts names it "static ID").
bool OfStatic(const Scene& scene) { return scene.name.starts_with("static "); }

// How the file names a node: a single mesh by the export's name, a part of
// a model after the model ("Wolf part 3", "model 7 part 3"), anything else
// by its own; an item (of a model or a sprite sequence) with the catalogue's
// name of what it places, where it has one: "item 3 (model 7: Wolf)". Static
// meshes are numbered apart from the catalogue's entities, so a static
// instance and a static's part (`staticParts`) keep their own names.
std::string FileName(const SceneNode& node, const std::string& exportName, LevelVersion version,
                     bool staticParts = false) {
  if (node.kind == NodeKind::kMesh) return exportName;
  const bool part =
      node.kind == NodeKind::kPart || node.kind == NodeKind::kJoint || node.kind == NodeKind::kHair;
  if (part && !staticParts && node.objectId >= 0) {
    return JointName(node, ModelName(node.objectId, version));
  }
  const bool item =
      node.item >= 0 && (node.kind == NodeKind::kItem || node.kind == NodeKind::kSprite);
  if (!item || node.objectId < 0) return node.name;
  const std::optional<ObjectName> known = ObjectNameOf(version, node.objectId);
  if (!known) return node.name;
  // An item's name ends with what it places, in brackets.
  if (node.name.ends_with(')')) {
    return Cat(std::string_view(node.name).substr(0, node.name.size() - 1), ": ", known->name, ")");
  }
  return Cat(node.name, ": ", known->name);
}

// The sprite textures the quads are made of, each once.
using SpriteKey =
    std::tuple<uint16_t, uint8_t, uint8_t, uint16_t, uint16_t, int16_t, int16_t, int16_t, int16_t>;
SpriteKey KeyOf(const SpriteTexture& t) {
  return {t.page, t.x, t.y, t.width, t.height, t.left, t.top, t.right, t.bottom};
}

// The level's light each node's vertices take where their shape carries
// none: its own, else its nearest parent's; none in a scene without it.
std::vector<std::optional<RoomLight>> NodeLights(const Scene& scene) {
  std::vector<std::optional<RoomLight>> light(scene.nodes.size());
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const SceneNode& node = scene.nodes[i];
    light[i] = node.light;
    if (!light[i] && node.parent >= 0 && static_cast<size_t>(node.parent) < i) {
      light[i] = light[static_cast<size_t>(node.parent)];
    }
  }
  return light;
}

// Writes the scene's meshes into one file scene as nodes first need them,
// out of one export model of every shape and sprite quad the nodes draw (its
// parts the shapes, in their own coordinates; one atlas for the file). A
// shape drawn in a light of its node's gets a mesh per light, its vertices
// coloured by it; the materials of a scene of the level's light are unlit.
class MeshWriter {
 public:
  MeshWriter(const Scene& scene, const std::string& name, const ExportSource& source,
             FileScene& out, std::optional<MissingTextures>& problem)
      : out_(out), partOf_(scene.shapes.size(), -1) {
    std::vector<std::string> shapeName(scene.shapes.size());
    std::vector<PartToWrite> parts;
    std::vector<const SpriteTexture*> sprites;
    for (const SceneNode& node : scene.nodes) {
      if (node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size()) {
        const auto shape = static_cast<size_t>(node.shape);
        if (partOf_[shape] < 0) {
          partOf_[shape] = static_cast<int>(parts.size());
          parts.push_back({FileName(node, name, source.level.version, OfStatic(scene)), -1,
                           IdentityMatrix(), IdentityMatrix(), &scene.shapes[shape], nullptr});
        }
      }
      if (node.sprite && spriteOf_.try_emplace(KeyOf(*node.sprite), -1).second) {
        sprites.push_back(&*node.sprite);
      }
    }
    for (const SpriteTexture* sprite : sprites) {
      spriteOf_[KeyOf(*sprite)] = static_cast<int>(parts.size());
      parts.push_back({"sprite", -1, IdentityMatrix(), IdentityMatrix(), nullptr, sprite});
    }
    model_ = ModelOfParts(name, parts, source);
    if (model_.textureProblem && !problem) problem = model_.textureProblem;
    const bool lit = std::any_of(scene.nodes.begin(), scene.nodes.end(),
                                 [](const SceneNode& n) { return n.light.has_value(); }) ||
                     std::any_of(scene.shapes.begin(), scene.shapes.end(),
                                 [](const SceneShape& s) { return !s.light.empty(); });
    out_.images = model_.images;
    for (FileMaterial material : model_.materials) {
      if (lit) material.lighting = FileLighting::kUnlit;
      out_.materials.push_back(std::move(material));
    }
  }

  // The file mesh of shape `shape` in `light` (where its shape has none of its own).
  int OfShape(int32_t shape, const std::optional<RoomLight>& light) {
    const int part = partOf_[static_cast<size_t>(shape)];
    const ExportPart& written = model_.parts[static_cast<size_t>(part)];
    const bool coloured = light && written.colours.empty();
    const auto key = std::make_tuple(part, coloured, coloured ? *light : RoomLight{});
    const auto [found, added] = meshOf_.try_emplace(key, static_cast<int>(out_.meshes.size()));
    if (!added) return found->second;
    if (!coloured) {
      out_.meshes.push_back(MeshOfPart(written));
    } else {
      ExportPart lightened = written;
      lightened.colours.assign(written.positions.size(),
                               {(*light)[0], (*light)[1], (*light)[2], 1});
      out_.meshes.push_back(MeshOfPart(lightened));
    }
    return found->second;
  }

  // The file mesh of the quad of sprite texture `texture`.
  int OfSprite(const SpriteTexture& texture) {
    const int part = spriteOf_[KeyOf(texture)];
    const auto [found, added] = meshOf_.try_emplace(std::make_tuple(part, false, RoomLight{}),
                                                    static_cast<int>(out_.meshes.size()));
    if (added) out_.meshes.push_back(MeshOfPart(model_.parts[static_cast<size_t>(part)]));
    return found->second;
  }

 private:
  FileScene& out_;
  ExportModel model_;
  std::vector<int> partOf_;                                 // by shape: its part of the model
  std::map<SpriteKey, int> spriteOf_;                       // → its part of the model
  std::map<std::tuple<int, bool, RoomLight>, int> meshOf_;  // part, coloured, light → file mesh
};

void ScaleTranslation(PartMatrix& m, double scale) {
  for (size_t row = 0; row < 3; ++row) m[row][3] *= scale;
}

// The joint (the node) that moves vertex `v` of `node`, node `own`: the part
// it follows, as PlacementOfVertex places it, or its own node.
size_t JointOfVertex(const Scene& scene, const SceneNode& node, size_t v, size_t own) {
  const SceneShape& shape = scene.shapes[static_cast<size_t>(node.shape)];
  if (v >= shape.follows.size() || shape.follows[v] < 0 || node.firstPart < 0) return own;
  const size_t part = static_cast<size_t>(node.firstPart) + static_cast<size_t>(shape.follows[v]);
  return part < scene.nodes.size() ? part : own;
}

// A placement (scaled) as the rigid glTF matrix of the export's axes, inverted.
std::array<float, 16> InverseUpright(const PartMatrix& m) {
  const std::array<float, 16> u = UprightMatrix(m);
  std::array<float, 16> out{};
  // The rotation transposed, the translation taken back through it.
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) out[column * 4 + row] = u[row * 4 + column];
    out[12 + row] = -(u[row * 4] * u[12] + u[row * 4 + 1] * u[13] + u[row * 4 + 2] * u[14]);
  }
  out[15] = 1;
  return out;
}

// A model with its animations as a rig: a joint per node of the scene (in
// its order, placed as the scene places it), one mesh of every part's faces
// where the scene puts them, each corner bound to the joint of its node (a
// welded joint vertex to that of the part it follows), and an animation per
// game animation moving the joints.
FileScene RigSceneOf(const Scene& scene, const std::string& name, const ExportSource& source,
                     const std::vector<ExportAnimation>& moves,
                     std::optional<MissingTextures>& problem) {
  FileScene out;
  out.name = name;
  const std::string model = ModelName(scene, source.level.version);
  FileSkin& skin = out.skins.emplace_back();
  skin.name = model;
  std::vector<PartToWrite> parts;
  std::vector<size_t> nodeOfPart;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const SceneNode& node = scene.nodes[i];
    PartMatrix local = node.local;
    ScaleTranslation(local, source.scale);
    PartMatrix placement = node.placement;
    ScaleTranslation(placement, source.scale);
    FileNode& joint = out.nodes.emplace_back();
    joint.name = JointName(node, model);
    joint.parent = node.parent;
    joint.moved = true;
    joint.translation = Upright({local[0][3], local[1][3], local[2][3]});
    joint.rotation = UprightRotationOf(local);
    skin.joints.push_back(static_cast<int>(i));
    skin.inverseBinds.push_back(InverseUpright(placement));
    if (node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size()) {
      parts.push_back({joint.name, -1, IdentityMatrix(), IdentityMatrix(),
                       &scene.shapes[static_cast<size_t>(node.shape)], nullptr});
      nodeOfPart.push_back(i);
    }
  }
  ExportModel written = ModelOfParts(model, parts, source);
  if (written.textureProblem && !problem) problem = written.textureProblem;
  out.images = std::move(written.images);
  out.materials = std::move(written.materials);
  FileMesh mesh;
  mesh.name = model;
  std::map<int, size_t> primitiveOf;  // material → primitive
  for (size_t k = 0; k < written.parts.size(); ++k) {
    ExportPart& part = written.parts[k];
    const SceneNode& node = scene.nodes[nodeOfPart[k]];
    // Each position where the scene puts it, bound to the joint that moves it.
    part.joints.resize(part.positions.size());
    for (size_t v = 0; v < part.positions.size(); ++v) {
      const PartMatrix& at = PlacementOfVertex(scene, node, v);
      const auto& p = part.positions[v];
      std::array<double, 3> placed{};
      for (size_t r = 0; r < 3; ++r) {
        placed[r] = at[r][0] * p[0] + at[r][1] * p[1] + at[r][2] * p[2] + at[r][3] * source.scale;
      }
      part.positions[v] = placed;
      part.joints[v] = static_cast<uint16_t>(JointOfVertex(scene, node, v, nodeOfPart[k]));
    }
    for (FilePrimitive& primitive : MeshOfPart(part).primitives) {
      const auto [found, added] =
          primitiveOf.try_emplace(primitive.material, mesh.primitives.size());
      if (added) {
        mesh.primitives.push_back(std::move(primitive));
        continue;
      }
      FilePrimitive& into = mesh.primitives[found->second];
      const auto base = static_cast<uint32_t>(into.positions.size());
      into.positions.insert(into.positions.end(), primitive.positions.begin(),
                            primitive.positions.end());
      into.normals.insert(into.normals.end(), primitive.normals.begin(), primitive.normals.end());
      into.uvs.insert(into.uvs.end(), primitive.uvs.begin(), primitive.uvs.end());
      into.joints.insert(into.joints.end(), primitive.joints.begin(), primitive.joints.end());
      for (const uint32_t i : primitive.indices) into.indices.push_back(base + i);
    }
  }
  FileNode& body = out.nodes.emplace_back();
  body.name = model;
  body.mesh = 0;
  body.skin = 0;
  out.meshes.push_back(std::move(mesh));
  for (const ExportAnimation& animation : moves) {
    FileAnimation& file =
        out.animations.emplace_back(FileAnimationOf(animation, scene.nodes.size()));
    file.name = Cat(model, " ", animation.name);
  }
  return out;
}

}  // namespace

FileScene GltfSceneOf(const Scene& scene, const std::string& name, const ExportSource& source,
                      const ModelAnimations* animations,
                      std::optional<MissingTextures>* textureProblem) {
  if (scene.mesh) CheckMesh(scene);
  std::optional<MissingTextures> problem;
  const std::vector<ExportAnimation> moves = animations != nullptr && !scene.mesh
                                                 ? ExportAnimationsOf(*animations, source.scale)
                                                 : std::vector<ExportAnimation>{};
  if (!moves.empty() && !scene.nodes.empty()) {
    FileScene rig = RigSceneOf(scene, name, source, moves, problem);
    if (textureProblem != nullptr) *textureProblem = problem;
    return rig;
  }
  FileScene out;
  out.name = name;
  MeshWriter meshes(scene, name, source, out, problem);
  const std::vector<std::optional<RoomLight>> lights = NodeLights(scene);
  bool alternates = false;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const SceneNode& node = scene.nodes[i];
    FileNode file;
    file.name = FileName(node, name, source.level.version, OfStatic(scene));
    file.parent = node.parent;
    PartMatrix local = node.local;
    ScaleTranslation(local, source.scale);
    file.matrix = UprightMatrix(local);
    if (node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size()) {
      file.mesh = meshes.OfShape(node.shape, lights[i]);
    } else if (node.sprite) {
      file.mesh = meshes.OfSprite(*node.sprite);
    }
    if (node.kind == NodeKind::kAlternateRoom) file.alternateOf = node.alternateOf;
    file.sprite = node.kind == NodeKind::kSprite;
    out.nodes.push_back(std::move(file));
    if (node.parent < 0 && node.drawn[0] != node.drawn[1]) alternates = true;
  }
  // The level as it starts in the first scene; with the alternate rooms in
  // place of the rooms they stand in for in the second.
  if (alternates) {
    FileAlternateScene& second = out.alternates.emplace_back();
    second.name = "alternate rooms";
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
      const SceneNode& node = scene.nodes[i];
      if (node.parent >= 0) continue;
      if (node.drawn[0] || !node.drawn[1]) out.roots.push_back(static_cast<int>(i));
      if (node.drawn[1] || !node.drawn[0]) second.roots.push_back(static_cast<int>(i));
    }
  }
  // The whole level's items, lights and cameras, where the source has them.
  if (source.rooms != nullptr && source.logic != nullptr) {
    AddLevelLogic(scene, *source.rooms, *source.logic, source.scale, out);
  }
  if (textureProblem != nullptr) *textureProblem = problem;
  return out;
}

ExportModel ExportModelOf(const Scene& scene, const std::string& name, const ExportSource& source) {
  if (scene.mesh) CheckMesh(scene);
  std::vector<PartToWrite> parts;
  std::vector<int> partOf(scene.nodes.size(), -1);
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const SceneNode& node = scene.nodes[i];
    const bool shape = node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size();
    if (!shape && !node.sprite) continue;
    PartToWrite part;
    part.name = FileName(node, name, source.level.version, OfStatic(scene));
    part.parent = node.parent >= 0 ? partOf[static_cast<size_t>(node.parent)] : -1;
    part.local = node.local;
    part.placement = node.placement;
    if (shape) {
      part.shape = &scene.shapes[static_cast<size_t>(node.shape)];
    } else {
      part.sprite = &*node.sprite;
    }
    partOf[i] = static_cast<int>(parts.size());
    parts.push_back(std::move(part));
  }
  return ModelOfParts(name, parts, source);
}

void CheckWritable(const Scene& scene) {
  if (scene.mesh) CheckMesh(scene);
}

bool HasFaces(const Scene& scene) {
  return std::any_of(scene.nodes.begin(), scene.nodes.end(), [&](const SceneNode& node) {
    return node.sprite ||
           (node.shape >= 0 && static_cast<size_t>(node.shape) < scene.shapes.size() &&
            !scene.shapes[static_cast<size_t>(node.shape)].faces.empty());
  });
}

std::optional<MissingTextures> ExportScene(const Scene& scene, const std::string& name,
                                           const ExportSource& source,
                                           const ModelAnimations* animations,
                                           const std::string& path) {
  if (ExportFormatOf(path) == ExportFormat::kObj) {
    const ExportModel model = ExportModelOf(scene, name, source);
    ExportObj(model, path);
    return model.textureProblem;
  }
  std::optional<MissingTextures> problem;
  WriteGlb(GltfSceneOf(scene, name, source, animations, &problem), path);
  return problem;
}

std::optional<RunError> WrittenWithout(const std::string& path,
                                       const std::optional<RunError>& lacking,
                                       const RunError* textures) {
  const RunError* cause = lacking ? &*lacking : textures;
  if (cause == nullptr) return std::nullopt;
  return RunError(cause->kind(),
                  Cat(path, " is written, but without what cannot be read: ", cause->detail()));
}

std::optional<RunError> AnimationsLeftOut(const std::string& path,
                                          const ModelAnimations* animations) {
  if (animations == nullptr || ExportFormatOf(path) == ExportFormat::kObj) return std::nullopt;
  const Animation* first = nullptr;
  int64_t damaged = 0;
  for (const Animation& animation : animations->animations) {
    if (!animation.damage) continue;
    if (first == nullptr) first = &animation;
    ++damaged;
  }
  if (first == nullptr) return std::nullopt;
  const auto kept = static_cast<int64_t>(animations->animations.size()) - damaged;
  const std::string more = damaged == 1   ? std::string()
                           : damaged == 2 ? std::string(" (and 1 more damaged animation)")
                                          : Cat(" (and ", damaged - 1, " more damaged animations)");
  const std::string holds = kept == 0
                                ? std::string("; the file holds none of the model's animations")
                            : kept == 1 ? std::string("; the file holds its 1 other animation")
                                        : Cat("; the file holds its ", kept, " other animations");
  return RunError(first->damage->kind(), Cat(first->damage->detail(), more, holds));
}

}  // namespace facetwell
