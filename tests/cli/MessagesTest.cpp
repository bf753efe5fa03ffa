// What the program says of damaged levels: every message names the cause as
// the file's own facts, once; an export that writes less than the thing
// asked for says what it lacks and exits 1, in the words the window's export
// gives.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "cli/Cli.h"
#include "level/LevelReader.h"
#include "level/Textures.h"
#include "tests/cli/CliRun.h"
#include "tests/support/AnimatedLevel.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TempFile.h"
#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/RoomLevel.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

using testing::Cli;
using testing::CliRun;
using testing::TempDir;

// Where the sections after the mesh pointers of `bytes` begin.
int64_t TailOffset(const std::vector<uint8_t>& bytes) {
  const LevelRead read = ReadLevel("level", std::make_shared<MemoryOrigin>(bytes),
                                   [](const std::string&, int32_t) { return 0; });
  return read.level.tailOffset;
}

// The first chunk of a TR4 or TRC level, its 32-bit pages, has its header at
// offset 10; its zlib stream begins 8 bytes further on.
constexpr size_t kPageStream = 18;

// Three textured squares side by side in `record` (a mesh record of any
// version), showing object textures `surfaces`.
template <class Record>
void AddSquares(Record& record, std::array<uint16_t, 3> surfaces) {
  for (uint16_t square = 0; square < 3; ++square) {
    const auto x = static_cast<int16_t>(100 * square);
    record.vertices.push_back({x, 0, 0});
    record.vertices.push_back({static_cast<int16_t>(x + 80), 0, 0});
    record.vertices.push_back({static_cast<int16_t>(x + 80), 80, 0});
    record.vertices.push_back({x, 80, 0});
    const auto first = static_cast<uint16_t>(4 * square);
    record.rect1.push_back({first, static_cast<uint16_t>(first + 1),
                            static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3),
                            surfaces[square]});
  }
}

// A TRC level of one mesh, three squares each showing its own piece of its
// one 32-bit page.
std::vector<uint8_t> TexturedTrcLevel() {
  build::CompressedRecord record;
  AddSquares(record, {0, 1, 2});
  build::CompressedLevel level;
  level.trc = true;
  level.pages32.assign(size_t{kPage32Bytes}, 0xFF);
  build::CompressedTail tail;
  tail.objectTextures = {build::Piece(0, 0, 0, 8, 8), build::Piece(0, 8, 0, 16, 8),
                         build::Piece(0, 16, 0, 24, 8)};
  return testing::OneMeshCompressedLevel(std::move(level), record, tail);
}

struct Damage {
  const char* name;
  std::function<std::vector<uint8_t>()> level;
  std::vector<std::string> args;  // after the command, the level and before -o
  // What standard error holds: the whole of it, or these pieces of its one line.
  std::vector<std::string> says;
};

// Every form of export writes what the picture shows, and when that is less
// than the thing asked for exits 1 with one message naming what it lacks.
TEST(Messages, AnExportOfADamagedLevelSaysWhatItLacksAndFails) {
  const auto cutInTail = [] {
    std::vector<uint8_t> bytes = build::BuildRoomLevel(build::TwoRooms(45));
    bytes.resize(static_cast<size_t>(TailOffset(bytes)) + 10);
    return bytes;
  };
  const auto damagedPageChunk = [] {
    std::vector<uint8_t> bytes = TexturedTrcLevel();
    for (size_t k = 0; k < 4; ++k) bytes[kPageStream + k] ^= 0xFF;
    return bytes;
  };
  const Damage cases[] = {
      {"a v45 level cut after its mesh pointers, the whole level",
       cutInTail,
       {"--level"},
       {" is written, but without what cannot be read: ", " is cut short: it ends at byte ",
        "; the rooms are shown without their static meshes and items"}},
      {"a v45 level cut after its mesh pointers, a room",
       cutInTail,
       {"--room", "0"},
       {" is written, but without what cannot be read: ", " is cut short: it ends at byte "}},
      {"a damaged room, left out of the whole level",
       [] {
         build::RoomLevel plan = build::Textured(build::TwoRooms(45));
         plan.rooms[0].content->quads[0] = {0, 1, 2, 9, 5};
         return build::BuildRoomLevel(plan);
       },
       {"--level"},
       {": room 0 at offset ",
        " names vertex 9; the room has 4 vertices; the whole level is shown without room 0\n"}},
      {"a model whose animations cannot be read",
       [] {
         return testing::AnimatedLevelBytes(testing::AnimatedVersions()[1],
                                            [](testing::AnimatedTail& t) { t.animations.clear(); });
       },
       {"--object", "0"},
       {" is written, but without what cannot be read: ",
        ": model 0: its first animation 0 lies past the animation list (0 animations)\n"}},
      {"an F5 level with a damaged page chunk, a mesh",
       damagedPageChunk,
       {"0"},
       {" is written, but without what cannot be read: ",
        " (header at offset 10) is not a valid zlib stream", "; textured faces show white"}},
  };
  TempDir dir;
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string level = dir.Write("damaged", c.level());
    const std::string out = (dir.path() / "out.glb").string();
    std::vector<std::string> args{"export", level};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out, "--force"});
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kCliError);
    EXPECT_EQ(run.out.rfind(out, 0), 0u) << run.out;  // the file is written, and said
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    EXPECT_TRUE(std::filesystem::exists(out));
    ASSERT_EQ(run.err.rfind("facetwell-cli: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(out + " is written, but"), std::string::npos) << run.err;
    for (const std::string& piece : c.says) {
      EXPECT_NE(run.err.find(piece), std::string::npos) << run.err << "\nlacks: " << piece;
    }
  }
}

TEST(Messages, AnExportOfAWholeLevelSaysNothingAndSucceeds) {
  TempDir dir;
  // The textured mesh's level has a room of filler: its mesh is exported.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> levels{
      {"textured mesh", TexturedTrcLevel()}};
  for (const int32_t kind : build::kRoomKinds) {
    levels.emplace_back(Cat("rooms ", kind),
                        build::BuildRoomLevel(build::Textured(build::TwoRooms(kind))));
  }
  for (const auto& [name, bytes] : levels) {
    SCOPED_TRACE(name);
    const std::string level = dir.Write(name, bytes);
    const std::string out = (dir.path() / "out.glb").string();
    for (const std::vector<std::string>& what :
         {std::vector<std::string>{"--level"}, {"--room", "0"}, {"0"}}) {
      if (name == "textured mesh" && what[0] != "0") continue;
      std::vector<std::string> args{"export", level};
      args.insert(args.end(), what.begin(), what.end());
      args.insert(args.end(), {"-o", out, "--force"});
      const CliRun run = Cli(args);
      EXPECT_EQ(run.status, kCliOk) << what[0];
      EXPECT_EQ(run.err, "") << what[0];
    }
  }
}

// Many faces naming one page the level lacks: one message with a count, and
// a file no larger than the whole level's but for the white material.
TEST(Messages, ManyFacesNamingOneBadPageAreToldOnceAndWriteNoMore) {
  TempDir dir;
  build::RoomLevel whole = build::Textured(build::TwoRooms(45));
  auto& quads = whole.rooms[0].content->quads;
  quads.resize(300, quads.front());  // texture 5, each
  build::RoomLevel damaged = whole;
  damaged.objectTextures[5].page = 19917;
  const std::string wholeOut = (dir.path() / "whole.glb").string();
  const std::string damagedOut = (dir.path() / "damaged.glb").string();
  const CliRun good = Cli(
      {"export", dir.Write("whole.tr2", build::BuildRoomLevel(whole)), "--level", "-o", wholeOut});
  ASSERT_EQ(good.status, kCliOk) << good.err;
  const std::string level = dir.Write("damaged.tr2", build::BuildRoomLevel(damaged));
  const CliRun bad = Cli({"export", level, "--level", "-o", damagedOut});
  EXPECT_EQ(bad.status, kCliError);
  EXPECT_EQ(bad.err, "facetwell-cli: Range error: " + damagedOut +
                         " is written, but without what cannot be read: object texture 5 uses "
                         "texture page 19917, but " +
                         level +
                         " has 1 texture page (0 to 0) … and 299 more faces name page 19917\n");
  // Written white, the faces need no more than the one white material's
  // primitive beside the textured one: nothing per face.
  EXPECT_LE(std::filesystem::file_size(damagedOut), std::filesystem::file_size(wholeOut) + 1024);
}

// A TR2 level of one mesh of three textured squares showing object textures
// `surfaces` (the level has 2, both on its one page), `layout` learning
// where its parts lie.
std::vector<uint8_t> TexturedTr2Level(std::array<uint16_t, 3> surfaces, build::Layout& layout,
                                      std::vector<int32_t> pointers = {}) {
  build::Record record;
  AddSquares(record, surfaces);
  build::Level level;
  level.version = 45;
  level.palette = build::GradientPalette();
  level.textiles = 1;
  level.rooms = {build::Room{1, 0, 1, 1, 0, 0}};
  level.meshData = build::JoinRecords({build::BuildRecord(record)}, &level.pointers);
  if (!pointers.empty()) level.pointers = std::move(pointers);
  build::Tail tail;
  tail.objectTextures = {build::Piece(0, 0, 0, 8, 8), build::Piece(0, 8, 0, 16, 8)};
  level.tail = std::move(tail);
  return build::BuildLevel(level, &layout);
}

struct Said {
  const char* name;
  std::function<std::vector<uint8_t>()> level;
  std::vector<std::string> args;   // LEVEL and OUT stand for the level's and the output's paths
  std::vector<std::string> says;   // pieces of standard error's one line
  std::vector<std::string> never;  // what it must not say
};

// Every message of a damaged level names its cause as the file's own facts,
// once: a section many things share as the section, a file cut short as cut
// short whatever reader met the gap, offsets as values read and where.
TEST(Messages, EachMessageNamesTheCauseAsTheFilesFacts) {
  const auto cutAfterPointers = [] {
    std::vector<uint8_t> bytes = build::BuildRoomLevel(build::Textured(build::TwoRooms(45)));
    bytes.resize(static_cast<size_t>(TailOffset(bytes)) + 10);
    return bytes;
  };
  const Said cases[] = {
      {"a damaged page chunk, named once as the section",
       [] {
         std::vector<uint8_t> bytes = TexturedTrcLevel();
         for (size_t k = 0; k < 4; ++k) bytes[kPageStream + k] ^= 0xFF;
         return bytes;
       },
       {"render", "LEVEL", "0", "--view", "textured", "-o", "OUT.png"},
       {"File error: the 32-bit page chunk of LEVEL (header at offset 10) is not a valid zlib "
        "stream",
        "; textured faces show white\n"},
       {"face 1", "cannot show"}},
      {"a frames section past the end of the file, named as the frames",
       [] {
         build::Layout layout;
         std::vector<uint8_t> bytes = TexturedTr2Level({0, 1, 0}, layout);
         build::PutI32(bytes, layout.tail.frames, 100000000);
         return bytes;
       },
       {"render", "LEVEL", "0", "--view", "textured", "-o", "OUT.png"},
       {"File error: the frames of LEVEL (100000000 × 2 bytes from offset ",
        "): the section would end past the end of the file (", "; textured faces show white\n"},
       {"face 1", "cannot show"}},
      {"one bad object texture index on two faces, said once with a count",
       [] {
         build::Layout layout;
         return TexturedTr2Level({9, 0, 9}, layout);
       },
       {"render", "LEVEL", "0", "--view", "textured", "-o", "OUT.png"},
       {"Range error: mesh 0, rect1 face 1: object texture 9 lies past the 2 object textures of "
        "LEVEL (0 to 1) … and 1 more face names object texture 9\n"},
       {"cannot show"}},
      {"a file cut after its mesh pointers, the whole level",
       cutAfterPointers,
       {"render", "LEVEL", "--level", "-o", "OUT.png"},
       {"File error: LEVEL is cut short: it ends at byte ",
        "; the rooms are shown without their static meshes and items\n"},
       {"no such static mesh"}},
      {"a file cut after its mesh pointers, a room with a static instance",
       cutAfterPointers,
       {"render", "LEVEL", "--room", "0", "-o", "OUT.png"},
       {"File error: LEVEL is cut short: it ends at byte "},
       {"static instance", "no such static mesh"}},
      {"a level without meshes",
       [] {
         build::Level level;
         level.palette = build::GradientPalette();
         level.rooms = {build::Room{1, 0, 1, 1, 0, 0}};
         return build::BuildLevel(level);
       },
       {"mesh", "LEVEL"},
       {"Range error: LEVEL has no meshes: its mesh pointer count is 0\n"},
       {"selected", "index"}},
      {"a mesh pointer far past the mesh data",
       [] {
         build::Layout layout;
         return TexturedTr2Level({0, 1, 0}, layout, {13058664});
       },
       {"mesh", "LEVEL", "0"},
       {"Range error: mesh pointer 0, read at offset ",
        " of LEVEL, holds 13058664, past the end of the mesh data (",
        " bytes); mesh data offsets must lie between 0 and 300000\n"},
       {"would need the byte"}},
      {"an F4 level cut inside its level data chunk",
       [] {
         build::CompressedLayout layout;
         build::CompressedLevel level;
         std::vector<uint8_t> bytes = testing::OneMeshCompressedLevel(level, {}, {}, &layout);
         bytes.resize(layout.levelData + 20);
         return bytes;
       },
       {"open", "LEVEL"},
       {"File error: LEVEL is cut short: it ends at byte ",
        ", inside the level data chunk (header at offset "},
       {"are left in the file"}},
  };
  TempDir dir;
  for (const Said& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string level = dir.Write("level", c.level());
    const std::string out = (dir.path() / "out.png").string();
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) {
      if (arg == "LEVEL") arg = level;
      if (arg == "OUT.png") arg = out;
    }
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kCliError);
    ASSERT_EQ(run.err.rfind("facetwell-cli: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    auto named = [&](std::string piece) {
      for (size_t at = piece.find("LEVEL"); at != std::string::npos; at = piece.find("LEVEL")) {
        piece.replace(at, 5, level);
      }
      return piece;
    };
    for (const std::string& piece : c.says) {
      EXPECT_NE(run.err.find(named(piece)), std::string::npos)
          << run.err << "lacks: " << named(piece);
    }
    for (const std::string& piece : c.never) {
      EXPECT_EQ(run.err.find(piece), std::string::npos) << run.err << "says: " << piece;
    }
  }
}

}  // namespace
}  // namespace facetwell
