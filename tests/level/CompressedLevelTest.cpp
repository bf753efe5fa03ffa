// TR4 and TRC levels: told apart by their third page chunk, only the level
// data chunk unpacked, walked to the mesh data and pointers; their mesh
// records with effects words; and every way a chunk can be damaged.
#include <gtest/gtest.h>

#include <functional>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/LevelReader.h"
#include "tests/support/CountingOrigin.h"
#include "tests/support/RecordingCanvas.h"
#include "tools/CompressedLevelBuilder.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {
namespace {

using build::CompressedLayout;
using build::CompressedLevel;
using testing::CanvasCall;
using testing::CountingOrigin;
using testing::RecordingCanvas;

// A square of two textured faces, facing the eye: a quad with its effects
// word, and a triangle whose surface has its flag bit set.
std::vector<uint8_t> SquareRecord() {
  // The corners lie 40 units either side of the origin in the plane z = 0. A rect1 entry is four
  // vertex indices, the texture and the effects word; a tri1 entry has three indices before the
  // same two. The triangle's 0x8009 and 0xFFFF both have their top bit set, so a reader that
  // treats them as signed shows up as negative numbers in the listing.
  build::CompressedRecord r;
  r.vertices = {{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}};
  r.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  r.rect1 = {{0, 1, 2, 3, 7, 0x0002}};
  r.tri1 = {{0, 1, 2, 0x8009, 0xFFFF}};
  return build::BuildCompressedRecord(r);
}

// The smallest level that still exercises the walk to the mesh data. The page counts add up to the
// 4 that the reader reports, and the rooms differ by format: TRC rooms are given by their sizes,
// among them an empty one and an odd one, TR4 rooms by their contents.
CompressedLevel Level(bool trc) {
  CompressedLevel level;
  level.trc = trc;
  level.pageCounts = {2, 1, 1};
  if (trc) {
    level.xelaRoomSizes = {100, 0, 37};
  } else {
    level.rooms = {build::Room{3, 1, 2, 2, 2, 1}, build::Room{0, 0, 1, 1, 1, 0}};
  }
  level.floorWords = 9;
  level.meshData = SquareRecord();
  // Zeros fill the mesh data up to 400 bytes, the number the caption shows. Pointers 0 and 1 share
  // the square at offset 0, and pointer 2 leads into the zeros at 200, so a pointer that repeats
  // must still be listed on its own.
  level.meshData.resize(400, 0);
  level.pointers = {0, 0, 200};
  return level;
}

// The level is read from memory under a fixed name, also for TRC. The error messages quote that
// name, so the expected texts below depend on it.
LevelRead Read(const std::vector<uint8_t>& bytes) {
  return ReadLevel("level.tr4", std::make_shared<MemoryOrigin>(bytes), {});
}

TEST(CompressedLevel, OpensBothFormatsWithTheirLabelsAndMeshList) {
  for (const bool trc : {false, true}) {
    SCOPED_TRACE(trc ? "TRC" : "TR4");
    const LevelRead read = Read(build::BuildCompressedLevel(Level(trc)));
    ASSERT_TRUE(read.Complete()) << (read.error ? read.error->what() : "unknown version");
    EXPECT_EQ(read.version, trc ? LevelVersion::Trc : LevelVersion::Tr4);
    EXPECT_STREQ(VersionLabel(read.version), trc ? "TRC Level" : "TR4 Level");
    EXPECT_EQ(MeshDataCaption(read), "Meshdata: 400");
    EXPECT_EQ(PointerCaption(read), "Meshpointer: 3");
    EXPECT_EQ(MeshItems(read), (std::vector<std::string>{"0: 0", "1: 0", "2: 200"}));
    EXPECT_EQ(read.level.MeshDataBuffer, Level(trc).meshData);
    EXPECT_EQ(read.level.pageCount, 4);
  }
}

TEST(CompressedLevel, TheDemoVersionWordIsATr4LevelToo) {
  CompressedLevel level = Level(false);
  level.versionWord = 0x63345254;
  EXPECT_EQ(Read(build::BuildCompressedLevel(level)).version, LevelVersion::Tr4);
}

TEST(CompressedLevel, FileOpenUnpacksOnlyTheLevelData) {
  CompressedLevel level = Level(false);
  // Four pages of 262144 bytes, matching the four pages that Level() counts. Their content must
  // stay unread, and the byte count below shows it.
  level.pages32.assign(size_t{4} * 262144, 0);
  for (size_t i = 0; i < level.pages32.size(); ++i) level.pages32[i] = static_cast<uint8_t>(i * 7);
  CompressedLayout layout;
  const std::vector<uint8_t> bytes = build::BuildCompressedLevel(level, &layout);
  const auto origin = std::make_shared<CountingOrigin>(std::make_shared<MemoryOrigin>(bytes));
  ASSERT_TRUE(ReadLevel("level.tr4", origin, {}).Complete());
  // The version, the page counts, four chunk headers and the packed level data.
  const auto packedLevelData = static_cast<int64_t>(layout.end - 4 - layout.levelData - 8);
  // The fixed part is 4 + 6 + 32 = 42 bytes. The sum is exact, so reading any page content breaks
  // it, and so does reading the last 4 bytes before layout.end, which the packed size leaves out.
  EXPECT_EQ(origin->count().bytes, 4 + 6 + 4 * 8 + packedLevelData);
}

// The mesh listing and both views of a TR4 mesh with both new face records.
TEST(CompressedLevel, AMeshWithEffectsWordsListsAndDraws) {
  // The controls hold on to the canvas and the form to the controls, so they are declared in this
  // order and destroyed in reverse.
  RecordingCanvas canvas;
  HeadlessControls controls(canvas);
  MainForm form(controls);
  form.OpenLevel("level.tr4",
                 std::make_shared<MemoryOrigin>(build::BuildCompressedLevel(Level(false))));
  // The last 13 lines are the two face blocks, 7 for the quad and 6 for the triangle. The offsets
  // differ by 14 bytes: a two-byte count and the quad's six two-byte words, 62 + 14 = 76. Without
  // the effects word the triangle block would start two bytes too early.
  const std::vector<std::string> tail(controls.infoLines.end() - 13, controls.infoLines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "# rect1: 1      offset: 62", "1: vertice1: 0", "1: vertice2: 1",
                      "1: vertice3: 2", "1: vertice4: 3", "1: texture: 7", "1: effects: 2",
                      "tr1: 1      offset: 76", "1: vertice1: 0", "1: vertice2: 1",
                      "1: vertice3: 2", "1: texture: 32777", "1: effects: 65535"}));
  EXPECT_EQ(controls.countLabels, (std::array<std::string, 6>{"4", "4", "1", "1", "0", "0"}));
  const CurrentMesh& mesh = form.state().mesh;
  // Faces are kept from index 1, as the listing numbers them, while the vertex indices inside a
  // face count from 0.
  EXPECT_EQ(mesh.rect1[1].effects, 2);
  EXPECT_EQ(mesh.tri1[1].effects, 0xFFFF);
  EXPECT_EQ(static_cast<uint16_t>(mesh.tri1[1].surface), 0x8009);
  // Three sides: each face outlined in each of the three views.
  EXPECT_EQ(canvas.Count(CanvasCall::kLineTo), 3 + 3 * (4 + 3));
  // The 3D view fills one polygon for the quad and one for the triangle, so neither face is
  // dropped or split.
  controls.viewMode = ViewMode::k3D;
  form.Draw3D();
  EXPECT_EQ(canvas.Count(CanvasCall::kPolygon), 2);
}

// One way to break a well-formed level. The damage edits the built bytes at places taken from the
// layout, and the message is a function because the offsets it quotes are known only once the
// level is built. It needs to be only a part of the full error text.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&, const CompressedLayout&)> damage;
  std::function<std::string(const CompressedLayout&)> message;
};

// The cast keeps the bit pattern, so a value above the signed range is written with the same four
// bytes.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  build::PutI32(bytes, at, static_cast<int32_t>(value));
}

TEST(CompressedLevel, DamagedChunksAreFileErrorsNamingTheChunk) {
  const Damage damages[] = {
      {"a declared size above 256 MiB",
       [](auto& b, auto& l) { PutU32(b, l.levelData, (256u << 20) + 1); },
       [](auto& l) {
         // The limit is 256 * 1048576 = 268435456 bytes, and the case declares one more, the
         // smallest size that is refused.
         return "the level data chunk of level.tr4 (header at offset " +
                std::to_string(l.levelData) + ") declares 268435457 unpacked bytes; at most " +
                "268435456 are accepted";
       }},
      {"a page chunk's packed size past the end",
       [](auto& b, auto& l) { PutU32(b, l.pages16 + 4, 0x7FFFFFF0); },
       [](auto& l) {
         // The packed size is the second word of the chunk header, hence the + 4 where it is
         // overwritten; the unpacked size comes first. The text stops before the number of bytes
         // left, which depends on how well the level packed.
         return "the 16-bit page chunk of level.tr4 (header at offset " +
                std::to_string(l.pages16) + ") declares 2147483632 packed bytes, but only";
       }},
      {"a stream that ends early",
       [](auto& b, auto& l) { PutU32(b, l.levelData, static_cast<uint32_t>(l.levelDataSize + 1)); },
       [](auto& l) {
         // The stream itself is intact and yields levelDataSize bytes, one fewer than the header
         // now promises.
         return "the level data chunk of level.tr4 (header at offset " +
                std::to_string(l.levelData) + ") ends after " + std::to_string(l.levelDataSize) +
                " of its " + std::to_string(l.levelDataSize + 1) + " unpacked bytes";
       }},
      {"a stream longer than its size",
       [](auto& b, auto& l) { PutU32(b, l.levelData, static_cast<uint32_t>(l.levelDataSize - 1)); },
       [](auto& l) {
         // The reverse case: the promised bytes all arrive, and one more follows. The reader has
         // to notice the surplus and not stop quietly once its buffer is full.
         return "the level data chunk of level.tr4 (header at offset " +
                std::to_string(l.levelData) + ") unpacks to more than the " +
                std::to_string(l.levelDataSize - 1) + " bytes it declares";
       }},
      {"a damaged stream", [](auto& b, auto& l) { b[l.levelData + 8] ^= 0xFF; },
       [](auto&) { return "is not a valid zlib stream"; }},
      {"a cut inside the packed level data", [](auto& b, auto& l) { b.resize(l.levelData + 20); },
       [](auto& l) {
         // The cut leaves the 8-byte header and 12 bytes of the stream, so the header reads well
         // and the chunk's content is what falls short.
         return "level.tr4 is cut short: it ends at byte " + std::to_string(l.levelData + 20) +
                ", inside the level data chunk (header at offset " + std::to_string(l.levelData) +
                "), whose ";
       }},
      {"a cut inside a chunk header", [](auto& b, auto& l) { b.resize(l.extraPages + 5); },
       [](auto& l) {
         return "level.tr4 is cut short: it ends at byte " + std::to_string(l.extraPages + 5) +
                ", inside the 8-byte header of the extra page chunk at offset " +
                std::to_string(l.extraPages);
       }},
      {"mesh data past the level data", [](auto&, auto&) {},  // damaged below, inside the stream
       [](auto&) { return "the level data of level.tr4 is cut short"; }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    CompressedLevel level = Level(false);
    // This damage is set before building, because a count inside the packed stream cannot be
    // patched afterwards. 100000 words are far more than the 400 bytes of mesh data present.
    if (std::string(d.name) == "mesh data past the level data") level.meshWordCount = 100000;
    CompressedLayout layout;
    std::vector<uint8_t> bytes = build::BuildCompressedLevel(level, &layout);
    // The layout still describes the undamaged file, so the offsets in the expected message are
    // those of the original headers.
    d.damage(bytes, layout);
    const LevelRead read = Read(bytes);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->kind(), ErrorKind::File);
    EXPECT_NE(std::string(read.error->what()).find(d.message(layout)), std::string::npos)
        << read.error->what();
    // A failed read leaves no mesh data behind, even in the last case, where the chunk unpacks and
    // only the walk through it fails.
    EXPECT_TRUE(read.level.MeshDataBuffer.empty());
  }
}

TEST(CompressedLevel, ATrcRoomWithoutItsMarkIsAFileError) {
  CompressedLevel level = Level(true);
  CompressedLayout layout;
  std::vector<uint8_t> bytes = build::BuildCompressedLevel(level, &layout);
  // TRC level data is stored as is: the first room's mark lies at 8 past the
  // chunk's header and 4 unused bytes and the room count.
  bytes[layout.levelData + 8 + 4 + 4] = 'Y';
  // The changed byte lies 16 past the start of the chunk, but the message counts within the level
  // data, without the 8-byte header, and so says offset 8.
  const LevelRead read = Read(bytes);
  ASSERT_TRUE(read.error);
  EXPECT_NE(std::string(read.error->what())
                .find("room 0 of the level data of level.tr4 at offset 8 does not begin with the "
                      "bytes XELA"),
            std::string::npos)
      << read.error->what();
}

}  // namespace
}  // namespace facetwell
