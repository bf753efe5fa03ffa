// facetwell-cli's listings of what a level says and does (triggers, items,
// room, lights, cameras, sounds) on builder levels of every kind: their
// lines in file order, and the damage said once on standard error.
#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempFile.h"
#include "tools/LogicLevel.h"

namespace facetwell {
namespace {

using build::kTr4Rooms;
using build::kTrcRooms;
using testing::Cli;
using testing::CliRun;
using testing::TempDir;
using Lines = std::vector<std::string>;

// Builds a level of each kind with build::LogicLevel, runs a listing command on it and compares
// the printed lines whole, so a changed word, order or count fails. On levels that read whole the
// path goes through Listing, which writes the file, checks for a silent success and hands back the
// lines. The damage test calls Cli directly, because it expects an error status and a message
// beside the lines. The tests describe the same level from several sides, so a change to
// LogicLevel touches the expected lines of more than one.
constexpr auto kTr3 = static_cast<int32_t>(0xFF180038);

// These two kinds have more to print: flyby actions and cameras, an item's parameter and a room's
// group.
bool Compressed(int32_t kind) { return kind == kTr4Rooms || kind == kTrcRooms; }

// The lines `command` prints for LogicLevel(kind) (with `more` after FILE),
// which reads whole: status 0 and nothing on standard error.
Lines Listing(TempDir& dir, const std::string& command, int32_t kind, const Lines& more = {}) {
  // The kind is part of the file name, as in "logic45", so a loop over kinds in one TempDir gives
  // each its own file.
  Lines args = {command, dir.Write("logic" + std::to_string(kind),
                                   build::BuildRoomLevel(build::LogicLevel(kind)))};
  args.insert(args.end(), more.begin(), more.end());
  const CliRun run = Cli(args);
  // EXPECT is needed here, since gtest's ASSERT macros only work in functions that return void;
  // after a failure the lines are still returned and compared.
  EXPECT_EQ(run.status, kCliOk) << run.err;
  EXPECT_EQ(run.err, "");
  return run.Lines();
}

TEST(LogicCli, TriggersPrintsEachSectorsTriggerByRoomThenXThenZ) {
  TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    // The last trigger's line is put together in steps, because its actions depend on the kind.
    // For 45 it ends "endlevel 0, clearbodies 0, cutscene 2"; for 32 the clearbodies action drops
    // out; the compressed kinds have a flyby before the cutscene.
    std::string antipad =
        "room 0 sector 2 0: antipad, timer 0, once 0, mask 4: flipon 1, flipoff 1, flipeffect 6, "
        "endlevel 0";
    if (kind != 32) antipad += ", clearbodies 0";
    if (Compressed(kind)) antipad += ", flyby 1 (timer 0, once 0, move 1)";
    // Object and target actions carry the item's name, while a switch, key or pickup gives its
    // item by number alone.
    EXPECT_EQ(Listing(dir, "triggers", kind),
              (Lines{"room 0 sector 0 0: trigger, timer 5, once 1, mask 31: object 1 \"Player\", "
                     "camera 0 (timer 3, once 1, move 2)",
                     "room 0 sector 0 1: switch (item 0), timer 0, once 0, mask 31: object 1 "
                     "\"Player\", soundtrack 5",
                     "room 0 sector 0 2: pickup (item 2), timer 0, once 0, mask 31: secret 3",
                     "room 0 sector 1 1: key (item 1), timer 0, once 0, mask 1: target 1 "
                     "\"Player\", sink 1, flipmap 0",
                     antipad + ", cutscene 2"}));
  }
}

TEST(LogicCli, ItemsPrintsEachItemsFieldsAndName) {
  TempDir dir;
  // The name the catalogue gives sprite sequence 200 in each kind.
  const std::vector<std::pair<int32_t, std::string>> cases = {{32, "Bag 1"},
                                                              {45, "Key 4"},
                                                              {kTr3, "Grenade Launcher Ammo"},
                                                              {kTr4Rooms, "Puzzle 7 Combo 2"},
                                                              {kTrcRooms, "Key 5"}};
  // The kinds are written out here rather than taken from kRoomKinds, since the name of sprite 200
  // differs in each; a kind is covered only if it has a row.
  for (const auto& [kind, sprite] : cases) {
    SCOPED_TRACE(kind);
    // Item 0 holds parameter 77 and the other two 0. The remaining kinds print no parameter at
    // all, not even a zero.
    const std::string parameter = Compressed(kind) ? ", parameter 77" : "";
    const std::string none = Compressed(kind) ? ", parameter 0" : "";
    EXPECT_EQ(Listing(dir, "items", kind),
              (Lines{"item 0: model 0 in room 0 at 512 0 512, turned 90, light 4096, flags 0x3E00" +
                         parameter + " \"Player\"",
                     "item 1: model 0 in room 0 at 1536 0 2560, turned 180, light -1, flags "
                     "0x0100" +
                         none + " \"Player\"",
                     "item 2: sprite 200 in room 1 at 4608 0 1536, turned 0, light -1, flags "
                     "0x8400" +
                         none + " \"" + sprite + "\""}));
  }
}

TEST(LogicCli, RoomPrintsItsPlaceFlagsAlternateNeighboursAndCounts) {
  TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    // The number of lights differs by kind, for example two for 32 and one for 45, so it comes
    // from the builder's own list.
    const std::string lights = std::to_string(build::LogicLights(kind).size());
    // The counts agree with the other listings: five triggers are the five lines of the triggers
    // test, and two items are items 0 and 1, item 2 standing in room 1.
    EXPECT_EQ(Listing(dir, "room", kind, {"0"}),
              (Lines{"room 0: at 0 0, y -2048 to 0, sectors 3 x 3", "flags water, inside",
                     Compressed(kind) ? "alternate none, group 1" : "alternate none",
                     "portals to 1", "lights " + lights + ", statics 0, items 2, triggers 5"}));
    // Room 2 is the empty case: absent flags and portals are printed as "none" and the counts as
    // 0, so the lines stay in place.
    EXPECT_EQ(Listing(dir, "room", kind, {"2"}),
              (Lines{"room 2: at 6144 0, y -2048 to 0, sectors 3 x 3", "flags none",
                     Compressed(kind) ? "alternate none, group 1" : "alternate none",
                     "portals to none", "lights 0, statics 0, items 0, triggers 0"}));
  }
  const std::string path = dir.Write("rooms.tr2", build::BuildRoomLevel(build::LogicLevel(45)));
  const CliRun missing = Cli({"room", path, "9"});
  EXPECT_EQ(missing.status, kCliError);
  EXPECT_EQ(missing.err,
            "facetwell-cli: Range error: " + path + " has no room 9; its rooms are 0 to 2\n");
  // Leaving the room number out is a usage error even though the file is good, unlike a number the
  // level lacks.
  EXPECT_EQ(Cli({"room", path}).status, kCliUsage);
}

TEST(LogicCli, LightsPrintsEachLightWithItsKindsFields) {
  TempDir dir;
  // The word before "at" depends on kind and type together: type 0 is a light in kTr3 but a sun in
  // kTr4Rooms. Colours are whole numbers up to 255, except in kTrcRooms, where they are fractions:
  // 129 / 255 gives 0.505882.
  const std::vector<std::pair<int32_t, Lines>> cases = {
      {32,
       {"room 0 light 0: light at 1536 -1024 1536, intensity 7044, fade 2560",
        "room 0 light 1: light at 512 -1024 1536, intensity -4095, fade 1024"}},
      {45, {"room 0 light 0: light at 1536 -1024 1536, intensity 7044 7044, fade 2560 2560"}},
      {kTr3,
       {"room 0 light 0: light at 1536 -1024 1536, type 0, colour 255 129 0, intensity 7044, "
        "fade 2560",
        "room 0 light 1: sun at 2560 -1024 1536, type 1, colour 128 128 255, direction 0 16384 "
        "0"}},
      {kTr4Rooms,
       {"room 0 light 0: light at 1536 -1024 1536, type 1, colour 255 129 0, intensity 7044, "
        "inner 1024, outer 5120, length 0, cut-off 0, direction 0 0 0",
        "room 0 light 1: spot at 1536 -1024 512, type 2, colour 255 129 0, intensity 7044, inner "
        "0.94, outer 0.906, length 2048, cut-off 4096, direction 0 1 0",
        "room 0 light 2: sun at 2560 -1024 1536, type 0, colour 128 128 255, intensity 7044, "
        "inner 0, outer 0, length 0, cut-off 0, direction 0 1 0"}},
      {kTrcRooms,
       {"room 0 light 0: light at 1536 -1024 1536, type 1, colour 1 0.505882 0, inner 1024, "
        "outer 5120, inner angle 0, outer angle 0, range 0, direction 0 0 0",
        "room 0 light 1: spot at 1536 -1024 512, type 2, colour 1 0.505882 0, inner 0.94, outer "
        "0.906, inner angle 0.698, outer angle 0.873, range 5120, direction 0 1 0",
        "room 0 fog 0: at 1536 -1024 2560, radius 2048, density 0.5, colour 0.5 0.5 1"}},
  };
  for (const auto& [kind, lines] : cases) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Listing(dir, "lights", kind), lines);
  }
}

TEST(LogicCli, CamerasMarksSinksThenFlybyCamerasBySequenceAndSoundsTheirFlags) {
  TempDir dir;
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    // Cameras and sinks share one numbering, which is why the sink is 1; triggers name them by
    // these same numbers.
    Lines cameras = {"camera 0: at 1536 -512 1536 in room 0, flags 0x0000",
                     "sink 1: at 4608 -512 1536, strength 8, box 255"};
    if (Compressed(kind)) {
      // The text stops one digit short of the flags, and each line adds its own: "0" makes 0x0000
      // and "4" makes 0x0004.
      const std::string rest =
          ", target 1536 -512 2560 in room 0, field of view 80, roll 0, "
          "speed 655, timer 0, flags 0x000";
      cameras.push_back("flyby 0 camera 0: at 512 -512 512" + rest + "0");
      cameras.push_back("flyby 0 camera 1: at 2560 -512 512" + rest + "4");
      cameras.push_back("flyby 1 camera 0: at 1536 -512 512" + rest + "0");
    }
    EXPECT_EQ(Listing(dir, "cameras", kind), cameras);
    EXPECT_EQ(Listing(dir, "sounds", kind),
              (Lines{"sound source 0: sound 12 at 1536 -1024 1536, flags 0x0080 (only while not "
                     "flipped)",
                     "sound source 1: sound 3 at 4608 -1024 1536, flags 0x00C0 (always)"}));
  }
}

TEST(LogicCli, DamageIsSaidOnceOnStandardErrorTheRestPrintedAndTheStatusIsOne) {
  TempDir dir;
  build::RoomLevel plan = build::LogicLevel(45);
  // Two sectors of room 1 whose triggers name item 9, which the level lacks.
  for (size_t sector : {0, 2}) {
    // Sectors are stored along z first, so indexes 0 and 2 are sectors 0 0 and 0 2. The action {0,
    // 9} is an object action on item 9, past the level's items 0 to 2.
    plan.rooms[1].content->sectors[sector].floorData =
        build::AddFloorList(plan.floorData, {build::TriggerFunction(0, 0, std::nullopt, {{0, 9}})});
  }
  const std::string path = dir.Write("damaged.tr2", build::BuildRoomLevel(plan));
  for (const char* command : {"triggers", "items", "lights", "cameras", "sounds"}) {
    SCOPED_TRACE(command);
    const CliRun run = Cli({command, path});
    EXPECT_EQ(run.status, kCliError);
    // The first bad trigger is named and the second only counted. Commands that print no triggers
    // must say it too.
    EXPECT_EQ(run.err, "facetwell-cli: Range error: " + path +
                           ": room 1 sector 0 0: the object action at word 41 names item 9; the "
                           "level has 3 items (and 1 more time)\n");
    EXPECT_FALSE(run.Lines().empty());
  }
  // The bad trigger is still listed, without a quoted name as there is no item 9. It comes last
  // because room 2 has no triggers.
  EXPECT_EQ(Cli({"triggers", path}).Lines().back(),
            "room 1 sector 0 2: trigger, timer 0, once 0, mask 0: object 9");
}

}  // namespace
}  // namespace facetwell
