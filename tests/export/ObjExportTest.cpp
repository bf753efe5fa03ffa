// The OBJ export, without a window: the sample level's meshes are written,
// read back by a small OBJ reader and compared with the decoded mesh (vertices,
// faces, winding, materials, texture coordinates and the atlas beside it); faces that name no
// vertex of the mesh, counts a mesh cannot hold and files that cannot be written are reported.
#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "export/ExportFiles.h"
#include "export/SceneExport.h"
#include "mesh/MeshShape.h"
#include "scene/SceneBuild.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempFile.h"
#include "tests/support/TestMesh.h"
#include "tools/SampleLevel.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::AddFace;
using testing::AddVertex;
using testing::TempDir;
using Vec = std::array<double, 3>;

// ---- A small OBJ and MTL reader -------------------------------------------

struct ObjFace {
  std::vector<int> corners;  // 1-based, as written
  std::vector<int> uvs;      // 1-based, as written; none for a face without
  std::string material;
  std::string group;  // the "g" it follows
};

struct ObjModel {
  std::string mtllib;
  std::string object;
  std::vector<Vec> vertices;
  std::vector<std::array<double, 2>> uvs;
  std::vector<ObjFace> faces;
};

// A file that cannot be opened gives an empty string, which parses to an empty model; the size
// checks of the tests then fail.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ObjModel ParseObj(const std::string& text) {
  ObjModel model;
  std::istringstream lines(text);
  std::string line, material, group;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "mtllib") {
      words >> model.mtllib;
    } else if (keyword == "o") {
      words >> model.object;
    } else if (keyword == "v") {
      Vec v{};
      words >> v[0] >> v[1] >> v[2];
      EXPECT_FALSE(words.fail()) << line;
      model.vertices.push_back(v);
    } else if (keyword == "vt") {
      std::array<double, 2> uv{};
      words >> uv[0] >> uv[1];
      EXPECT_FALSE(words.fail()) << line;
      model.uvs.push_back(uv);
    } else if (keyword == "usemtl") {
      words >> material;
    } else if (keyword == "g") {
      std::getline(words >> std::ws, group);
    } else if (keyword == "f") {
      ObjFace face{{}, {}, material, group};
      std::string corner;
      while (words >> corner) {
        const size_t slash = corner.find('/');
        face.corners.push_back(std::stoi(corner.substr(0, slash)));
        if (slash != std::string::npos) face.uvs.push_back(std::stoi(corner.substr(slash + 1)));
      }
      model.faces.push_back(face);
    } else {
      EXPECT_TRUE(keyword.empty() || keyword[0] == '#') << "unexpected line: " << line;
    }
  }
  return model;
}

struct MtlMaterial {
  // No real colour is negative, so a material without a Kd line fails the colour comparison
  // instead of passing as black.
  Vec kd{-1, -1, -1};   // the diffuse colour
  std::string texture;  // map_Kd, when there is one
};

// Collects materials by name, applying Kd and map_Kd to the latest newmtl. Unlike ParseObj it
// passes over keywords it does not know.
std::map<std::string, MtlMaterial> ParseMtl(const std::string& text) {
  std::map<std::string, MtlMaterial> materials;
  std::istringstream lines(text);
  std::string line, name;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "newmtl") {
      words >> name;
      // Checked before the assignment below, which would silently replace the first definition.
      EXPECT_EQ(materials.count(name), 0u) << "material " << name << " defined twice";
      materials[name] = {};
    } else if (keyword == "Kd") {
      Vec& kd = materials[name].kd;
      words >> kd[0] >> kd[1] >> kd[2];
    } else if (keyword == "map_Kd") {
      words >> materials[name].texture;
    }
  }
  return materials;
}

// ---- What the mesh says the file must hold ---------------------------------

struct ExpectedFace {
  std::vector<int> corners;  // vertex indices, the viewer's corner order
  Vec colour;                // fractions of 255
  bool textured = false;
  int entry = 0;  // the palette entry of a coloured face
};

// Lists the faces as rect1, tri1, rect2, tri2. The sample test compares face f here with face f of
// the file, so this order is part of what it checks. Slots count from 1, and a negative count
// gives no faces.
std::vector<ExpectedFace> FacesOf(const CurrentMesh& mesh, const Palette& palette) {
  std::vector<ExpectedFace> faces;
  auto colour = [&](int16_t surface) {
    // Only the low byte of the surface picks the palette entry: 0x0705 gives entry 5. The mask
    // also keeps the index within 0 to 255 when the surface is negative.
    const PaletteEntry& e = palette[static_cast<size_t>(surface & 0xFF)];
    return Vec{e.red / 255.0, e.green / 255.0, e.blue / 255.0};
  };
  // Textured faces are expected to have a white diffuse colour, which leaves the texels of the
  // atlas untinted.
  const Vec white{1, 1, 1};
  for (int k = 1; k <= mesh.rect1Count; ++k) {
    const QuadFace& f = mesh.rect1[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3, f.vertice4}, white, true});
  }
  for (int k = 1; k <= mesh.tri1Count; ++k) {
    const TriFace& f = mesh.tri1[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3}, white, true});
  }
  for (int k = 1; k <= mesh.rect2Count; ++k) {
    const QuadFace& f = mesh.rect2[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3, f.vertice4},
                     colour(f.surface),
                     false,
                     f.surface & 0xFF});
  }
  for (int k = 1; k <= mesh.tri2Count; ++k) {
    const TriFace& f = mesh.tri2[static_cast<size_t>(k)];
    faces.push_back(
        {{f.vertice1, f.vertice2, f.vertice3}, colour(f.surface), false, f.surface & 0xFF});
  }
  return faces;
}

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The volume the faces enclose, positive when their counter-clockwise
// normals point outward.
double SignedVolume(const ObjModel& model) {
  // Each triangle forms a tetrahedron with the origin, of signed volume p0 · (p1 × p2) / 6. On a
  // closed mesh the parts outside the solid cancel, so the position of the origin does not matter;
  // on an open mesh the sum would depend on it.
  double volume = 0;
  for (const ObjFace& face : model.faces) {
    const Vec& p0 = model.vertices[static_cast<size_t>(face.corners[0] - 1)];
    // Splits a face into a fan around its first corner: a quad gives corners 0, 1, 2 and 0, 2, 3,
    // a triangle just 0, 1, 2.
    for (size_t i = 1; i + 1 < face.corners.size(); ++i) {
      const Vec& p1 = model.vertices[static_cast<size_t>(face.corners[i] - 1)];
      const Vec& p2 = model.vertices[static_cast<size_t>(face.corners[i + 1] - 1)];
      volume += Dot(p0, Cross(p1, p2)) / 6;
    }
  }
  return volume;
}

// The OBJ and MTL texts of a mesh of no level (faces that show no texture
// need none), and the files of it.
ObjFiles ObjOf(const CurrentMesh& mesh) {
  LevelData level;
  LevelTextures textures;
  return ModelToObj(ExportModelOf(SceneOfMesh(mesh, 0), "m", {level, textures}), "m.mtl",
                    "m_atlas.png");
}
void ExportMesh(const CurrentMesh& mesh, const std::string& obj) {
  LevelData level;
  LevelTextures textures;
  ExportObj(ExportModelOf(SceneOfMesh(mesh, 0), "mesh", {level, textures}), obj);
}

// ---- Tests ------------------------------------------------------------------

class SampleLevelExport : public ::testing::Test {
 protected:
  // Opens the sample level through the form, as the viewer would. The count is asserted because
  // the test walks mesh indices 0 to 4.
  void SetUp() override {
    form.OpenLevel(dir.Write("demo.tr2", build::BuildSampleLevel()));
    ASSERT_EQ(controls.meshItems.size(), 5u);
  }

  const CurrentMesh& Select(int index) {
    // Setting the selection alone does not show the mesh here; the form has to be told to read it.
    controls.meshSelected = index;
    form.ShowSelectedMesh();
    EXPECT_TRUE(form.MeshShown());
    // Refers to the form's current mesh, which the next selection replaces, so take it anew after
    // each call as the loop below does.
    return form.state().mesh;
  }

  // The order of these members matters: they are built from top to bottom, and the controls need
  // the canvas and the form needs the controls. They are destroyed the other way round.
  TempDir dir;
  testing::RecordingCanvas canvas;
  HeadlessControls controls{canvas};
  MainForm form{controls};
};

TEST_F(SampleLevelExport, EveryMeshReadsBackToItsVerticesFacesMaterialsAndTextures) {
  const Palette& palette = form.state().level.LevelPalette;
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE("mesh " + std::to_string(index));
    const CurrentMesh& mesh = Select(index);
    const std::filesystem::path obj = dir.path() / ("mesh" + std::to_string(index) + ".obj");
    form.ExportShown(obj.string(), "demo-mesh" + std::to_string(index));
    const ObjModel model = ParseObj(ReadText(obj));
    const std::map<std::string, MtlMaterial> materials =
        ParseMtl(ReadText(MtlPathFor(obj.string())));
    EXPECT_EQ(model.mtllib, "mesh" + std::to_string(index) + ".mtl");
    EXPECT_EQ(model.object, "demo-mesh" + std::to_string(index));

    // Vertices, turned half a turn about z: y up, the front along +z, not
    // mirrored (ExportShown takes the scale it is given: 1).
    ASSERT_EQ(model.vertices.size(), static_cast<size_t>(mesh.vertexCount));
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
      EXPECT_EQ(model.vertices[static_cast<size_t>(i)],
                (Vec{-double(v.x), -double(v.y), double(v.z)}))
          << "vertex " << i;
    }

    // Faces in the mesh's order, corners reversed after the first, 1-based.
    const std::vector<ExpectedFace> expected = FacesOf(mesh, palette);
    ASSERT_EQ(model.faces.size(), expected.size());
    std::set<std::string> usedColours, wantedColours;
    size_t textured = 0;
    for (size_t f = 0; f < expected.size(); ++f) {
      const ObjFace& face = model.faces[f];
      ASSERT_EQ(face.corners.size(), expected[f].corners.size()) << "face " << f;
      std::vector<int> viewerOrder{face.corners[0] - 1};
      for (size_t c = face.corners.size() - 1; c >= 1; --c)
        viewerOrder.push_back(face.corners[c] - 1);
      EXPECT_EQ(viewerOrder, expected[f].corners) << "face " << f;
      const auto material = materials.find(face.material);
      ASSERT_NE(material, materials.end()) << "face " << f << " uses " << face.material;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(material->second.kd[c], expected[f].colour[c], 5e-7) << "face " << f;
      }
      if (expected[f].textured) {
        // Its piece in the atlas: an atlas material, texture coordinates per
        // corner inside the atlas, the atlas beside the OBJ file.
        ++textured;
        EXPECT_EQ(face.material.rfind("atlas", 0), 0u) << face.material;
        ASSERT_EQ(face.uvs.size(), face.corners.size()) << "face " << f;
        for (int uv : face.uvs) {
          ASSERT_GE(uv, 1);
          ASSERT_LE(static_cast<size_t>(uv), model.uvs.size());
          for (double t : model.uvs[static_cast<size_t>(uv - 1)]) {
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 1);
          }
        }
        EXPECT_EQ(material->second.texture, "mesh" + std::to_string(index) + "_atlas.png");
        const QImage atlas(
            QString::fromStdString((dir.path() / material->second.texture).string()));
        // The pieces the mesh shows, smaller than the one page they lie on.
        EXPECT_FALSE(atlas.isNull()) << material->second.texture;
        EXPECT_LT(atlas.width() * atlas.height(), 256 * 256) << material->second.texture;
      } else {
        EXPECT_TRUE(face.uvs.empty()) << "face " << f;
        EXPECT_TRUE(material->second.texture.empty());
        usedColours.insert(face.material);
        wantedColours.insert("palette_" + std::to_string(expected[f].entry));
      }
    }
    EXPECT_EQ(usedColours, wantedColours);
    // Faces with texture coordinates and faces without never share a group.
    std::map<std::string, std::set<bool>> uvsOfGroup;
    for (const ObjFace& face : model.faces) uvsOfGroup[face.group].insert(!face.uvs.empty());
    for (const auto& [group, kinds] : uvsOfGroup) EXPECT_EQ(kinds.size(), 1u) << group;
    EXPECT_EQ(uvsOfGroup.size(), textured > 0 && textured < expected.size() ? 2u : 1u);
    EXPECT_EQ(textured, static_cast<size_t>(std::max(0, int{mesh.rect1Count}) +
                                            std::max(0, int{mesh.tri1Count})));

    // The sample's solids are closed and shown from outside: outward faces
    // enclose a positive volume.
    EXPECT_GT(SignedVolume(model), 0);
  }
}

TEST(ObjExport, AFaceTheViewerShowsFacesTheObjViewer) {
  // Corners 1, 2, 3 clockwise on the screen at angles 0: the 3D view paints
  // it, looking along the level's +z at what stands behind a model. In OBJ
  // space, a model's front along +z, that face looks along -z: its normal
  // has z < 0 (an OBJ viewer's default eye, at +z, sees the front).
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 0, 100, 0);
  const int16_t d = AddVertex(mesh, 100, 100, 0);
  AddFace(mesh, kTri2, {a, b, c}, 3);
  AddFace(mesh, kRect2, {a, b, d, c}, 7);
  const ObjModel model = ParseObj(ObjOf(mesh).obj);
  ASSERT_EQ(model.faces.size(), 2u);
  for (const ObjFace& face : model.faces) {
    const Vec& p0 = model.vertices[size_t(face.corners[0] - 1)];
    const Vec normal = Cross(Sub(model.vertices[size_t(face.corners[1] - 1)], p0),
                             Sub(model.vertices[size_t(face.corners[2] - 1)], p0));
    EXPECT_LT(normal[2], 0);
  }
}

// A damaged room's vertex may lie beyond what a 64-bit whole number holds:
// it is written as a decimal that reads back to it, the others as before.
TEST(ObjExport, ACoordinateBeyondAWholeNumbersRangeIsWrittenAsADecimal) {
  ExportModel model;
  model.name = "far";
  ExportPart& part = model.parts.emplace_back();
  part.name = "far";
  part.positions = {{1e30, -6.49037e32, 0}, {12, 0.25, -9.3e18}};
  const std::string text = ModelToObj(model, "far.mtl", "far_atlas.png").obj;
  EXPECT_NE(text.find("\nv -12 -0.25 -9300000000000000000\n"), std::string::npos) << text;
  const ObjModel obj = ParseObj(text);
  ASSERT_EQ(obj.vertices.size(), 2u);
  EXPECT_EQ(obj.vertices[0], (Vec{-1e30, 6.49037e32, 0}));  // x and y turned upright
}

TEST(ObjExport, OnlyTheSlotsTheCountsMakeValidAreWritten) {
  CurrentMesh mesh;
  for (int16_t i = 0; i < 6; ++i) AddVertex(mesh, i, i, i);
  AddFace(mesh, kTri2, {0, 1, 2}, 3);
  AddFace(mesh, kTri2, {3, 4, 5}, 4);
  AddFace(mesh, kRect1, {0, 1, 2, 3});
  // What an earlier, larger mesh left behind.
  mesh.vertexCount = 3;
  // The second triangle stays in its slot and names vertices 3 to 5, now past the vertex count. It
  // must be ignored, not reported as a range error.
  mesh.tri2Count = 1;
  mesh.rect1Count = -2;
  const ObjFiles files = ObjOf(mesh);
  const ObjModel model = ParseObj(files.obj);
  EXPECT_EQ(model.vertices.size(), 3u);
  ASSERT_EQ(model.faces.size(), 1u);
  // Vertices 0, 1, 2 become 1, 2, 3, and the corners after the first are reversed.
  EXPECT_EQ(model.faces[0].corners, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(ParseMtl(files.mtl).size(), 1u);  // palette_3 only: no white, no palette_4

  mesh.vertexCount = -4;
  // With no vertices left, the remaining triangle would raise a range error, so it has to go as
  // well.
  mesh.tri2Count = 0;
  EXPECT_TRUE(ParseObj(ObjOf(mesh).obj).vertices.empty());
}

TEST(ObjExport, BrokenMeshesAreReportedWithTheRangeErrorBeforeAnythingIsWritten) {
  // Each case spoils one thing in a valid mesh and gives the whole message expected. Slot 1 is the
  // first face, and corners are counted from 1 in the messages while vertices are counted from 0,
  // so with 3 vertices the number 3 is the first that is too high.
  struct Case {
    const char* what;
    void (*damage)(CurrentMesh&);
    const char* message;
  } cases[] = {
      {"a corner just past the vertices", [](CurrentMesh& m) { m.tri2[1].vertice2 = 3; },
       "Range error: mesh 0, tri2 face 1: corner 2 names vertex 3; the mesh has 3 vertices"},
      {"a fourth corner far out", [](CurrentMesh& m) { m.rect1[1].vertice4 = 250; },
       "Range error: mesh 0, rect1 face 1: corner 4 names vertex 250; the mesh has 3 vertices"},
      {"a negative corner", [](CurrentMesh& m) { m.rect1[1].vertice1 = -1; },
       "Range error: mesh 0, rect1 face 1: corner 1 names vertex -1; the mesh has 3 vertices"},
      {"more faces than a mesh holds", [](CurrentMesh& m) { m.rect2Count = 421; },
       "Range error: mesh 0 has 421 rect2 faces; at most 420 are supported"},
      {"more vertices than a mesh holds", [](CurrentMesh& m) { m.vertexCount = 252; },
       "Range error: mesh 0 has 252 vertices; at most 251 are supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each case, so the damage of one does not carry over to the next.
    CurrentMesh mesh;
    for (int16_t i = 0; i < 3; ++i) AddVertex(mesh, i, 0, 0);
    // The fourth corner repeats vertex 0, since the mesh has only three; the face is valid until a
    // case damages it.
    AddFace(mesh, kRect1, {0, 1, 2, 0});
    AddFace(mesh, kTri2, {0, 1, 2}, 9);
    c.damage(mesh);
    TempDir dir;
    const std::string obj = (dir.path() / "broken.obj").string();
    try {
      ExportMesh(mesh, obj);
      // Records the failure and carries on, where FAIL would leave the test and skip the remaining
      // cases.
      ADD_FAILURE() << "no error";
    } catch (const RangeError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    // The mesh has to be checked in full before the first file is opened, or a broken one would
    // leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(obj));
    EXPECT_FALSE(std::filesystem::exists(MtlPathFor(obj)));
  }
}

TEST(ObjExport, AFileThatCannotBeWrittenIsNamedInTheFileError) {
  TempDir dir;
  CurrentMesh mesh;
  AddVertex(mesh, 1, 2, 3);
  // The missing parent folder is what makes the write fail; the mesh itself is valid, with one
  // vertex and no faces.
  const std::string obj = (dir.path() / "no such folder" / "mesh.obj").string();
  try {
    ExportMesh(mesh, obj);
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    // Only the start of the message is compared, because the reason after the colon may differ
    // between systems.
    EXPECT_EQ(std::string(error.what()).rfind("File error: cannot write " + obj + ": ", 0), 0u)
        << error.what();
  }
}

TEST(ObjExport, TheMaterialFileLiesBesideTheMeshWithItsOwnExtension) {
  // Only the last extension is replaced, and a dot in a folder's name does not count as one. A
  // mesh path that already ends in .mtl gets a second .mtl, since otherwise the material file
  // would overwrite the mesh.
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/out/house.obj", "/tmp/out/house.mtl"},
      {"/tmp/out/house", "/tmp/out/house.mtl"},
      {"/tmp/out.d/house", "/tmp/out.d/house.mtl"},
      {"/tmp/out/house.v2.obj", "/tmp/out/house.v2.mtl"},
      {"/tmp/out/house.mtl", "/tmp/out/house.mtl.mtl"},
  };
  for (const auto& [obj, mtl] : cases) EXPECT_EQ(MtlPathFor(obj), mtl) << obj;
  // The atlas name follows the same rule about dots, but adds "_atlas" to the stem.
  EXPECT_EQ(AtlasPathFor("/tmp/out/house.obj"), "/tmp/out/house_atlas.png");
  EXPECT_EQ(AtlasPathFor("/tmp/out.d/house"), "/tmp/out.d/house_atlas.png");
}

}  // namespace
}  // namespace facetwell
