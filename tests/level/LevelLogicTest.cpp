// The logic reader over builder-made levels of every kind: sectors, the
// floor data's functions and triggers, lights and ambient light, cameras
// and sinks, sound sources, flyby cameras, AI objects, the items' own words
// and the animated texture ranges.
#include "level/LevelLogic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "level/LevelReader.h"
#include "tools/LogicLevel.h"

namespace facetwell {
namespace {

using build::kTr4Rooms;
using build::kTrcRooms;

// Reads a built level from memory under the name logic.lvl, which is the name the expected damage
// messages begin with. The check is EXPECT rather than ASSERT because gtest's ASSERT macros return
// without a value and so cannot stand in a function that returns one. After a failed read the
// caller still gets whatever part of the level was read.
LevelData Open(std::vector<uint8_t> bytes) {
  LevelRead read = ReadLevel("logic.lvl", std::make_shared<MemoryOrigin>(std::move(bytes)),
                             [](const std::string&, int32_t) { return 0; });
  EXPECT_TRUE(read.Complete()) << (read.error ? read.error->what() : "");
  return std::move(read.level);
}

// Keeps the three stages of a reading together: the rooms are read from the level, and the logic
// from both. The tests need the rooms beside the logic, since RoomLogic::At takes the room it
// looks into as an argument.
struct Read {
  LevelData level;
  LevelRooms rooms;
  LevelLogic logic;
};

// Builds the plan's bytes and reads them back in order of need: level, then rooms, then logic.
// Faults in the logic do not throw here; they gather in logic.damage, which each test examines for
// itself.
Read ReadPlan(const build::RoomLevel& plan) {
  Read read{Open(build::BuildRoomLevel(plan)), {}, {}};
  read.rooms = ReadRooms(read.level);
  read.logic = ReadLevelLogic(read.level, read.rooms);
  return read;
}

// The value does not fit a positive int32_t, so the cast makes it negative, -15204296, which is
// how a signed 32-bit read of the same four bytes gives it.
constexpr auto kTr3 = static_cast<int32_t>(0xFF180038);

// True for whatever is neither 32 nor 45, so a kind added to kRoomKinds counts as later until this
// is changed.
bool Later(int32_t kind) { return kind != 32 && kind != 45; }
bool Compressed(int32_t kind) { return kind == kTr4Rooms || kind == kTrcRooms; }

// Finds a sector's entry by a plain search through the floors. The pointer leads into
// logic.floors, so it holds as long as that vector stays alive and unchanged. A sector without a
// function list gives null, so a caller that dereferences the result at once needs a plan with a
// list there.
const SectorFloor* FloorAt(const LevelLogic& logic, int32_t room, int32_t x, int32_t z) {
  for (const SectorFloor& floor : logic.floors) {
    if (floor.room == room && floor.x == x && floor.z == z) return &floor;
  }
  return nullptr;
}

// The parameter is the version number of the level to build. The tests build the same plan for
// each kind and branch on Later, Compressed or the number itself where the kinds differ.
class LogicOfEveryKind : public ::testing::TestWithParam<int32_t> {};

TEST_P(LogicOfEveryKind, ReadsTheSectorsAndTheirFunctionLists) {
  const int32_t kind = GetParam();
  const Read read = ReadPlan(build::LogicLevel(kind));
  const LevelLogic& logic = read.logic;
  // Each damage becomes a failure of its own with its message, and the test goes on, so one run
  // shows the whole list.
  for (const RunError& damage : logic.damage) ADD_FAILURE() << damage.what();
  ASSERT_EQ(logic.rooms.size(), 3u);
  const RoomLogic& room0 = logic.rooms[0];
  // The room is three sectors by three, so x and z run from 0 to 2. That is why At(3, 0) below has
  // to give null.
  ASSERT_EQ(room0.sectors.size(), 9u);
  const Sector* portal = room0.At(2, 1, read.rooms.rooms[0]);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(BoxOf(logic.version, portal->boxWord), std::nullopt);
  // No box is written in two ways: 0xFFFF in kinds 32 and 45, 0x7FF6 in the later ones. BoxOf has
  // to turn either into nullopt, while the raw word stays as the file has it.
  EXPECT_EQ(portal->boxWord, Later(kind) ? 0x7FF6 : 0xFFFF);
  EXPECT_EQ(BoxOf(logic.version, room0.sectors[0].boxWord), 0);
  EXPECT_EQ(room0.sectors[0].ceiling, -8);
  EXPECT_EQ(room0.At(3, 0, read.rooms.rooms[0]), nullptr);

  // Every list, in file order: by room, then x, then z.
  std::vector<std::array<int32_t, 3>> places;
  // Gathering every place and comparing the whole vector catches a list too many as well as one
  // missing or out of order.
  for (const SectorFloor& floor : logic.floors) places.push_back({floor.room, floor.x, floor.z});
  std::vector<std::array<int32_t, 3>> expected = {
      {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}};
  // Sector 1 2 has no list in kind 32, and sector 2 2 has one only in the later kinds. The pushes
  // stand in file order, because the comparison depends on order; moving one would make it fail.
  if (kind != 32) expected.push_back({0, 1, 2});
  expected.push_back({0, 2, 0});
  expected.push_back({0, 2, 1});
  if (Later(kind)) expected.push_back({0, 2, 2});
  expected.push_back({1, 0, 1});
  EXPECT_EQ(places, expected);

  // One list holds both slants and a trigger, so this shows that the reader goes on to the next
  // function after each one. The negative slant shows that the bytes are read as signed.
  const FloorList& first = FloorAt(logic, 0, 0, 0)->list;
  EXPECT_EQ(first.floorSlant, (std::array<int8_t, 2>{2, -1}));
  EXPECT_EQ(first.ceilingSlant, (std::array<int8_t, 2>{0, 1}));
  ASSERT_TRUE(first.trigger);
  EXPECT_EQ(first.trigger->type, 0);
  EXPECT_EQ(first.trigger->timer, 5);
  EXPECT_TRUE(first.trigger->once);
  EXPECT_EQ(first.trigger->mask, 31);
  // A trigger of type 0 has no item word, so its first word after the setup is already an action.
  // The loop further down covers the types that do have one.
  EXPECT_FALSE(first.trigger->item);
  ASSERT_EQ(first.trigger->steps.size(), 2u);
  const TriggerStep& camera = first.trigger->steps[1];
  EXPECT_EQ(TriggerActionName(camera.action), "camera");
  // The camera action has a further word with its own timer, once flag and move. Its timer of 3
  // differs from the trigger's 5, so a mix-up of the two would show.
  EXPECT_TRUE(camera.hasExtra);
  EXPECT_EQ(camera.timer, 3);
  EXPECT_TRUE(camera.once);
  EXPECT_EQ(camera.move, 2);

  // The item words of switch, key and pickup triggers are no actions.
  for (const auto& [x, z, type, item, actions] :
       {std::tuple{0, 1, "switch", 0, 2}, {0, 2, "pickup", 2, 1}, {1, 1, "key", 1, 3}}) {
    const Trigger& trigger = *FloorAt(logic, 0, x, z)->list.trigger;
    EXPECT_EQ(TriggerTypeName(trigger.type), type);
    EXPECT_EQ(trigger.item, item) << type;
    // The pickup trigger in sector 0 2 names item 2 and has one action. Were its item word counted
    // among the actions, there would be two steps here instead of one.
    EXPECT_EQ(trigger.steps.size(), static_cast<size_t>(actions)) << type;
  }
  EXPECT_TRUE(FloorAt(logic, 0, 1, 0)->list.kill);
  // In kind 32 FloorAt gives null for this sector, so the guard has to come before the
  // dereference.
  if (kind != 32) {
    const FloorList& climb = FloorAt(logic, 0, 1, 2)->list;
    // Two bits set together give 9, which shows that the climb value is kept as a set of bits and
    // not cut down to one direction.
    EXPECT_EQ(climb.climb, 1 | 8);
    EXPECT_EQ(climb.monkey, Later(kind));
    if (Later(kind)) {
      ASSERT_EQ(climb.triangulations.size(), 1u);
      EXPECT_EQ(climb.triangulations[0], (std::pair<uint8_t, uint16_t>{7, 0x1234}));
      EXPECT_EQ(FloorAt(logic, 0, 2, 2)->list.markers, std::vector<uint8_t>{21});
    }
  }
  std::vector<std::string> antipad;
  for (const TriggerStep& step : FloorAt(logic, 0, 2, 0)->list.trigger->steps) {
    antipad.push_back(TriggerActionName(step.action));
  }
  // The expected names are in the order of the trigger's words. Kind 32 lacks clearbodies and only
  // the compressed kinds have flyby, yet cutscene ends the list in each kind, so a reader that
  // stopped at an action it did not expect would lose it.
  std::vector<std::string> names = {"flipon", "flipoff", "flipeffect", "endlevel"};
  if (kind != 32) names.push_back("clearbodies");
  if (Compressed(kind)) names.push_back("flyby");
  names.push_back("cutscene");
  EXPECT_EQ(antipad, names);
  // The two portals lead into each other's rooms: sector 2 1 of room 0 into room 1, and sector 0 1
  // of room 1 back into room 0.
  EXPECT_EQ(FloorAt(logic, 0, 2, 1)->list.portalRoom, 1);
  EXPECT_EQ(FloorAt(logic, 1, 0, 1)->list.portalRoom, 0);

  ASSERT_EQ(TriggersOfItem(logic, 1).size(), 3u);  // two object actions and a key's item word
  // Compared by address: the result points at the entry in logic.floors itself, not at an equal
  // copy.
  EXPECT_EQ(TriggersOfItem(logic, 1)[2], FloorAt(logic, 0, 1, 1));
}

TEST_P(LogicOfEveryKind, ReadsLightsCamerasSoundsItemsAndAnimatedTextures) {
  const int32_t kind = GetParam();
  const Read read = ReadPlan(build::LogicLevel(kind));
  const LevelLogic& logic = read.logic;
  for (const RunError& damage : logic.damage) ADD_FAILURE() << damage.what();
  const RoomLogic& room0 = logic.rooms[0];
  // The same builder function supplies the expected lights, so positions and types are compared
  // with what was asked for and need no second table here.
  const std::vector<build::Light> built = build::LogicLights(kind);
  ASSERT_EQ(room0.lights.size(), built.size());
  for (size_t i = 0; i < built.size(); ++i) {
    const RoomLightSource& light = room0.lights[i];
    EXPECT_EQ((std::array{light.x, light.y, light.z}),
              (std::array{built[i].x, built[i].y, built[i].z}))
        << i;
    // Kinds 32 and 45 have no light type to report, so the code is 0 there whatever type the
    // builder's light has.
    EXPECT_EQ(light.typeCode, Later(kind) ? built[i].type : 0) << i;
  }
  const RoomLightSource& light = room0.lights[0];
  EXPECT_EQ(light.kind, LightKind::kPoint);
  // The same lights come back in different fields by kind: whole-number intensity and fade in the
  // older ones, floating-point ranges and directions in the compressed ones. A sun's direction is
  // 16384 in TR3, where a TR4 spot has about 1.
  switch (kind) {
    case 32:
      EXPECT_EQ(light.intensity, 7044);
      EXPECT_EQ(light.fade, 2560);
      EXPECT_EQ(room0.lights[1].intensity, -4095);
      EXPECT_EQ(room0.ambient[0], 7136);
      break;
    case 45:
      EXPECT_EQ((std::array{light.intensity, light.intensity2, light.fade, light.fade2}),
                (std::array{7044, 7044, 2560, 2560}));
      EXPECT_EQ(room0.ambient, (std::array<int16_t, 3>{7136, 7136, 0}));
      break;
    case kTr4Rooms:
    case kTrcRooms:
      EXPECT_FLOAT_EQ(light.outer, 5120);
      EXPECT_EQ(LightKindName(room0.lights[1].kind), std::string("spot"));
      EXPECT_NEAR(room0.lights[1].direction[1], 1, 1e-6);
      EXPECT_EQ(room0.ambientColour, 0x00202020u);
      EXPECT_EQ(room0.alternateGroup, 1);
      break;
    // A kind without a case of its own lands here and is held to the TR3 values, so a new entry in
    // kRoomKinds needs its own case if it differs.
    default:  // TR3
      EXPECT_EQ(light.intensity, 7044);
      EXPECT_EQ(LightKindName(room0.lights[1].kind), std::string("sun"));
      EXPECT_EQ(room0.lights[1].direction[1], 16384);
      EXPECT_EQ(room0.ambient[0], 7136);
      break;
  }
  if (Later(kind)) {
    // One step of a colour byte is about 0.0039, so with this tolerance 128 or 130 in place of 129
    // would fail.
    EXPECT_NEAR(light.colour[1], 129 / 255.0, 1e-3);
    EXPECT_EQ(room0.waterScheme, 5);
    EXPECT_EQ(room0.reverb, 0);
  } else {
    // The value is -1 and not 0, so a room of kind 32 or 45 cannot be mistaken for one with scheme
    // 0.
    EXPECT_EQ(room0.waterScheme, -1);
  }
  if (kind == kTrcRooms) {
    ASSERT_EQ(room0.fog.size(), 1u);
    EXPECT_FLOAT_EQ(room0.fog[0].radius, 2048);
    EXPECT_FLOAT_EQ(room0.fog[0].density, 0.5f);
  }
  EXPECT_EQ(RoomFlagNames(logic.version, read.rooms.rooms[0].flags),
            (std::vector<std::string>{"water", "inside"}));

  ASSERT_EQ(logic.cameras.size(), 2u);
  EXPECT_FALSE(logic.cameras[0].sink);
  EXPECT_TRUE(logic.cameras[1].sink);
  // The level has three rooms, yet 8 is accepted here without damage: for a sink this field is not
  // held to the room count as a portal's room is.
  EXPECT_EQ(logic.cameras[1].room, 8);
  EXPECT_EQ(logic.cameras[1].flags, 255);
  ASSERT_EQ(logic.sounds.size(), 2u);
  EXPECT_EQ(logic.sounds[0].sound, 12);
  EXPECT_EQ(logic.sounds[0].flags, 0x80);
  EXPECT_EQ(logic.sounds[1].x, 4608);
  // Flyby cameras are expected in the compressed kinds alone; elsewhere the list has to be empty,
  // not missing or damaged.
  if (Compressed(kind)) {
    ASSERT_EQ(logic.flybys.size(), 3u);
    EXPECT_EQ(logic.flybys[0].sequence, 1);
    EXPECT_EQ(logic.flybys[2].index, 1);
    EXPECT_EQ(logic.flybys[2].flags, 4);
    EXPECT_EQ(logic.flybys[0].fieldOfView, 14564);
    ASSERT_EQ(logic.aiObjects.size(), 1u);
    EXPECT_EQ(logic.aiObjects[0].objectId, 398);
    EXPECT_EQ(logic.aiObjects[0].angle, 16384);
  } else {
    EXPECT_TRUE(logic.flybys.empty());
  }

  ASSERT_EQ(logic.items.size(), 3u);
  const ItemLogic& item = logic.items[0];
  EXPECT_EQ(item.light, 4096);
  EXPECT_EQ(item.mask, 31);
  EXPECT_EQ(item.hasParameter, Compressed(kind));
  EXPECT_EQ(item.parameter, Compressed(kind) ? 77 : 0);
  // The same 77 turns up in one of two places. Kinds 45 and TR3 give it as the second light, the
  // compressed kinds as the item's parameter, and kind 32 has neither, so both fields are 0 there.
  EXPECT_EQ(item.secondLight, kind == 45 || kind == kTr3 ? 77 : 0);
  EXPECT_TRUE(logic.items[1].invisible);
  EXPECT_TRUE(logic.items[2].clearBody);
  EXPECT_EQ(logic.items[2].mask, 2);

  // The ranges stay in file order: the one that starts at texture 4 comes before the one that
  // starts at 0.
  EXPECT_EQ(logic.animatedTextures, (std::vector<AnimatedRange>{{4, 5}, {0, 1, 2}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LogicOfEveryKind, ::testing::ValuesIn(build::kRoomKinds));

// Room 1's sector (x, z) of a LogicLevel given the list of `functions`.
void ListAt(build::RoomLevel& plan, size_t sector,
            const std::vector<build::FloorFunctionWords>& functions) {
  // AddFloorList puts the new list at the end of the floor data and gives the index where it
  // starts. The number `sector` is flat, with z running fastest: 2 is sector 0 2, 3 is 1 0 and 4
  // is 1 1.
  plan.rooms[1].content->sectors[sector].floorData = build::AddFloorList(plan.floorData, functions);
}

// The faults sit in room 1, so room 0 can show that the rest still reads. The messages are
// compared whole, word indices and file offsets included, so a change to the builder's layout or
// to LogicLevel moves the expected numbers.
TEST(LevelLogicDamage, EachFaultIsSaidOnceNamingWhereAndTheRestIsRead) {
  using A = build::TriggerActionWords;
  struct Case {
    const char* fault;
    int32_t kind;
    std::function<void(build::RoomLevel&)> damage;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a list that runs past the floor data", 45,
       [](build::RoomLevel& plan) {
         // The index is taken before the push: with 39 words there it is 39, and the push makes
         // 40. The trigger is then the last word, and its setup would be word 40, one past the
         // end.
         plan.rooms[1].content->sectors[0].floorData = static_cast<uint16_t>(plan.floorData.size());
         plan.floorData.push_back(4);  // a trigger without its setup word, and no end
       },
       "logic.lvl: room 1 sector 0 0 (at offset 3924): the function list from word 39 runs past "
       "the floor data (40 words) where the trigger's setup would be word 40"},
      {"a function the version lacks", 32,
       [](build::RoomLevel& plan) { ListAt(plan, 0, {build::ClimbFunction(1)}); },
       "logic.lvl: room 1 sector 0 0 (at offset 1788): word 37 of the floor data holds 33030, "
       "function 6 (climb), which PHD/TUB levels do not have"},
      {"a function no version has", kTrcRooms,
       [](build::RoomLevel& plan) { ListAt(plan, 2, {build::BareFunction(25)}); },
       "logic.lvl: room 1 sector 0 2 (at offset 2556): word 45 of the floor data holds 32793, "
       "function 25, which no level has"},
      {"an action naming an item the level lacks", kTr4Rooms,
       [](build::RoomLevel& plan) {
         // The list starts at word 45 with the trigger function, the setup is word 46, and the
         // action naming item 9 is word 47, the one the message gives. With three items the last
         // valid number is 2.
         ListAt(plan, 0, {build::TriggerFunction(0, 0, std::nullopt, {A{0, 9}})});
       },
       "logic.lvl: room 1 sector 0 0: the object action at word 47 names item 9; the level has 3 "
       "items"},
      {"an action naming a camera the level lacks", kTr3,
       [](build::RoomLevel& plan) {
         ListAt(plan, 0, {build::TriggerFunction(0, 0, std::nullopt, {A{1, 5, 0}})});
       },
       "logic.lvl: room 1 sector 0 0: the camera action at word 45 names camera 5; the level has "
       "2 cameras"},
      {"a sector index outside the floor data", 45,
       [](build::RoomLevel& plan) { plan.rooms[1].content->sectors[2].floorData = 60000; },
       "logic.lvl: room 1 sector 0 2 (at offset 3940): its floor data index 60000 lies outside "
       "the floor data (39 words)"},
      {"a portal into a room the level lacks", kTr4Rooms,
       [](build::RoomLevel& plan) { ListAt(plan, 0, {build::PortalFunction(7)}); },
       "logic.lvl: room 1 sector 0 0 (at offset 2239): its portal function in the list from word "
       "45 leads into room 7; the level has 3 rooms"},
      {"a room below that the level lacks", 32,
       [](build::RoomLevel& plan) { plan.rooms[1].content->sectors[4].roomBelow = 3; },
       "logic.lvl: room 1 sector 1 1 (at offset 1820): the room below it is room 3; the level has "
       "3 rooms"},
      {"one bad value named again and again", 32,
       [](build::RoomLevel& plan) {
         // Each of the three sectors gets a list of its own with the same bad item. The first is
         // reported with its place, and the other two become the count in brackets.
         for (size_t sector : {0, 2, 3}) {
           ListAt(plan, sector, {build::TriggerFunction(0, 0, std::nullopt, {A{6, 7}})});
         }
       },
       "logic.lvl: room 1 sector 0 0: the target action at word 39 names item 7; the level has 3 "
       "items (and 2 more times)"},
      {"lists that run on, read again and again", 45,
       [](build::RoomLevel& plan) {
         // 5000 kill functions without the end bit, then one with it, named
         // by every sector of room 1.
         const auto start = static_cast<uint16_t>(plan.floorData.size());
         // The 39 words grow to 5040, which allows 2 × 5040 + 4096 = 14176 words of reading. Each
         // sector's list takes 5001, so two fit beside room 0's short lists, and the third, at
         // sector 0 2, would pass the limit.
         plan.floorData.insert(plan.floorData.end(), 5000, 5);
         plan.floorData.push_back(0x8005);
         for (build::Sector& sector : plan.rooms[1].content->sectors) sector.floorData = start;
       },
       "logic.lvl: room 1 sector 0 2 (at offset 3940): its function list from word 39 would bring "
       "the words read for the sectors' lists past 14176 (twice the floor data's 5040 words and "
       "4096 more); this sector's list and those after it are not read"},
      {"a room's lights that run past its bytes", kTrcRooms,
       [](build::RoomLevel& plan) { plan.rooms[1].content->lightCount = 900; },
       "logic.lvl: room 1 at offset 2324: its 900 lights (88 bytes each from offset 2540, its "
       "header's word at offset 2476) run past its bytes, which end at offset 4428"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A fresh plan for each case, so one fault does not carry over into the next.
    build::RoomLevel plan = build::LogicLevel(c.kind);
    c.damage(plan);
    const Read read = ReadPlan(plan);
    const LevelLogic& logic = read.logic;
    // Exactly one entry, even where several sectors share the fault. ASSERT, because the next line
    // reads the first entry.
    ASSERT_EQ(logic.damage.size(), 1u);
    EXPECT_EQ(logic.damage[0].detail(), c.message);
    // The rest of the level reads.
    EXPECT_NE(FloorAt(logic, 0, 0, 0), nullptr);
    EXPECT_EQ(logic.cameras.size(), 2u);
    // Room 0's lights are complete even when room 1 claims 900.
    EXPECT_EQ(logic.rooms[0].lights.size(), build::LogicLights(c.kind).size());
  }
}

}  // namespace
}  // namespace facetwell
