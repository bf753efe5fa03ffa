// A model's rig in its binary glTF, as facetwell-cli export writes it for
// the animated level of every version, in metres: read back with tinygltf
// and sampled at every tick as a glTF viewer samples (linear offsets,
// spherical rotations between the stored quaternions), the joints get the
// placement PoseAt gives each part, and the skinned mesh lies where the
// assembly puts the posed vertices; each clip ends at its last tick; the
// joints at rest are keyframe 0; a damaged animation is left out; the
// validator passes the files.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdio>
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
  int status = 0;
  std::string err;  // what the command said on standard error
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
  // A damaged animation is left out, and the command says so (the test that damages one checks
  // how).
  const bool leftOut = err.str().find("its rate is 0") != std::string::npos;
  EXPECT_TRUE(status == 0 || untextured || leftOut) << err.str();
  w.status = status;
  w.err = err.str();
  tinygltf::TinyGLTF reader;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromFile(&w.gltf, &error, &warning, w.glb)) << error << warning;
  return w;
}

Matrix Multiply(const Matrix& a, const Matrix& b) { return Compose(a, b); }

// How the file names model 0: by the catalogue, else "model 0".
std::string ModelName(const Written& w) {
  const ObjectEntry& entry = w.objects.list.at(0);
  return entry.known ? std::string(entry.known->name) : "model 0";
}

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

// Where the level's placement `m` lies in the export's axes, in metres:
// S · m · S, S the half turn about z, its translation times the scale.
Matrix Upright(const Matrix& m) {
  constexpr std::array<double, 3> kS = {-1, -1, 1};
  Matrix out{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 4; ++column) {
      out[row][column] = kS[row] * m[row][column] * (column < 3 ? kS[column] : kExportMetres);
    }
  }
  return out;
}

// The joints (the file's first nodes, one per part) are placed as the parts
// of `object`; the node after them draws the skinned mesh.
void ExpectPlacements(const std::vector<Matrix>& world, const AssembledObject& object) {
  ASSERT_TRUE(object.Complete());
  ASSERT_EQ(world.size(), object.parts.size() + 1);
  for (size_t part = 0; part < object.parts.size(); ++part) {
    const Matrix expected = Upright(object.parts[part].matrix);
    for (size_t row = 0; row < 3; ++row) {
      for (size_t column = 0; column < 4; ++column) {
        EXPECT_NEAR(world[part][row][column], expected[row][column],
                    column < 3 ? 1e-4 : 1e-2 * kExportMetres)
            << "part " << part << ", row " << row << ", column " << column;
      }
    }
  }
}

// A column-major glTF matrix as rows of a 3 × 4 one.
Matrix OfColumns(const float* m) {
  Matrix out{};
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 4; ++column) out[row][column] = m[column * 4 + row];
  }
  return out;
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& p) {
  std::array<double, 3> out{};
  for (size_t row = 0; row < 3; ++row) {
    out[row] = m[row][0] * p[0] + m[row][1] * p[1] + m[row][2] * p[2] + m[row][3];
  }
  return out;
}

// The skinned mesh as a viewer poses it by the joints' placements `world`:
// each corner by its joint's placement and inverse bind matrix, checked to
// follow one joint with all its weight.
std::vector<std::array<double, 3>> Skinned(const tinygltf::Model& gltf,
                                           const std::vector<Matrix>& world) {
  const tinygltf::Node& body = gltf.nodes.back();
  EXPECT_EQ(body.skin, 0);
  const tinygltf::Skin& skin = gltf.skins.at(0);
  const std::vector<float> binds = AccessorValues<float>(gltf, skin.inverseBindMatrices);
  EXPECT_EQ(binds.size(), 16 * skin.joints.size());
  std::vector<std::array<double, 3>> corners;
  for (const tinygltf::Primitive& primitive :
       gltf.meshes.at(static_cast<size_t>(body.mesh)).primitives) {
    const std::vector<float> positions =
        AccessorValues<float>(gltf, primitive.attributes.at("POSITION"));
    const std::vector<uint16_t> joints =
        AccessorValues<uint16_t>(gltf, primitive.attributes.at("JOINTS_0"));
    const std::vector<uint8_t> weights =
        AccessorValues<uint8_t>(gltf, primitive.attributes.at("WEIGHTS_0"));
    for (const size_t i : testing::IndexValues(gltf, primitive.indices)) {
      EXPECT_EQ(
          weights.at(4 * i) + weights.at(4 * i + 1) + weights.at(4 * i + 2) + weights.at(4 * i + 3),
          255);  // normalised: a weight of 1 in all
      const auto joint = static_cast<size_t>(joints.at(4 * i));
      const auto node = static_cast<size_t>(skin.joints.at(joint));
      const Matrix bind = OfColumns(&binds.at(16 * joint));
      corners.push_back(
          Apply(Multiply(world.at(node), bind),
                {positions.at(3 * i), positions.at(3 * i + 1), positions.at(3 * i + 2)}));
    }
  }
  return corners;
}

// Every corner of the skinned mesh lies on a vertex of `object` (upright, in
// metres), and every vertex a face of `object` uses is one.
void ExpectSkinnedOn(const std::vector<std::array<double, 3>>& corners,
                     const AssembledObject& object) {
  std::vector<std::array<double, 3>> vertices;
  std::vector<bool> met(object.vertices.size(), false);
  for (const ObjectVertex& v : object.vertices) {
    vertices.push_back({-v.x * kExportMetres, -v.y * kExportMetres, v.z * kExportMetres});
  }
  for (const auto& corner : corners) {
    bool found = false;
    for (size_t v = 0; v < vertices.size() && !found; ++v) {
      found = std::abs(corner[0] - vertices[v][0]) < 1e-4 &&
              std::abs(corner[1] - vertices[v][1]) < 1e-4 &&
              std::abs(corner[2] - vertices[v][2]) < 1e-4;
      if (found) met[v] = true;
    }
    EXPECT_TRUE(found) << corner[0] << ", " << corner[1] << ", " << corner[2];
  }
  for (const ObjectFace& face : object.faces) {
    for (int c = 0; c < face.corners(); ++c) {
      EXPECT_TRUE(met.at(static_cast<size_t>(face.corner[static_cast<size_t>(c)])));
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
    // A buffer view per kind of data (positions, normals, texture
    // coordinates, joints, weights, indices, animations, inverse bind
    // matrices) and the atlas, however many animations and accessors.
    EXPECT_LE(w.gltf.bufferViews.size(), 9u);
    EXPECT_GT(w.gltf.accessors.size(), w.gltf.bufferViews.size());
    for (size_t a = 0; a < 2; ++a) {
      const tinygltf::Animation& animation = w.gltf.animations[a];
      const Animation& source = w.model.animations.at(a);
      const AnimationRecord& r = source.record;
      SCOPED_TRACE(animation.name);
      EXPECT_EQ(animation.name, Cat(ModelName(w), " animation ", source.index));
      // The root's translation and both parts' rotations, on keys k × R / 30 s
      // up to the last tick, the last key on the last tick.
      ASSERT_EQ(animation.channels.size(), 3u);
      const std::vector<float> times =
          AccessorValues<float>(w.gltf, animation.samplers.at(0).input);
      ASSERT_FALSE(times.empty());
      EXPECT_EQ(times.back(), static_cast<float>((r.lastTick - r.firstTick) / 30.0));
      for (size_t k = 0; k + 1 < times.size(); ++k) {
        EXPECT_FLOAT_EQ(times[k], static_cast<float>(k * r.rate / 30.0));
      }
      for (int32_t tick = r.firstTick; tick <= r.lastTick; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        const std::vector<Matrix> world =
            World(w.gltf, Sample(w.gltf, animation, (tick - r.firstTick) / 30.0));
        const AssembledObject posed = Posed(w, {source.index, tick});
        ExpectPlacements(world, posed);
        ExpectSkinnedOn(Skinned(w.gltf, world), posed);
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
  // The file holds the other animation, and the command says which it left out.
  EXPECT_EQ(w.status, 1);
  EXPECT_NE(w.err.find(w.glb + " is written, but without what cannot be read: "), std::string::npos)
      << w.err;
  EXPECT_NE(w.err.find("animation 0: its rate is 0; the file holds its 1 other animation"),
            std::string::npos)
      << w.err;
  ASSERT_EQ(w.gltf.animations.size(), 1u);
  EXPECT_EQ(w.gltf.animations[0].name, Cat(ModelName(w), " animation 1"));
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

// What `assimp info FILE` says of a file: the number after `label` at the
// start of a line ("Animations:"), and each mesh's bones ("    0 (name):
// [vertices / bones / faces | ...]").
struct AssimpInfo {
  int meshes = -1;
  int animations = -1;
  std::vector<int> bones;  // per mesh
};
AssimpInfo ReadWithAssimp(const std::string& file) {
  AssimpInfo info;
#ifdef FACETWELL_ASSIMP
  FILE* pipe =
      popen(("'" + std::string(FACETWELL_ASSIMP) + "' info '" + file + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return info;
  std::string text;
  std::array<char, 4096> chunk{};
  while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) text += chunk.data();
  EXPECT_EQ(pclose(pipe), 0) << text;
  std::istringstream lines(text);
  std::string line;
  bool listing = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("Meshes:  (name)"))
      listing = true;
    else if (line.starts_with("Meshes:"))
      info.meshes = std::stoi(line.substr(7));
    else if (line.starts_with("Animations:"))
      info.animations = std::stoi(line.substr(11));
    else if (listing && line.find(": [") != std::string::npos) {
      const size_t slash = line.find(" / ");
      info.bones.push_back(std::stoi(line.substr(slash + 3)));
    } else if (listing && line.empty()) {
      listing = false;
    }
  }
#else
  (void)file;
#endif
  return info;
}

// Imported by assimp, as a 3D package takes it: the model is one skinned
// mesh (a mesh per material, each bound to bones of the rig) with one
// animation per game animation.
TEST(AnimationExport, AssimpImportsOneRigWithAnAnimationPerGameAnimation) {
#ifndef FACETWELL_ASSIMP
  GTEST_SKIP() << "no assimp (scripts install assimp-utils)";
#endif
  TempDir dir;
  for (const AnimatedVersion& v : AnimatedVersions()) {
    SCOPED_TRACE(v.name);
    const Written w = Write(dir, v);
    const AssimpInfo info = ReadWithAssimp(w.glb);
    ASSERT_EQ(w.gltf.meshes.size(), 1u);
    EXPECT_EQ(info.meshes, static_cast<int>(w.gltf.meshes[0].primitives.size()));
    EXPECT_EQ(info.animations, 2);
    ASSERT_EQ(info.bones.size(), w.gltf.meshes[0].primitives.size());
    for (const int bones : info.bones) {
      EXPECT_GT(bones, 0);
      EXPECT_LE(bones, static_cast<int>(w.gltf.skins.at(0).joints.size()));
    }
  }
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
