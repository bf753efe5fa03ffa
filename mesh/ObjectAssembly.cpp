#include "mesh/ObjectAssembly.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>
#include <span>

#include "base/Box.h"
#include "mesh/CurrentMesh.h"
#include "mesh/MeshSelection.h"

namespace facetwell {

namespace {

using Rotation = std::array<std::array<double, 3>, 3>;

Rotation Multiply(const Rotation& a, const Rotation& b) {
  Rotation product{};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) {
      product[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    }
  }
  return product;
}

double Radians(int32_t units) { return units * (2 * std::numbers::pi / kAngleUnitsPerTurn); }

// Where the first frame of a model gives its root offset and its parts' rotations.
class FirstFrame {
 public:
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
    if (model.frameOffset < 0) {
      throw RangeError(Cat(where_, "part 0: its frame offset ", model.frameOffset,
                           " lies before the start of the frames"));
    }
    const int64_t start = model.frameOffset / 2;
    if (start == frameWords_) return;
    if (start > frameWords_) {
      throw RangeError(Cat(where_, "part 0: its frame offset ", model.frameOffset, " (frame word ",
                           start, ") lies past the end of the frames (", frameWords_, " words)"));
    }
    posed_ = true;
    Need(0, frames_.headerWords, "the frame header");
    cursor_ = frames_.headerWords;
    const auto root = static_cast<size_t>(frames_.rootOffsetWord);
    rootOffset_ = {words_[root], words_[root + 1], words_[root + 2]};
  }

  [[nodiscard]] std::array<int32_t, 3> RootOffset() const { return rootOffset_; }

  // The rest-pose angles of part `part`, the next rotation of the frame.
  std::array<int32_t, 3> NextAngles(int32_t part) {
    if (!posed_) return {0, 0, 0};
    const auto rest = std::span(words_).subspan(static_cast<size_t>(cursor_));
    std::array<int32_t, 3> angles{};
    const int32_t used = DecodeRotation(version_, rest, angles);
    if (used == 0) Need(part, rest.empty() ? 1 : 2, "its rotation");
    cursor_ += used;
    return angles;
  }

 private:
  // Raises the range error unless `count` more words lie in the frames.
  void Need(int32_t part, int64_t count, const char* what) const {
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
  bool posed_ = false;
  int64_t cursor_ = 0;  // the next word of the window
  std::array<int32_t, 3> rootOffset_{};
};

// Builds an object part by part; a part joins the object only when its
// whole mesh was decoded and its faces checked.
class Assembler {
 public:
  Assembler(const LevelData& level, AssembledParts& object, std::string where)
      : level_(level),
        object_(object),
        where_(std::move(where)),
        pointers_(std::clamp(level.MeshPointerCount, 0, kMeshPointerSlots)),
        mesh_(std::make_unique<CurrentMesh>()) {}

  [[nodiscard]] const std::string& where() const { return where_; }

  // Checks that mesh `meshNumber` is listed before part `part` may use it.
  void CheckMesh(int32_t part, int64_t meshNumber) const {
    if (meshNumber >= pointers_) {
      throw RangeError(Cat(where_, "part ", part, ": its mesh ", meshNumber,
                           " lies past the mesh pointers (", pointers_, ")"));
    }
  }

  void AddPart(ObjectPart part) {
    const auto index = static_cast<int32_t>(object_.parts.size());
    part.meshOffset = level_.MeshPointerTable[static_cast<size_t>(part.meshNumber)];
    Decode(index, part.meshNumber);
    PartShape shape;
    part.firstVertex = vertices_;
    part.firstFace = faces_;
    part.vertexCount = std::max<int32_t>(0, mesh_->vertexCount);
    shape.vertices.reserve(static_cast<size_t>(part.vertexCount));
    for (int32_t i = 0; i < part.vertexCount; ++i) {
      const MeshVertex& v = mesh_->vertices[static_cast<size_t>(i)];
      shape.vertices.push_back(
          {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
    }
    AddFaces(index, part, shape);
    vertices_ += part.vertexCount;
    faces_ += part.faceCount;
    object_.parts.push_back(part);
    object_.shapes.push_back(std::move(shape));
  }

 private:
  void Decode(int32_t index, int32_t meshNumber) {
    try {
      DecodeMesh(meshNumber, level_, *mesh_);
    } catch (const RunError& error) {
      Raise(RunError(error.kind(), Cat(where_, "part ", index, ": ", error.detail())));
    }
  }

  void AddFaces(int32_t index, ObjectPart& part, PartShape& shape) {
    int64_t faces = 0;
    for (const FaceKindInfo& info : kFaceKinds) {
      faces += std::clamp<int64_t>(FaceCount(*mesh_, info.kind), 0, info.capacity);
    }
    shape.faces.reserve(static_cast<size_t>(faces));
    ForEachFace(*mesh_, [&](const MeshFace& face) {
      ObjectFace own{face.kind, {}, face.surface, index, face.number};
      for (int k = 0; k < face.corners(); ++k) {
        const int16_t vertex = face.vertex[static_cast<size_t>(k)];
        if (vertex < 0 || vertex >= part.vertexCount) {
          throw RangeError(Cat(where_, "part ", index, ": ", KindName(face.kind), " face ",
                               face.number, " of mesh ", part.meshNumber, " names vertex ", vertex,
                               "; the mesh has ", part.vertexCount, " vertices"));
        }
        own.corner[static_cast<size_t>(k)] = vertex;
      }
      shape.faces.push_back(own);
    });
    part.faceCount = static_cast<int32_t>(shape.faces.size());
  }

  const LevelData& level_;
  AssembledParts& object_;
  std::string where_;
  int32_t pointers_;
  std::unique_ptr<CurrentMesh> mesh_;  // the decoder's scratch, one part at a time
  int32_t vertices_ = 0;               // the object's vertices and faces so far, once placed
  int32_t faces_ = 0;
};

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
    local[row][3] = i == 0 ? pose.rootOffset[row] : part.offset[row];
  }
  return local;
}

void AssembleModel(const LevelObjects& objects, const ModelRecord& model, const FrameWindow& window,
                   const ObjectPose* pose, Assembler& assembler, AssembledParts& object) {
  // A pose of its own takes the place of the rest pose's frame.
  std::optional<FirstFrame> frame;
  if (pose == nullptr) frame.emplace(objects, model, window, assembler.where());
  std::vector<int32_t> stack;  // parts pushed by the tree
  for (int32_t i = 0; i < model.meshCount; ++i) {
    ObjectPart part;
    const int64_t meshNumber = int64_t{model.firstMesh} + i;
    assembler.CheckMesh(i, meshNumber);
    part.meshNumber = static_cast<int32_t>(meshNumber);
    PartMatrix parentMatrix = IdentityMatrix();
    if (i == 0) {
      part.offset = frame ? frame->RootOffset() : RoundedOffset(pose->rootOffset);
    } else {
      const int64_t node = int64_t{model.treeStart} + 4 * int64_t{i - 1};
      const auto treeWords = static_cast<int64_t>(objects.meshTree.size());
      if (node < 0 || node + 3 >= treeWords) {
        throw RangeError(Cat(assembler.where(), "part ", i, ": its mesh tree node at word ", node,
                             " lies outside the mesh tree (", treeWords, " words)"));
      }
      const auto at = static_cast<size_t>(node);
      const int32_t flags = objects.meshTree[at];
      part.offset = {objects.meshTree[at + 1], objects.meshTree[at + 2], objects.meshTree[at + 3]};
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
}

std::string Where(const LevelObjects& objects, const ObjectEntry& entry) {
  return Cat(objects.fileName, ": ", entry.Name(), ", ");
}

}  // namespace

PartMatrix IdentityMatrix() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}; }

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

PartMatrix Compose(const PartMatrix& a, const PartMatrix& b) {
  PartMatrix m{};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 4; ++c) {
      m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + (c == 3 ? a[r][3] : 0);
    }
  }
  return m;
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
                               const LevelData& level, const ObjectPose* pose) {
  return PlaceParts(AssembleParts(objects, entry, level, pose));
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
    const PartMatrix& m = part.matrix;
    for (const ObjectVertex& v : shape.vertices) {
      std::array<float, 3> placed{};
      for (size_t r = 0; r < 3; ++r) {
        placed[r] = static_cast<float>(m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3]);
      }
      object.vertices.push_back({placed[0], placed[1], placed[2]});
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
                             const LevelData& level, const ObjectPose* pose) {
  AssembledParts object;
  object.name = entry.Name();
  try {
    Assembler assembler(level, object, Where(objects, entry));
    if (entry.kind == ObjectKind::kModel) {
      if (entry.record < 0 || static_cast<size_t>(entry.record) >= objects.models.size()) {
        throw RangeError(Cat(assembler.where(), "its record ", entry.record,
                             " is none of the level's ", objects.models.size(), " models"));
      }
      const auto record = static_cast<size_t>(entry.record);
      const FrameWindow none;
      AssembleModel(objects, objects.models[record],
                    record < objects.firstFrames.size() ? objects.firstFrames[record] : none, pose,
                    assembler, object);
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
