// The export's units and axes: every kind of export (a mesh, a model with
// its rig and animations, a static mesh, a room, the whole level, every
// mesh and object of a level, OBJ) is written in metres, 1/400 of a level
// unit, unless --scale gives another factor, which reaches every position,
// placement, inverse bind matrix and animated translation alike; a model
// stands with y up, its front along +Z, not mirrored.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "export/Gltf.h"
#include "export/SceneExport.h"
#include "scene/SceneBuild.h"
#include "tests/export/AccessorValues.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;
using testing::AccessorValues;

// Every length a glTF file holds, in the order it holds them: its
// positions, its nodes' translations, its skins' inverse bind matrices'
// translations and its animations' translations. Rotations, normals and
// texture coordinates hold none.
std::vector<double> LengthsOfGlb(const fs::path& path) {
  tinygltf::Model model;
  std::string error, warning;
  EXPECT_TRUE(tinygltf::TinyGLTF().LoadBinaryFromFile(&model, &error, &warning, path.string()))
      << error;
  std::vector<double> lengths;
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      for (const float v : AccessorValues<float>(model, primitive.attributes.at("POSITION"))) {
        lengths.push_back(v);
      }
    }
  }
  for (const tinygltf::Node& node : model.nodes) {
    lengths.insert(lengths.end(), node.translation.begin(), node.translation.end());
    if (node.matrix.size() == 16) {
      lengths.insert(lengths.end(), node.matrix.begin() + 12, node.matrix.begin() + 15);
    }
  }
  for (const tinygltf::Skin& skin : model.skins) {
    const std::vector<float> binds = AccessorValues<float>(model, skin.inverseBindMatrices);
    for (size_t m = 0; m + 16 <= binds.size(); m += 16) {
      lengths.insert(lengths.end(), binds.begin() + static_cast<std::ptrdiff_t>(m + 12),
                     binds.begin() + static_cast<std::ptrdiff_t>(m + 15));
    }
  }
  for (const tinygltf::Animation& animation : model.animations) {
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
      if (channel.target_path != "translation") continue;
      for (const float v : AccessorValues<float>(
               model, animation.samplers.at(static_cast<size_t>(channel.sampler)).output)) {
        lengths.push_back(v);
      }
    }
  }
  return lengths;
}

// The coordinates of an OBJ file's positions.
std::vector<double> LengthsOfObj(const fs::path& path) {
  std::ifstream in(path);
  std::vector<double> lengths;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("v ")) continue;
    std::istringstream words(line.substr(2));
    double v = 0;
    while (words >> v) lengths.push_back(v);
  }
  return lengths;
}

// The lengths of every file the export wrote into `folder`, by file name.
std::vector<std::pair<std::string, std::vector<double>>> LengthsOf(const fs::path& folder) {
  std::vector<std::pair<std::string, std::vector<double>>> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".glb")
      files.emplace_back(entry.path().filename(), LengthsOfGlb(entry.path()));
    if (extension == ".obj")
      files.emplace_back(entry.path().filename(), LengthsOfObj(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs `export LEVEL ARGS -o FOLDER/OUT [--scale SCALE]` (OUT "" for --all,
// which writes into the folder); gives the folder. The room level has no
// object textures: its textured faces are written white, and told of.
fs::path ExportAt(const testing::TempDir& dir, const std::string& level,
                  const std::vector<std::string>& args, const std::string& out,
                  const std::string& scale, const std::string& folderName) {
  fs::path folder = dir.path() / folderName;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> command = {"export", level};
  command.insert(command.end(), args.begin(), args.end());
  command.insert(command.end(), {"-o", out.empty() ? folder.string() : (folder / out).string()});
  if (!scale.empty()) command.insert(command.end(), {"--scale", scale});
  std::ostringstream output, err;
  const int status = RunCli(command, output, err);
  EXPECT_TRUE(status == kCliOk || err.str().find("object texture") != std::string::npos)
      << err.str();
  return folder;
}

TEST(ScaleExport, EveryKindIsInMetresAndScaleMultipliesEveryLengthItWrites) {
  testing::TempDir dir;
  const std::string rooms = dir.Write("rooms.tr2", build::BuildRoomLevel(build::TwoRooms(45)));
  const testing::AnimatedVersion animated = testing::AnimatedVersions()[1];
  const std::string models =
      dir.Write(testing::AnimatedFileName(animated), testing::AnimatedLevelBytes(animated));
  struct Case {
    const char* what;
    const std::string& level;
    std::vector<std::string> args;
    const char* out;  // "" for --all
  };
  const Case cases[] = {
      {"a mesh", rooms, {"0"}, "mesh.glb"},
      {"a model, its rig and animations", models, {"--object", "0"}, "model.glb"},
      {"a model posed", models, {"--object", "0", "--anim", "0", "--frame", "1"}, "posed.glb"},
      {"a static mesh", rooms, {"--static", "7"}, "static.glb"},
      {"a room", rooms, {"--room", "0"}, "room.glb"},
      {"the whole level", rooms, {"--level"}, "level.glb"},
      {"every mesh and object", models, {"--all"}, ""},
      {"a model as OBJ", models, {"--object", "0"}, "model.obj"},
      {"the player under an item as OBJ", rooms, {"--object", "0"}, "player.obj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto units = LengthsOf(ExportAt(dir, c.level, c.args, c.out, "1", "units"));
    ASSERT_FALSE(units.empty());
    for (const auto& [scale, factor] :
         {std::pair<std::string, double>{"", 1.0 / 400}, {"2", 2.0}, {"1/1024", 1.0 / 1024}}) {
      SCOPED_TRACE(scale.empty() ? std::string("no --scale") : "--scale " + scale);
      const auto scaled = LengthsOf(ExportAt(dir, c.level, c.args, c.out, scale, "scaled"));
      ASSERT_EQ(scaled.size(), units.size());
      bool moved = false;  // something of the export lies away from the origin
      for (size_t f = 0; f < units.size(); ++f) {
        SCOPED_TRACE(units[f].first);
        ASSERT_EQ(scaled[f].first, units[f].first);
        const std::vector<double>& level = units[f].second;
        ASSERT_EQ(scaled[f].second.size(), level.size());
        for (size_t i = 0; i < level.size(); ++i) {
          EXPECT_NEAR(scaled[f].second[i], level[i] * factor,
                      1e-5 * std::abs(level[i] * factor) + 1e-9)
              << "length " << i;
          moved = moved || level[i] != 0;
        }
      }
      EXPECT_TRUE(moved);
    }
  }
}

// A mesh marked at its front (+z in the level, where a model walks), above
// it (the level's -y) and at its right (+x): written with its front along
// +Z, y up and its right at -X, as glTF's front +Z and up +Y put a model's
// right (a half turn about z: not mirrored).
TEST(ScaleExport, AModelsFrontFacesPlusZWithYUp) {
  CurrentMesh mesh;
  testing::AddVertex(mesh, 0, 0, 400);   // its front
  testing::AddVertex(mesh, 0, -400, 0);  // above it
  testing::AddVertex(mesh, 400, 0, 0);   // at its right
  testing::AddFace(mesh, kTri2, {0, 1, 2}, 3);
  LevelData level;
  LevelTextures textures;
  const FileScene file =
      GltfSceneOf(SceneOfMesh(mesh, 0), "marked", {level, textures, kExportMetres});
  ASSERT_EQ(file.meshes.size(), 1u);
  ASSERT_EQ(file.meshes[0].primitives.size(), 1u);
  std::vector<std::array<float, 3>> corners = file.meshes[0].primitives[0].positions;
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::array<float, 3>>{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}));
}

}  // namespace
}  // namespace facetwell
