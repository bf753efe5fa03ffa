// Reading a part of the level when first needed: every reader reaches its
// bytes through ReadLevelPart, which names a level it cannot read again (none
// open, of no known version, its file vanished or changed), names the bytes
// it hands on, and words running out of memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteSource.h"
#include "base/Errors.h"
#include "level/Animations.h"
#include "level/LevelReader.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "level/Sprites.h"
#include "level/Textures.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TempFile.h"
#include "tools/CompressedLevelBuilder.h"

namespace facetwell {
namespace {

using testing::ObjectLevelBytes;
using testing::PoseMeshes;
using testing::PoseTail;
using testing::TempDir;

// Answers 0 to every request. It has the shape of the callback ReadLevelFile takes, and the test
// calls that from more than one place.
int32_t NoLocator(const std::string&, int32_t) { return 0; }

// Pairs each reader with each state of the level. The readers share no code here but the level
// they are given, so one that reached its bytes some other way would show a different error or
// none.
TEST(LevelPart, EachReaderNamesALevelItCannotReadAgain) {
  const struct Reader {
    const char* part;  // as the reader names it
    std::function<void(const LevelData&)> read;
  } readers[] = {
      {"objects", [](const LevelData& level) { ReadObjects(level); }},
      {"animations",
       [](const LevelData& level) { ReadAnimations(level, LevelObjects{}, ObjectEntry{}); }},
      {"rooms", [](const LevelData& level) { ReadRooms(level); }},
      {"sprites", [](const LevelData& level) { ReadSprites(level); }},
      {"object textures",
       [](const LevelData& level) { LevelTextures().Load(level, std::vector<uint16_t>{0}); }},
  };
  // Built once and kept unchanged, since the states below hold it by reference and compare file
  // sizes with it.
  const std::vector<uint8_t> bytes = ObjectLevelBytes(45, PoseMeshes(), PoseTail(45));
  const std::string size = std::to_string(bytes.size());
  const struct State {
    const char* name;
    // Makes the level to read from a level read whole from `path`.
    std::function<LevelData(const LevelData& level, const TempDir& dir, const std::string& path)>
        make;
    // Doubles as the switch for the control case: without a kind the reader has to succeed, which
    // shows that the failures come from the state and not from the level.
    std::optional<ErrorKind> kind;  // none: every reader reads
    // Gets the path because each reading has its own folder, so the file's full name is not known
    // when the table is written.
    std::function<std::string(const std::string& path, const char* part)> says;
  } states[] = {
      {"as read", [](const LevelData& level, auto&, auto&) { return level; }, std::nullopt,
       [](auto&, auto) { return std::string(); }},
      {"no level open", [](auto&, auto&, auto&) { return LevelData{}; }, ErrorKind::File,
       [](auto&, auto) { return std::string("no level is open"); }},
      {"no known version",
       [](auto&, const TempDir& dir, auto&) {
         // Version 46 and the bytes of a level: File/Open stops at the version.
         std::vector<uint8_t> odd = ObjectLevelBytes(45, PoseMeshes(), PoseTail(45));
         // The version is stored low byte first, so changing byte 0 turns 45 into 46 and leaves
         // the rest of the level as it was.
         odd[0] = 46;
         return ReadLevelFile(dir.Write("odd.lvl", odd), NoLocator).level;
       },
       ErrorKind::Range,
       [](const std::string& path, const char* part) {
         // This state writes a second file beside level.tr2, so the name in the message has to be
         // swapped for odd.lvl. It is also the one state whose message names the part.
         return std::filesystem::path(path).replace_filename("odd.lvl").string() +
                " is no level this viewer knows; it has no " + part;
       }},
      {"grown",
       [&](const LevelData& level, const TempDir& dir, auto&) {
         // Works on a copy, because `bytes` also gives the sizes expected in the message. The file
         // is replaced after the level was read, so the level still holds the old size and the
         // file is one byte longer.
         std::vector<uint8_t> longer = bytes;
         longer.push_back(0);
         dir.Write("level.tr2", longer);
         return level;
       },
       ErrorKind::File,
       [&](const std::string& path, auto) {
         return path + " changed since it was opened: it had " + size + " bytes and now has " +
                std::to_string(bytes.size() + 1);
       }},
      {"vanished",
       [](const LevelData& level, auto&, const std::string& path) {
         // The file goes after the level was read from it, so the level itself is whole and the
         // error can come only from opening the file again.
         std::filesystem::remove(path);
         return level;
       },
       ErrorKind::File, [](const std::string& path, auto) { return "cannot open " + path; }},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    for (const Reader& reader : readers) {
      SCOPED_TRACE(reader.part);
      // A new folder for each reader, because some states alter or remove the file. The order
      // matters: write the file, read it whole, bring about the state, and only then run the
      // reader.
      const TempDir dir;
      const std::string path = dir.Write("level.tr2", bytes);
      const LevelRead read = ReadLevelFile(path, NoLocator);
      // Makes sure the level was whole before the state is applied, so a later error belongs to
      // the state.
      ASSERT_TRUE(read.Complete());
      const LevelData level = state.make(read.level, dir, path);
      const std::optional<RunError> error = ErrorOf([&] { reader.read(level); });
      if (!state.kind) {
        EXPECT_FALSE(error) << error->what();
        continue;
      }
      ASSERT_TRUE(error);
      EXPECT_EQ(error->kind(), *state.kind);
      // Looks for the text inside the detail, so a reader may put words of its own around it.
      EXPECT_NE(error->detail().find(state.says(path, reader.part)), std::string::npos)
          << error->what();
    }
  }
}

// A TR4 level of one mesh and no sections of note after its pointers.
std::vector<uint8_t> Tr4Bytes() {
  build::CompressedLevel level;
  level.meshData = std::vector<uint8_t>(24, 0);
  level.pointers = {0};
  // The false asks for the TR4 form of the tail rather than the TRC one.
  level.tail = build::BuildCompressedTail(false, {});
  return build::BuildCompressedLevel(level);
}

// A TR4 level has two sets of bytes, the file and the level data unpacked from it; a TR2 level has
// one, so both requests lead to the file and give its plain name.
TEST(LevelPart, NamesTheBytesItHandsOnAsMessagesNameThem) {
  const struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    LevelBytes from;
    std::string says;
  } cases[] = {
      {"TR2 level data", ObjectLevelBytes(45, PoseMeshes(), PoseTail(45)), LevelBytes::kLevelData,
       "level.lvl"},
      {"TR2 file", ObjectLevelBytes(45, PoseMeshes(), PoseTail(45)), LevelBytes::kFile,
       "level.lvl"},
      {"TR4 level data", Tr4Bytes(), LevelBytes::kLevelData, "the level data of level.lvl"},
      {"TR4 file", Tr4Bytes(), LevelBytes::kFile, "level.lvl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelRead read = ReadLevel("level.lvl", std::make_shared<MemoryOrigin>(c.bytes), {});
    ASSERT_TRUE(read.Complete()) << read.error->what();
    // The level data of a TR4 level is what File/Open unpacked, not the file.
    const auto [name, size] = ReadLevelPart(read.level, "rooms", c.from, [](ByteReader& file) {
      // Name and size are taken inside the callback, where the reader is at hand, and
      // ReadLevelPart hands the callback's result back to its caller.
      return std::pair(file.Name(), file.Size());
    });
    EXPECT_EQ(name, c.says);
    // dataOrigin is set when the level data is apart from the file. Without it the level data is
    // the file, and the size has to be that of the bytes built above.
    const bool levelData = c.from == LevelBytes::kLevelData && read.level.dataOrigin;
    EXPECT_EQ(size, levelData ? read.level.dataOrigin->Open()->Size() : int64_t(c.bytes.size()));
  }
}

TEST(LevelPart, MemoryThatCannotBeHadIsTheOutOfMemoryErrorNamingThePartAndTheFile) {
  const LevelRead read = testing::ReadBuiltLevel(ObjectLevelBytes(45, PoseMeshes(), PoseTail(45)));
  ASSERT_TRUE(read.Complete());
  const std::optional<RunError> error = ErrorOf([&] {
    // Throwing bad_alloc stands in for memory running out, with no need to use it up. The return
    // type is written out because a body that only throws would otherwise be taken to return void.
    ReadLevelPart(read.level, "rooms", [](ByteReader&) -> int { throw std::bad_alloc(); });
  });
  ASSERT_TRUE(error);
  // The bad_alloc must not reach the caller as it is: ReadLevelPart turns it into a RunError that
  // names the part and the file.
  EXPECT_EQ(error->kind(), ErrorKind::OutOfMemory);
  EXPECT_EQ(error->detail(), "the viewer ran out of memory reading the rooms of objects.lvl");
}

}  // namespace
}  // namespace facetwell
