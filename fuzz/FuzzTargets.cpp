#include "fuzz/FuzzTargets.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "cli/LogicCommands.h"
#include "export/ExportFiles.h"
#include "export/ExportModel.h"
#include "export/Gltf.h"
#include "export/SceneExport.h"
#include "level/Animations.h"
#include "level/Chunk.h"
#include "level/LevelLogic.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/PaletteLocator.h"
#include "level/Rooms.h"
#include "level/Sprites.h"
#include "mesh/MeshSelection.h"
#include "mesh/MeshShape.h"
#include "mesh/ModelPose.h"
#include "mesh/ObjectAssembly.h"
#include "paint/PictureCanvas.h"
#include "render/Fit.h"
#include "render/Geometry.h"
#include "render/GeometryView.h"
#include "render/PagePieces.h"
#include "render/Picking.h"
#include "render/Scale.h"
#include "render/TexturedView.h"
#include "render/ThreeSideView.h"
#include "render/View3D.h"
#include "render/ViewMode.h"
#include "scene/Flatten.h"
#include "scene/SceneBuild.h"
#include "viewer/BrowserCells.h"
#include "viewer/HeadlessControls.h"
#include "viewer/LevelTree.h"
#include "viewer/MainForm.h"
#include "viewer/Picking.h"

namespace facetwell::fuzz {

namespace {

// The file the first byte asks for: a version word in front of the rest.
std::vector<uint8_t> WithVersion(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  static const int32_t kVersions[] = {32, 45, 0x38, 0x00345254};
  std::vector<uint8_t> file;
  if (data[0] < 4) {
    const auto version = static_cast<uint32_t>(kVersions[data[0]]);
    for (int shift = 0; shift < 32; shift += 8)
      file.push_back(static_cast<uint8_t>(version >> shift));
  }
  file.insert(file.end(), data + 1, data + size);
  return file;
}

class NullCanvas : public Canvas {
 public:
  void RepaintShape() override {}
  void SetPenColor(Color) override {}
  void SetBrushColor(Color) override {}
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override {}
  void Polygon(std::span<const Point>) override {}
  PixelView Pixels() override { return {}; }
};

int32_t NoPalette(const std::string&, int32_t) { return 0; }

// A load never holds more mesh data than the file had bytes, nor more
// textures than four bytes of texel for every byte of page and a record's
// bytes for every object texture (a PHD/TUB level's pages, whose count wraps,
// may lie over its object textures: five times the file at most).
void CheckMemoryBound(const LevelData& level, size_t fileSize) {
  if (level.MeshDataBuffer.capacity() > fileSize) __builtin_trap();
}
// Pages take 4 bytes a texel for each byte the file holds of them; a TR4 or
// TRC level's page chunk unpacks to at most what a chunk may declare.
void CheckMemoryBound(const LevelTextures& textures, const LevelData& level, size_t fileSize) {
  const bool packed = IsCompressedFormat(level.version);
  const int64_t most = 5 * static_cast<int64_t>(fileSize) + (packed ? int64_t{kMaxChunkBytes} : 0);
  if (textures.BytesHeld() > most) __builtin_trap();
}

// Framing any geometry raises nothing, and what it chooses fits: the scale
// whenever the smallest one can, the distance always.
void CheckFraming(const Geometry& geometry, const ViewSettings& settings,
                  const ShapeBounds& shape) {
  const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
  const std::optional<int> scale = FitScaleIndex(positions, shape);
  const int smallest = SteppedScaleIndex(0, -kScaleCount);
  if (scale && (*scale != smallest || SideViewsFit(positions, ScaleAt(smallest), shape)) &&
      !SideViewsFit(positions, ScaleAt(*scale), shape)) {
    __builtin_trap();
  }
  const std::optional<int32_t> distance = FitDistance(positions, settings, shape);
  if (distance) {
    ViewSettings at = settings;
    at.distance = *distance;
    if (!View3DFits(positions, at, shape)) __builtin_trap();
  }
}

// A .glb made by the export loads back, and each primitive's indices name
// its own positions, which are finite and as many as its normals.
void CheckGlb(const std::vector<uint8_t>& glb) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string error, warning;
  if (!loader.LoadBinaryFromMemory(&model, &error, &warning, glb.data(),
                                   static_cast<unsigned int>(glb.size()))) {
    __builtin_trap();
  }
  auto floats = [&model](int index, size_t components) {
    const tinygltf::Accessor& accessor = model.accessors.at(static_cast<size_t>(index));
    const tinygltf::BufferView& view =
        model.bufferViews.at(static_cast<size_t>(accessor.bufferView));
    const auto& data = model.buffers.at(static_cast<size_t>(view.buffer)).data;
    const size_t stride = view.byteStride != 0 ? view.byteStride : components * sizeof(float);
    std::vector<float> values(accessor.count * components);
    for (size_t i = 0; i < accessor.count; ++i) {
      const size_t at = view.byteOffset + accessor.byteOffset + i * stride;
      if (at + components * sizeof(float) > view.byteOffset + view.byteLength ||
          at + components * sizeof(float) > data.size()) {
        __builtin_trap();
      }
      std::memcpy(values.data() + i * components, data.data() + at, components * sizeof(float));
    }
    return values;
  };
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      const std::vector<float> positions = floats(primitive.attributes.at("POSITION"), 3);
      // Normals for every position, but for a mesh drawn unlit (the level's light), which has none.
      const auto normals = primitive.attributes.find("NORMAL");
      if (normals != primitive.attributes.end() &&
          floats(normals->second, 3).size() != positions.size()) {
        __builtin_trap();
      }
      for (float value : positions) {
        if (!std::isfinite(value)) __builtin_trap();
      }
      const tinygltf::Accessor& indices =
          model.accessors.at(static_cast<size_t>(primitive.indices));
      if (indices.count % 3 != 0) __builtin_trap();
      const tinygltf::BufferView& view =
          model.bufferViews.at(static_cast<size_t>(indices.bufferView));
      const auto& data = model.buffers.at(static_cast<size_t>(view.buffer)).data;
      // 16-bit indices, or 32-bit for a mesh of 65,536 vertices or more.
      const bool narrow = indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
      if (!narrow && indices.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        __builtin_trap();
      const size_t width = narrow ? 2 : 4;
      for (size_t i = 0; i < indices.count; ++i) {
        uint32_t index = 0;
        const size_t at = view.byteOffset + indices.byteOffset + width * i;
        if (at + width > view.byteOffset + view.byteLength || at + width > data.size()) {
          __builtin_trap();
        }
        if (narrow) {
          uint16_t small = 0;
          std::memcpy(&small, data.data() + at, 2);
          index = small;
        } else {
          std::memcpy(&index, data.data() + at, 4);
        }
        if (index >= positions.size() / 3) __builtin_trap();
      }
    }
  }
}

// Every face of `object` names vertices of its own part; every vertex is a
// finite position.
void CheckFacesAndVertices(const AssembledObject& object) {
  for (const ObjectFace& face : object.faces) {
    if (face.part < 0 || static_cast<size_t>(face.part) >= object.parts.size()) __builtin_trap();
    const ObjectPart& part = object.parts[static_cast<size_t>(face.part)];
    for (int k = 0; k < face.corners(); ++k) {
      const int32_t corner = face.corner[static_cast<size_t>(k)];
      if (corner < part.firstVertex || corner >= part.firstVertex + part.vertexCount) {
        __builtin_trap();
      }
    }
  }
  for (const ObjectVertex& v : object.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
  }
}

// Both file formats of one scene, in memory.
void ExportBoth(const Scene& scene, const std::string& name, const ExportSource& source) {
  CheckGlb(GlbBytes(GltfSceneOf(scene, name, source)));
  const ObjFiles files =
      ModelToObj(ExportModelOf(scene, name, source), "fuzz.mtl", "fuzz_atlas.png");
  if (files.obj.empty()) __builtin_trap();
}

}  // namespace

int ExportTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!read.Complete()) return 0;
  LevelTextures textures;
  const ExportSource source{read.level, textures};
  // Enough meshes and parts to reach every kind of record; more only repeats the work.
  constexpr int kMeshes = 256;
  for (int i = 0; i < std::min(read.pointersRead, kMeshes); ++i) {
    CurrentMesh mesh;
    try {
      DecodeMesh(i, read.level, mesh, nullptr);
      ExportBoth(SceneOfMesh(mesh, i), "mesh", source);
    } catch (const RunError&) {
    }
  }
  CheckMemoryBound(textures, read.level, file.size());
  LevelObjects objects;
  try {
    objects = ReadObjects(read.level);
  } catch (const RunError&) {
    return 0;
  }
  constexpr size_t kParts = 2048;
  size_t parts = 0;
  for (size_t i = 0; i < objects.list.size() && parts < kParts; ++i) {
    const Scene object = SceneOfObject(objects, objects.list[i], read.level);
    parts += object.nodes.size() + 1;
    try {
      ExportBoth(object, object.name, source);
    } catch (const RunError&) {
    }
  }
  CheckMemoryBound(textures, read.level, file.size());
  return 0;
}

int ReadLevelTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  CheckMemoryBound(read.level, file.size());
  return 0;
}

namespace {

// Looks up a grid of pixels of the picture `record` holds (and a few past
// its edges): each hit is a face or sprite of `geometry`.
void PickAround(const PictureRecord& record, const Geometry& geometry, const ShapeBounds& shape) {
  for (int32_t y = -1; y <= shape.height; y += 5) {
    for (int32_t x = -1; x <= shape.width; x += 5) {
      const PixelHit hit = HitAt(record, geometry, x, y);
      if (hit.what == PixelHit::What::kFace && hit.index >= geometry.faces.size()) __builtin_trap();
      if (hit.what == PixelHit::What::kSprite && hit.index >= geometry.sprites.size()) {
        __builtin_trap();
      }
    }
  }
}

// Every part and sprite of `geometry`, for a picture to outline.
Outline OutlineOfAll(const Geometry& geometry) {
  Outline outline;
  for (size_t p = 0; p < geometry.parts.size(); ++p)
    outline.parts.push_back(static_cast<int32_t>(p));
  for (size_t s = 0; s < geometry.sprites.size(); ++s) {
    outline.sprites.push_back(static_cast<int32_t>(s));
  }
  return outline;
}

}  // namespace

int OpenAndDrawTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const ShapeBounds shape{0, 48, 96, 64};
  PictureCanvas canvas([&shape] { return shape; });
  HeadlessControls controls(canvas);
  controls.shape = shape;
  MainForm form(controls);
  // What the read gave is shown however far it came, so that the meshes of a
  // level cut short are decoded and drawn too.
  form.ShowLevel(form.ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file)));
  ProgramState& state = form.state();
  CheckMemoryBound(state.level, file.size());
  // Every mesh the list holds, in both views, with angles taken from the input.
  const int32_t angle = size > 1 ? data[1] * 3 : 0;
  const ViewSettings settings{angle, 2 * angle, -angle, 40 + angle};
  for (int i = 0; i < static_cast<int>(controls.meshItems.size()); ++i) {
    try {
      SelectMesh(i, state.level, state.mesh, controls);
    } catch (const RunError&) {
    }
    const MeshShape meshShape = ShapeOfMesh(state.mesh, i);
    const Geometry geometry = GeometryOf(meshShape);
    try {
      DrawThreeSides(geometry, ScaleAt(i % kScaleCount), shape, state.faces, canvas);
    } catch (const RunError&) {
    }
    try {
      Draw3D(geometry, state.level.LevelPalette, settings, shape, state.faces, canvas);
    } catch (const RunError&) {
    }
    CheckFraming(geometry, settings, shape);
    try {
      state.textures.Load(state.level, TextureIndices(geometry));
    } catch (const RunError&) {
    }
    CheckMemoryBound(state.textures, state.level, file.size());
    try {
      const TexturedScene scene{geometry, state.level.LevelPalette, state.textures};
      DrawTextured(scene, settings, shape, state.faces, canvas);
    } catch (const RunError&) {
    }
  }
  // The window's path: each mesh shown in each mode, looked up at pixels of
  // its picture and named; what is found is that mesh.
  for (int i = 0; i < static_cast<int>(controls.meshItems.size()); ++i) {
    controls.meshSelected = i;
    for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D, ViewMode::kTextured}) {
      controls.viewMode = mode;
      try {
        form.ShowSelectedMesh();
        form.SetSelection(0);
        form.DrawCurrentView();
      } catch (const RunError&) {
      }
      for (int32_t y = 0; y < shape.height; y += 7) {
        for (int32_t x = 0; x < shape.width; x += 7) {
          const Picked picked = form.PickAt(x, y);
          if (picked.hit && (picked.kind != NodeKind::kMesh || picked.mesh != i)) __builtin_trap();
          if (PickedLine(picked).empty() || PickedDescription(picked).empty() == picked.hit) {
            __builtin_trap();
          }
        }
      }
    }
  }
  return 0;
}

int ReadTexturesTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!KnownVersion(read.version)) return 0;
  std::vector<uint16_t> indices(64);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint16_t>(i);
  LevelTextures textures;
  try {
    textures.Load(read.level, indices);
  } catch (const RunError&) {
    // Only a file that changed under the reader raises; memory does not change.
    __builtin_trap();
  }
  CheckMemoryBound(textures, read.level, file.size());
  for (uint16_t index : indices) {
    // Each index is either found, piece and page, or has a problem to name.
    const TextureLookup found = textures.Find(index);
    if (found.found() != (found.texture != nullptr)) __builtin_trap();
    if (found.found() == textures.Problem(index).has_value()) __builtin_trap();
  }
  // The road of the textures window and of the command line's pages and
  // pieces: every page, the pieces with their users, the sprites.
  LevelTextures all;
  try {
    all.LoadAllPages(read.level);
  } catch (const RunError&) {
    __builtin_trap();
  }
  CheckMemoryBound(all, read.level, file.size());
  const std::vector<PieceOutline> pieces =
      ObjectPieces(all.ObjectTextures(), read.version, read.level.pageCount);
  for (const PieceOutline& piece : pieces) {
    // A piece shown lies on a page the level has.
    if (!piece.problem && (piece.page < 0 || piece.page >= read.level.pageCount)) __builtin_trap();
  }
  if (read.Complete()) {
    const PieceUses uses = CountPieceUses(read.level, pieces.size());
    if (uses.faces.size() != pieces.size()) __builtin_trap();
  }
  try {
    const LevelSprites sprites = ReadSprites(read.level);
    SpritePieces(sprites.textures, read.level.pageCount);
  } catch (const RunError&) {
  }
  return 0;
}

int CompressedLevelTarget(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file = {'T', 'R', '4', 0};
  file.insert(file.end(), data, data + size);
  const LevelRead read = ReadLevel("fuzz.tr4", std::make_shared<MemoryOrigin>(file), NoPalette);
  // Nothing is unpacked beyond what a chunk may declare.
  if (read.level.MeshDataBuffer.capacity() > kMaxChunkBytes) __builtin_trap();
  if (!read.Complete()) return 0;
  NullCanvas canvas;
  HeadlessControls controls(canvas);
  CurrentMesh mesh;
  for (int i = 0; i < read.pointersRead; ++i) {
    try {
      SelectMesh(i, read.level, mesh, controls);
    } catch (const RunError&) {
    }
  }
  return 0;
}

// Draws an assembled object (the parts there are) in the three view modes
// into a small picture, framed as View > Fit does, angles from the input.
void DrawObjectInEveryMode(const AssembledObject& object, const LevelData& level,
                           LevelTextures& textures, const uint8_t* data, size_t size) {
  // `size` is the file's: the angles come from its second byte, as in OpenAndDrawTarget.
  const ShapeBounds shape{0, 48, 96, 64};
  PictureCanvas canvas([&shape] { return shape; });
  FaceList faces;
  const Geometry geometry = GeometryOf(object);
  const std::vector<ObjectVertex> positions = DrawnPositions(geometry);
  DrawSettings settings;
  const int32_t angle = size > 1 ? data[1] * 3 : 0;
  settings.view = {angle, 2 * angle, -angle, 40 + angle};
  settings.scale = ScaleAt(FitScaleIndex(positions, shape).value_or(0));
  settings.view.distance = FitDistance(positions, settings.view, shape).value_or(40 + angle);
  settings.palette = &level.LevelPalette;
  settings.textures = &textures;
  try {
    textures.Load(level, TextureIndices(geometry));
  } catch (const RunError&) {
  }
  CheckMemoryBound(textures, level, size);
  PictureRecord record;
  const Outline outline = OutlineOfAll(geometry);
  settings.marks = {&record, &outline};
  for (const ViewMode mode : {ViewMode::kThreeSides, ViewMode::k3D, ViewMode::kTextured}) {
    settings.mode = mode;
    try {
      DrawGeometry(geometry, settings, shape, faces, canvas);
    } catch (const RunError&) {
    }
    PickAround(record, geometry, shape);
  }
}

int ObjectsTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!read.Complete()) return 0;
  LevelObjects objects;
  try {
    objects = ReadObjects(read.level);
  } catch (const RunError&) {
    return 0;
  }
  // Only a first frame is read, never more than it can take.
  for (size_t i = 0; i < objects.models.size(); ++i) {
    const auto most = FirstFrameWordsAtMost(objects.version, objects.models[i].meshCount);
    if (static_cast<int64_t>(objects.firstFrames[i].words.size()) > most) __builtin_trap();
  }
  // The first objects of the list, up to a few thousand parts in all: a long
  // list of large models only repeats the same work and slows the fuzzer.
  constexpr size_t kParts = 4096;
  constexpr size_t kDrawnObjects = 16;  // drawn too, in the three modes, framed
  size_t parts = 0;
  LevelTextures textures;
  AssemblyCache cache;  // as the window keeps it: the meshes decoded once
  for (size_t i = 0; i < objects.list.size() && parts < kParts; ++i) {
    const AssembledObject object = AssembleObject(objects, objects.list[i], read.level);
    parts += object.parts.size() + 1;
    // Through the cache, the same object, its meshes and welds kept or reused.
    const AssembledObject again =
        AssembleObject(objects, objects.list[i], read.level, nullptr, &cache);
    if (again.vertices.size() != object.vertices.size() ||
        again.faces.size() != object.faces.size() || again.parts.size() != object.parts.size() ||
        again.error.has_value() != object.error.has_value()) {
      __builtin_trap();
    }
    for (size_t v = 0; v < object.vertices.size(); ++v) {
      const ObjectVertex& a = object.vertices[v];
      const ObjectVertex& b = again.vertices[v];
      if (a.x != b.x || a.y != b.y || a.z != b.z) __builtin_trap();
    }
    const auto vertices = static_cast<int64_t>(object.vertices.size());
    int64_t partVertices = 0;
    int64_t partFaces = 0;
    for (const ObjectPart& part : object.parts) {
      if (part.firstVertex != partVertices || part.firstFace != partFaces) __builtin_trap();
      if (part.vertexCount > kMaxVertices) __builtin_trap();
      partVertices += part.vertexCount;
      partFaces += part.faceCount;
    }
    if (partVertices != vertices || partFaces != static_cast<int64_t>(object.faces.size())) {
      __builtin_trap();
    }
    CheckFacesAndVertices(object);
    if (i < kDrawnObjects) DrawObjectInEveryMode(object, read.level, textures, data, file.size());
  }
  return 0;
}

int AnimationsTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!read.Complete()) return 0;
  LevelObjects objects;
  try {
    objects = ReadObjects(read.level);
  } catch (const RunError&) {
    return 0;
  }
  // Posing is cheap, assembling decodes every part: a few thousand ticks in
  // all, and only every 64th of them assembled.
  constexpr int64_t kTicks = 4096;
  constexpr size_t kModels = 8;
  int64_t ticks = 0;
  for (size_t i = 0; i < objects.list.size() && i < kModels && ticks < kTicks; ++i) {
    const ObjectEntry& entry = objects.list[i];
    ModelAnimations model;
    try {
      model = ReadAnimations(read.level, objects, entry);
    } catch (const RunError&) {
      continue;
    }
    for (const Animation& animation : model.animations) {
      const AnimationRecord& r = animation.record;
      if (animation.damage) continue;
      if (animation.keyframeCount < 1 || !model.Find(r.next)) __builtin_trap();
      for (int32_t tick = r.firstTick; tick <= r.lastTick && ticks < kTicks; ++tick, ++ticks) {
        const std::optional<ObjectPose> pose = PoseAt(model, {animation.index, tick});
        if (!pose || pose->rotations.size() != static_cast<size_t>(model.partCount)) {
          __builtin_trap();
        }
        if (ticks % 64 != 0) continue;
        const AssembledObject object = AssembleObject(objects, entry, read.level, &*pose);
        for (const ObjectVertex& v : object.vertices) {
          if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
        }
      }
      // Past the last tick: the next animation, or this one again, at a tick it has.
      const AnimationTick next = NextTick(model, {animation.index, r.lastTick}, false);
      const Animation* after = model.Find(next.animation);
      if (after == nullptr || (!after->damage && !after->HasTick(next.tick))) __builtin_trap();
    }
  }
  return 0;
}

int ScaleTextTarget(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int> index = ScaleIndexOfText(text);
  if (!index) return 0;
  // A text names an entry of the list, and that entry's own text names it too.
  if (*index < 0 || *index >= kScaleCount) __builtin_trap();
  if (ScaleIndexOfText(ScaleEntries()[static_cast<size_t>(*index)].text) != index) __builtin_trap();
  if (ScaleAt(*index).divisor == 0) __builtin_trap();
  return 0;
}

int CellFilterTarget(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CellFilter filter(text);
  for (const CellKind kind : {CellKind::kMesh, CellKind::kModel, CellKind::kStatic}) {
    for (const int64_t number : {int64_t{0}, int64_t{7}, int64_t{INT32_MAX}, int64_t{-1}}) {
      const BrowserCell cell{kind, number, kind == CellKind::kMesh ? -1 : 0};
      const bool taken = filter.Matches(cell);
      if (filter.empty() && !taken) __builtin_trap();
      if (number >= 0 && !CellFilter(CellCaption(cell)).Matches(cell)) __builtin_trap();
    }
  }
  // A named object's caption takes it too, by its kind and ID or by its name.
  const BrowserCell named{CellKind::kModel, 7, 0, "Player: pistols animation"};
  if (filter.empty() && !filter.Matches(named)) __builtin_trap();
  if (!CellFilter(CellCaption(named)).Matches(named)) __builtin_trap();
  return 0;
}

namespace {

// A small level's tree: three rooms, two of them holding items named by the
// catalogue and a placed static mesh, an item outside the rooms, and meshes.
const std::vector<TreeEntry>& SearchedTree() {
  static const std::vector<TreeEntry> tree = [] {
    LevelRooms rooms;
    rooms.version = LevelVersion::Tr2;
    for (int32_t r = 0; r < 3; ++r) {
      Room room;
      room.index = r;
      if (r < 2) room.statics.push_back(StaticInstance{});
      rooms.rooms.push_back(room);
    }
    for (const auto& [id, room] :
         std::vector<std::pair<int16_t, uint16_t>>{{0, 0}, {15, 1}, {200, 1}, {7, 9}}) {
      Item item;
      item.modelId = id;
      item.room = room;
      rooms.items.push_back(item);
    }
    return LevelTree(LevelObjects{}, 12, 3, &rooms);
  }();
  return tree;
}

// Whether every entry of `kept` matches `text` or holds one that is kept.
bool KeptRightly(const std::vector<TreeEntry>& kept, std::string_view text) {
  for (const TreeEntry& entry : kept) {
    if (!PhraseMatches(entry.label, text) &&
        (entry.children.empty() || !KeptRightly(entry.children, text))) {
      return false;
    }
  }
  return true;
}

size_t Count(const std::vector<TreeEntry>& tree) {
  size_t count = tree.size();
  for (const TreeEntry& entry : tree) count += Count(entry.children);
  return count;
}

void EachEntry(const std::vector<TreeEntry>& tree, const std::function<void(const TreeEntry&)>& f) {
  for (const TreeEntry& entry : tree) {
    f(entry);
    EachEntry(entry.children, f);
  }
}

}  // namespace

int LevelSearchTarget(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<TreeEntry>& tree = SearchedTree();
  const std::vector<TreeEntry> kept = FilterTree(tree, text);
  if (!KeptRightly(kept, text)) __builtin_trap();
  if (Count(kept) > Count(tree)) __builtin_trap();
  if (PhraseMatches("", text) && Count(kept) != Count(tree)) __builtin_trap();
  if (const std::optional<LevelThing> first = FirstMatch(tree, text)) {
    bool found = false;
    EachEntry(tree, [&](const TreeEntry& entry) {
      found = found || (entry.thing == first && PhraseMatches(entry.label, text));
    });
    if (!found) __builtin_trap();
  }
  // Every entry is found by its own label, the text taken as its words.
  EachEntry(kept, [&](const TreeEntry& entry) {
    if (!PhraseMatches(entry.label, entry.label)) __builtin_trap();
  });
  return 0;
}

int PaletteLocatorTarget(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const auto fileSize = static_cast<int32_t>(uint32_t{data[0]} | (uint32_t{data[1]} << 8) |
                                             (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 24));
  FixedTitleAnswer question(data[4]);
  const std::string name(reinterpret_cast<const char*>(data + 5), size - 5);
  const int32_t offset = PhdTubPaletteOffset(name, fileSize, &question);
  if (offset < 0) __builtin_trap();  // no row gives a negative offset
  return 0;
}

namespace {

// What every flattened scene keeps: faces naming vertices of their own
// part, finite positions, a light per vertex where it has any, sprites at
// vertices it has.
void CheckFlat(const FlatScene& geometry) {
  const AssembledObject& object = geometry.object;
  if (!geometry.light.empty() && geometry.light.size() != object.vertices.size()) {
    __builtin_trap();
  }
  CheckFacesAndVertices(object);
  for (const PlacedSprite& sprite : geometry.sprites) {
    if (sprite.vertex < 0 || static_cast<size_t>(sprite.vertex) >= object.vertices.size()) {
      __builtin_trap();
    }
  }
}

void DrawSmall(const FlatScene& geometry, const LevelData& level) {
  const ShapeBounds shape{0, 0, 96, 64};
  PictureCanvas canvas([&shape] { return shape; });
  FaceList faces;
  DrawSettings settings;
  settings.mode = ViewMode::k3D;
  settings.view.distance = 4096;
  settings.palette = &level.LevelPalette;
  const Geometry drawn = GeometryOf(geometry);
  PictureRecord record;
  const Outline outline = OutlineOfAll(drawn);
  settings.marks = {&record, &outline};
  try {
    DrawGeometry(drawn, settings, shape, faces, canvas);
  } catch (const RunError&) {
  }
  PickAround(record, drawn, shape);
}

}  // namespace

int RoomsTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!read.Complete()) return 0;
  LevelRooms rooms;
  try {
    rooms = ReadRooms(read.level);
  } catch (const RunError&) {
    return 0;
  }
  auto inUnit = [](const RoomLight& light) {
    return std::all_of(light.begin(), light.end(), [](float c) { return c >= 0 && c <= 1; });
  };
  if (rooms.rooms.size() > static_cast<size_t>(std::max(read.level.roomCount, 0))) {
    __builtin_trap();
  }
  for (const Room& room : rooms.rooms) {
    const auto vertices = static_cast<int32_t>(room.vertices.size());
    for (const auto* faces : {&room.quads, &room.triangles}) {
      for (const RoomFace& face : *faces) {
        for (int k = 0; k < face.corners(); ++k) {
          const int32_t corner = face.corner[static_cast<size_t>(k)];
          if (corner < 0 || corner >= vertices) __builtin_trap();
        }
      }
    }
    for (const RoomVertex& v : room.vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) __builtin_trap();
      if (!inUnit(v.light)) __builtin_trap();
    }
    for (const RoomSprite& sprite : room.sprites) {
      if (sprite.vertex < 0 || sprite.vertex >= vertices) __builtin_trap();
    }
    (void)RoomSummary(room);
  }
  // The first rooms made scenes and flattened, with a few thousand instances at most.
  constexpr size_t kRooms = 64;
  constexpr size_t kInstances = 4096;
  size_t instances = 0;
  for (size_t r = 0; r < rooms.rooms.size() && r < kRooms && instances < kInstances; ++r) {
    const FlatScene geometry = Flatten(SceneOfRoom(rooms, rooms.rooms[r], read.level));
    instances += rooms.rooms[r].statics.size();
    CheckFlat(geometry);
    // The first rooms drawn in the 3D view, sprites and all, into a small picture.
    if (r < 4 && geometry.object.faces.size() + geometry.sprites.size() < 4096) {
      DrawSmall(geometry, read.level);
    }
  }
  // The whole level as its scene, flattened both ways and written, when it is small.
  if (instances < kInstances && rooms.rooms.size() <= kRooms && rooms.items.size() <= 256) {
    LevelObjects objects;
    try {
      objects = ReadObjects(read.level);
    } catch (const RunError&) {
    }
    const Scene level = SceneOfLevel(rooms, read.level, objects);
    for (const bool alternates : {false, true}) CheckFlat(Flatten(level, {alternates}));
    LevelTextures textures;
    try {
      ExportBoth(level, level.name, {read.level, textures});
    } catch (const RunError&) {
    }
  }
  return 0;
}

int LogicTarget(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> file = WithVersion(data, size);
  const LevelRead read = ReadLevel("fuzz.lvl", std::make_shared<MemoryOrigin>(file), NoPalette);
  if (!read.Complete()) return 0;
  LevelRooms rooms;
  LevelLogic logic;
  try {
    rooms = ReadRooms(read.level);
    logic = ReadLevelLogic(read.level, rooms);
  } catch (const RunError&) {
    return 0;
  }
  if (logic.rooms.size() != rooms.rooms.size()) __builtin_trap();
  // The items' words come from the records the items do (none when the walk
  // to the AI objects failed).
  if (!rooms.tailError && !logic.items.empty() && logic.items.size() != rooms.items.size()) {
    __builtin_trap();
  }
  for (size_t r = 0; r < rooms.rooms.size(); ++r) {
    const Room& room = rooms.rooms[r];
    const size_t sectors = logic.rooms[r].sectors.size();
    if (sectors != 0 && sectors != size_t{room.sectorsX} * room.sectorsZ) __builtin_trap();
  }
  const auto words = static_cast<int64_t>(logic.floorData.size());
  const auto cameras = static_cast<int64_t>(logic.cameras.size());
  for (const SectorFloor& floor : logic.floors) {
    if (floor.room < 0 || static_cast<size_t>(floor.room) >= rooms.rooms.size()) __builtin_trap();
    const Room& room = rooms.rooms[static_cast<size_t>(floor.room)];
    if (floor.x < 0 || floor.x >= room.sectorsX || floor.z < 0 || floor.z >= room.sectorsZ) {
      __builtin_trap();
    }
    if (floor.list.start <= 0 || floor.list.start >= words) __builtin_trap();
    if (!floor.list.trigger) continue;
    for (const TriggerStep& step : floor.list.trigger->steps) {
      if (step.word <= floor.list.start || step.word >= words) __builtin_trap();
      if (step.action == static_cast<uint8_t>(TriggerAction::kSink) && step.argument >= cameras &&
          logic.damage.empty()) {
        __builtin_trap();  // a sink naming a camera the level lacks is damage
      }
    }
  }
  for (const RunError& damage : logic.damage) {
    if (damage.detail().empty()) __builtin_trap();
  }
  // The first words read on their own as list starts, as a panel reads a
  // list it is shown (in floor data small enough that lists running on to
  // its end keep this quick).
  for (int64_t start = 1; start < words && start < 256 && words <= 16384; ++start) {
    try {
      (void)ReadFloorList(logic.floorData, static_cast<int32_t>(start));
    } catch (const RangeError&) {
    }
  }
  // The command line's listings, and the triggers of the first items.
  (void)TriggerLines(rooms, logic);
  (void)ItemLines(rooms, logic);
  (void)LightLines(rooms, logic);
  (void)CameraLines(logic);
  (void)SoundLines(logic);
  for (size_t r = 0; r < rooms.rooms.size() && r < 64; ++r) {
    (void)RoomLines(rooms, logic, static_cast<int32_t>(r));
  }
  for (int32_t item = 0; item < 64 && static_cast<size_t>(item) < rooms.items.size(); ++item) {
    for (const SectorFloor* floor : TriggersOfItem(logic, item)) {
      if (floor == nullptr || !floor->list.trigger) __builtin_trap();
    }
  }
  for (const RoomLogic& room : logic.rooms) {
    for (const RoomLightSource& light : room.lights) (void)LightKindName(light.kind);
  }
  for (size_t r = 0; r < rooms.rooms.size() && r < 64; ++r) {
    (void)RoomFlagNames(logic.version, rooms.rooms[r].flags);
  }
  return 0;
}

}  // namespace facetwell::fuzz
