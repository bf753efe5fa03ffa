// The mesh selection: the decoded CurrentMesh, the info listing, the count
// labels, and every check that stops a decode part-way with nothing rolled back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/Errors.h"
#include "mesh/MeshSelection.h"
#include "tests/mesh/WorkedExample.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/RecordingCanvas.h"
#include "tools/LevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using testing::RecordingCanvas;

// Level data holding `data` as its mesh data, with `pointer` in slot `slot`.
LevelData LevelWith(std::vector<uint8_t> data, int slot, int32_t pointer) {
  // LevelData is filled by hand with the mesh fields set here, so no level file has to be built or
  // parsed. The word count comes before the move because the move may leave `data` empty. An odd
  // last byte is not counted: 27 bytes would give 13 words.
  LevelData level;
  level.MeshWordCount = static_cast<int32_t>(data.size() / 2);
  level.MeshDataBuffer = std::move(data);
  level.MeshDataAllocated = true;
  // The count makes `slot` the last valid index. The slots below it keep the value LevelData
  // starts with, so a case has to select `slot` itself to reach the record.
  level.MeshPointerCount = slot + 1;
  level.MeshPointerTable[static_cast<size_t>(slot)] = pointer;
  return level;
}

// The controls, the CurrentMesh and the level data of one run of the selection.
struct Selection {
  // Runs the mesh selection; returns the error it raised, if any.
  std::optional<RunError> Select(int index) {
    return ErrorOf([&] { SelectMesh(index, level, mesh, controls); });
  }

  // These members live on between calls of Select. A test can swap the level and select again, and
  // the mesh, the labels and the list still hold what the previous run left there.
  LevelData level;
  CurrentMesh mesh;
  RecordingCanvas canvas;
  // Members are constructed in declaration order, so `canvas` must stay above `controls`, which is
  // built from it.
  HeadlessControls controls{canvas};
};

// The mesh starts out with default values, so a slot that still equals a default MeshVertex or
// TriFace was not changed by the decode.
TEST(MeshSelection, WorkedExampleListsItsLinesAndFillsTheCurrentMesh) {
  Selection s;
  s.level = LevelWith(testing::WorkedExampleMeshData(), testing::kWorkedExampleMesh,
                      testing::kWorkedExampleOffset);
  ASSERT_FALSE(s.Select(testing::kWorkedExampleMesh));
  EXPECT_EQ(s.controls.infoLines, testing::kWorkedExampleLines);
  EXPECT_EQ(s.controls.countLabels, testing::kWorkedExampleCaptions);

  const CurrentMesh& m = s.mesh;
  EXPECT_EQ(m.vertexCount, 3);
  EXPECT_EQ(m.vertices[0], (MeshVertex{-100, 0, 0}));
  EXPECT_EQ(m.vertices[1], (MeshVertex{100, 0, 0}));
  EXPECT_EQ(m.vertices[2], (MeshVertex{0, -200, 50}));
  EXPECT_EQ(m.normalCount, 3);
  EXPECT_EQ(m.normals[0], (MeshVertex{600, 0, 0}));
  EXPECT_EQ(m.normals[1], (MeshVertex{700, 0, 0}));
  EXPECT_EQ(m.normals[2], (MeshVertex{800, 0, 0}));
  EXPECT_EQ(m.rect1Count, 0);
  EXPECT_EQ(m.tri1Count, 1);
  // Faces are stored from slot 1, as the listing numbers them, while vertices and normals start at
  // slot 0.
  EXPECT_EQ(m.tri1[1], (TriFace{0, 1, 2, 17}));
  EXPECT_EQ(m.rect2Count, 0);
  EXPECT_EQ(m.tri2Count, 1);
  EXPECT_EQ(m.tri2[1], (TriFace{2, 1, 0, 180}));
  // Nothing beyond the record's values is written.
  EXPECT_EQ(m.vertices[3], MeshVertex{});
  // Slot 0 is never a face, and with one face decoded slot 2 lies past the count. Both must still
  // be defaults.
  EXPECT_EQ(m.tri1[0], TriFace{});
  EXPECT_EQ(m.tri1[2], TriFace{});
}

// Fills each section to its limit, 251 vertices and normals and 420 faces of each kind, to show
// that the limits themselves are accepted. The surface words start from 0, 1000, 2000 and 0x7000
// by section, so a face stored in the wrong array would show.
TEST(MeshSelection, ListsAMeshAtCapacityInFull) {
  build::Record r;
  for (int i = 0; i < kMaxVertices; ++i) {
    r.vertices.push_back({static_cast<int16_t>(i), static_cast<int16_t>(-i), 9});
    r.normals.push_back({1, 2, static_cast<int16_t>(i)});
  }
  // Faces are counted from 1 so that `k` is the same number as the slot and the number in the
  // listing.
  for (uint16_t k = 1; k <= kMaxFaces; ++k) {
    r.rect1.push_back({0, 1, 2, 3, k});
    r.tri1.push_back({4, 5, 6, static_cast<uint16_t>(k + 1000)});
    r.rect2.push_back({7, 8, 9, 10, static_cast<uint16_t>(k + 2000)});
    r.tri2.push_back({11, 12, 13, static_cast<uint16_t>(k + 0x7000)});
  }
  Selection s;
  s.level = LevelWith(build::BuildRecord(r), 0, 0);
  ASSERT_FALSE(s.Select(0));

  const std::vector<std::string>& lines = s.controls.infoLines;
  // The header, six headings, 3 lines per vertex and normal, a line per face word.
  ASSERT_EQ(lines.size(), 1 + 6 + 2 * 3 * 251 + 2 * 5 * 420 + 2 * 4 * 420u);
  EXPECT_EQ(lines[754], "250 z 9");
  // The vertex count is the word after the 10 header bytes, so the entries start at 12. 251
  // vertices of 6 bytes end at 12 + 1506 = 1518, where the normal count lies.
  EXPECT_EQ(lines[755], "# normal: 251      offset: 1518");
  // The normals take 2 + 1506 bytes after offset 1518, which gives 3026. The same step over 420
  // faces of 10 bytes gives 3026 + 2 + 4200 = 7228 for the next heading.
  EXPECT_EQ(lines[1509], "# rect1: 420      offset: 3026");
  EXPECT_EQ(lines[3609], "420: texture: 420");
  EXPECT_EQ(lines[3610], "tr1: 420      offset: 7228");
  // Colours are listed in hexadecimal and textures in decimal: 420 is 0x1A4, and 0x7000 more gives
  // 71A4.
  EXPECT_EQ(lines.back(), "420: color: 71A4");
  EXPECT_EQ(s.controls.countLabels,
            (std::array<std::string, 6>{"251", "251", "420", "420", "420", "420"}));
  EXPECT_EQ(s.mesh.vertices[250], (MeshVertex{250, -250, 9}));
  EXPECT_EQ(s.mesh.normals[250], (MeshVertex{1, 2, 250}));
  EXPECT_EQ(s.mesh.rect1[420], (QuadFace{0, 1, 2, 3, 420}));
  EXPECT_EQ(s.mesh.tri1[420], (TriFace{4, 5, 6, 1420}));
  EXPECT_EQ(s.mesh.rect2[420], (QuadFace{7, 8, 9, 10, 2420}));
  EXPECT_EQ(s.mesh.tri2[420], (TriFace{11, 12, 13, 0x71A4}));
}

// The sections of a record, in record order.
enum Section { kVertices, kNormals, kRect1, kTri1, kRect2, kTri2, kNoSection };

// Expects section `section` of `mesh` to hold the count and slots of `before`.
void ExpectKept(Section section, const CurrentMesh& mesh, const CurrentMesh& before) {
  // Whole arrays are compared, not just the slots below the count, so a stray write past the
  // previous mesh's entries is caught too.
  switch (section) {
    case kVertices:
      EXPECT_EQ(mesh.vertexCount, before.vertexCount);
      EXPECT_EQ(mesh.vertices, before.vertices);
      break;
    case kNormals:
      EXPECT_EQ(mesh.normalCount, before.normalCount);
      EXPECT_EQ(mesh.normals, before.normals);
      break;
    case kRect1:
      EXPECT_EQ(mesh.rect1Count, before.rect1Count);
      EXPECT_EQ(mesh.rect1, before.rect1);
      break;
    case kTri1:
      EXPECT_EQ(mesh.tri1Count, before.tri1Count);
      EXPECT_EQ(mesh.tri1, before.tri1);
      break;
    case kRect2:
      EXPECT_EQ(mesh.rect2Count, before.rect2Count);
      EXPECT_EQ(mesh.rect2, before.rect2);
      break;
    case kTri2:
      EXPECT_EQ(mesh.tri2Count, before.tri2Count);
      EXPECT_EQ(mesh.tri2, before.tri2);
      break;
    // The end marker has no data. It is listed so that the switch names each enumerator.
    case kNoSection:
      break;
  }
}

// The mesh decoded before each case: every section has entries, so a section
// that a case does not reach shows the values it kept.
build::Record PreviousRecord() {
  // The counts 6, 5, 1, 2, 3 and 4 all differ, and so do the value ranges of the sections. A label
  // or an entry that ends up in the wrong section cannot pass for a kept one.
  build::Record r;
  for (int16_t i = 0; i < 6; ++i)
    r.vertices.push_back({int16_t(10 + i), int16_t(20 + i), int16_t(30 + i)});
  for (int16_t i = 0; i < 5; ++i)
    r.normals.push_back({int16_t(40 + i), int16_t(50 + i), int16_t(60 + i)});
  r.rect1 = {{1, 2, 3, 4, 101}};
  for (uint16_t k = 1; k <= 2; ++k) r.tri1.push_back({k, k, k, uint16_t(200 + k)});
  for (uint16_t k = 1; k <= 3; ++k)
    r.rect2.push_back({k, uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 3), uint16_t(300 + k)});
  for (uint16_t k = 1; k <= 4; ++k) r.tri2.push_back({k, k, k, uint16_t(400 + k)});
  return r;
}
// In the order of the sections. This must stay above kCases, which copies it: objects of one
// source file are initialised from top to bottom.
const std::array<std::string, 6> kPreviousCaptions = {"6", "5", "1", "2", "3", "4"};

// A record of the counts given and no entries unless set.
build::Record Empty() { return {}; }

// The table below fills this struct by position, so a new field must be added to each entry at the
// same place.
struct Case {
  const char* name;
  std::function<LevelData()> level;  // the level of the selected mesh
  int index;                         // the selected mesh
  // Pieces the range error's message must hold; none for a decode that succeeds.
  std::vector<std::string> error;
  // The listing runs ahead of the checks on a word's value and on capacity. When such a check
  // stops the decode, the refused word is already the last line and is counted here.
  size_t lineCount;
  std::string lastLine;  // empty for an empty list
  // A section's label changes once its count is read, before its entries. A decode that stops
  // inside a section therefore shows the new count there and the previous mesh's counts after it.
  std::array<std::string, 6> captions;
  Section keptFrom;  // this and every later section keep the previous mesh's count and slots
  // Further checks of what the CurrentMesh holds; `before` is the previous mesh.
  std::function<void(const CurrentMesh& mesh, const CurrentMesh& before,
                     const std::vector<std::string>& lines)>
      check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Mesh 1 of a level whose mesh data is `record` (from offset 0).
std::function<LevelData()> Mesh1(const build::Record& record) {
  // The record is captured by value, because the argument is a temporary that is gone by the time
  // the case runs.
  return [record] { return LevelWith(build::BuildRecord(record), 1, 0); };
}

const Case kCases[] = {
    {"NegativeCountsReadNoEntries",
     Mesh1([] {
       // With one normal value as the only entry, the counts lie at 10 (vertices), 12 (normals),
       // 16, 18, 20 and 22. The value itself takes offset 14, which moves the later counts on by
       // 2.
       build::Record r;
       r.vertexCount = -2;
       r.normalValues = {-5};  // written with a normal count of -1
       r.rect2Count = -7;
       return r;
     }()),
     1,
     {},
     8,
     "tr2: 0      offset: 22",
     {"-2", "-1", "0", "0", "-7", "0"},
     kNoSection,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[1], "# Vertex: -2      offset: 10");
       EXPECT_EQ(lines[2], "# normal: -1      offset: 12");
       EXPECT_EQ(lines[3], "0 ? -5");
       EXPECT_EQ(lines[6], "rect2: -7      offset: 20");
       // A negative vertex or face count is stored as it stands and simply reads no entries. A
       // normal count is different: its sign says that each normal is one value instead of three,
       // and the mesh keeps the magnitude, so -1 becomes 1.
       EXPECT_EQ(m.vertexCount, -2);
       EXPECT_EQ(m.vertices, before.vertices);  // slots beyond a count keep their values
       EXPECT_EQ(m.normalCount, 1);
       // Only the x word of the normal slot changes.
       EXPECT_EQ(m.normals[0], (MeshVertex{-5, before.normals[0].y, before.normals[0].z}));
       EXPECT_EQ(m.normals[1], before.normals[1]);
       EXPECT_EQ(m.rect1Count, 0);
       EXPECT_EQ(m.rect1, before.rect1);
       EXPECT_EQ(m.rect2Count, -7);
       EXPECT_EQ(m.rect2, before.rect2);
       EXPECT_EQ(m.tri2Count, 0);
     }},
    {"NormalCountMinus32768StopsBeforeAnyNormal",
     Mesh1([] {
       // 32768 does not fit in a signed 16-bit word, so this one count has no magnitude to store.
       // The decode stops after the heading, with the negative count in both the label and the
       // mesh.
       build::Record r;
       r.vertices = {{1, 2, 3}};
       r.normalCount = -32768;
       return r;
     }()),
     1,
     {"mesh 1 at offset 0:", "normal count at offset 18 is -32768", "at least -32767"},
     6,
     "# normal: -32768      offset: 18",
     {"1", "-32768", "1", "2", "3", "4"},
     kRect1,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>&) {
       EXPECT_EQ(m.vertexCount, 1);
       EXPECT_EQ(m.vertices[0], (MeshVertex{1, 2, 3}));
       EXPECT_EQ(m.normalCount, -32768);
       EXPECT_EQ(m.normals, before.normals);
     }},
    {"NegativeNormalCountBeyondCapacityStopsAtValue251",
     Mesh1([] {
       // The single values start at offset 14, so value 251 lies at 14 + 2 * 251 = 516. The list
       // holds the header, two headings and values 0 to 251, 255 lines in all.
       build::Record r;
       for (int i = 0; i < 252; ++i) r.normalValues.push_back(static_cast<int16_t>(2 * i));
       return r;
     }()),
     1,
     {"normal 251 at offset 516", "at most 251 normals are supported"},
     255,
     "251 ? 502",
     {"0", "-252", "1", "2", "3", "4"},
     kRect1,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>&) {
       // The count is stored before the entries are read, so after this stop it says 252 although
       // the last slot filled is 250. The label keeps the sign, the mesh does not.
       EXPECT_EQ(m.normalCount, 252);
       EXPECT_EQ(m.normals[250], (MeshVertex{500, before.normals[250].y, before.normals[250].z}));
     }},
    {"TwoHundredFiftyOneVerticesDecode",
     Mesh1([] {
       build::Record r;
       for (int i = 0; i < 250; ++i) r.vertices.push_back({int16_t(i), int16_t(-i), 7});
       // The extreme values show that coordinates are signed words without a reserved value: FF FF
       // is a plain -1 here, while a face's vertex word of 65535 is refused.
       r.vertices.push_back({-32768, 32767, -1});  // vertex 250; its z is the bytes FF FF
       return r;
     }()),
     1,
     {},
     760,
     "tr2: 0      offset: 1526",
     {"251", "0", "0", "0", "0", "0"},
     kNoSection,
     [](const CurrentMesh& m, const CurrentMesh&, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[752], "250 x -32768");
       EXPECT_EQ(lines[753], "250 y 32767");
       EXPECT_EQ(lines[754], "250 z -1");
       EXPECT_EQ(lines[755], "# normal: 0      offset: 1518");
       EXPECT_EQ(m.vertexCount, 251);
       EXPECT_EQ(m.vertices[1], (MeshVertex{1, -1, 7}));
       EXPECT_EQ(m.vertices[250], (MeshVertex{-32768, 32767, -1}));
     }},
    {"TheTwoHundredFiftySecondVertexStopsAtItsX",
     Mesh1([] {
       // Vertex 251 would need slot 251, one past the last. Its x is at 12 + 6 * 251 = 1518, and
       // it is listed before the check stops the decode: 2 + 753 + 1 = 756 lines.
       build::Record r;
       for (int i = 0; i < 252; ++i)
         r.vertices.push_back({int16_t(i), int16_t(2 * i), int16_t(3 * i)});
       return r;
     }()),
     1,
     {"mesh 1 at offset 0:", "vertex 251 at offset 1518", "at most 251 vertices are supported"},
     756,
     "251 x 251",
     {"252", "5", "1", "2", "3", "4"},
     kNormals,
     [](const CurrentMesh& m, const CurrentMesh&, const std::vector<std::string>&) {
       EXPECT_EQ(m.vertexCount, 252);
       EXPECT_EQ(m.vertices[250], (MeshVertex{250, 500, 750}));
     }},
    {"FourHundredTwentyFacesDecode",
     Mesh1([] {
       build::Record r;
       for (uint16_t k = 1; k < 420; ++k) r.rect1.push_back({0, 1, 2, 3, k});
       r.rect1.push_back({3, 2, 1, 0, 32767});  // the largest word that is stored
       return r;
     }()),
     1,
     {},
     2107,
     "tr2: 0      offset: 4220",
     {"0", "0", "420", "0", "0", "0"},
     kNoSection,
     [](const CurrentMesh& m, const CurrentMesh&, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[2099], "420: vertice1: 3");
       EXPECT_EQ(lines[2103], "420: texture: 32767");
       EXPECT_EQ(m.rect1Count, 420);
       EXPECT_EQ(m.rect1[419], (QuadFace{0, 1, 2, 3, 419}));
       EXPECT_EQ(m.rect1[420], (QuadFace{3, 2, 1, 0, 32767}));
     }},
    {"TheFourHundredTwentyFirstFaceStopsAtItsFirstWord",
     Mesh1([] {
       // Face 421 starts at 16 + 10 * 420 = 4216. Its first word is listed, then the decode stops,
       // so the list has 4 + 2100 + 1 = 2105 lines.
       build::Record r;
       for (uint16_t k = 1; k <= 421; ++k) r.rect1.push_back({0, 1, 2, 3, k});
       return r;
     }()),
     1,
     {"rect1 face 421 at offset 4216", "at most 420 rect1 faces are supported"},
     2105,
     "421: vertice1: 0",
     {"0", "0", "421", "2", "3", "4"},
     kTri1,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>&) {
       EXPECT_EQ(m.vertexCount, 0);
       EXPECT_EQ(m.vertices, before.vertices);
       EXPECT_EQ(m.normalCount, 0);
       EXPECT_EQ(m.rect1Count, 421);
       EXPECT_EQ(m.rect1[420], (QuadFace{0, 1, 2, 3, 420}));
     }},
    {"ColourWord0x8000StopsAtThatWord",
     Mesh1([] {
       // The two faces sit on either side of the limit for a face word. The second starts at
       // offset 30, so its fifth word, the colour, lies at 38.
       build::Record r;
       r.rect2 = {{0, 1, 2, 3, 0x7FFF}, {3, 2, 1, 0, 0x8000}};
       return r;
     }()),
     1,
     {"color word of rect2 face 2 at offset 38 is 32768 (0x8000)", "at most 32767"},
     16,
     "2: color: 8000",
     {"0", "0", "0", "0", "2", "4"},
     kTri2,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[10], "1: color: 7FFF");
       EXPECT_EQ(m.rect2Count, 2);
       EXPECT_EQ(m.rect2[1], (QuadFace{0, 1, 2, 3, 0x7FFF}));
       // The corners of face 2 are stored; its colour keeps the previous value.
       EXPECT_EQ(m.rect2[2], (QuadFace{3, 2, 1, 0, before.rect2[2].surface}));
       EXPECT_EQ(m.rect2[3], before.rect2[3]);
     }},
    {"VertexIndex65535StopsAtThatWord",
     Mesh1([] {
       // Face words go into their slot one at a time, so a stop in the middle leaves a mixed face:
       // the new vertice1 of 300 beside the previous mesh's other three words.
       build::Record r;
       r.tri1 = {{300, 65535, 2, 5}};  // 300: beyond the vertices, and stored as it is
       return r;
     }()),
     1,
     {"vertice2 word of tri1 face 1 at offset 20 is 65535 (0xFFFF)"},
     7,
     "1: vertice2: 65535",
     {"0", "0", "0", "1", "3", "4"},
     kRect2,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[5], "1: vertice1: 300");
       EXPECT_EQ(m.tri1Count, 1);
       TriFace expected = before.tri1[1];
       expected.vertice1 = 300;
       EXPECT_EQ(m.tri1[1], expected);
     }},
    {"RecordRunningPastTheEndOfTheData",
     [] {
       // One byte before the record; the data ends after the low byte of vertex 2's x.
       build::Record r;
       r.vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
       std::vector<uint8_t> data = build::BuildRecord(r);
       data.insert(data.begin(), 0xCD);
       // The header starts at 1, the vertex count at 11 and the vertices at 13, so the x of vertex
       // 2 takes bytes 25 and 26. Keeping 26 bytes leaves 25 as the last one, and the half-read
       // word is neither listed nor stored.
       data.resize(26);
       return LevelWith(data, 1, 1);
     },
     1,
     {"mesh 1 at offset 1:", "x value of vertex 2 would need the byte at offset 26",
      "end of the mesh data (26 bytes)"},
     8,
     "1 z 6",
     {"3", "5", "1", "2", "3", "4"},
     kNormals,
     [](const CurrentMesh& m, const CurrentMesh& before, const std::vector<std::string>& lines) {
       EXPECT_EQ(lines[1], "# Vertex: 3      offset: 11");
       EXPECT_EQ(m.vertexCount, 3);
       EXPECT_EQ(m.vertices[1], (MeshVertex{4, 5, 6}));
       EXPECT_EQ(m.vertices[2], before.vertices[2]);
     }},
    {"PointerBeyondTheData",
     [] { return LevelWith(build::BuildRecord(Empty()), 1, 5000); },
     1,
     {"header would need the byte at offset 5000", "(22 bytes)"},
     0,
     "",
     kPreviousCaptions,
     kVertices,
     nullptr},
    {"OffsetAbove300000FailsAtTheFirstHeaderByte",
     [] {
       // The data is long enough; the decoder still reads nothing above 300000.
       std::vector<uint8_t> data(300001, 0);
       // A complete record follows the zeros, so the error can come only from the offset limit and
       // not from the end of the data.
       const std::vector<uint8_t> record = build::BuildRecord(Empty());
       data.insert(data.end(), record.begin(), record.end());
       return LevelWith(data, 1, 300001);
     },
     1,
     {"mesh pointer 1", ", holds 300001; mesh data offsets must lie between 0 and 300000"},
     0,
     "",
     kPreviousCaptions,
     kVertices,
     nullptr},
    {"ByteAt300000IsReadAndTheNextIsNot",
     [] {
       // The record starts at 299990: its vertex count's low byte is at 300000.
       std::vector<uint8_t> data(299990, 0);
       // The 10 header bytes end at 299999, so the header is still listed. The vertex count needs
       // 300000 and 300001, and the second byte is refused before the label or the mesh changes.
       const std::vector<uint8_t> record = build::BuildRecord(Empty());
       data.insert(data.end(), record.begin(), record.end());
       return LevelWith(data, 1, 299990);
     },
     1,
     {"vertex count would need the byte at offset 300001"},
     1,
     "Meshinfo: 0x00000000000000000000",
     kPreviousCaptions,
     kVertices,
     nullptr},
    {"NegativePointer",
     [] { return LevelWith(build::BuildRecord(Empty()), 1, -1); },
     1,
     {"header would need the byte at offset -1", "before the start"},
     0,
     "",
     kPreviousCaptions,
     kVertices,
     nullptr},
    {"LastPointerSlot",
     [] { return LevelWith(build::BuildRecord(Empty()), 1000, 0); },
     1000,
     {},
     7,
     "tr2: 0      offset: 20",
     {"0", "0", "0", "0", "0", "0"},
     kNoSection,
     nullptr},
    {"NoSelection",
     [] { return LevelWith(build::BuildRecord(Empty()), 0, 0); },
     -1,
     {"no mesh is selected; ", " has 1 mesh (0 to 0)"},
     0,
     "",
     kPreviousCaptions,
     kVertices,
     nullptr},
    {"SelectionBeyondTheLastSlot",
     [] { return LevelWith(build::BuildRecord(Empty()), 0, 0); },
     1001,
     {"selected mesh index is 1001;"},
     0,
     "",
     kPreviousCaptions,
     kVertices,
     nullptr},
};

class SelectionCase : public ::testing::TestWithParam<Case> {};

// Decodes a known mesh first and then the case's mesh with the same controls and CurrentMesh. What
// the second run did not reach must therefore show the first mesh's values.
TEST_P(SelectionCase, ListsDecodesAndStopsWhereItShould) {
  const Case& c = GetParam();
  Selection s;
  s.level = LevelWith(build::BuildRecord(PreviousRecord()), 0, 0);
  ASSERT_FALSE(s.Select(0));
  ASSERT_EQ(s.controls.countLabels, kPreviousCaptions);
  // The list has to start out filled, or a case that expects no lines would not show that a failed
  // selection clears it.
  ASSERT_FALSE(s.controls.infoLines.empty());
  // A copy, since the next selection writes into the same mesh.
  const CurrentMesh before = s.mesh;

  s.level = c.level();
  const std::optional<RunError> error = s.Select(c.index);
  if (c.error.empty()) {
    EXPECT_FALSE(error) << error->what();
  } else {
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->kind(), ErrorKind::Range) << error->what();
    for (const std::string& piece : c.error) {
      EXPECT_NE(std::string(error->what()).find(piece), std::string::npos)
          << "'" << piece << "' missing in: " << error->what();
    }
  }
  EXPECT_EQ(s.controls.countLabels, c.captions);
  // For kNoSection the loop does not run: the decode reached each section, and the case's own
  // check looks at the slots.
  for (int section = c.keptFrom; section < kNoSection; ++section) {
    SCOPED_TRACE(section);
    ExpectKept(static_cast<Section>(section), s.mesh, before);
  }
  const std::vector<std::string>& lines = s.controls.infoLines;
  // This has to stop the test on a mismatch, because the checks below index into the list by fixed
  // positions.
  ASSERT_EQ(lines.size(), c.lineCount);
  EXPECT_EQ(lines.empty() ? std::string() : lines.back(), c.lastLine);
  // Some cases have no further check, and calling an empty std::function would throw.
  if (c.check) c.check(s.mesh, before, lines);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Records, SelectionCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole mesh selection handler: decode and list, then draw; a failure draws nothing.
TEST(MeshSelectionHandler, DrawsAfterADecodeAndNotAfterAFailure) {
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  controls.shape = {0, 48, 689, 309};
  MainForm form(controls);
  // The level is put straight into the form's state, so the handler runs without a file being
  // opened.
  form.state().level = LevelWith(testing::WorkedExampleMeshData(), testing::kWorkedExampleMesh,
                                 testing::kWorkedExampleOffset);
  controls.meshSelected = testing::kWorkedExampleMesh;
  form.ShowSelectedMesh();
  // A header, 6 headings, 9 vertex lines and 4 lines for each of the two triangles make 24. The
  // other 3 are the normals, listed as one value each.
  EXPECT_EQ(controls.infoLines.size(), 27u);
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls.front().op, testing::CanvasCall::kRepaint);

  // Without this the calls of the first drawing would hide whether the failing run drew anything.
  canvas.calls.clear();
  // The colour was 180, or 0x00B4. With this byte it becomes 0x80B4, which is above the 32767 a
  // face word may hold.
  form.state().level.MeshDataBuffer[101] = 0x80;  // the high byte of tri2 face 1's colour word
  EXPECT_THROW(form.ShowSelectedMesh(), RangeError);
  // Still 27 lines: the list is started afresh for each selection, and the bad colour is the
  // record's last word, listed before it is refused.
  ASSERT_EQ(controls.infoLines.size(), 27u);
  EXPECT_EQ(controls.infoLines.back(), "1: color: 80B4");
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace facetwell
