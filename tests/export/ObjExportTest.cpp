// The OBJ export, without a window: the sample level's meshes are written,
// read back by a small OBJ reader and compared with the decoded mesh (vertices,
// faces, winding, materials); faces that name no vertex of the mesh, counts a
// mesh cannot hold and files that cannot be written are reported.
#include <gtest/gtest.h>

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
#include "export/ObjExport.h"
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
  std::string material;
};

struct ObjModel {
  std::string mtllib;
  std::string object;
  std::vector<Vec> vertices;
  std::vector<ObjFace> faces;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

ObjModel ParseObj(const std::string& text) {
  ObjModel model;
  std::istringstream lines(text);
  std::string line, material;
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
    } else if (keyword == "usemtl") {
      words >> material;
    } else if (keyword == "f") {
      ObjFace face{{}, material};
      std::string corner;
      while (words >> corner) face.corners.push_back(std::stoi(corner.substr(0, corner.find('/'))));
      model.faces.push_back(face);
    } else {
      EXPECT_TRUE(keyword.empty() || keyword[0] == '#') << "unexpected line: " << line;
    }
  }
  return model;
}

// Each material's diffuse colour.
std::map<std::string, Vec> ParseMtl(const std::string& text) {
  std::map<std::string, Vec> materials;
  std::istringstream lines(text);
  std::string line, name;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "newmtl") {
      words >> name;
      EXPECT_EQ(materials.count(name), 0u) << "material " << name << " defined twice";
      materials[name] = {-1, -1, -1};
    } else if (keyword == "Kd") {
      Vec& kd = materials[name];
      words >> kd[0] >> kd[1] >> kd[2];
    }
  }
  return materials;
}

// ---- What the mesh says the file must hold ---------------------------------

struct ExpectedFace {
  std::vector<int> corners;  // vertex indices, the viewer's corner order
  Vec colour;                // fractions of 255
};

std::vector<ExpectedFace> FacesOf(const CurrentMesh& mesh, const Palette& palette) {
  std::vector<ExpectedFace> faces;
  auto colour = [&](int16_t surface) {
    const PaletteEntry& e = palette[static_cast<size_t>(surface & 0xFF)];
    return Vec{e.red / 255.0, e.green / 255.0, e.blue / 255.0};
  };
  const Vec white{1, 1, 1};
  for (int k = 1; k <= mesh.rect1Count; ++k) {
    const QuadFace& f = mesh.rect1[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3, f.vertice4}, white});
  }
  for (int k = 1; k <= mesh.tri1Count; ++k) {
    const TriFace& f = mesh.tri1[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3}, white});
  }
  for (int k = 1; k <= mesh.rect2Count; ++k) {
    const QuadFace& f = mesh.rect2[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3, f.vertice4}, colour(f.surface)});
  }
  for (int k = 1; k <= mesh.tri2Count; ++k) {
    const TriFace& f = mesh.tri2[static_cast<size_t>(k)];
    faces.push_back({{f.vertice1, f.vertice2, f.vertice3}, colour(f.surface)});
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
  double volume = 0;
  for (const ObjFace& face : model.faces) {
    const Vec& p0 = model.vertices[static_cast<size_t>(face.corners[0] - 1)];
    for (size_t i = 1; i + 1 < face.corners.size(); ++i) {
      const Vec& p1 = model.vertices[static_cast<size_t>(face.corners[i] - 1)];
      const Vec& p2 = model.vertices[static_cast<size_t>(face.corners[i + 1] - 1)];
      volume += Dot(p0, Cross(p1, p2)) / 6;
    }
  }
  return volume;
}

// ---- Tests ------------------------------------------------------------------

class SampleLevelExport : public ::testing::Test {
 protected:
  void SetUp() override {
    form.OpenLevel(dir.Write("demo.tr2", build::BuildSampleLevel()));
    ASSERT_EQ(controls.meshItems.size(), 5u);
  }

  const CurrentMesh& Select(int index) {
    controls.meshSelected = index;
    form.ComboBox1Change();
    EXPECT_TRUE(form.MeshShown());
    return form.state().mesh;
  }

  TempDir dir;
  testing::RecordingCanvas canvas;
  HeadlessControls controls{canvas};
  MainForm form{controls};
};

TEST_F(SampleLevelExport, EveryMeshReadsBackToItsVerticesFacesAndColours) {
  const Palette& palette = form.state().level.LevelPalette;
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE("mesh " + std::to_string(index));
    const CurrentMesh& mesh = Select(index);
    const std::filesystem::path obj = dir.path() / ("mesh" + std::to_string(index) + ".obj");
    ExportObj(mesh, palette, obj.string(), "demo-mesh" + std::to_string(index));
    const ObjModel model = ParseObj(ReadText(obj));
    const std::map<std::string, Vec> materials = ParseMtl(ReadText(MtlPathFor(obj.string())));
    EXPECT_EQ(model.mtllib, "mesh" + std::to_string(index) + ".mtl");
    EXPECT_EQ(model.object, "demo-mesh" + std::to_string(index));

    // Vertices, turned half a turn about x: y up, not mirrored.
    ASSERT_EQ(model.vertices.size(), static_cast<size_t>(mesh.vertexCount));
    for (int i = 0; i < mesh.vertexCount; ++i) {
      const MeshVertex& v = mesh.vertices[static_cast<size_t>(i)];
      EXPECT_EQ(model.vertices[static_cast<size_t>(i)],
                (Vec{double(v.x), -double(v.y), -double(v.z)}))
          << "vertex " << i;
    }

    // Faces in the mesh's order, corners reversed after the first, 1-based.
    const std::vector<ExpectedFace> expected = FacesOf(mesh, palette);
    ASSERT_EQ(model.faces.size(), expected.size());
    std::set<std::string> used;
    for (size_t f = 0; f < expected.size(); ++f) {
      const std::vector<int>& corners = model.faces[f].corners;
      ASSERT_EQ(corners.size(), expected[f].corners.size()) << "face " << f;
      std::vector<int> viewerOrder{corners[0] - 1};
      for (size_t c = corners.size() - 1; c >= 1; --c) viewerOrder.push_back(corners[c] - 1);
      EXPECT_EQ(viewerOrder, expected[f].corners) << "face " << f;
      const auto material = materials.find(model.faces[f].material);
      ASSERT_NE(material, materials.end()) << "face " << f << " uses " << model.faces[f].material;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(material->second[c], expected[f].colour[c], 5e-7) << "face " << f;
      }
      used.insert(model.faces[f].material);
    }
    // White for the textured faces, one material per palette entry used, none unused.
    std::set<std::string> wanted;
    if (mesh.rect1Count > 0 || mesh.tri1Count > 0) wanted.insert("textured");
    for (int k = 1; k <= mesh.rect2Count; ++k) {
      wanted.insert("palette_" + std::to_string(mesh.rect2[size_t(k)].surface & 0xFF));
    }
    for (int k = 1; k <= mesh.tri2Count; ++k) {
      wanted.insert("palette_" + std::to_string(mesh.tri2[size_t(k)].surface & 0xFF));
    }
    std::set<std::string> defined;
    for (const auto& entry : materials) defined.insert(entry.first);
    EXPECT_EQ(defined, wanted);
    EXPECT_EQ(used, wanted);

    // The sample's solids are closed and shown from outside: outward faces
    // enclose a positive volume.
    EXPECT_GT(SignedVolume(model), 0);
  }
}

TEST(ObjExport, AFaceTheViewerShowsFacesTheObjViewer) {
  // Corners 1, 2, 3 clockwise on the screen at angles 0: the 3D view paints
  // it. In OBJ space the viewer looks along -z, so its normal must have z > 0.
  CurrentMesh mesh;
  const int16_t a = AddVertex(mesh, 0, 0, 0);
  const int16_t b = AddVertex(mesh, 100, 0, 0);
  const int16_t c = AddVertex(mesh, 0, 100, 0);
  const int16_t d = AddVertex(mesh, 100, 100, 0);
  AddFace(mesh, kTri1, {a, b, c});
  AddFace(mesh, kRect2, {a, b, d, c}, 7);
  const ObjModel model = ParseObj(MeshToObj(mesh, Palette{}, "m", "m.mtl").obj);
  ASSERT_EQ(model.faces.size(), 2u);
  for (const ObjFace& face : model.faces) {
    const Vec& p0 = model.vertices[size_t(face.corners[0] - 1)];
    const Vec normal = Cross(Sub(model.vertices[size_t(face.corners[1] - 1)], p0),
                             Sub(model.vertices[size_t(face.corners[2] - 1)], p0));
    EXPECT_GT(normal[2], 0);
  }
}

TEST(ObjExport, OnlyTheSlotsTheCountsMakeValidAreWritten) {
  CurrentMesh mesh;
  for (int16_t i = 0; i < 6; ++i) AddVertex(mesh, i, i, i);
  AddFace(mesh, kTri2, {0, 1, 2}, 3);
  AddFace(mesh, kTri2, {3, 4, 5}, 4);
  AddFace(mesh, kRect1, {0, 1, 2, 3});
  // What an earlier, larger mesh left behind.
  mesh.vertexCount = 3;
  mesh.tri2Count = 1;
  mesh.rect1Count = -2;
  const ObjFiles files = MeshToObj(mesh, Palette{}, "m", "m.mtl");
  const ObjModel model = ParseObj(files.obj);
  EXPECT_EQ(model.vertices.size(), 3u);
  ASSERT_EQ(model.faces.size(), 1u);
  EXPECT_EQ(model.faces[0].corners, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(ParseMtl(files.mtl).size(), 1u);  // palette_3 only: no white, no palette_4

  mesh.vertexCount = -4;
  mesh.tri2Count = 0;
  EXPECT_TRUE(ParseObj(MeshToObj(mesh, Palette{}, "m", "m.mtl").obj).vertices.empty());
}

TEST(ObjExport, BrokenMeshesAreReportedWithTheRangeErrorBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    void (*damage)(CurrentMesh&);
    const char* message;
  } cases[] = {
      {"a corner just past the vertices", [](CurrentMesh& m) { m.tri2[1].vertice2 = 3; },
       "Range error: tri2 face 1 corner 2 names vertex 3; the mesh has 3 vertices"},
      {"a fourth corner far out", [](CurrentMesh& m) { m.rect1[1].vertice4 = 250; },
       "Range error: rect1 face 1 corner 4 names vertex 250; the mesh has 3 vertices"},
      {"a negative corner", [](CurrentMesh& m) { m.rect1[1].vertice1 = -1; },
       "Range error: rect1 face 1 corner 1 names vertex -1; the mesh has 3 vertices"},
      {"more faces than a mesh holds", [](CurrentMesh& m) { m.rect2Count = 421; },
       "Range error: the mesh has 421 rect2 faces; at most 420 are supported"},
      {"more vertices than a mesh holds", [](CurrentMesh& m) { m.vertexCount = 252; },
       "Range error: the mesh has 252 vertices; at most 251 are supported"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentMesh mesh;
    for (int16_t i = 0; i < 3; ++i) AddVertex(mesh, i, 0, 0);
    AddFace(mesh, kRect1, {0, 1, 2, 0});
    AddFace(mesh, kTri2, {0, 1, 2}, 9);
    c.damage(mesh);
    TempDir dir;
    const std::string obj = (dir.path() / "broken.obj").string();
    try {
      ExportObj(mesh, Palette{}, obj, "broken");
      ADD_FAILURE() << "no error";
    } catch (const RangeError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_FALSE(std::filesystem::exists(obj));
    EXPECT_FALSE(std::filesystem::exists(MtlPathFor(obj)));
  }
}

TEST(ObjExport, AFileThatCannotBeWrittenIsNamedInTheFileError) {
  TempDir dir;
  CurrentMesh mesh;
  AddVertex(mesh, 1, 2, 3);
  const std::string obj = (dir.path() / "no such folder" / "mesh.obj").string();
  try {
    ExportObj(mesh, Palette{}, obj, "mesh");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("File error: cannot write " + obj + ": ", 0), 0u)
        << error.what();
  }
}

TEST(ObjExport, TheMaterialFileLiesBesideTheMeshWithItsOwnExtension) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/out/house.obj", "/tmp/out/house.mtl"},
      {"/tmp/out/house", "/tmp/out/house.mtl"},
      {"/tmp/out.d/house", "/tmp/out.d/house.mtl"},
      {"/tmp/out/house.v2.obj", "/tmp/out/house.v2.mtl"},
      {"/tmp/out/house.mtl", "/tmp/out/house.mtl.mtl"},
  };
  for (const auto& [obj, mtl] : cases) EXPECT_EQ(MtlPathFor(obj), mtl) << obj;
}

}  // namespace
}  // namespace facetwell
