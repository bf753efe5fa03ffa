// A model's animations in its binary glTF, as facetwell-cli export writes
// them for the animated level of every version: read back with tinygltf and
// sampled at every tick as a glTF viewer samples (linear offsets, spherical
// rotations between the stored quaternions), the node tree gives each part
// the placement PoseAt gives it; the nodes at rest are keyframe 0; a damaged
// animation is left out; the validator passes the files.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "cli/ExportCommand.h"
#include "level/LevelReader.h"
#include "mesh/ModelPose.h"
#include "tests/export/AccessorValues.h"
#include "tests/export/Validator.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

using testing::AccessorValues;
using testing::AnimatedTail;
using testing::AnimatedVersion;
using testing::AnimatedVersions;
using testing::TempDir;

// A placement as rows of a 3 × 4 matrix, as PartMatrix.
using Matrix = PartMatrix;

struct Written {
  LevelData level;
  LevelObjects objects;
  ModelAnimations model;
  std::string glb;
  tinygltf::Model gltf;
};

// Writes the animated level of `v` (changed by `change`) and exports model 0 as the command does.
Written Write(
    const TempDir& dir, const AnimatedVersion& v,
    const std::function<void(AnimatedTail&)>& change = [](AnimatedTail&) {}) {
  Written w;
  const std::string path =
      dir.Write(testing::AnimatedFileName(v), testing::AnimatedLevelBytes(v, change));
  const LevelRead read = ReadLevelFile(path, {});
  EXPECT_TRUE(read.Complete());
  w.level = read.level;
  w.objects = ReadObjects(w.level);
  w.model = ReadAnimations(w.level, w.objects, w.objects.list.at(0));
  w.glb = (dir.path() / Cat("model-0-", v.version, v.trc ? "-trc" : "", ".glb")).string();
  std::filesystem::remove(w.glb);
  LevelTextures textures;
  std::ostringstream out, err;
  ExportRequest request;
  request.modelId = 0;
  request.output = w.glb;
  const int status = RunExport(w.level, read.pointersRead, textures, request, out, err);
  // The TR4 and TRC markers are textured faces of a level without object
  // textures: written white, and told of.
  const bool untextured = v.version == 4 && err.str().find("object texture 0") != std::string::npos;
  EXPECT_TRUE(status == 0 || untextured) << err.str();
  tinygltf::TinyGLTF reader;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromFile(&w.gltf, &error, &warning, w.glb)) << error << warning;
  return w;
}

Matrix Multiply(const Matrix& a, const Matrix& b) { return Compose(a, b); }

// A node's placement from a translation and a quaternion (x, y, z, w).
Matrix Trs(const std::array<double, 3>& t, const std::array<double, 4>& q) {
  Matrix m = RotationMatrix({q[3], q[0], q[1], q[2]});
  for (size_t row = 0; row < 3; ++row) m[row][3] = t[row];
  return m;
}

// The node's own translation and rotation (the rest), glTF's defaults where absent.
struct NodeTrs {
  std::array<double, 3> translation{};
  std::array<double, 4> rotation = {0, 0, 0, 1};
};
NodeTrs RestOf(const tinygltf::Node& node) {
  EXPECT_TRUE(node.matrix.empty()) << node.name << ": an animated node has no matrix";
  NodeTrs trs;
  if (!node.translation.empty()) std::copy_n(node.translation.begin(), 3, trs.translation.begin());
  if (!node.rotation.empty()) std::copy_n(node.rotation.begin(), 4, trs.rotation.begin());
  return trs;
}

// Samples an animation at `time` as a viewer does: between the two keys
// around it, translations linearly and rotations by slerp between the
// quaternions as stored (no sign turned).
std::vector<NodeTrs> Sample(const tinygltf::Model& gltf, const tinygltf::Animation& animation,
                            double time) {
  std::vector<NodeTrs> nodes;
  for (const tinygltf::Node& node : gltf.nodes) nodes.push_back(RestOf(node));
  for (const tinygltf::AnimationChannel& channel : animation.channels) {
    const tinygltf::AnimationSampler& sampler =
        animation.samplers.at(static_cast<size_t>(channel.sampler));
    EXPECT_EQ(sampler.interpolation, "LINEAR");
    const std::vector<float> times = AccessorValues<float>(gltf, sampler.input);
    const std::vector<float> values = AccessorValues<float>(gltf, sampler.output);
    size_t k = 0;
    while (k + 1 < times.size() && times[k + 1] <= time) ++k;
    const size_t next = std::min(k + 1, times.size() - 1);
    const double u = next == k ? 0 : (time - times[k]) / (times[next] - times[k]);
    NodeTrs& trs = nodes.at(static_cast<size_t>(channel.target_node));
    if (channel.target_path == "translation") {
      for (size_t c = 0; c < 3; ++c) {
        trs.translation[c] =
            values.at(3 * k + c) + u * (values.at(3 * next + c) - values.at(3 * k + c));
      }
    } else {
      EXPECT_EQ(channel.target_path, "rotation");
      const Quaternion a{values.at(4 * k + 3), values.at(4 * k), values.at(4 * k + 1),
                         values.at(4 * k + 2)};
      const Quaternion b{values.at(4 * next + 3), values.at(4 * next), values.at(4 * next + 1),
                         values.at(4 * next + 2)};
      const double dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
      const double theta = std::acos(std::clamp(dot, -1.0, 1.0));
      double wa = 1 - u, wb = u;
      if (std::sin(theta) > 1e-6) {
        wa = std::sin((1 - u) * theta) / std::sin(theta);
        wb = std::sin(u * theta) / std::sin(theta);
      }
      trs.rotation = {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                      wa * a.w + wb * b.w};
    }
  }
  return nodes;
}

// Each node's placement in the whole, through its parents.
std::vector<Matrix> World(const tinygltf::Model& gltf, const std::vector<NodeTrs>& nodes) {
  std::vector<Matrix> world(nodes.size(), IdentityMatrix());
  std::vector<int> parent(nodes.size(), -1);
  for (size_t i = 0; i < gltf.nodes.size(); ++i) {
    for (const int child : gltf.nodes[i].children)
      parent.at(static_cast<size_t>(child)) = static_cast<int>(i);
  }
  // Parents come before their children in the export's node list.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Matrix local = Trs(nodes[i].translation, nodes[i].rotation);
    world[i] = parent[i] < 0 ? local : Multiply(world[static_cast<size_t>(parent[i])], local);
  }
  return world;
}

// Where the level's placement `m` lies in the export's axes: S · m · S, S the half turn about x.
Matrix Upright(const Matrix& m) {
  constexpr std::array<double, 3> kS = {1, -1, -1};
  Matrix out{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 4; ++column) {
      out[row][column] = kS[row] * m[row][column] * (column < 3 ? kS[column] : 1);
    }
  }
  return out;
}

void ExpectPlacements(const std::vector<Matrix>& world, const AssembledObject& object) {
  ASSERT_TRUE(object.Complete());
  ASSERT_EQ(world.size(), object.parts.size());
  for (size_t part = 0; part < world.size(); ++part) {
    const Matrix expected = Upright(object.parts[part].matrix);
    for (size_t row = 0; row < 3; ++row) {
      for (size_t column = 0; column < 4; ++column) {
        EXPECT_NEAR(world[part][row][column], expected[row][column], column < 3 ? 1e-4 : 1e-2)
            << "part " << part << ", row " << row << ", column " << column;
      }
    }
  }
}

AssembledObject Posed(const Written& w, AnimationTick at) {
  const std::optional<ObjectPose> pose = PoseAt(w.model, at);
  EXPECT_TRUE(pose.has_value());
  return AssembleObject(w.objects, w.objects.list.at(0), w.level, pose ? &*pose : nullptr);
}

TEST(AnimationExport, EveryTickSampledFromTheFileIsThePoseOfThatTickInEveryVersion) {
  TempDir dir;
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const Written w = Write(dir, v);
    ASSERT_EQ(w.gltf.animations.size(), 2u);
    for (size_t a = 0; a < 2; ++a) {
      const tinygltf::Animation& animation = w.gltf.animations[a];
      const Animation& source = w.model.animations.at(a);
      const AnimationRecord& r = source.record;
      SCOPED_TRACE(animation.name);
      EXPECT_EQ(animation.name, Cat("animation ", source.index));
      // The root's translation and both parts' rotations, all on keys k × R / 30 s.
      ASSERT_EQ(animation.channels.size(), 3u);
      const std::vector<float> times =
          AccessorValues<float>(w.gltf, animation.samplers.at(0).input);
      ASSERT_EQ(static_cast<int64_t>(times.size()), source.keyframeCount);
      for (size_t k = 0; k < times.size(); ++k) {
        EXPECT_FLOAT_EQ(times[k], static_cast<float>(k * r.rate / 30.0));
      }
      for (int32_t tick = r.firstTick; tick <= r.lastTick; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        const std::vector<Matrix> world =
            World(w.gltf, Sample(w.gltf, animation, (tick - r.firstTick) / 30.0));
        ExpectPlacements(world, Posed(w, {source.index, tick}));
      }
    }
  }
}

TEST(AnimationExport, TheNodesAtRestAreTheFirstKeyframeAndTheRestPose) {
  TempDir dir;
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const Written w = Write(dir, v);
    std::vector<NodeTrs> rest;
    for (const tinygltf::Node& node : w.gltf.nodes) rest.push_back(RestOf(node));
    const AssembledObject restPose = AssembleObject(w.objects, w.objects.list.at(0), w.level);
    ExpectPlacements(World(w.gltf, rest), restPose);
    ExpectPlacements(World(w.gltf, Sample(w.gltf, w.gltf.animations.at(0), 0)), restPose);
  }
}

TEST(AnimationExport, ADamagedAnimationIsLeftOutAndAOneTickAnimationHasOneKey) {
  TempDir dir;
  const Written w =
      Write(dir, AnimatedVersions()[2], [](AnimatedTail& t) { t.animations[0].rate = 0; });
  ASSERT_EQ(w.gltf.animations.size(), 1u);
  EXPECT_EQ(w.gltf.animations[0].name, "animation 1");
  // Model 9 and its one-tick animation: one key, the root's translation and its one rotation.
  LevelTextures textures;
  std::ostringstream out, err;
  ExportRequest request;
  request.modelId = 9;
  request.output = (dir.path() / "model-9.glb").string();
  ASSERT_EQ(RunExport(w.level, 2, textures, request, out, err), 0) << err.str();
  tinygltf::Model nine;
  std::string error, warning;
  ASSERT_TRUE(tinygltf::TinyGLTF().LoadBinaryFromFile(&nine, &error, &warning, request.output));
  ASSERT_EQ(nine.animations.size(), 1u);
  EXPECT_EQ(nine.animations[0].channels.size(), 2u);
  EXPECT_EQ(AccessorValues<float>(nine, nine.animations[0].samplers[0].input),
            std::vector<float>{0});
}

TEST(AnimationExport, TheValidatorPassesTheAnimatedModelOfEveryVersion) {
  if (!testing::HaveGltfValidator()) GTEST_SKIP() << "no glTF validator (scripts/test installs it)";
  TempDir dir;
  std::vector<std::string> files;
  for (const AnimatedVersion& v : AnimatedVersions()) files.push_back(Write(dir, v).glb);
  EXPECT_TRUE(testing::ValidatorAccepts(files));
}

}  // namespace
}  // namespace facetwell
