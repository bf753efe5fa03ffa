// The player as each version draws it: its own tree and pose, part p drawn
// with mesh p of the body model where the version has one, the joints welded
// to the body so that they follow it when a knee bends, the hair hanging
// from the head and turning with it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "level/LevelLayout.h"
#include "level/Objects.h"
#include "mesh/ObjectAssembly.h"
#include "mesh/ObjectListing.h"
#include "tests/support/PlayerLevel.h"

namespace facetwell {
namespace {

using testing::kHairMeshes;
using testing::kPlayerParts;
using testing::PlayerKind;
using testing::PlayerKinds;

struct Opened {
  LevelRead read;
  LevelObjects objects;
};

Opened Open(const PlayerKind& kind) {
  Opened opened{testing::ReadBuiltLevel(testing::PlayerLevelBytes(kind)), {}};
  EXPECT_TRUE(opened.read.Complete()) << kind.name;
  opened.objects = ReadObjects(opened.read.level);
  return opened;
}

const ObjectEntry& Player(const LevelObjects& objects) {
  return *FindObject(objects, ObjectKind::kModel, 0);
}

// Vertex `v` of part `p`, placed.
const ObjectVertex& At(const AssembledObject& object, size_t p, size_t v) {
  return object.vertices.at(static_cast<size_t>(object.parts.at(p).firstVertex) + v);
}

void ExpectNear(const ObjectVertex& a, const std::array<double, 3>& b, const char* what) {
  EXPECT_NEAR(a.x, b[0], 1e-3) << what;
  EXPECT_NEAR(a.y, b[1], 1e-3) << what;
  EXPECT_NEAR(a.z, b[2], 1e-3) << what;
}

void ExpectSame(const ObjectVertex& a, const ObjectVertex& b, const char* what) {
  ExpectNear(a, {b.x, b.y, b.z}, what);
}

TEST(PlayerAssembly, EachVersionDrawsItsPlayerWithTheModelsItNames) {
  for (const PlayerKind& kind : PlayerKinds()) {
    SCOPED_TRACE(kind.name);
    const Opened opened = Open(kind);
    const PlayerLayout layout = LayoutOf(kind.level).player;
    const AssembledObject player =
        AssembleObject(opened.objects, Player(opened.objects), opened.read.level);
    ASSERT_TRUE(player.Complete()) << player.error->what();
    const int joints = layout.jointModel >= 0 ? kPlayerParts - 1 : 0;
    const int hair = layout.hairModel >= 0 ? kHairMeshes : 0;
    ASSERT_EQ(player.parts.size(), static_cast<size_t>(kPlayerParts + joints + hair));
    for (int p = 0; p < kPlayerParts; ++p) {
      const ObjectPart& part = player.parts[static_cast<size_t>(p)];
      EXPECT_EQ(part.role, PartRole::kTree);
      // The body's mesh p where the version has a body, else the player's own.
      EXPECT_EQ(part.meshNumber, layout.bodyModel >= 0 ? kPlayerParts + p : p);
      EXPECT_EQ(part.fromModel, layout.bodyModel);
      const std::array<double, 3> marker = layout.bodyModel >= 0
                                               ? std::array<double, 3>{10, 100.0 * p, 0}
                                               : std::array<double, 3>{99, 99 + 100.0 * p, 99};
      ExpectNear(At(player, static_cast<size_t>(p), 0), marker, "the part's marker");
    }
    for (int j = 0; j < joints; ++j) {
      const ObjectPart& joint = player.parts.at(static_cast<size_t>(kPlayerParts + j));
      EXPECT_EQ(joint.role, PartRole::kJoint);
      EXPECT_EQ(joint.roleIndex, j + 1);  // joint mesh 0 is not drawn
      EXPECT_EQ(joint.parent, j + 1);
      EXPECT_EQ(joint.meshNumber, 2 * kPlayerParts + j + 1);
      EXPECT_EQ(joint.welded,
                3);  // on part p's origin, within 1 unit of it, on its parent's marker
    }
    for (int k = 0; k < hair; ++k) {
      const ObjectPart& mesh = player.parts.at(static_cast<size_t>(kPlayerParts + joints + k));
      EXPECT_EQ(mesh.role, PartRole::kHair);
      EXPECT_EQ(mesh.meshNumber, 3 * kPlayerParts + k);
      // The first from the head (part 14, at (0, 1400, 0)), each next 10 below.
      const std::array<int32_t, 3>& at = layout.hairOffset;
      ExpectNear(At(player, static_cast<size_t>(kPlayerParts + joints + k), 1),
                 {double(at[0]), 1400.0 + at[1] + 10.0 * k, double(at[2])}, "the hair's origin");
    }
  }
}

// A pose that bends the knee (part 2 a quarter about x) and turns the head
// (part 14 a quarter about y): each welded joint vertex stays on its body
// vertex, the others turn with the joint's part; the hair turns with the head.
TEST(PlayerAssembly, AWeldedJointFollowsTheBodyAndTheHairTheHeadInAPose) {
  for (const PlayerKind& kind : PlayerKinds()) {
    if (LayoutOf(kind.level).player.jointModel < 0) continue;
    SCOPED_TRACE(kind.name);
    const Opened opened = Open(kind);
    ObjectPose pose;
    pose.rotations.assign(kPlayerParts, IdentityMatrix());
    pose.angles.assign(kPlayerParts, {0, 0, 0});
    pose.rotations[2] = PoseMatrix({0, 0, 0}, {1024, 0, 0});
    pose.rotations[14] = PoseMatrix({0, 0, 0}, {0, 1024, 0});
    const AssembledObject player =
        AssembleObject(opened.objects, Player(opened.objects), opened.read.level, &pose);
    ASSERT_TRUE(player.Complete()) << player.error->what();
    const size_t knee = kPlayerParts + 1;  // joint 2
    ASSERT_EQ(player.parts.at(knee).roleIndex, 2);
    ExpectSame(At(player, knee, 0), At(player, 2, 1), "on part 2's origin");
    ExpectSame(At(player, knee, 4), At(player, 2, 1), "within a unit of it");
    ExpectSame(At(player, knee, 2), At(player, 1, 0), "on part 1's marker");
    // Left to part 2, turned with it: (2, 0, 0) and (50, -50, 0) from its origin.
    const PartMatrix& shin = player.parts[2].matrix;
    ExpectSame(At(player, knee, 1), PlacedVertex(shin, {2, 0, 0}), "off the body");
    ExpectSame(At(player, knee, 3), PlacedVertex(shin, {50, -50, 0}), "off the body");
    EXPECT_GT(std::abs(At(player, knee, 3).z - At(player, 2, 1).z), 40);  // the knee is bent
    // The first hair mesh hangs from the head, turned with it.
    const PartMatrix& head = player.parts[14].matrix;
    const std::array<int32_t, 3>& at = LayoutOf(kind.level).player.hairOffset;
    const size_t hair = kPlayerParts + kPlayerParts - 1;
    ExpectSame(At(player, hair, 1), PlacedVertex(head, {float(at[0]), float(at[1]), float(at[2])}),
               "the hair's root");
  }
}

// The info list names what each part draws, then each joint and hair mesh
// with what it hangs from.
TEST(PlayerAssembly, TheListingNamesTheMeshesDrawnAndWhatTheyHangFrom) {
  const Opened opened = Open(PlayerKinds().at(3));  // F4
  const AssembledObject player =
      AssembleObject(opened.objects, Player(opened.objects), opened.read.level);
  const std::vector<std::string> lines = ListObject(player, opened.read.level).lines;
  auto has = [&](const std::string& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has("Part 0: mesh 15 (mesh 0 of model 8) at offset "));
  EXPECT_TRUE(has("Joint 2: mesh 32 (mesh 2 of model 9) at offset "));
  EXPECT_TRUE(has("Hair 0: mesh 45 (mesh 0 of model 30) at offset "));
  const std::string joint = PartLine(player.parts.at(kPlayerParts + 1), kPlayerParts + 1);
  EXPECT_NE(joint.find("fills part 2 where it hangs from its parent, 3 vertices welded"),
            std::string::npos)
      << joint;
  const size_t firstHair = kPlayerParts + kPlayerParts - 1;  // after the 14 joints
  const std::string hair = PartLine(player.parts.at(firstHair), static_cast<int32_t>(firstHair));
  EXPECT_NE(hair.find("hangs (0, -23, -32) units from part 14"), std::string::npos) << hair;
  const std::string next =
      PartLine(player.parts.at(firstHair + 1), static_cast<int32_t>(firstHair + 1));
  EXPECT_NE(next.find("hangs (0, 10, 0) units from hair 0"), std::string::npos) << next;
}

// Assembled through a cache that keeps the decoded meshes and the welds from
// one assembly to the next, each assembly (at rest, posed, again at rest) is
// the one made without it, to the vertex.
TEST(PlayerAssembly, ACacheOfMeshesAndWeldsChangesNothingAssembled) {
  for (const PlayerKind& kind : PlayerKinds()) {
    SCOPED_TRACE(kind.name);
    const Opened opened = Open(kind);
    ObjectPose bent;
    bent.rotations.assign(kPlayerParts, PoseMatrix({0, 0, 0}, {300, 700, 0}));
    bent.angles.assign(kPlayerParts, {300, 700, 0});
    AssemblyCache cache;
    for (const ObjectPose* pose : std::array<const ObjectPose*, 3>{nullptr, &bent, nullptr}) {
      for (const ObjectEntry& entry : opened.objects.list) {
        const AssembledObject alone =
            AssembleObject(opened.objects, entry, opened.read.level, pose);
        const AssembledObject kept =
            AssembleObject(opened.objects, entry, opened.read.level, pose, &cache);
        ASSERT_EQ(kept.vertices.size(), alone.vertices.size()) << entry.label;
        for (size_t v = 0; v < alone.vertices.size(); ++v) {
          EXPECT_EQ(kept.vertices[v].x, alone.vertices[v].x);
          EXPECT_EQ(kept.vertices[v].y, alone.vertices[v].y);
          EXPECT_EQ(kept.vertices[v].z, alone.vertices[v].z);
        }
        ASSERT_EQ(kept.faces.size(), alone.faces.size());
        for (size_t f = 0; f < alone.faces.size(); ++f) {
          EXPECT_EQ(kept.faces[f].part, alone.faces[f].part);
          EXPECT_EQ(kept.faces[f].corner, alone.faces[f].corner);
        }
        ASSERT_EQ(kept.parts.size(), alone.parts.size());
        for (size_t p = 0; p < alone.parts.size(); ++p) {
          EXPECT_EQ(kept.parts[p].welded, alone.parts[p].welded);
        }
      }
    }
  }
}

// The body, joint and hair models shown on their own are what they are.
TEST(PlayerAssembly, TheBodyJointAndHairModelsAloneShowTheirOwnMeshes) {
  const Opened opened = Open(PlayerKinds().at(3));  // F4
  for (const uint32_t id : {8u, 9u, 30u}) {
    SCOPED_TRACE(id);
    const ObjectEntry* entry = FindObject(opened.objects, ObjectKind::kModel, id);
    ASSERT_NE(entry, nullptr);
    const AssembledObject model = AssembleObject(opened.objects, *entry, opened.read.level);
    ASSERT_TRUE(model.Complete()) << model.error->what();
    for (const ObjectPart& part : model.parts) {
      EXPECT_EQ(part.role, PartRole::kTree);
      EXPECT_EQ(part.fromModel, -1);
    }
  }
}

}  // namespace
}  // namespace facetwell
