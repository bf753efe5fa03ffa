#include "mesh/ObjectAssembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <span>

#include "base/Box.h"
#include "level/LevelLayout.h"
#include "mesh/CurrentMesh.h"
#include "mesh/MeshSelection.h"

namespace facetwell {

namespace {

using Rotation = std::array<std::array<double, 3>, 3>;

// With column vectors the product turns by `b` first and by `a` second, so the order of the
// arguments matters.
Rotation Multiply(const Rotation& a, const Rotation& b) {
  Rotation product{};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) {
      product[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    }
  }
  return product;
}

// A quarter turn, 1024 units, gives π / 2.
double Radians(int32_t units) { return units * (2 * std::numbers::pi / kAngleUnitsPerTurn); }

// Where the first frame of a model gives its root offset and its parts' rotations.
class FirstFrame {
 public:
  // Keeps a reference to the window's words, so the window must outlive this object. The cursor
  // counts from the window's first word; `start_` is added only to name a word by its place among
  // all the frames.
  FirstFrame(const LevelObjects& objects, const ModelRecord& model, const FrameWindow& window,
             std::string where)
      : version_(objects.version),
        frames_(LayoutOf(objects.version).frames),
        words_(window.words),
        start_(window.start),
        frameWords_(objects.frameWordCount),
        where_(std::move(where)) {
    // A model without animation, or whose frame offset lies at the end of
    // the frames, stands in no frame: no rotation and no offset.
    if (model.firstAnimation == kNoAnimation) return;
    // Tested before halving, because -1 / 2 truncates to 0 and would pass for the first word.
    if (model.frameOffset < 0) {
      throw RangeError(Cat(where_, "part 0: its frame offset ", model.frameOffset,
                           " lies before the start of the frames"));
    }
    // The offset counts bytes and a frame word has two, so offset 10 starts at word 5.
    const int64_t start = model.frameOffset / 2;
    if (start == frameWords_) return;
    if (start > frameWords_) {
      throw RangeError(Cat(where_, "part 0: its frame offset ", model.frameOffset, " (frame word ",
                           start, ") lies past the end of the frames (", frameWords_, " words)"));
    }
    posed_ = true;
    // The header must be known to fit before the root's three words are read from it. It also
    // keeps the cursor inside the window for the first NextAngles.
    Need(0, frames_.headerWords, "the frame header");
    cursor_ = frames_.headerWords;
    const auto root = static_cast<size_t>(frames_.rootOffsetWord);
    rootOffset_ = {words_[root], words_[root + 1], words_[root + 2]};
  }

  [[nodiscard]] std::array<int32_t, 3> RootOffset() const { return rootOffset_; }

  // The rest-pose angles of part `part`, the next rotation of the frame.
  std::array<int32_t, 3> NextAngles(int32_t part) {
    // Calls must come once for each part, in order from 0, because the cursor moves on by the
    // words each rotation used.
    if (!posed_) return {0, 0, 0};
    const auto rest = std::span(words_).subspan(static_cast<size_t>(cursor_));
    std::array<int32_t, 3> angles{};
    const int32_t used = DecodeRotation(version_, rest, angles);
    // Zero means the words left were too few. The count asked for then reaches just past them:
    // with none left one word is missing, with one left the second is.
    if (used == 0) Need(part, rest.empty() ? 1 : 2, "its rotation");
    cursor_ += used;
    return angles;
  }

 private:
  // Raises the range error unless `count` more words lie in the frames.
  void Need(int32_t part, int64_t count, const char* what) const {
    // The last word wanted, counted in the window: cursor 10 and count 2 ask for word 11, so the
    // window needs at least 12 words.
    const int64_t at = cursor_ + count - 1;
    if (at < static_cast<int64_t>(words_.size())) return;
    throw RangeError(Cat(where_, "part ", part, ": ", what, " would need frame word ", start_ + at,
                         ", past the end of the frames (", frameWords_, " words)"));
  }

  LevelVersion version_;
  FrameLayout frames_;
  const std::vector<int16_t>& words_;
  int64_t start_;
  int64_t frameWords_;
  std::string where_;
  // Stays false for a model that stands in no frame; NextAngles then gives zeros without touching
  // the words.
  bool posed_ = false;
  int64_t cursor_ = 0;  // the next word of the window
  std::array<int32_t, 3> rootOffset_{};
};

// Decodes mesh `meshNumber` of `level` as a part's: its vertices and its
// faces, every corner checked against the vertices its count names.
DecodedPart DecodePart(int32_t meshNumber, const LevelData& level, CurrentMesh& mesh) {
  DecodedPart decoded;
  try {
    DecodeMesh(meshNumber, level, mesh);
  } catch (const RunError& error) {
    decoded.problem = error;
    return decoded;
  }
  decoded.vertexCount = std::max<int32_t>(0, mesh.vertexCount);
  PartShape& shape = decoded.shape;
  shape.vertices.reserve(static_cast<size_t>(decoded.vertexCount));
  for (int32_t i = 0; i < decoded.vertexCount; ++i) {
    const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
    shape.vertices.push_back(
        {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
  }
  int64_t faces = 0;
  for (const FaceKindInfo& info : kFaceKinds) {
    faces += std::clamp<int64_t>(FaceCount(mesh, info.kind), 0, info.capacity);
  }
  shape.faces.reserve(static_cast<size_t>(faces));
  try {
    ForEachFace(mesh, [&](const MeshFace& face) {
      ObjectFace own{face.kind, {}, face.surface, 0, face.number};
      for (int k = 0; k < face.corners(); ++k) {
        const int16_t vertex = face.vertex[static_cast<size_t>(k)];
        if (vertex < 0 || vertex >= decoded.vertexCount) {
          throw RangeError(Cat(KindName(face.kind), " face ", face.number, " of mesh ", meshNumber,
                               " names vertex ", vertex, "; the mesh has ", decoded.vertexCount,
                               " vertices"));
        }
        own.corner[static_cast<size_t>(k)] = vertex;
      }
      shape.faces.push_back(own);
    });
  } catch (const RunError& error) {
    decoded.problem = error;
  }
  return decoded;
}

// Builds an object part by part; a part joins the object only when its
// whole mesh was decoded and its faces checked.
class Assembler {
 public:
  Assembler(const LevelData& level, AssembledParts& object, std::string where, AssemblyCache* cache)
      : level_(level),
        object_(object),
        where_(std::move(where)),
        pointers_(std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots)),
        cache_(cache) {}

  [[nodiscard]] const std::string& where() const { return where_; }
  [[nodiscard]] AssemblyCache* cache() const { return cache_; }

  // Checks that mesh `meshNumber` is listed before part `part` may use it.
  void CheckMesh(int32_t part, int64_t meshNumber) const {
    CheckMesh(Cat("part ", part), meshNumber);
  }
  // The same for the part messages call `name` ("joint 3", "hair 0").
  void CheckMesh(const std::string& name, int64_t meshNumber) const {
    if (meshNumber >= pointers_) {
      throw RangeError(Cat(where_, name, ": its mesh ", meshNumber,
                           " lies past the mesh pointers (", pointers_, ")"));
    }
  }

  void AddPart(ObjectPart part) { AddPart(std::move(part), {}); }

  // Adds `part`, named `name` in messages (its part number when empty).
  void AddPart(ObjectPart part, std::string name) {
    const auto index = static_cast<int32_t>(object_.parts.size());
    if (name.empty()) name = Cat("part ", index);
    part.meshOffset = level_.MeshPointerTable[static_cast<size_t>(part.meshNumber)];
    const DecodedPart& decoded = Decoded(part.meshNumber);
    if (decoded.problem) {
      Raise(RunError(decoded.problem->kind(), Cat(where_, name, ": ", decoded.problem->detail())));
    }
    PartShape shape = decoded.shape;
    for (ObjectFace& face : shape.faces) face.part = index;
    part.firstVertex = vertices_;
    part.firstFace = faces_;
    part.vertexCount = decoded.vertexCount;
    part.faceCount = static_cast<int32_t>(shape.faces.size());
    vertices_ += part.vertexCount;
    faces_ += part.faceCount;
    object_.parts.push_back(part);
    object_.shapes.push_back(std::move(shape));
  }

 private:
  const DecodedPart& Decoded(int32_t meshNumber) {
    if (cache_ == nullptr) {
      if (!mesh_) mesh_ = std::make_unique<CurrentMesh>();
      scratch_ = DecodePart(meshNumber, level_, *mesh_);
      return scratch_;
    }
    if (const DecodedPart* kept = cache_->Mesh(meshNumber)) return *kept;
    if (!mesh_) mesh_ = std::make_unique<CurrentMesh>();
    return cache_->KeepMesh(meshNumber, DecodePart(meshNumber, level_, *mesh_));
  }

  const LevelData& level_;
  AssembledParts& object_;
  std::string where_;
  int32_t pointers_;
  AssemblyCache* cache_;
  std::unique_ptr<CurrentMesh> mesh_;  // the decoder's scratch, one part at a time
  DecodedPart scratch_;                // the last decoded, without a cache
  int32_t vertices_ = 0;               // the object's vertices and faces so far, once placed
  int32_t faces_ = 0;
};

// Halves go away from zero, so -2.5 gives -3. The clamp comes before the cast because a double
// beyond the range of int32_t has no defined result: 3e9 becomes 2e9.
std::array<int32_t, 3> RoundedOffset(const std::array<double, 3>& offset) {
  std::array<int32_t, 3> rounded{};
  for (size_t axis = 0; axis < 3; ++axis) {
    rounded[axis] = static_cast<int32_t>(std::clamp(std::round(offset[axis]), -2e9, 2e9));
  }
  return rounded;
}

// Part `i`'s placement by `pose`: its rotation, then its offset (the root's
// exact, the others' the tree's); its angles are the pose's.
PartMatrix PosedPlacement(const ObjectPose& pose, int32_t i, ObjectPart& part) {
  const auto at = static_cast<size_t>(i);
  part.angles = at < pose.angles.size() ? pose.angles[at] : std::array<int32_t, 3>{};
  PartMatrix local = at < pose.rotations.size() ? pose.rotations[at] : IdentityMatrix();
  for (size_t row = 0; row < 3; ++row) {
    // Overwrites whatever translation the pose's rotation carried. The root moves by the unrounded
    // offset although `part.offset` holds the rounded one: 10.4 moves it by 10.4 and shows 10.
    local[row][3] = i == 0 ? pose.rootOffset[row] : part.offset[row];
  }
  return local;
}

// The models a version draws its player with, as the level has them (none
// where it lacks one, or where the model has no meshes).
struct PlayerModels {
  PlayerLayout layout{};
  const ModelRecord* body = nullptr;
  const ModelRecord* joints = nullptr;
  const ModelRecord* hair = nullptr;
};

const ModelRecord* ModelWithId(const LevelObjects& objects, int32_t id) {
  if (id < 0) return nullptr;
  for (const ModelRecord& model : objects.models) {
    if (model.id == static_cast<uint32_t>(id) && model.meshCount > 0) return &model;
  }
  return nullptr;
}

PlayerModels PlayerModelsOf(const LevelObjects& objects) {
  PlayerModels player;
  player.layout = LayoutOf(objects.version).player;
  player.body = ModelWithId(objects, player.layout.bodyModel);
  player.joints = ModelWithId(objects, player.layout.jointModel);
  player.hair = ModelWithId(objects, player.layout.hairModel);
  return player;
}

// The mesh tree node `k` (for mesh k + 1) of `model`: flags, dx, dy, dz.
// Raises the range error naming `name` for one outside the mesh tree.
std::array<int32_t, 4> TreeNode(const LevelObjects& objects, const ModelRecord& model, int32_t k,
                                const std::string& where, const std::string& name) {
  const int64_t node = int64_t{model.treeStart} + 4 * int64_t{k};
  const auto treeWords = static_cast<int64_t>(objects.meshTree.size());
  if (node < 0 || node + 3 >= treeWords) {
    throw RangeError(Cat(where, name, ": its mesh tree node at word ", node,
                         " lies outside the mesh tree (", treeWords, " words)"));
  }
  const auto at = static_cast<size_t>(node);
  return {objects.meshTree[at], objects.meshTree[at + 1], objects.meshTree[at + 2],
          objects.meshTree[at + 3]};
}

PartMatrix Translation(const std::array<int32_t, 3>& offset) {
  PartMatrix m = IdentityMatrix();
  for (size_t row = 0; row < 3; ++row) m[row][3] = offset[row];
  return m;
}

// How far apart two positions lie on the axis where they lie farthest.
double AxisDistance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The body's vertices of one part where the tree's offsets alone put them,
// sorted by y, each with its place in the part's own frame.
// Mesh `index` of one of the player's other models (joints, hair), as the
// part it gives in `role`.
ObjectPart PartOfModel(PartRole role, int32_t index, const ModelRecord& model) {
  ObjectPart part;
  part.role = role;
  part.roleIndex = index;
  part.fromModel = static_cast<int32_t>(model.id);
  part.meshNumber = model.firstMesh + index;
  return part;
}

struct BindVertex {
  std::array<double, 3> at;
  ObjectVertex own;
};
std::vector<BindVertex> BindVertices(const PartShape& shape, const std::array<double, 3>& offset) {
  std::vector<BindVertex> vertices;
  vertices.reserve(shape.vertices.size());
  for (const ObjectVertex& v : shape.vertices) {
    vertices.push_back({{offset[0] + v.x, offset[1] + v.y, offset[2] + v.z}, v});
  }
  std::stable_sort(vertices.begin(), vertices.end(),
                   [](const BindVertex& a, const BindVertex& b) { return a.at[1] < b.at[1]; });
  return vertices;
}

// Welds the vertices of the joint just added (filling part `p`) to the body:
// each within 1 unit on every axis of a vertex of part p or of its parent,
// every part placed by the tree's offsets alone, takes that vertex's place
// in its part and follows it; the nearest wins, part p's first.
void WeldJoint(AssembledParts& object, int32_t p, const std::vector<std::array<double, 3>>& bind,
               const std::vector<std::vector<BindVertex>>& body) {
  constexpr double kWeldUnits = 1.0;
  ObjectPart& joint = object.parts.back();
  PartShape& shape = object.shapes.back();
  const int32_t parent = object.parts[static_cast<size_t>(p)].parent;
  shape.follows.assign(shape.vertices.size(), -1);
  const std::array<double, 3>& offset = bind[static_cast<size_t>(p)];
  for (size_t v = 0; v < shape.vertices.size(); ++v) {
    const ObjectVertex& own = shape.vertices[v];
    const std::array<double, 3> place = {offset[0] + own.x, offset[1] + own.y, offset[2] + own.z};
    double nearest = kWeldUnits;
    std::optional<std::pair<int32_t, ObjectVertex>> weld;
    for (const int32_t candidate : {p, parent}) {
      if (candidate < 0) continue;
      const std::vector<BindVertex>& near = body[static_cast<size_t>(candidate)];
      // Only those within the tolerance in y can be within it on every axis.
      auto from = std::lower_bound(near.begin(), near.end(), place[1] - kWeldUnits,
                                   [](const BindVertex& b, double y) { return b.at[1] < y; });
      for (auto it = from; it != near.end() && it->at[1] <= place[1] + kWeldUnits; ++it) {
        const double distance = AxisDistance(place, it->at);
        if (distance <= nearest && (!weld || distance < nearest)) {
          nearest = distance;
          weld = std::pair{candidate, it->own};
        }
      }
    }
    if (!weld) continue;
    shape.vertices[v] = weld->second;
    shape.follows[v] = static_cast<int16_t>(weld->first);
    ++joint.welded;
  }
}

// The player's joints and hair, after the parts of its tree.
void AddPlayerParts(const LevelObjects& objects, const PlayerModels& player, int32_t record,
                    int32_t parts, Assembler& assembler, AssembledParts& object) {
  if (player.joints != nullptr) {
    // Where each part stands with no turn at all: the tree's offsets alone.
    std::vector<std::array<double, 3>> bind(static_cast<size_t>(parts));
    for (int32_t i = 1; i < parts; ++i) {
      const ObjectPart& part = object.parts[static_cast<size_t>(i)];
      const std::array<double, 3>& from = bind[static_cast<size_t>(part.parent)];
      bind[static_cast<size_t>(i)] = {from[0] + part.offset[0], from[1] + part.offset[1],
                                      from[2] + part.offset[2]};
    }
    std::vector<std::vector<BindVertex>> body;  // made at the first weld to work out
    const int32_t joints = std::min<int32_t>(parts, player.joints->meshCount);
    for (int32_t p = 1; p < joints; ++p) {
      const std::string name = Cat("joint ", p);
      ObjectPart joint = PartOfModel(PartRole::kJoint, p, *player.joints);
      assembler.CheckMesh(name, joint.meshNumber);
      joint.parent = p;
      joint.matrix = object.parts[static_cast<size_t>(p)].matrix;
      assembler.AddPart(joint, name);
      AssemblyCache* cache = assembler.cache();
      if (const PartShape* kept =
              cache != nullptr ? cache->Weld(record, p, joint.meshNumber) : nullptr) {
        object.shapes.back() = *kept;
        const int32_t part = static_cast<int32_t>(object.parts.size()) - 1;
        for (ObjectFace& face : object.shapes.back().faces) face.part = part;
        object.parts.back().welded = static_cast<int32_t>(std::count_if(
            kept->follows.begin(), kept->follows.end(), [](int16_t f) { return f >= 0; }));
        continue;
      }
      if (body.empty()) {
        for (int32_t i = 0; i < parts; ++i) {
          body.push_back(
              BindVertices(object.shapes[static_cast<size_t>(i)], bind[static_cast<size_t>(i)]));
        }
      }
      WeldJoint(object, p, bind, body);
      if (cache != nullptr) cache->KeepWeld(record, p, joint.meshNumber, object.shapes.back());
    }
  }
  if (player.hair != nullptr && player.layout.hairPart < parts) {
    int32_t from = player.layout.hairPart;
    for (int32_t k = 0; k < player.hair->meshCount; ++k) {
      const std::string name = Cat("hair ", k);
      ObjectPart hair = PartOfModel(PartRole::kHair, k, *player.hair);
      assembler.CheckMesh(name, hair.meshNumber);
      if (k == 0) {
        hair.offset = player.layout.hairOffset;
      } else {
        const std::array<int32_t, 4> node =
            TreeNode(objects, *player.hair, k - 1, assembler.where(), name);
        hair.offset = {node[1], node[2], node[3]};
      }
      hair.parent = from;
      hair.matrix =
          Compose(object.parts[static_cast<size_t>(from)].matrix, Translation(hair.offset));
      from = static_cast<int32_t>(object.parts.size());
      assembler.AddPart(hair, name);
    }
  }
}

void AssembleModel(const LevelObjects& objects, const ModelRecord& model, const FrameWindow& window,
                   const ObjectPose* pose, const PlayerModels* player, Assembler& assembler,
                   AssembledParts& object) {
  // A pose of its own takes the place of the rest pose's frame.
  std::optional<FirstFrame> frame;
  if (pose == nullptr) frame.emplace(objects, model, window, assembler.where());
  std::vector<int32_t> stack;  // parts pushed by the tree
  for (int32_t i = 0; i < model.meshCount; ++i) {
    ObjectPart part;
    part.roleIndex = i;
    // The player's part p shows mesh p of its body, where the version has one.
    const ModelRecord* body = player != nullptr ? player->body : nullptr;
    const bool fromBody = body != nullptr && i < body->meshCount;
    const int64_t meshNumber = int64_t{fromBody ? body->firstMesh : model.firstMesh} + i;
    if (fromBody) part.fromModel = static_cast<int32_t>(body->id);
    assembler.CheckMesh(i, meshNumber);
    part.meshNumber = static_cast<int32_t>(meshNumber);
    PartMatrix parentMatrix = IdentityMatrix();
    if (i == 0) {
      part.offset = frame ? frame->RootOffset() : RoundedOffset(pose->rootOffset);
    } else {
      const std::array<int32_t, 4> node =
          TreeNode(objects, model, i - 1, assembler.where(), Cat("part ", i));
      const int32_t flags = node[0];
      part.offset = {node[1], node[2], node[3]};
      part.parent = i - 1;
      // A pop on an empty stack keeps the previous part as parent.
      if ((flags & 1) != 0 && !stack.empty()) {
        part.parent = stack.back();
        stack.pop_back();
      }
      if ((flags & 2) != 0) stack.push_back(part.parent);
      parentMatrix = object.parts[static_cast<size_t>(part.parent)].matrix;
    }
    if (frame) {
      part.angles = frame->NextAngles(i);
      part.matrix = Compose(parentMatrix, PoseMatrix(part.offset, part.angles));
    } else {
      part.matrix = Compose(parentMatrix, PosedPlacement(*pose, i, part));
    }
    assembler.AddPart(part);
  }
  if (player != nullptr) {
    const auto record = static_cast<int32_t>(&model - objects.models.data());
    AddPlayerParts(objects, *player, record, model.meshCount, assembler, object);
  }
}

std::string Where(const LevelObjects& objects, const ObjectEntry& entry) {
  return Cat(objects.fileName, ": ", entry.Name(), ", ");
}

}  // namespace

PartMatrix IdentityMatrix() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}; }

// A point is turned about z, then x, then y, and moved last. Angles (0, 1024, 0) take the point
// (1, 0, 0) to (0, 0, -1) before the offset is added.
PartMatrix PoseMatrix(const std::array<int32_t, 3>& offset, const std::array<int32_t, 3>& angles) {
  const double ax = Radians(angles[0]);
  const double ay = Radians(angles[1]);
  const double az = Radians(angles[2]);
  const double cx = std::cos(ax), sx = std::sin(ax);
  const double cy = std::cos(ay), sy = std::sin(ay);
  const double cz = std::cos(az), sz = std::sin(az);
  const Rotation ry = {{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
  const Rotation rx = {{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
  const Rotation rz = {{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
  const Rotation r = Multiply(Multiply(ry, rx), rz);
  PartMatrix m{};
  for (size_t row = 0; row < 3; ++row) {
    m[row] = {r[row][0], r[row][1], r[row][2], static_cast<double>(offset[row])};
  }
  return m;
}

// Both matrices stand for 4 × 4 ones with a last row of 0, 0, 0, 1, which is why `a`'s own
// translation is added in column 3 only. `b`'s translation is turned by `a` on the way.
PartMatrix Compose(const PartMatrix& a, const PartMatrix& b) {
  PartMatrix m{};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 4; ++c) {
      m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + (c == 3 ? a[r][3] : 0);
    }
  }
  return m;
}

ObjectVertex PlacedVertex(const PartMatrix& m, const ObjectVertex& v) {
  std::array<float, 3> placed{};
  for (size_t r = 0; r < 3; ++r) {
    placed[r] = static_cast<float>(m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3]);
  }
  return {placed[0], placed[1], placed[2]};
}

PartMatrix InversePlacement(const PartMatrix& m) {
  PartMatrix inverse{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) inverse[row][column] = m[column][row];
    inverse[row][3] = -(m[0][row] * m[0][3] + m[1][row] * m[1][3] + m[2][row] * m[2][3]);
  }
  return inverse;
}

AssembledObject AssembleObject(const LevelObjects& objects, const ObjectEntry& entry,
                               const LevelData& level, const ObjectPose* pose,
                               AssemblyCache* cache) {
  return PlaceParts(AssembleParts(objects, entry, level, pose, cache));
}

AssembledObject PlaceParts(const AssembledParts& parts) {
  AssembledObject object;
  object.name = parts.name;
  object.parts = parts.parts;
  object.error = parts.error;
  size_t vertices = 0, faces = 0;
  for (const PartShape& shape : parts.shapes) {
    vertices += shape.vertices.size();
    faces += shape.faces.size();
  }
  object.vertices.reserve(vertices);
  object.faces.reserve(faces);
  for (size_t p = 0; p < parts.parts.size() && p < parts.shapes.size(); ++p) {
    const ObjectPart& part = parts.parts[p];
    const PartShape& shape = parts.shapes[p];
    for (size_t v = 0; v < shape.vertices.size(); ++v) {
      // A welded vertex is placed by the part it follows.
      const int16_t follows = v < shape.follows.size() ? shape.follows[v] : int16_t{-1};
      const PartMatrix& m = follows >= 0 && static_cast<size_t>(follows) < parts.parts.size()
                                ? parts.parts[static_cast<size_t>(follows)].matrix
                                : part.matrix;
      object.vertices.push_back(PlacedVertex(m, shape.vertices[v]));
    }
    for (ObjectFace face : shape.faces) {
      for (int k = 0; k < face.corners(); ++k) {
        face.corner[static_cast<size_t>(k)] += part.firstVertex;
      }
      object.faces.push_back(face);
    }
  }
  return object;
}

AssembledParts AssembleParts(const LevelObjects& objects, const ObjectEntry& entry,
                             const LevelData& level, const ObjectPose* pose, AssemblyCache* cache) {
  AssembledParts object;
  object.name = entry.Name();
  try {
    Assembler assembler(level, object, Where(objects, entry), cache);
    if (entry.kind == ObjectKind::kModel) {
      if (entry.record < 0 || static_cast<size_t>(entry.record) >= objects.models.size()) {
        throw RangeError(Cat(assembler.where(), "its record ", entry.record,
                             " is none of the level's ", objects.models.size(), " models"));
      }
      const auto record = static_cast<size_t>(entry.record);
      const FrameWindow none;
      // Model 0 is the player, drawn as its version draws it.
      const std::optional<PlayerModels> player =
          entry.id == 0 ? std::optional<PlayerModels>(PlayerModelsOf(objects)) : std::nullopt;
      AssembleModel(objects, objects.models[record],
                    record < objects.firstFrames.size() ? objects.firstFrames[record] : none, pose,
                    player ? &*player : nullptr, assembler, object);
    } else {
      if (entry.record < 0 || static_cast<size_t>(entry.record) >= objects.staticMeshes.size()) {
        throw RangeError(Cat(assembler.where(), "its record ", entry.record,
                             " is none of the level's ", objects.staticMeshes.size(),
                             " static meshes"));
      }
      const StaticMeshRecord& record = objects.staticMeshes[static_cast<size_t>(entry.record)];
      assembler.CheckMesh(0, record.mesh);
      ObjectPart part;
      part.meshNumber = record.mesh;
      assembler.AddPart(part);
    }
  } catch (const RunError& error) {
    object.error = error;
  } catch (const std::bad_alloc&) {
    object.error = OutOfMemoryError(
        Cat("the viewer ran out of memory assembling ", object.name, " of ", objects.fileName));
  }
  return object;
}

std::optional<std::array<int64_t, 6>> RoundedBox(const AssembledObject& object) {
  return RoundedBoxOf(std::span<const ObjectVertex>(object.vertices));
}

std::string ObjectSummary(const LevelObjects& objects, const ObjectEntry& entry,
                          const AssembledObject& object) {
  std::string line = RecordLabel(objects, entry);
  if (entry.kind == ObjectKind::kModel && entry.record >= 0 &&
      static_cast<size_t>(entry.record) < objects.models.size()) {
    line += Cat(" from mesh ", objects.models[static_cast<size_t>(entry.record)].firstMesh);
  }
  line += ", box";
  const std::string named = entry.known ? Cat(" \"", entry.known->name, "\"") : "";
  const auto box = RoundedBox(object);
  if (!box) return line + " empty" + named;
  for (int64_t value : *box) line += Cat(" ", value);
  return line + named;
}

}  // namespace facetwell
