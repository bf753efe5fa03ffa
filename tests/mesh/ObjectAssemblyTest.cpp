// Assembling objects: the rest pose of a model against positions worked out
// by hand (the mesh tree's push and pop, both rotation encodings and the
// one-axis form, the swapped words of version 32), the calm cases of real
// files, and damaged objects, which keep the parts before the damage.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/Errors.h"
#include "mesh/ObjectAssembly.h"
#include "tests/support/ObjectLevel.h"
#include "tools/CompressedLevelBuilder.h"

namespace facetwell {
namespace {

using testing::MarkerMesh;
using testing::ObjectLevelBytes;
using testing::PoseMeshes;
using testing::PoseTail;
using R = build::FrameRotation;
using Point = std::array<float, 3>;

// Builds small levels in memory, reads them back through the level reader and assembles single
// objects from the result, so an expectation covers the whole way from bytes to placed vertices.
// Build and BuildCompressed both yield a Built, whose level and object list Assemble needs
// together. Several tests change a shared three-part model a little per case, then compare marker
// positions, or the error and what was kept before it. A marker away from its mesh's origin shows
// the turn, while the vertex at the origin shows the offset alone.
struct Built {
  LevelData level;
  LevelObjects objects;
};

Built Build(int32_t version, const std::vector<build::Record>& meshes, const build::Tail& tail) {
  const LevelRead read = testing::ReadBuiltLevel(ObjectLevelBytes(version, meshes, tail));
  EXPECT_TRUE(read.Complete());
  return {read.level, ReadObjects(read.level)};
}

// listIndex is a position in the object list, not an object's own number: with PoseTail, 0 is
// model 0, 1 is model 7, 2 is static 10 and 3 is static 11.
AssembledObject Assemble(const Built& built, size_t listIndex) {
  return AssembleObject(built.objects, built.objects.list.at(listIndex), built.level);
}

// Where vertex `vertex` of part `part` went.
Point Placed(const AssembledObject& object, size_t part, int vertex) {
  // Vertices of all parts share one array, so a part's own vertex number needs its firstVertex
  // added. With two vertices per part, vertex 1 of part 2 is entry 5.
  const ObjectVertex& v = object.vertices.at(
      static_cast<size_t>(object.parts.at(part).firstVertex) + static_cast<size_t>(vertex));
  return {v.x, v.y, v.z};
}

void ExpectNear(const Point& actual, const Point& expected) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3) << "axis " << i;
}

// The marker (vertex 0) of each part of an object.
void ExpectMarkers(const AssembledObject& object, const std::vector<Point>& markers) {
  // Stops this helper before it can index a missing part. It does not end the calling test, which
  // goes on after the failure.
  ASSERT_EQ(object.parts.size(), markers.size());
  for (size_t part = 0; part < markers.size(); ++part) {
    SCOPED_TRACE(::testing::Message() << "part " << part);
    ExpectNear(Placed(object, part, 0), markers[part]);
  }
}

TEST(ObjectAssembly, PosesAThreePartModelWithPushAndPopInEveryVersion) {
  // Root at (100, 0, 0) turned a quarter about y, which takes (x, y, z) to
  // (z, y, -x); part 1 hangs 50 up from part 0, turned about x: (x, -z, y);
  // part 2 pops part 0 and sits 20 along z, turned about z: (-y, x, z).
  for (const int32_t version : {32, 45, 0x38}) {
    SCOPED_TRACE(version);
    const Built built = Build(version, PoseMeshes(), PoseTail(version));
    const AssembledObject object = Assemble(built, 0);
    ASSERT_TRUE(object.Complete()) << object.error->what();
    EXPECT_EQ(object.name, "model 0");
    // Each marker is turned by its own part first, then moved by the part's offset, then put
    // through the parent. Part 1: (0, 0, 10) turns to (0, -10, 0), moves to (0, -60, 0), which the
    // root's turn leaves alone, and ends at (100, -60, 0). Part 2: (5, 0, 0) turns to (0, 5, 0),
    // moves to (0, 5, 20), turns with the root to (20, 5, 0) and ends at (120, 5, 0).
    ExpectMarkers(object, {{100, 0, -10}, {100, -60, 0}, {120, 5, 0}});
    // The meshes' origins land on the parts' places.
    ExpectNear(Placed(object, 0, 1), {100, 0, 0});
    ExpectNear(Placed(object, 1, 1), {100, -50, 0});
    ExpectNear(Placed(object, 2, 1), {120, 0, 0});

    // A parent of -1 marks the root, whose offset comes from the frame; the other parts take
    // theirs from the mesh tree. Angles are listed about x, y and z, whatever order the turns are
    // applied in.
    struct PartFacts {
      int32_t mesh, parent;
      std::array<int32_t, 3> offset, angles;
    };
    const std::vector<PartFacts> facts = {
        {0, -1, {100, 0, 0}, {0, 1024, 0}},  // quarter turns, in 4096ths
        {1, 0, {0, -50, 0}, {1024, 0, 0}},
        {2, 0, {0, 0, 20}, {0, 0, 1024}},
    };
    for (size_t i = 0; i < 3; ++i) {
      const ObjectPart& part = object.parts[i];
      EXPECT_EQ(part.meshNumber, facts[i].mesh);
      // The same index serves parts and pointers only because model 0 starts at mesh 0.
      EXPECT_EQ(part.meshOffset, built.level.MeshPointerTable[i]);
      EXPECT_EQ(part.parent, facts[i].parent);
      EXPECT_EQ(part.offset, facts[i].offset);
      EXPECT_EQ(part.angles, facts[i].angles);
      EXPECT_EQ(part.vertexCount, 2);
      EXPECT_EQ(part.faceCount, 1);
    }
    // Each part's triangle, its corners now indices into the object's vertices.
    ASSERT_EQ(object.faces.size(), 3u);
    // Each part adds one face, so face 2 belongs to part 2. Its mesh names corners 1, 0, 1, and
    // the part's vertices start at 4, which gives 5, 4, 5.
    const ObjectFace& face = object.faces[2];
    EXPECT_EQ(face.kind, kTri2);
    EXPECT_EQ(face.part, 2);
    EXPECT_EQ(face.surface, 7);
    EXPECT_EQ((std::array<int32_t, 3>{face.corner[0], face.corner[1], face.corner[2]}),
              (std::array<int32_t, 3>{5, 4, 5}));
  }
}

TEST(ObjectAssembly, TurnsAboutYThenXThenZAndDecodesEveryRotationForm) {
  // Three quarter turns: z takes (10, 20, 30) to (-20, 10, 30), x to
  // (-20, -30, 10), y to (10, -30, 20).
  struct Case {
    int32_t version;
    R rotation;
    std::array<int32_t, 3> angles;
    // Left empty where only the decoded angles are checked.
    std::optional<Point> marker;
  };
  // Rotations go in as 1024ths of a turn and come out as 4096ths, so each value is multiplied by
  // 4: 123, 456, 789 become 492, 1824, 3156. The rows with three different values would show axes
  // that had changed places, which three equal quarter turns cannot.
  const std::vector<Case> cases = {
      {45, R{256, 256, 256, R::kThreeAxes}, {1024, 1024, 1024}, Point{10, -30, 20}},
      {32, R{256, 256, 256, R::kThreeAxes}, {1024, 1024, 1024}, Point{10, -30, 20}},
      {45, R{123, 456, 789, R::kThreeAxes}, {492, 1824, 3156}, std::nullopt},
      {32, R{1023, 65, 1000, R::kThreeAxes}, {4092, 260, 4000}, std::nullopt},
      {0x38, R{1023, 0, 0, R::kAboutX}, {4092, 0, 0}, std::nullopt},
      {45, R{0, 300, 0, R::kAboutY}, {0, 1200, 0}, std::nullopt},
      {0x38, R{0, 0, 512, R::kAboutZ}, {0, 0, 2048}, Point{-10, -20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.version << ", angles " << c.angles[0]
                                      << " " << c.angles[1] << " " << c.angles[2]);
    build::Tail tail;
    // The root offset is zero, so the marker's place shows the rotation alone. A one-part model
    // needs no mesh tree, as nodes start with part 1.
    tail.frames = build::FrameWords(c.version, {}, {0, 0, 0}, {c.rotation});
    tail.models = {{3, 1, 0, 0, 0, 0}};
    const Built built = Build(c.version, {MarkerMesh(10, 20, 30)}, tail);
    const AssembledObject object = Assemble(built, 0);
    ASSERT_TRUE(object.Complete()) << object.error->what();
    EXPECT_EQ(object.parts[0].angles, c.angles);
    if (c.marker) ExpectNear(Placed(object, 0, 0), *c.marker);
  }
}

// A TR4 or TRC level of the marker mesh (10, 20, 30), a model of it posed
// by `frames` and a static mesh of it.
Built BuildCompressed(bool trc, std::vector<int16_t> frames) {
  build::CompressedTail tail;
  tail.frames = std::move(frames);
  tail.models = {{3, 1, 0, 0, 0, 0}};
  tail.staticMeshes = {{40, 0, {}, 0}};
  const LevelRead read = testing::ReadBuiltLevel(
      testing::CompressedMarkerLevelBytes(trc, tail, {10, 20, 30}), "objects.tr4");
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "unknown version");
  return {read.level, ReadObjects(read.level)};
}

TEST(ObjectAssembly, Tr4AndTrcLevelsTurnTheirOneAxisFormIn4096thsOfATurn) {
  // The frame: a box, the root offset (1, 2, 3), then one rotation. A quarter
  // turn about z takes (10, 20, 30) to (-20, 10, 30); all three about y, x
  // and z take it to (10, -30, 20).
  const std::vector<int16_t> header = {0, 0, 0, 0, 0, 0, 1, 2, 3};
  struct Case {
    const char* name;
    std::vector<int16_t> rotation;
    Point marker;
  } cases[] = {
      {"one word about z", {static_cast<int16_t>(0xC000 | 1024)}, {-19, 12, 33}},
      {"one word about y, an eighth",
       {static_cast<int16_t>(0x8000 | 512)},
       {1 + 40 * 0.70710678f, 22, 3 + 20 * 0.70710678f}},
      {"two words",
       build::FrameWords(45, {}, {0, 0, 0}, {R{256, 256, 256, R::kThreeAxes}}),
       {11, -28, 23}},
  };
  for (const bool trc : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (trc ? "TRC, " : "TR4, ") << c.name);
      std::vector<int16_t> frames = header;
      // FrameWords gives a header of its own before the rotation.
      const size_t skip = c.rotation.size() > 1 ? header.size() : 0;
      frames.insert(frames.end(), c.rotation.begin() + static_cast<std::ptrdiff_t>(skip),
                    c.rotation.end());
      const Built built = BuildCompressed(trc, frames);
      ASSERT_EQ(built.objects.list.size(), 2u);
      const AssembledObject model = Assemble(built, 0);
      ASSERT_TRUE(model.Complete()) << model.error->what();
      ExpectNear(Placed(model, 0, 0), c.marker);
      // The static mesh shares the model's mesh but takes neither turn nor offset from the frames.
      const AssembledObject still = Assemble(built, 1);
      ASSERT_TRUE(still.Complete()) << still.error->what();
      ExpectNear(Placed(still, 0, 0), {10, 20, 30});
    }
  }
}

TEST(ObjectAssembly, CalmCasesOfRealFiles) {
  // Without a frame the parts take the tree's offsets alone: part 1 at
  // (0, -50, 0), part 2 at (0, 0, 20) from its parent.
  const std::vector<Point> unposed = {{10, 0, 0}, {0, -50, 10}, {5, 0, 20}};
  struct Case {
    const char* name;
    std::function<void(std::vector<build::Record>&, build::Tail&)> change;
    size_t object;  // in the object list
    std::vector<Point> markers;
  };
  // Frame offsets are in bytes and frames are two-byte words, so twice the word count points
  // exactly at the end. That counts as having no pose, whereas an offset beyond it is an error in
  // the damage test below.
  const std::vector<Case> cases = {
      {"a model without animation", [](auto&, auto& t) { t.models[0].firstAnimation = 0xFFFF; }, 0,
       unposed},
      {"a frame offset at the end of the frames",
       [](auto&, auto& t) { t.models[0].frameOffset = static_cast<int32_t>(2 * t.frames.size()); },
       0, unposed},
      {"a pop on an empty stack: the previous part is the parent",
       [](auto&, auto& t) {
         t.models[0].firstAnimation = 0xFFFF;
         // Part 2 still pops, but nothing was pushed, so it hangs from part 1: (0, -50, 0) plus
         // (0, 0, 20) plus its marker (5, 0, 0) gives (5, -50, 20).
         t.meshTree[0] = 0;  // part 1 no longer pushes
       },
       0,
       {{10, 0, 0}, {0, -50, 10}, {5, -50, 20}}},
      {"a pop and a push together: the popped parent goes back on the stack",
       [](auto& meshes, auto& t) {
         meshes.push_back(MarkerMesh(0, 7, 0));
         t.models[0].meshCount = 4;
         t.models[0].firstAnimation = 0xFFFF;
         // A node has four words and part 1 owns the first, so word 4 starts part 2's node. The
         // node appended below lands at word 8 and becomes part 3's. Were part 0 not put back on
         // the stack, part 3 would hang from part 2 and its marker would land at z 20 instead of
         // 0.
         t.meshTree[4] = build::kTreePop | build::kTreePush;
         for (int32_t word : build::TreeNode(build::kTreePop, 30, 0, 0)) {
           t.meshTree.push_back(word);
         }
       },
       0,
       {{10, 0, 0}, {0, -50, 10}, {5, 0, 20}, {30, 7, 0}}},
      {"meshes shared by many models: model 7 uses meshes 1 and 2 of model 0",
       [](auto&, auto&) {},
       1,
       {{0, 0, 10}, {5, 0, 20}}},
      {"and static 10 uses mesh 2, at the origin", [](auto&, auto&) {}, 2, {{5, 0, 0}}},
      {"a mesh of exactly 251 vertices",
       [](auto& meshes, auto&) {
         // Growing the mesh keeps its first two vertices, so the markers stay those of the plain
         // posed model. The last vertex is number 250; the damage test shows number 251 being
         // refused.
         meshes[2].vertices.resize(251, {1, 2, 3});
       },
       0,
       {{100, 0, -10}, {100, -60, 0}, {120, 5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<build::Record> meshes = PoseMeshes();
    build::Tail tail = PoseTail(45);
    c.change(meshes, tail);
    const Built built = Build(45, meshes, tail);
    const AssembledObject object = Assemble(built, c.object);
    ASSERT_TRUE(object.Complete()) << object.error->what();
    ExpectMarkers(object, c.markers);
  }
}

TEST(ObjectAssembly, DamagedObjectsAreRangeErrorsThatKeepThePartsBefore) {
  struct Case {
    const char* name;
    std::function<void(std::vector<build::Record>&, build::Tail&)> damage;
    size_t object;  // in the object list
    size_t kept;    // parts assembled before the error
    std::string message;
  };
  // Word numbers in the messages follow from the offsets. Byte offset 28 is frame word 14, and a
  // nine-word header from there ends at word 22, past the 17 words present. With meshCount 4, part
  // 3 has neither a mesh nor a tree node, and the error must name the mesh.
  const std::vector<Case> cases = {
      {"a mesh index past the pointer count", [](auto&, auto& t) { t.models[0].meshCount = 4; }, 0,
       3, "objects.lvl: model 0, part 3: its mesh 3 lies past the mesh pointers (3)"},
      {"a static mesh past the pointer count", [](auto&, auto& t) { t.staticMeshes[0].mesh = 9; },
       2, 0, "objects.lvl: static 10, part 0: its mesh 9 lies past the mesh pointers (3)"},
      {"a tree index past the tree", [](auto&, auto& t) { t.meshTree.resize(4); }, 0, 2,
       "objects.lvl: model 0, part 2: its mesh tree node at word 4 lies outside the mesh tree "
       "(4 words)"},
      {"a tree start before the tree", [](auto&, auto& t) { t.models[0].treeStart = -4; }, 0, 1,
       "model 0, part 1: its mesh tree node at word -4 lies outside the mesh tree (8 words)"},
      {"a frame that runs past the frames", [](auto&, auto& t) { t.frames.pop_back(); }, 0, 2,
       "model 0, part 2: its rotation would need frame word 16, past the end of the frames "
       "(16 words)"},
      {"a frame whose header runs past the frames",
       [](auto&, auto& t) { t.models[0].frameOffset = 2 * 14; }, 0, 0,
       "model 0, part 0: the frame header would need frame word 22, past the end of the frames "
       "(17 words)"},
      {"a frame offset past the frames", [](auto&, auto& t) { t.models[0].frameOffset = 80; }, 0, 0,
       "model 0, part 0: its frame offset 80 (frame word 40) lies past the end of the frames "
       "(17 words)"},
      {"a negative frame offset", [](auto&, auto& t) { t.models[0].frameOffset = -2; }, 0, 0,
       "model 0, part 0: its frame offset -2 lies before the start of the frames"},
      {"a face naming a vertex outside its mesh",
       [](auto& m, auto&) {
         // The builder's slot 0 is face 1 in the message. Corners are checked against the mesh's
         // own two vertices, not the object's joined array.
         m[2].tri2[0] = {0, 5, 1, 7};
       },
       0, 2, "model 0, part 2: tri2 face 1 of mesh 2 names vertex 5; the mesh has 2 vertices"},
      {"a part whose mesh the decoder refuses",
       [](auto& m, auto&) {
         m[1].vertices.resize(300, {0, 0, 0});
       },
       0, 1, "model 0, part 1: mesh 1 at offset 42: vertex 251"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<build::Record> meshes = PoseMeshes();
    build::Tail tail = PoseTail(45);
    c.damage(meshes, tail);
    const Built built = Build(45, meshes, tail);
    const AssembledObject object = Assemble(built, c.object);
    // The error is dereferenced below, so the test must stop here if there is none.
    ASSERT_FALSE(object.Complete());
    EXPECT_EQ(object.error->kind(), ErrorKind::Range);
    // A substring search, since some expected messages leave out the file name and the last one
    // gives only the beginning of the decoder's text.
    EXPECT_NE(std::string(object.error->what()).find(c.message), std::string::npos)
        << object.error->what();
    ASSERT_EQ(object.parts.size(), c.kept);
    // The parts before the damage are whole; nothing of the damaged one is left.
    EXPECT_EQ(object.vertices.size(), 2 * c.kept);
    // Each kept part brings two vertices and one face, so anything left over from the damaged part
    // would upset these totals.
    EXPECT_EQ(object.faces.size(), c.kept);
    // The root's marker must still be posed as in the undamaged model, which needs at least one
    // kept part.
    if (c.kept > 0 && c.object == 0) ExpectNear(Placed(object, 0, 0), {100, 0, -10});
  }
}

TEST(ObjectAssembly, BoxAndSummaryLine) {
  // Static 11 as static 1000; no static carries a name.
  build::Tail tail = PoseTail(45);
  tail.staticMeshes[1].id = 1000;
  const Built built = Build(45, PoseMeshes(), tail);
  const AssembledObject model = Assemble(built, 0);
  EXPECT_EQ(RoundedBox(model), (std::array<int64_t, 6>{100, 120, -60, 5, -10, 0}));
  EXPECT_EQ(ObjectSummary(built.objects, built.objects.list[0], model),
            "model 0: 3 meshes from mesh 0, box 100 120 -60 5 -10 0 \"Player\"");
  const AssembledObject statik = Assemble(built, 3);
  EXPECT_EQ(ObjectSummary(built.objects, built.objects.list[3], statik),
            "static 1000: mesh 0, box 0 10 0 0 0 0");
  EXPECT_EQ(ObjectSummary(built.objects, built.objects.list[2], AssembledObject{}),
            "static 10: mesh 2, box empty");
  EXPECT_EQ(RoundedBox(AssembledObject{}), std::nullopt);
}

}  // namespace
}  // namespace facetwell
