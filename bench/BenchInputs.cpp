/*
 * Builds synthetic level files in memory for the benchmarks, and computes how many faces they hold
 * and how many bytes a reader has to take from them. Mesh recipes such as ReliefRecord and
 * BoxRecord become bytes, are joined into one block of mesh data with a pointer to each, and are
 * combined with rooms, object lists and texture pieces before the level builder lays out the file.
 * Contents come from arithmetic on indices, with no random source. The byte sums near the end
 * repeat the layout by hand, so they have to change along with the recipes.
 */
#include "bench/BenchInputs.h"

#include "tools/TexturePieces.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

#include "tools/CompressedLevelBuilder.h"
#include "tools/ObjectBuilder.h"

namespace facetwell::bench {

namespace {

// The grid sizes count vertices, 25 × 10 = 250 of them, which leave 24 × 9 = 216 cells.
constexpr int kGridAcross = 25;
constexpr int kGridDown = 10;
constexpr int kCells = (kGridAcross - 1) * (kGridDown - 1);  // 216

uint16_t Word(int value) { return static_cast<uint16_t>(value); }

// Spreads i over the whole signed 16-bit range, so listed values have every width.
int16_t Spread(int i, int salt) {
  // The multiplier is odd, so up to 65536 successive values of i give distinct results for one
  // salt; the salt shifts the sequence so that x, y and z differ. For i = 1 and salt = 1 the sum
  // is 50476, which becomes -15060 as a signed value.
  return static_cast<int16_t>(static_cast<uint16_t>((i * 40503 + salt * 9973) & 0xFFFF));
}

}  // namespace

// A wavy grid with the wanted number of faces, held to 0 to 500. The 250 vertices and normals are
// there whatever the count, so a smaller relief saves only face records.
build::Record ReliefRecord(int faces) {
  faces = std::clamp(faces, 0, 500);
  build::Record record;
  record.header = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x40, 0x01, 0x00, 0x00};
  for (int j = 0; j < kGridDown; ++j) {
    for (int i = 0; i < kGridAcross; ++i) {
      // With 25 columns 6 apart and 10 rows 8 apart, x runs from -72 to 72 and y from -36 to 36.
      // PlayerLevel stacks its parts 72 apart to match this height.
      const double bump = 12.0 * std::sin(i * 0.5) * std::cos(j * 0.7);
      record.vertices.push_back({static_cast<int16_t>(-72 + 6 * i),
                                 static_cast<int16_t>(-36 + 8 * j),
                                 static_cast<int16_t>(std::lround(bump))});
      record.normals.push_back(
          {static_cast<int16_t>(i * 100), static_cast<int16_t>(j * 100), int16_t{-16000}});
    }
  }
  // Corners run clockwise on the screen (y down), so every face faces the eye
  // at the view's starting angles.
  auto at = [](int i, int j) { return Word(j * kGridAcross + i); };
  int made = 0;
  constexpr int kDoubledCells = 142;  // cells that also carry two triangles: 216 + 2 × 142 = 500
  // Each cell gives one quad, and the first 142 cells give two triangles as well, until the count
  // is reached. For 40 faces, cells 0 to 12 give 39 and the quad of cell 13 is the last.
  for (int cell = 0; cell < kCells && made < faces; ++cell) {
    const int i = cell % (kGridAcross - 1);
    const int j = cell / (kGridAcross - 1);
    const uint16_t tl = at(i, j), tr = at(i + 1, j), br = at(i + 1, j + 1), bl = at(i, j + 1);
    const uint16_t texture = Word(cell % 300);
    const uint16_t colour = Word((cell * 7) % 256);
    // Even cells go to the textured quads and odd ones to the coloured quads, so a relief of a few
    // faces already fills both lists.
    if (cell % 2 == 0) {
      record.rect1.push_back({tl, tr, br, bl, texture});
    } else {
      record.rect2.push_back({tl, tr, br, bl, colour});
    }
    ++made;
    if (cell < kDoubledCells && made < faces) {
      // The two triangles cover the same cell as its quad, split along the diagonal from tl to br,
      // and keep the quad's corner order.
      record.tri1.push_back({tl, tr, br, texture});
      ++made;
    }
    if (cell < kDoubledCells && made < faces) {
      record.tri2.push_back({tl, br, bl, colour});
      ++made;
    }
  }
  return record;
}

// A record with as many vertices, normals and faces of each kind as the limits allow.
// `objectTextures` is a divisor below and must be above zero; textured faces then name pieces from
// 0 to objectTextures - 1.
build::Record CapacityRecord(int objectTextures) {
  build::Record record;
  record.header = {0xFF, 0x7F, 0x00, 0x80, 0x12, 0x34, 0xAB, 0xCD, 0xEF, 0x01};
  for (int i = 0; i < kMaxVertices; ++i) {
    record.vertices.push_back({Spread(i, 1), Spread(i, 2), Spread(i, 3)});
  }
  for (int i = 0; i < kMaxNormals; ++i) {
    record.normals.push_back({Spread(i, 4), Spread(i, 5), Spread(i, 6)});
  }
  // Successive k lie 61 vertices apart and successive faces 7 apart, wrapping at the vertex limit,
  // so a face's corners are scattered over the vertex list instead of being neighbours.
  auto corner = [](int face, int k) { return Word((face * 7 + k * 61) % kMaxVertices); };
  auto surface = [objectTextures](int face) { return Word((face * 977) % objectTextures); };
  for (int f = 0; f < kMaxFaces; ++f) {
    record.rect1.push_back({corner(f, 0), corner(f, 1), corner(f, 2), corner(f, 3), surface(f)});
    record.tri1.push_back({corner(f, 4), corner(f, 5), corner(f, 6), surface(f + 1)});
    record.rect2.push_back(
        {corner(f, 7), corner(f, 8), corner(f, 9), corner(f, 10), Word((f * 4099) % 32768)});
    record.tri2.push_back({corner(f, 11), corner(f, 12), corner(f, 13), Word((f * 8191) % 32768)});
  }
  return record;
}

// Gives the decoded form of a record directly, without writing and reading bytes. The record must
// fit the mesh's capacity, and its counts must fit in signed 16 bits.
CurrentMesh MeshOf(const build::Record& record) {
  CurrentMesh mesh;
  mesh.vertexCount = static_cast<int16_t>(record.vertices.size());
  for (size_t i = 0; i < record.vertices.size(); ++i) {
    mesh.vertices[i] = {record.vertices[i][0], record.vertices[i][1], record.vertices[i][2]};
  }
  mesh.normalCount = static_cast<int16_t>(record.normals.size());
  for (size_t i = 0; i < record.normals.size(); ++i) {
    mesh.normals[i] = {record.normals[i][0], record.normals[i][1], record.normals[i][2]};
  }
  // Keeps the 16 bits of a word and reads them as signed: 32767 stays as it is, while 32768 would
  // become -32768.
  auto s = [](uint16_t word) { return static_cast<int16_t>(word); };
  auto quads = [&](const auto& in, int16_t& count, FaceSlots<QuadFace>& out) {
    count = static_cast<int16_t>(in.size());
    for (size_t k = 0; k < in.size(); ++k) {
      // Face slots are filled from 1, unlike the vertices and normals above, which start at 0.
      // Face k of the record is therefore slot k + 1, and the last slot used equals the count.
      out[k + 1] = {s(in[k][0]), s(in[k][1]), s(in[k][2]), s(in[k][3]), s(in[k][4])};
    }
  };
  auto tris = [&](const auto& in, int16_t& count, FaceSlots<TriFace>& out) {
    count = static_cast<int16_t>(in.size());
    for (size_t k = 0; k < in.size(); ++k) {
      out[k + 1] = {s(in[k][0]), s(in[k][1]), s(in[k][2]), s(in[k][3])};
    }
  };
  quads(record.rect1, mesh.rect1Count, mesh.rect1);
  tris(record.tri1, mesh.tri1Count, mesh.tri1);
  quads(record.rect2, mesh.rect2Count, mesh.rect2);
  tris(record.tri2, mesh.tri2Count, mesh.tri2);
  return mesh;
}

// Puts together a level of the given shape. LargeMeshData fills the level's pointers while it
// makes the data, and the tail is built only when the shape asks for models or static meshes.
std::vector<uint8_t> LargeLevel(const LevelShape& shape, build::Layout* layout) {
  build::Level level;
  level.version = 45;
  level.palette = build::GradientPalette();
  level.textiles = shape.textiles;
  for (int r = 0; r < shape.rooms; ++r) {
    level.rooms.push_back(build::Room{2000 + (r * 37) % 800, 4, 10, 12, 6, 5});
  }
  level.floorWords = shape.floorWords;
  // The pointers are written into the same level that receives the data, so offsets and bytes come
  // from one call and stay in step.
  level.meshData = LargeMeshData(shape, &level.pointers);
  if (shape.models > 0 || shape.staticMeshes > 0) level.tail = ObjectsTail(shape);
  return build::BuildLevel(level, layout);
}

std::vector<uint8_t> LargeMeshData(const LevelShape& shape, std::vector<int32_t>* pointers,
                                   int objectTextures) {
  // The relief, the capacity mesh, then smaller reliefs as long as they fit.
  const size_t dataBytes = static_cast<size_t>(shape.meshWords) * 2;
  // These two records come first whether or not they fit; the trimming further down deals with a
  // block too small for them.
  std::vector<std::vector<uint8_t>> records = {build::BuildRecord(ReliefRecord()),
                                               build::BuildRecord(CapacityRecord(objectTextures))};
  size_t used = records[0].size() + records[1].size();
  for (int n = 0;; ++n) {
    // The face counts repeat every five records: 50, 140, 230, 320, 410, then 50 again.
    std::vector<uint8_t> next = build::BuildRecord(ReliefRecord(50 + (n * 90) % 450));
    // The search ends at the first record that does not fit, even if a smaller one still would;
    // the rest of the block is filled with zeros.
    if (used + next.size() > dataBytes) break;
    used += next.size();
    records.push_back(std::move(next));
  }
  std::vector<int32_t> offsets;
  std::vector<uint8_t> data = build::JoinRecords(records, &offsets);
  // Pointers only go to records that the mesh data holds whole.
  while (!offsets.empty() &&
         static_cast<size_t>(offsets.back()) + records[offsets.size() - 1].size() > dataBytes) {
    // Offsets and records share their index, so dropping the last offset moves the test to the
    // record before it. The records stay in the list, as only their sizes are still needed.
    offsets.pop_back();
  }
  // Brings the block to exactly the size asked for: a longer one is cut, a shorter one padded with
  // zeros.
  data.resize(dataBytes, 0);
  // Without this entry the remainder below would divide by zero when no record fits whole; all
  // pointers are then 0.
  if (offsets.empty()) offsets.push_back(0);
  for (int32_t i = 0; i < shape.pointers; ++i) {
    // Pointers go round the offsets that are left, so a shape with more pointers than records has
    // several pointers to one mesh. With 7 offsets, pointer 9 repeats offset 2.
    pointers->push_back(offsets[static_cast<size_t>(i) % offsets.size()]);
  }
  return data;
}

namespace {

// A tree whose nodes push, keep and pop in turn, and a pose that turns each
// mesh a little, in both rotation forms.
void AddModel(build::Tail& tail, int32_t id, int meshes, int firstMesh, int32_t frameWord,
              bool animated) {
  // The model's start in the tree counts the words already there, so it must be taken before this
  // model's nodes are appended.
  const auto treeStart = static_cast<int32_t>(tail.meshTree.size());
  for (int k = 1; k < meshes; ++k) {
    // The first mesh has no node, hence the start at 1. Nodes 1, 4, 7 push, 3, 6, 9 pop and the
    // others do neither, so each pop follows a push of its own and the stack never runs below
    // empty.
    const int32_t flags = k % 3 == 1 ? build::kTreePush : k % 3 == 0 ? build::kTreePop : 0;
    const auto node = build::TreeNode(flags, 10 * (k % 4), -40, 5 * (k % 5));
    tail.meshTree.insert(tail.meshTree.end(), node.begin(), node.end());
  }
  std::vector<build::FrameRotation> rotations;
  for (int k = 0; k < meshes; ++k) {
    using R = build::FrameRotation;
    rotations.push_back(k % 2 == 0 ? R{10 * k, 20 * k, 30 * k, R::kThreeAxes}
                                   : R{0, 40 * k, 0, R::kAboutY});
  }
  const std::vector<int16_t> frame =
      build::FrameWords(45, {-100, 100, -300, 0, -50, 50}, {0, -200, 0}, rotations);
  // Room is added only if this frame passes the end. The copy overwrites whatever lies there, so
  // `frameWord` has to be clear of earlier frames that are to stay whole.
  if (tail.frames.size() < static_cast<size_t>(frameWord) + frame.size()) {
    tail.frames.resize(static_cast<size_t>(frameWord) + frame.size(), 0);
  }
  std::copy(frame.begin(), frame.end(), tail.frames.begin() + frameWord);
  // `frameWord` counts 16-bit words, while the model holds a byte offset, hence the doubling. An
  // animated model takes its own id as animation number; any other keeps the builder's default,
  // which ObjectListBytes tests for.
  tail.models.push_back({id, static_cast<uint16_t>(meshes), static_cast<uint16_t>(firstMesh),
                         treeStart, 2 * frameWord,
                         animated ? static_cast<uint16_t>(id) : build::Model{}.firstAnimation});
}

}  // namespace

// Builds the object lists of a shape. ObjectListBytes calls it again to measure them, so the
// result must depend on the shape alone.
build::Tail ObjectsTail(const LevelShape& shape) {
  build::Tail tail;
  tail.animations = shape.models;
  tail.frames.assign(static_cast<size_t>(std::max(shape.frameWords, 0)), 0);
  // A model has at most 20 meshes, so a first mesh below pointers - 20 keeps its whole run inside
  // the pointer list, provided there are more than 20 pointers.
  const int spread = std::max(1, shape.pointers - 20);
  for (int i = 0; i < shape.models; ++i) {
    const int meshes = i == 0 ? 15 : 1 + (i * 7) % 20;
    // Spaces the frames evenly over the frame words; the product is taken in 64 bits so that a
    // large shape does not overflow. With 1000 words and 10 models, model 3 starts at word 300.
    const auto frameWord =
        static_cast<int32_t>(int64_t{shape.frameWords} * i / std::max(shape.models, 1));
    // Models 9, 19, 29 and so on get no animation, so readers meet both cases.
    AddModel(tail, i, meshes, (i * 13) % spread, frameWord, i % 10 != 9);
  }
  for (int i = 0; i < shape.staticMeshes; ++i) {
    // Static meshes take ids from 100 up and step through the pointers by 17, wrapping at their
    // number, which must not be zero when there are static meshes.
    tail.staticMeshes.push_back({100 + i, static_cast<uint16_t>((i * 17) % shape.pointers), {}, 0});
  }
  return tail;
}

// A level with a single model whose parts are equal reliefs. Each part has its own copy of the
// record and its own pointer, so the model's mesh run starts at pointer 0.
std::vector<uint8_t> ModelLevel(int meshes, int facesPerMesh) {
  build::Level level;
  level.palette = build::GradientPalette();
  std::vector<std::vector<uint8_t>> records(static_cast<size_t>(meshes),
                                            build::BuildRecord(ReliefRecord(facesPerMesh)));
  level.meshData = build::JoinRecords(records, &level.pointers);
  build::Tail tail;
  tail.animations = 1;
  AddModel(tail, 0, meshes, 0, 0, true);
  level.tail = tail;
  return build::BuildLevel(level);
}

namespace {

// Gives model 0 of `tail` (of `meshes` parts) one animation of `keyframes`
// keyframes at rate 5, every part turning in both rotation forms and the
// root moving from one keyframe to the next.
void AnimateFirstModel(build::Tail& tail, int meshes, int keyframes) {
  std::vector<std::vector<int16_t>> frames;
  for (int k = 0; k < keyframes; ++k) {
    std::vector<build::FrameRotation> rotations;
    for (int part = 0; part < meshes; ++part) {
      using R = build::FrameRotation;
      // The turn grows by 37 a keyframe and 11 a part, so neighbouring keyframes differ for each
      // part and there is something to interpolate. Part 2 at keyframe 3 has 111 + 22 = 133.
      const int turn = 37 * k + 11 * part;
      rotations.push_back(part % 2 == 0 ? R{turn % 1024, (2 * turn) % 1024, 5 * k, R::kThreeAxes}
                                        : R{0, (3 * turn) % 1024, 0, R::kAboutY});
    }
    frames.push_back(build::FrameWords(45, {-100, 100, -300, 0, -50, 50},
                                       {static_cast<int16_t>(10 * k), -200, 0}, rotations));
  }
  // Keyframes lie 5 ticks apart, so 7 of them end at tick 30. At least one keyframe is needed, or
  // the last tick would wrap round. The animation is followed by number 0, which is itself.
  build::Animation animation{
      .rate = 5, .lastTick = static_cast<uint16_t>(5 * (keyframes - 1)), .next = 0};
  // Replaces the single frame that AddModel wrote, so this must run after AddModel; the model's
  // frame offset of 0 still points at the first keyframe. The call also fills in `frameSize`, so
  // the animation is copied into the tail only afterwards.
  tail.frames = build::KeyframeWords(45, frames, &animation.frameSize);
  tail.animationRecords = {animation};
  tail.animations = 0;
}

}  // namespace

// The relief model of ModelLevel with real keyframes. AddModel has to come before
// AnimateFirstModel, which replaces the frames it leaves.
std::vector<uint8_t> AnimatedModelLevel(int meshes, int facesPerMesh, int keyframes) {
  build::Level level;
  level.palette = build::GradientPalette();
  std::vector<std::vector<uint8_t>> records(static_cast<size_t>(meshes),
                                            build::BuildRecord(ReliefRecord(facesPerMesh)));
  level.meshData = build::JoinRecords(records, &level.pointers);
  build::Tail tail;
  AddModel(tail, 0, meshes, 0, 0, true);
  AnimateFirstModel(tail, meshes, keyframes);
  level.tail = tail;
  return build::BuildLevel(level);
}

std::vector<uint8_t> TexturedAnimatedModelLevel(int meshes, int facesPerMesh, int keyframes) {
  build::Level level = TexturedLevelRecipe();
  std::vector<std::vector<uint8_t>> records(static_cast<size_t>(meshes),
                                            build::BuildRecord(ReliefRecord(facesPerMesh)));
  // The recipe's pointers belong to mesh data that is replaced on the next line.
  level.pointers.clear();
  level.meshData = build::JoinRecords(records, &level.pointers);
  build::Tail& tail = level.tail.value();  // the pieces are in it
  AddModel(tail, 0, meshes, 0, 0, true);
  AnimateFirstModel(tail, meshes, keyframes);
  return build::BuildLevel(level);
}

namespace {

// A ring of 12 vertices of radius 20 about the vertical at height `y`, and 12
// textured triangles from it to the point 10 below its middle.
build::CompressedRecord RingRecord(int16_t y) {
  build::CompressedRecord record;
  for (int k = 0; k < 12; ++k) {
    // Steps of a sixth of π put the 12 vertices 30 degrees apart.
    const double a = k * 3.14159265358979 / 6;
    record.vertices.push_back({static_cast<int16_t>(std::lround(20 * std::cos(a))), y,
                               static_cast<int16_t>(std::lround(20 * std::sin(a)))});
  }
  record.vertices.push_back({0, static_cast<int16_t>(y + 10), 0});
  for (uint16_t k = 0; k < 12; ++k) {
    // The remainder closes the ring by joining vertex 11 to vertex 0. Vertex 12 is the point added
    // last, and each triangle has its own texture, 0 to 11.
    record.tri1.push_back({k, static_cast<uint16_t>((k + 1) % 12), 12, k, 0});
  }
  return record;
}

// A relief as a TR4 mesh: every face textured.
build::CompressedRecord CompressedRelief(int faces) {
  const build::Record relief = ReliefRecord(faces);
  build::CompressedRecord record;
  record.vertices = relief.vertices;
  record.normals = relief.normals;
  for (const auto& q : relief.rect1) record.rect1.push_back({q[0], q[1], q[2], q[3], q[4], 0});
  for (const auto& q : relief.rect2) {
    // Coloured quads join the textured list with their colour number used as a texture number. The
    // remainder keeps it within the 300 pieces that PlayerLevel makes.
    record.rect1.push_back({q[0], q[1], q[2], q[3], static_cast<uint16_t>(q[4] % 300), 0});
  }
  for (const auto& t : relief.tri1) record.tri1.push_back({t[0], t[1], t[2], t[3], 0});
  for (const auto& t : relief.tri2) {
    record.tri1.push_back({t[0], t[1], t[2], static_cast<uint16_t>(t[3] % 300), 0});
  }
  return record;
}

}  // namespace

// A compressed level whose body, joints and hair are separate models over one run of meshes.
// `extras` decides only whether the joint and hair models are listed; their meshes are in the data
// either way, so the mesh data is the same for both.
std::vector<uint8_t> PlayerLevel(int facesPerMesh, bool extras) {
  build::CompressedLevel level;
  level.pageCounts = {2, 0, 0};
  level.pages32.resize(size_t{2} * 256 * 256 * 4);
  for (size_t t = 0; t < level.pages32.size() / 4; ++t) {
    // The row starts again at 0 after 65536 texels, so both pages hold the same picture.
    const auto u = static_cast<uint8_t>(t % 256), v = static_cast<uint8_t>((t / 256) % 256);
    level.pages32[4 * t] = u;
    level.pages32[4 * t + 1] = v;
    level.pages32[4 * t + 2] = static_cast<uint8_t>(u ^ v);
    level.pages32[4 * t + 3] = 255;
  }
  level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  // The order of the records fixes the first mesh of each model below: rings from 0, reliefs from
  // kPlayerParts, joints from twice that and hair from three times that. Adding or moving a group
  // means changing those numbers too.
  std::vector<std::vector<uint8_t>> records;
  for (int p = 0; p < kPlayerParts; ++p)
    records.push_back(build::BuildCompressedRecord(RingRecord(0)));
  for (int p = 0; p < kPlayerParts; ++p) {
    records.push_back(build::BuildCompressedRecord(CompressedRelief(facesPerMesh)));
  }
  // A joint's ring at the foot of its part, where the part above it ends.
  for (int p = 0; p < kPlayerParts; ++p)
    records.push_back(build::BuildCompressedRecord(RingRecord(36)));
  for (int k = 0; k < 6; ++k) records.push_back(build::BuildCompressedRecord(RingRecord(0)));
  level.meshData = build::JoinRecords(records, &level.pointers);
  build::CompressedTail tail;
  for (int p = 1; p < kPlayerParts; ++p) {
    // Each part stands 72 above the one before it, the height of a relief, as y grows downwards.
    // These nodes must come first, since the body and joint models start at tree word 0.
    const auto node = build::TreeNode(0, 0, -72, 0);
    tail.meshTree.insert(tail.meshTree.end(), node.begin(), node.end());
  }
  // The hair's nodes follow the player's in the same tree, so their start is noted before they are
  // added.
  const auto hairTree = static_cast<int32_t>(tail.meshTree.size());
  for (int k = 1; k < 6; ++k) {
    const auto node = build::TreeNode(0, 0, 12, 0);
    tail.meshTree.insert(tail.meshTree.end(), node.begin(), node.end());
  }
  tail.frames = {0, 0, 0, 0};
  // Model 0 has the plain rings and model 8 the reliefs, over the same tree and frame.
  // PlayerFrame's face count without extras is that of the reliefs alone, so the rings of model 0
  // must not be drawn with them.
  tail.models = {{0, kPlayerParts, 0, 0, 0, 0xFFFF}, {8, kPlayerParts, kPlayerParts, 0, 0, 0xFFFF}};
  if (extras) {
    tail.models.push_back({9, kPlayerParts, 2 * kPlayerParts, 0, 0, 0xFFFF});
    tail.models.push_back({30, 6, 3 * kPlayerParts, hairTree, 0, 0xFFFF});
  }
  for (int i = 0; i < 300; ++i) {
    // The pieces are squares of 32 texels, eight to a row. Piece 9 lies on page 1 with u and v
    // from 32 to 64; after 64 pieces the squares repeat.
    const int u = (i * 32) % 256, v = ((i / 8) * 32) % 256;
    tail.objectTextures.push_back(build::Piece(static_cast<uint16_t>(i % 2), u, v, u + 32, v + 32));
  }
  level.tail = build::BuildCompressedTail(false, tail);
  return build::BuildCompressedLevel(level);
}

// One mesh each of 100, 200, 300, 400 and 500 faces, then the capacity mesh, with no objects, for
// measuring how work grows with the mesh.
std::vector<uint8_t> GrowingMeshesLevel() {
  build::Level level;
  level.palette = build::GradientPalette();
  std::vector<std::vector<uint8_t>> records;
  for (int faces = 100; faces <= 500; faces += 100) {
    records.push_back(build::BuildRecord(ReliefRecord(faces)));
  }
  records.push_back(build::BuildRecord(CapacityRecord()));
  level.meshData = build::JoinRecords(records, &level.pointers);
  return build::BuildLevel(level);
}

// The textured level before it becomes bytes, so that other builders here can swap its meshes and
// rooms while keeping its pages and pieces.
build::Level TexturedLevelRecipe() {
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < kTexturedPages; ++p) {
    const auto eight =
        build::Page8([p](int u, int v) { return static_cast<uint8_t>((u ^ v) + p); });
    const auto sixteen = build::Page16([p](int u, int v) {
      // The last argument is false where 7u + 3v is a multiple of 23, which is about one texel in
      // 23, starting with the corner at u = 0 and v = 0.
      return build::Texel16((u + p) / 8, v / 8, (u ^ v) / 8, (u * 7 + v * 3) % 23 != 0);
    });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
  }
  std::vector<build::ObjectTexture> pieces;
  for (int i = 0; i < kTexturedPieces; ++i) {
    const int u = (i * 32) % 256, v = ((i / 8) * 32) % 256;
    // The first test wins where both hold: piece 17 gets attribute 2, but piece 170 gets 1.
    const uint16_t attribute = i % 10 == 0 ? 1 : (i % 17 == 0 ? 2 : 0);
    pieces.push_back(
        build::Piece(static_cast<uint16_t>(i % kTexturedPages), u, v, u + 32, v + 32, attribute));
  }
  std::vector<int32_t> pointers;
  std::vector<uint8_t> data = build::JoinRecords({build::BuildRecord(ReliefRecord())}, &pointers);
  return build::TexturedLevel(45, kTexturedPages, std::move(pages8), std::move(pages16),
                              std::move(pieces), std::move(data), std::move(pointers));
}

// The still counterpart of TexturedAnimatedModelLevel: the recipe's tail is extended in place,
// because a new one would lose the texture pieces.
std::vector<uint8_t> TexturedModelLevel(int meshes, int facesPerMesh) {
  build::Level level = TexturedLevelRecipe();
  std::vector<std::vector<uint8_t>> records(static_cast<size_t>(meshes),
                                            build::BuildRecord(ReliefRecord(facesPerMesh)));
  level.pointers.clear();
  level.meshData = build::JoinRecords(records, &level.pointers);
  build::Tail& tail = level.tail.value();  // the pieces are in it
  tail.animations = 1;
  AddModel(tail, 0, meshes, 0, 0, true);
  return build::BuildLevel(level);
}

std::vector<uint8_t> TexturedLevel() { return build::BuildLevel(TexturedLevelRecipe()); }

namespace {

// The object IDs of the whole level's three static meshes.
constexpr std::array<int32_t, 3> kWholeLevelStaticIds{10, 11, 12};

// A box `2 × half` wide and `height` high standing on the origin (y up is
// negative), its sides `storeys` quads high, capped top and bottom: textured
// quads from piece `firstPiece` on, every third side face a palette colour.
build::Record BoxRecord(int half, int height, int storeys, int firstPiece) {
  build::Record record;
  const std::array<std::array<int, 2>, 4> corners{
      {{-half, -half}, {half, -half}, {half, half}, {-half, half}}};
  // Rings of four corners from the ground up, storeys + 1 of them, so corner c of ring s is vertex
  // 4s + c. A box 1024 high with 2 storeys has rings at y 0, -512 and -1024.
  for (int s = 0; s <= storeys; ++s) {
    for (const auto& [x, z] : corners) {
      record.vertices.push_back({static_cast<int16_t>(x),
                                 static_cast<int16_t>(-height * s / storeys),
                                 static_cast<int16_t>(z)});
      record.normals.push_back({static_cast<int16_t>(x > 0 ? 9000 : -9000), 0,
                                static_cast<int16_t>(z > 0 ? 9000 : -9000)});
    }
  }
  int piece = firstPiece;
  for (int s = 0; s < storeys; ++s) {
    for (int side = 0; side < 4; ++side) {
      // The remainder lets side 3 run from corner 3 back to corner 0.
      const auto at = [&](int storey, int corner) { return Word(4 * storey + corner % 4); };
      const std::array<uint16_t, 5> quad{at(s, side), at(s, side + 1), at(s + 1, side + 1),
                                         at(s + 1, side), 0};
      // A piece number is used up only by textured faces. The box of 2 storeys from piece 40 has
      // coloured faces 2 and 5, six textured sides with pieces 40 to 45, and caps with 46 and 47.
      if ((s * 4 + side) % 3 == 2) {
        record.rect2.push_back({quad[0], quad[1], quad[2], quad[3], Word(16 + 8 * side)});
      } else {
        record.rect1.push_back(
            {quad[0], quad[1], quad[2], quad[3], Word(piece++ % kTexturedPieces)});
      }
    }
  }
  const auto top = Word(4 * storeys);
  // The bottom takes its corners in the opposite order to the top, so that the two caps face away
  // from each other.
  record.rect1.push_back({3, 2, 1, 0, Word(piece++ % kTexturedPieces)});
  record.rect1.push_back(
      {top, Word(top + 1), Word(top + 2), Word(top + 3), Word(piece % kTexturedPieces)});
  return record;
}

size_t FacesOf(const build::Record& record) {
  return record.rect1.size() + record.tri1.size() + record.rect2.size() + record.tri2.size();
}

// The light a room vertex is given: bright (a small value) near the middle
// of the room, dimmer towards its walls, with a little unevenness.
uint16_t RoomVertexLight(int x, int z, int width, int depth, int salt) {
  // Both distances run from -1 at one wall through 0 in the middle to 1 at the other. Halving the
  // sum of their squares makes `away` exactly 1 in the corners.
  const double dx = (x - width / 2.0) / (width / 2.0), dz = (z - depth / 2.0) / (depth / 2.0);
  const double away = std::min(1.0, std::sqrt((dx * dx + dz * dz) / 2.0));
  const int unevenness = (x * 7 + z * 13 + salt * 31) % 600;
  // The result lies between 1200 and 7399, as the unevenness stays below 600. A corner at x = 0
  // and z = 0 with salt 0 gets 1200 + 5600 = 6800.
  return static_cast<uint16_t>(1200 + std::lround(5600 * away) + unevenness);
}

// An opening of a room of the whole level into its neighbour: the room it
// opens into and the y of its bottom (a sector below its top); -1 for none.
struct Opening {
  // The default of -1 marks a wall without a neighbour; both the walls and the portals test for
  // it.
  int32_t room = -1;
  int32_t bottom = 0;
};
// The openings of a room on its sides at x 0, x across, z 0 and z deep.
using Openings = std::array<Opening, 4>;
// The sectors of a side that an opening spans: the two about its middle.
constexpr int kOpeningSectors = 2;

// One room of the whole level, `index` of it, at (x, z) with its floor at
// `floor`: `across` × `deep` sectors, `storeys` sectors high, opening into
// its neighbours through `openings`, a portal each.
build::Room WholeLevelRoom(int index, int32_t x, int32_t z, int32_t floor, int across, int deep,
                           int storeys, const Openings& openings) {
  build::RoomContent c;
  c.x = x;
  c.z = z;
  c.yBottom = floor;
  c.yTop = floor - 1024 * storeys;
  const int width = 1024 * across, depth = 1024 * deep;
  // Maps a position to its vertex number, so that faces meeting at a point share one vertex. x and
  // z are relative to the room, while y is the level's own height.
  std::map<std::array<int, 3>, uint16_t> made;
  auto vertex = [&](int vx, int vy, int vz) {
    // The size is read before the insertion, so a new position gets the next free number, which is
    // also its place in `c.vertices`. The two must grow together.
    const auto [found, added] = made.try_emplace({vx, vy, vz}, Word(static_cast<int>(made.size())));
    if (added) {
      build::RoomVertex v{static_cast<int16_t>(vx), static_cast<int16_t>(vy),
                          static_cast<int16_t>(vz)};
      v.light = RoomVertexLight(vx, vz, width, depth, index);
      v.second = v.light;
      c.vertices.push_back(v);
    }
    return found->second;
  };
  int piece = (index * 97) % kTexturedPieces;
  auto next = [&] {
    const uint16_t word = Word(piece);
    // Steps of 13 give neighbouring faces different pieces, and each room starts 97 further on.
    piece = (piece + 13) % kTexturedPieces;
    return word;
  };
  for (int k = 0; k < deep; ++k) {
    for (int i = 0; i < across; ++i) {
      const int x0 = 1024 * i, x1 = x0 + 1024, z0 = 1024 * k, z1 = z0 + 1024;
      const uint16_t a = vertex(x0, floor, z0), b = vertex(x1, floor, z0),
                     d = vertex(x1, floor, z1), e = vertex(x0, floor, z1);
      // Every fourth floor sector is split into two triangles, so a room has faces of both kinds;
      // the room's index shifts the pattern.
      if ((i + k * across + index) % 4 == 0) {
        c.triangles.push_back({e, d, a, next()});
        c.triangles.push_back({d, b, a, next()});
      } else {
        c.quads.push_back({e, d, b, a, next()});
      }
      // The ceiling lists its corners in the opposite order to the floor, since the two are seen
      // from opposite sides.
      c.quads.push_back({vertex(x0, c.yTop, z0), vertex(x1, c.yTop, z0), vertex(x1, c.yTop, z1),
                         vertex(x0, c.yTop, z1), next()});
    }
  }
  // The walls: along each side a quad per sector and storey; where an
  // opening is, the wall below it and the wall above it.
  auto wall = [&](int xa, int za, int xb, int zb, const Opening* opening) {
    auto quad = [&](int low, int high) {
      c.quads.push_back({vertex(xa, low, za), vertex(xb, low, zb), vertex(xb, high, zb),
                         vertex(xa, high, za), next()});
    };
    if (opening != nullptr) {
      // A smaller y is higher, so this wall exists only when the opening starts above this room's
      // floor, as it does towards a neighbour with a higher floor.
      if (opening->bottom < floor) quad(floor, opening->bottom);
      // An opening is 1024 high. PlanWholeLevel puts its bottom at most 768 above the floor and
      // makes rooms at least 2048 high, so this wall is never less than 256 high.
      quad(opening->bottom - 1024, c.yTop);
      return;
    }
    for (int s = 0; s < storeys; ++s) {
      const int low = floor - 1024 * s;
      quad(low, low - 1024);
    }
  };
  // Whether sector `at` of a side of `sectors` lies in its opening.
  auto opened = [](const Opening& opening, int at, int sectors) {
    // For 7 sectors this gives (7 - 2) / 2 = 2, so the opening takes sectors 2 and 3; for 6
    // sectors it gives the same two. The portals repeat this sum and must agree with it.
    const int first = (sectors - kOpeningSectors) / 2;
    return opening.room >= 0 && at >= first && at < first + kOpeningSectors ? &opening : nullptr;
  };
  for (int i = 0; i < across; ++i) {
    // The four sides are walked as one loop round the room, so opposite walls run in opposite
    // directions and the corner order is the same for each wall as seen from inside.
    wall(1024 * i, 0, 1024 * (i + 1), 0, opened(openings[2], i, across));
    wall(1024 * (i + 1), depth, 1024 * i, depth, opened(openings[3], i, across));
  }
  for (int k = 0; k < deep; ++k) {
    wall(0, 1024 * (k + 1), 0, 1024 * k, opened(openings[0], k, deep));
    wall(width, 1024 * k, width, 1024 * (k + 1), opened(openings[1], k, deep));
  }
  // A portal through each opening, its normal pointing into the room.
  for (size_t side = 0; side < openings.size(); ++side) {
    const Opening& opening = openings[side];
    if (opening.room < 0) continue;
    const bool alongZ = side < 2;  // a side at an x, running along z
    const int sectors = alongZ ? deep : across;
    const int from = 1024 * ((sectors - kOpeningSectors) / 2), to = from + 1024 * kOpeningSectors;
    const int at = side == 1 ? width : side == 3 ? depth : 0;
    // Sides 0 and 2 lie at coordinate 0, where inward is the positive direction; sides 1 and 3 lie
    // at the far end, where it is negative.
    const auto inward = static_cast<int16_t>(side % 2 == 0 ? 1 : -1);
    build::Portal portal;
    portal.room = static_cast<uint16_t>(opening.room);
    portal.normal =
        alongZ ? std::array<int16_t, 3>{inward, 0, 0} : std::array<int16_t, 3>{0, 0, inward};
    const std::array<std::array<int, 2>, 4> corners{{{from, opening.bottom},
                                                     {to, opening.bottom},
                                                     {to, opening.bottom - 1024},
                                                     {from, opening.bottom - 1024}}};
    for (size_t k = 0; k < 4; ++k) {
      const auto along = static_cast<int16_t>(corners[k][0]);
      const auto y = static_cast<int16_t>(corners[k][1]);
      const auto across16 = static_cast<int16_t>(at);
      portal.corners[k] = alongZ ? std::array<int16_t, 3>{across16, y, along}
                                 : std::array<int16_t, 3>{along, y, across16};
    }
    c.portals.push_back(portal);
  }
  // Rooms with an even index get one static mesh and those with an odd index two, in the middle of
  // sectors 1 and 3 along x. Unlike the vertices, their positions include the room's own x and z.
  for (int s = 0; s <= index % 2; ++s) {
    c.statics.push_back({x + 1024 * (1 + 2 * s) + 512, floor, z + 1024 + 512,
                         static_cast<uint16_t>(16384 * (s + index)), Word(2048 + 1024 * s),
                         Word(kWholeLevelStaticIds[static_cast<size_t>(index + s) % 3])});
  }
  build::Room room;
  room.sectorsX = static_cast<uint16_t>(across);
  room.sectorsZ = static_cast<uint16_t>(deep);
  room.content = c;
  return room;
}

struct WholeLevelPlan {
  build::Level level;
  int64_t faces = 0;
};

// Builds the whole level and counts its faces in the same pass, so that the count follows whatever
// is placed. Each instance of a mesh counts again, although its data is stored once.
WholeLevelPlan PlanWholeLevel() {
  WholeLevelPlan plan;
  build::Level& level = plan.level;
  level = TexturedLevelRecipe();
  // The meshes: the three static meshes, then the parts of the two models
  // (their pointers sharing records, as levels share a mesh between entries).
  const std::vector<build::Record> records = {BoxRecord(256, 512, 1, 0),
                                              BoxRecord(160, 1024, 2, 40),
                                              BoxRecord(128, 2048, 4, 80), ReliefRecord(40)};
  std::vector<std::vector<uint8_t>> bytes;
  bytes.reserve(records.size());
  for (const build::Record& record : records) bytes.push_back(build::BuildRecord(record));
  std::vector<int32_t> offsets;
  level.meshData = build::JoinRecords(bytes, &offsets);
  constexpr int kBoxesModel = 5, kReliefsModel = 3;
  // Entries 0 to 2 are the static meshes, 3 to 7 the first model's parts and 8 to 10 the second's.
  // The first-mesh numbers passed to AddModel below rest on this order.
  level.pointers = {offsets[0], offsets[1], offsets[2]};
  level.pointers.insert(level.pointers.end(), kBoxesModel, offsets[1]);
  level.pointers.insert(level.pointers.end(), kReliefsModel, offsets[3]);
  const std::array<int64_t, 2> modelFaces{
      kBoxesModel * static_cast<int64_t>(FacesOf(records[1])),
      kReliefsModel * static_cast<int64_t>(FacesOf(records[3]))};

  build::Tail& tail = level.tail.value();  // the pieces are in it
  tail.entities = 0;
  for (size_t i = 0; i < 3; ++i) {
    tail.staticMeshes.push_back({kWholeLevelStaticIds[i], static_cast<uint16_t>(i), {}, 0});
  }
  AddModel(tail, 0, kBoxesModel, 3, 0, false);
  // The second frame starts at word 100, well past the first, which takes 9 + 2 × 5 = 19 words by
  // the count that ObjectListBytes uses.
  AddModel(tail, 1, kReliefsModel, 3 + kBoxesModel, 100, false);

  level.rooms.clear();
  level.floorWords = 1;
  // The rooms fill a grid, each opening into its neighbours along x and z
  // through the middle of the wall between them, as a real level's rooms
  // join through their portals.
  constexpr int kAcross = 7, kDeep = 6;
  // The rooms are taken to fill whole rows: a room in a part-filled last row would be outside this
  // limit and get no opening.
  constexpr int kAlong = kWholeLevelRooms / kWholeLevelAcross;
  // Floors rise in steps of 256 along the diagonals, from 0 to -768, and then drop back to 0.
  auto floorAt = [](int gx, int gz) { return -256 * ((gx + gz) % 4); };
  for (int r = 0; r < kWholeLevelRooms; ++r) {
    const int gx = r % kWholeLevelAcross, gz = r / kWholeLevelAcross;
    const int storeys = r % 5 == 0 ? 3 : 2;
    const int32_t x = 1024 * kAcross * gx, z = 1024 * kDeep * gz, floor = floorAt(gx, gz);
    Openings openings;
    auto open = [&](size_t side, int ox, int oz) {
      if (ox < 0 || ox >= kWholeLevelAcross || oz < 0 || oz >= kAlong) return;
      // The opening starts at the higher of the two floors. Both neighbours compute the same
      // minimum, and rooms are equal in plan, so the two sides of an opening coincide.
      openings[side] = {oz * kWholeLevelAcross + ox, std::min(floor, floorAt(ox, oz))};
    };
    open(0, gx - 1, gz);
    open(1, gx + 1, gz);
    open(2, gx, gz - 1);
    open(3, gx, gz + 1);
    level.rooms.push_back(WholeLevelRoom(r, x, z, floor, kAcross, kDeep, storeys, openings));
    const build::RoomContent& c = *level.rooms.back().content;
    plan.faces += static_cast<int64_t>(c.quads.size() + c.triangles.size());
    for (const build::StaticInstance& s : c.statics) {
      // The mesh ids are consecutive and in the order of the first three records, so the
      // difference is the record's index. Changing either order would spoil the face count.
      const auto which = static_cast<size_t>(s.meshId - kWholeLevelStaticIds[0]);
      plan.faces += static_cast<int64_t>(FacesOf(records[which]));
    }
    // Rooms 3, 9, 15 and so on get an item in their middle, with the two models taking turns.
    if (r % 6 == 3) {
      const int model = (r / 6) % 2;
      tail.items.push_back({static_cast<int16_t>(model), static_cast<uint16_t>(r),
                            x + 512 * kAcross, floor, z + 512 * kDeep,
                            static_cast<uint16_t>(r * 4096),
                            static_cast<int16_t>(r % 3 == 0 ? -1 : 2000)});
      plan.faces += modelFaces[static_cast<size_t>(model)];
    }
  }
  return plan;
}

}  // namespace

build::Level WholeLevelRecipe() { return PlanWholeLevel().level; }

std::vector<uint8_t> WholeLevel() { return build::BuildLevel(WholeLevelRecipe()); }

// Plans the whole level anew just for the number, so it is best called outside a timed loop.
int64_t WholeLevelFaces() { return PlanWholeLevel().faces; }

// Adds up the parts a mesh reader needs from TexturedLevel; the texture pages are left out of the
// sum.
int64_t TexturedLevelNeededBytes() {
  const build::Level level = TexturedLevelRecipe();
  const int64_t counts = 4 /* version */ + 4 /* textiles */ + 2 /* rooms */ +
                         static_cast<int64_t>(level.rooms.size()) * 14 + 4 /* floor words */ +
                         4 /* mesh words */ + 4 /* pointers */;
  // Mesh data is counted in 16-bit words, so an odd length is rounded up: 101 bytes count as 102.
  const int64_t meshBytes = (static_cast<int64_t>(level.meshData.size()) + 1) / 2 * 2;
  return counts + 768 + meshBytes + 4 * static_cast<int64_t>(level.pointers.size());
}

// The same sum for a LargeLevel, taken from the shape without building it. One room, 1000 mesh
// words and 10 pointers give 2000 + 40 + 768 + 36 = 2844 bytes.
int64_t NeededBytes(const LevelShape& shape) {
  const int64_t counts = 4 /* version */ + 4 /* textiles */ + 2 /* rooms */ +
                         int64_t{shape.rooms} * 14 /* per room: 4 + 2 + 2 + 2 + 2 + 2 */ +
                         4 /* floor words */ + 4 /* mesh words */ + 4 /* pointers */;
  return int64_t{shape.meshWords} * 2 + int64_t{shape.pointers} * 4 + 768 + counts;
}

// Measures the object lists by building the same tail that LargeLevel uses, then adds the first
// frame of each animated model.
int64_t ObjectListBytes(const LevelShape& shape) {
  const build::Tail tail = ObjectsTail(shape);
  int64_t bytes = int64_t{8} * 4 /* the counts up to the static meshes */ +
                  4 * static_cast<int64_t>(tail.meshTree.size()) +
                  18 * static_cast<int64_t>(tail.models.size()) +
                  32 * static_cast<int64_t>(tail.staticMeshes.size());
  for (const build::Model& model : tail.models) {
    // A model that kept the builder's default has no animation and adds no frame bytes.
    if (model.firstAnimation == build::Model{}.firstAnimation) continue;
    const int64_t left = static_cast<int64_t>(tail.frames.size()) - model.frameOffset / 2;
    // A frame is counted as nine words and two for each mesh, so 15 meshes make 39 words or 78
    // bytes. The clamp stops the count at the end of the frame words when a model starts near it.
    bytes += 2 * std::clamp<int64_t>(9 + 2 * int64_t{model.meshCount}, 0, left);
  }
  return bytes;
}

// The limit for reading a large level with its object lists: the two sums plus an allowance of
// 65536 bytes.
int64_t ReadBound(const LevelShape& shape) {
  return NeededBytes(shape) + ObjectListBytes(shape) + int64_t{64} * 1024;
}

LevelFileOnDisk::LevelFileOnDisk(const std::vector<uint8_t>& bytes, const std::string& name) {
  // The process number keeps programs running at once apart, and the counter keeps the files of
  // one process apart, also when several threads make them.
  static std::atomic<int> serial{0};
  directory_ = std::filesystem::temp_directory_path() /
               ("facetwell-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(directory_);
  path_ = (directory_ / name).string();
  if (!build::WriteFile(path_, bytes)) throw std::runtime_error("cannot write " + path_);
  size_ = static_cast<int64_t>(bytes.size());
}

LevelFileOnDisk::~LevelFileOnDisk() {
  // The error code form is used so that a folder that cannot be removed does not raise a
  // filesystem error from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

// Totals of the process since it started, so a measurement is the difference between two calls.
// Both stay 0 where the system has no such file.
ProcessReads ReadsSoFar() {
  ProcessReads reads;
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    // Linux counts here the bytes that read calls returned, including those served from its page
    // cache, and not only what came from the disk.
    if (key == "rchar:") reads.bytes = value;
    if (key == "syscr:") reads.calls = value;
  }
  return reads;
}

}  // namespace facetwell::bench
