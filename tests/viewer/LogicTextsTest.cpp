// The words of the logic panels without a window, from rooms and logic made
// here: the items with their filter and fields, the triggers with their
// links, a room's lines, the sector map's cells, and the lights, cameras
// and sound sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/LogicTexts.h"

namespace facetwell {
namespace {

using Kind = LogicTarget::Kind;

// Drops the links and keeps the words, so a test can compare wording as one list and check the
// targets of chosen rows separately.
std::vector<std::string> Texts(const std::vector<LogicRow>& rows) {
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (const LogicRow& row : rows) texts.push_back(row.text);
  return texts;
}

// The last two values are the point and the room, which an item link does not use: they stay zero
// and -1, and expected links must be built the same way to compare equal.
LogicTarget ItemAt(int32_t index) { return {Kind::kItem, index, {}, -1}; }
LogicTarget RoomAt(int32_t index) { return {Kind::kRoom, index, {}, -1}; }
// A place has no index, hence -1. Its room may be -1 as well, for a point that belongs to no room,
// such as a sink or a sound source outside the rooms.
LogicTarget PlaceAt(int32_t x, int32_t y, int32_t z, int32_t room) {
  return {Kind::kPlace, -1, {x, y, z}, room};
}

// x and z are the room's corner in level units, while across and along count sectors of 1024
// units. y grows downwards, so the top, -2048, is the smaller number.
Room MakeRoom(int32_t index, int32_t x, int32_t z, uint16_t across, uint16_t along) {
  Room room;
  room.index = index;
  room.x = x;
  room.z = z;
  room.yTop = -2048;
  room.yBottom = 0;
  room.sectorsX = across;
  room.sectorsZ = along;
  return room;
}

// Sets only what names an item and places it in a room. A test that needs a position or an angle
// writes it afterwards, as the level below does for item 1.
Item MakeItem(int16_t id, uint16_t room, bool sprite = false) {
  Item item;
  item.modelId = id;
  item.room = room;
  item.sprite = sprite;
  return item;
}

// Leaves the extra values (timer, once, move) alone; a camera step that needs them sets them
// itself, along with hasExtra.
TriggerStep Step(TriggerAction action, uint16_t argument) {
  TriggerStep step;
  step.action = static_cast<uint8_t>(action);
  step.argument = argument;
  return step;
}

// The item word is separate from the steps: a switch is given one here, while a pad leaves it
// empty and so gets no item word line. Timer, once and mask are set later through the floor's
// list.
SectorFloor TriggerAt(int32_t room, int32_t x, int32_t z, TriggerType type,
                      std::vector<TriggerStep> steps, std::optional<uint16_t> item = {}) {
  Trigger trigger;
  trigger.type = static_cast<uint8_t>(type);
  trigger.item = item;
  trigger.steps = std::move(steps);
  SectorFloor floor{room, x, z, {}};
  floor.list.trigger = trigger;
  return floor;
}

// A TR2 level of three rooms: room 0 (3 × 3 sectors, under water) opens
// into room 1 twice and into room 2; room 1's alternate is room 2. Four
// items: the player and a dog in room 0, a secret sprite in room 1, an
// unnamed model in room 2. A switch in room 0 (item word: the dog) opens
// item 3 and shows camera 0; a pad in room 1 finds a secret.
struct LogicLevel {
  LogicLevel() {
    // Both halves carry a version and must agree at the start. A test that wants another version's
    // lines changes the one in the logic.
    rooms.version = logic.version = LevelVersion::Tr2;
    // The rooms lie side by side without overlap: room 0 covers x and z from 0 to 3 × 1024 = 3072,
    // room 1 starts at x 3072 and room 2 at z 3072. A point therefore falls in one room at most,
    // which the sound sources rely on.
    rooms.rooms = {MakeRoom(0, 0, 0, 3, 3), MakeRoom(1, 3072, 0, 2, 2), MakeRoom(2, 0, 3072, 2, 2)};
    rooms.rooms[0].flags = 0x0001;
    // Room 1 is listed twice on purpose, so that a room's lines have a repeated neighbour to
    // merge.
    rooms.rooms[0].portals = {{1, {}, {}}, {1, {}, {}}, {2, {}, {}}};
    // Only this direction is stored. Room 2 holds no link back, so its lines must find room 1 by
    // looking through the other rooms.
    rooms.rooms[1].alternate = 2;
    rooms.items = {MakeItem(0, 0), MakeItem(15, 0), MakeItem(190, 1, true), MakeItem(500, 2)};
    rooms.items[1].x = 1536;
    rooms.items[1].y = -256;
    rooms.items[1].z = 2560;
    // A full turn is 65536, so 16384 is a quarter and reads as 90°.
    rooms.items[1].angle = 16384;
    logic.rooms.resize(3);
    for (size_t r = 0; r < 3; ++r) {
      // One sector for each place of the grid: 9 for room 0 and 4 for each of the others. The
      // sector tests index this list directly, so its size has to match the room's.
      logic.rooms[r].sectors.resize(size_t{rooms.rooms[r].sectorsX} * rooms.rooms[r].sectorsZ);
    }
    // The logic's items run parallel to the rooms' items and are matched by index, so there must
    // be four here too.
    logic.items.resize(4);
    // Bits 9 to 13 are all set and give the activation mask 31. What remains of 0xBF00 is 0x0100
    // and 0x8000, read as invisible and clear body.
    logic.items[1].flags = 0xBF00;
    logic.items[1].light = 4096;
    Camera camera;
    camera.x = 1000;
    camera.y = -500;
    camera.z = 2000;
    camera.room = 0;
    logic.cameras = {camera};
    TriggerStep show = Step(TriggerAction::kCamera, 0);
    // Marks the step as having the extra values set next. They appear in brackets in the camera's
    // line, with once at 0 because it is left alone.
    show.hasExtra = true;
    show.timer = 2;
    show.move = 3;
    logic.floors = {
        TriggerAt(0, 1, 1, TriggerType::kSwitch, {Step(TriggerAction::kObject, 3), show}, 1),
        TriggerAt(1, 0, 1, TriggerType::kPad, {Step(TriggerAction::kSecret, 2)}),
    };
    logic.floors[0].list.trigger->timer = 5;
    logic.floors[0].list.trigger->once = true;
    logic.floors[0].list.trigger->mask = 31;
  }
  // The tests pass both to the functions they check. Rooms and items have a part in each, joined
  // by index, so adding one means adding it to both.
  LevelRooms rooms;
  LevelLogic logic;
};

TEST(LogicTexts, ItemRowsNameWhatTheyPlaceAndTheFilterNarrowsByRoomWordsAndKind) {
  const LogicLevel level;
  const std::vector<ItemRow> rows = ItemRows(level.rooms);
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (const ItemRow& row : rows) texts.push_back(row.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{
                "item 0: model 0 \"Player\" in room 0", "item 1: model 15 \"Dog\" in room 0",
                "item 2: sprite 190 \"Secret (Gold)\" in room 1", "item 3: model 500 in room 2"}));
  struct Case {
    ItemFilter filter;
    std::vector<int32_t> items;
  };
  // An unset room differs from room 0, and words match whatever their case. In the last case item
  // 2 passes on room and word and fails only because it is a sprite, which shows that the three
  // conditions are joined by "and".
  const std::vector<Case> cases = {
      {{}, {0, 1, 2, 3}},            // every item
      {{0, "", {}}, {0, 1}},         // those of room 0
      {{{}, "dog", {}}, {1}},        // a word of the name
      {{{}, "model 500", {}}, {3}},  // the ID
      {{{}, "model 50", {}}, {}},    // a number is not the start of another
      {{{}, "", true}, {2}},         // sprites
      {{{}, "", false}, {0, 1, 3}},  // models
      {{1, "secret", false}, {}},    // all three at once
  };

  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<int32_t> passed;
    for (const ItemRow& row : rows) {
      if (ItemPasses(row, cases[c].filter)) passed.push_back(row.index);
    }
    // Compares order as well as content: the rows that pass must keep the order of the items.
    EXPECT_EQ(passed, cases[c].items);
  }
}

TEST(LogicTexts, AnItemsLinesDecodeItsFlagsAndNameTheTriggersThatNameIt) {
  LogicLevel level;
  const std::vector<LogicRow> dog = ItemDetails(level.rooms, level.logic, 1);
  // The dog is not the object of any step; the switch names it only by its item word, and that
  // alone must yield the last line.
  EXPECT_EQ(Texts(dog), (std::vector<std::string>{
                            "item 1: model 15 \"Dog\" in room 0",
                            "at 1536 -256 2560, turned 90°",
                            "light 4096",
                            "flags 0xBF00: activation mask 31, invisible, clear body",
                            "triggered by room 0 sector 1 1 (switch)",
                        }));
  EXPECT_EQ(dog.front().target, ItemAt(1));
  // The line about a trigger leads to the room the trigger stands in, not back to the item.
  EXPECT_EQ(dog.back().target, RoomAt(0));
  // TR4 and TRC items carry a parameter; an item no trigger names says so.
  level.logic.items[0].hasParameter = true;
  level.logic.items[0].parameter = -3;
  const std::vector<std::string> player = Texts(ItemDetails(level.rooms, level.logic, 0));
  // The parameter follows the name, position, light and flags lines, so it is the fifth, index 4.
  EXPECT_EQ(player.at(4), "parameter -3");
  EXPECT_EQ(player.back(), "triggered by nothing");
  // Index 9 is past the four items. The answer is a single line that says so, not an error.
  EXPECT_EQ(Texts(ItemDetails(level.rooms, level.logic, 9)),
            (std::vector<std::string>{"item 9: no such item in the level"}));
}

TEST(LogicTexts, ATriggersActionsLeadToTheItemsCamerasAndRoomsTheyName) {
  LogicLevel level;
  const std::vector<TriggerRow> rows = TriggerRows(level.logic);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "room 0 sector 1 1: switch (item 1), timer 5, once 1, mask 31");
  EXPECT_EQ(rows[1].text, "room 1 sector 0 1: pad, timer 0, once 0, mask 0");
  const std::vector<LogicRow> lines =
      TriggerDetails(level.rooms, level.logic, level.logic.floors[0]);
  EXPECT_EQ(lines, (std::vector<LogicRow>{
                       {rows[0].text, RoomAt(0)},
                       {"item word: item 1: model 15 \"Dog\" in room 0", ItemAt(1)},
                       {"object 3: item 3: model 500 in room 2", ItemAt(3)},
                       {"camera 0 (timer 2, once 0, move 3): at 1000 -500 2000 in room 0",
                        PlaceAt(1000, -500, 2000, 0)},
                   }));
  // A sink's point is a camera whose room word is its strength; a secret
  // leads nowhere; an action naming what the level lacks says so.
  level.logic.cameras[0].sink = true;
  level.logic.floors[1].list.trigger->steps.push_back(Step(TriggerAction::kSink, 0));
  level.logic.floors[1].list.trigger->steps.push_back(Step(TriggerAction::kTarget, 7));
  level.logic.floors[1].list.trigger->steps.push_back(Step(TriggerAction::kCamera, 4));
  // The first line is still the text taken before the steps were added, because a trigger's
  // heading does not mention its steps. Target 7 and camera 4 lie past the four items and the
  // single camera, so they get a line with an empty link.
  EXPECT_EQ(TriggerDetails(level.rooms, level.logic, level.logic.floors[1]),
            (std::vector<LogicRow>{
                {rows[1].text, RoomAt(1)},
                {"secret 2", {}},
                {"sink 0: at 1000 -500 2000", PlaceAt(1000, -500, 2000, -1)},
                {"target 7: no such item in the level", {}},
                {"camera 4: no such camera in the level", {}},
            }));

  struct Case {
    TriggerFilter filter;
    std::vector<int32_t> rooms;  // of the rows passed
  };
  const std::vector<Case> cases = {
      {{}, {0, 1}},
      {{1, {}}, {1}},
      {{{}, static_cast<uint8_t>(TriggerType::kSwitch)}, {0}},
      {{1, static_cast<uint8_t>(TriggerType::kSwitch)}, {}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<int32_t> passed;
    for (const TriggerRow& row : rows) {
      // The room is enough to tell the rows apart, since each of the two triggers stands in a
      // different room.
      if (TriggerPasses(row, cases[c].filter)) passed.push_back(row.room);
    }
    EXPECT_EQ(passed, cases[c].rooms);
  }
  // The pad comes first although the switch has the first row, so the types are not listed in the
  // order of the rows.
  EXPECT_EQ(TriggerTypesOf(rows),
            (std::vector<uint8_t>{static_cast<uint8_t>(TriggerType::kPad),
                                  static_cast<uint8_t>(TriggerType::kSwitch)}));
}

TEST(LogicTexts, ARoomsLinesNameItsFlagsAndLeadToItsNeighboursAndAlternates) {
  LogicLevel level;
  level.logic.rooms[0].ambient = {7136, 7136, 0};
  level.logic.rooms[0].lights.resize(1);
  const std::vector<LogicRow> first = RoomDetails(level.rooms, level.logic, 0);
  EXPECT_EQ(first, (std::vector<LogicRow>{
                       {"room 0 at 0 0, from y -2048 to 0, 3 × 3 sectors", RoomAt(0)},
                       {"flags 0x0001: water", {}},
                       {"no alternate room", {}},
                       {"portal to room 1", RoomAt(1)},  // once, for its two portals
                       {"portal to room 2", RoomAt(2)},
                       {"1 light", {}},
                       {"ambient 7136, second ambient 7136, light mode 0", {}},
                   }));
  // Set only after room 0's lines were taken. Room 2 is now marked damaged in the list, yet the
  // checks below still expect its alternate lines.
  level.rooms.rooms[2].damage = RangeError("damaged");
  EXPECT_EQ(Texts(RoomRows(level.rooms)),
            (std::vector<std::string>{"room 0: water", "room 1", "room 2: damaged"}));
  const std::vector<LogicRow> second = RoomDetails(level.rooms, level.logic, 1);
  EXPECT_EQ(second.at(2), (LogicRow{"alternate room 2", RoomAt(2)}));
  EXPECT_EQ(RoomDetails(level.rooms, level.logic, 2).at(2), (LogicRow{"no alternate room", {}}));
  // Follows from room 1's own alternate field; room 2 itself still says that it has no alternate.
  EXPECT_EQ(RoomDetails(level.rooms, level.logic, 2).at(3),
            (LogicRow{"the alternate of room 1", RoomAt(1)}));
  // TR4 and TRC rooms: a colour for the ambient light, and the alternate group.
  level.logic.version = LevelVersion::Tr4;
  level.logic.rooms[1].ambientColour = 0x00202020;
  // Group 0 must be shown too: zero is a group here, not a sign that there is none.
  level.logic.rooms[1].alternateGroup = 0;
  const std::vector<std::string> later = Texts(RoomDetails(level.rooms, level.logic, 1));
  // Only the logic's version was changed, so that is the one that decides between the brightness
  // numbers and the colour.
  EXPECT_EQ(later.at(3), "alternate group 0");
  EXPECT_EQ(later.back(), "ambient colour 0x202020");
}

TEST(LogicTexts, TheSectorMapMarksWallsPortalsTriggersAndSecrets) {
  LogicLevel level;
  std::vector<Sector>& sectors = level.logic.rooms[0].sectors;  // sector (x, z) at x × 3 + z
  // Floor and ceiling both at -127 mark a solid wall.
  sectors[0 * 3 + 0].floor = sectors[0 * 3 + 0].ceiling = -127;
  // Index 2 × 3 + 0 = 6 is sector (2, 0). The room below makes it a portal cell without any entry
  // in the floors.
  sectors[2 * 3 + 0].roomBelow = 2;  // an opening down
  SectorFloor portal{0, 1, 0, {}};
  portal.list.portalRoom = 1;
  level.logic.floors.push_back(portal);
  // A secret in a sector that also leads through a portal: the secret shows.
  SectorFloor secret =
      TriggerAt(0, 2, 2, TriggerType::kTrigger,
                {Step(TriggerAction::kObject, 0), Step(TriggerAction::kSecret, 0)});
  // This sector is a portal, a trigger and a secret at once; a cell shows one kind, and the secret
  // has to win.
  secret.list.portalRoom = 2;
  level.logic.floors.push_back(secret);
  // Another room's trigger at the same place marks nothing here.
  level.logic.floors.push_back(TriggerAt(1, 0, 0, TriggerType::kPad, {}));
  const SectorMap map = SectorMapOf(level.rooms, level.logic, 0);
  ASSERT_EQ(map.xCount, 3);
  ASSERT_EQ(map.zCount, 3);
  using enum SectorCell;
  // The outer index is x and the inner z, so each line is a column of the map. The trigger at (1,
  // 1) is the level's own switch; its pad at (0, 1) is in room 1 and leaves that cell plain here.
  const std::vector<std::vector<SectorCell>> byX = {
      {kWall, kFloor, kFloor},
      {kPortal, kTrigger, kFloor},
      {kPortal, kFloor, kSecret},
  };
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t z = 0; z < 3; ++z) {
      EXPECT_EQ(map.At(x, z), byX[x][z]) << x << " " << z;
    }
  }
  EXPECT_TRUE(SectorMapOf(level.rooms, level.logic, 5).cells.empty());
  // Every kind of cell has a colour of its own.
  std::vector<uint32_t> colours;
  // The list is written by hand, so a new kind of cell has to be added here to be checked.
  for (const SectorCell cell : {kFloor, kWall, kPortal, kTrigger, kSecret}) {
    colours.push_back(SectorCellColour(cell));
  }
  // std::unique drops only equal neighbours, so the colours must be sorted first. It then returns
  // the end just when no two are alike.
  std::sort(colours.begin(), colours.end());
  EXPECT_EQ(std::unique(colours.begin(), colours.end()), colours.end());
}

TEST(LogicTexts, ASectorsLinesListItsFunctionsWithLinks) {
  LogicLevel level;
  // The middle sector (1, 1), index 4, where the level's switch stands, so that the sector's own
  // lines and its trigger's lines appear together.
  Sector& sector = level.logic.rooms[0].sectors[1 * 3 + 1];
  // Heights are stored in steps of 256 units: -4 gives -1024, and -12 for the ceiling gives -3072.
  sector.floor = -4;
  sector.ceiling = -12;
  sector.roomAbove = 2;
  // 0xFFFF stands for no box. Zero is a real box, as the plain sector further down shows with "box
  // 0".
  sector.boxWord = 0xFFFF;
  SectorFloor& trigger = level.logic.floors[0];
  trigger.list.floorSlant = std::array<int8_t, 2>{2, -1};
  trigger.list.portalRoom = 1;
  trigger.list.kill = true;
  // One bit for each side that can be climbed: 0x9 is 1 + 8, read as +z and -x.
  trigger.list.climb = 0x9;
  const std::vector<LogicRow> lines = SectorDetails(level.rooms, level.logic, 0, 1, 1);
  // The sector's own data comes first, then its floor functions, then the trigger's heading with
  // its item word and steps.
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{
                              "sector 1 1: floor -1024, ceiling -3072",
                              "no box",
                              "room above: 2",
                              "floor slant 2 -1",
                              "portal to room 1",
                              "kill",
                              "climb: +z -x",
                              "room 0 sector 1 1: switch (item 1), timer 5, once 1, mask 31",
                              "item word: item 1: model 15 \"Dog\" in room 0",
                              "object 3: item 3: model 500 in room 2",
                              "camera 0 (timer 2, once 0, move 3): at 1000 -500 2000 in room 0",
                          }));
  // The sector's line leads to its middle, on its floor.
  EXPECT_EQ(lines[0].target, PlaceAt(1536, -1024, 1536, 0));
  // Room 1 starts at x 3072 and the middle of sector 1 is 1024 + 512 = 1536 further on; its floor
  // is at 0.
  EXPECT_EQ(SectorPlace(level.rooms, level.logic, 1, 1, 1), PlaceAt(3072 + 1536, 0, 1536, 1));
  EXPECT_EQ(SectorPlace(level.rooms, level.logic, 1, 2, 0), RoomAt(1));  // outside its grid
  EXPECT_EQ(lines[2].target, RoomAt(2));
  EXPECT_EQ(lines[4].target, RoomAt(1));
  EXPECT_EQ(Texts(SectorDetails(level.rooms, level.logic, 0, 0, 0)),
            (std::vector<std::string>{"sector 0 0: floor 0, ceiling 0", "box 0"}));
  // A room of three sectors has x from 0 to 2, so 3 is the first value outside.
  EXPECT_EQ(Texts(SectorDetails(level.rooms, level.logic, 0, 3, 0)),
            (std::vector<std::string>{"sector 3 0: outside the room"}));
}

TEST(LogicTexts, LightsShowTheFieldsTheirVersionsRecordsHave) {
  // One light with values for many versions serves every case. What is missing from an expected
  // text is a field that version or kind does not show, although it is filled in here.
  RoomLightSource light;
  light.x = 1024;
  light.y = -512;
  light.z = 2048;
  light.intensity = 7044;
  light.intensity2 = 7000;
  light.fade = 2560;
  light.fade2 = 2500;
  light.colour = {1, 0.506f, 0};
  light.inner = 1024;
  light.outer = 5120;
  light.direction = {0, 0, 1};
  struct Case {
    LevelVersion version;
    LightKind kind;
    std::string text;
  };
  // Fields shown but not set above, such as length, cut-off and the angles, read 0. A sun gives
  // its direction in place of intensity and fade.
  const std::vector<Case> cases = {
      {LevelVersion::PhdTub, LightKind::kPoint,
       "light in room 1 at 1024 -512 2048: intensity 7044, fade 2560"},
      {LevelVersion::Tr2, LightKind::kPoint,
       "light in room 1 at 1024 -512 2048: intensity 7044 and 7000, fade 2560 and 2500"},
      {LevelVersion::Tr3, LightKind::kPoint,
       "light in room 1 at 1024 -512 2048: colour 1 0.506 0, intensity 7044, fade 2560"},
      {LevelVersion::Tr3, LightKind::kSun,
       "sun in room 1 at 1024 -512 2048: colour 1 0.506 0, direction 0 0 1"},
      {LevelVersion::Tr4, LightKind::kSpot,
       "spot in room 1 at 1024 -512 2048: colour 1 0.506 0, intensity 7044, inner 1024, "
       "outer 5120, length 0, cut-off 0, direction 0 0 1"},
      {LevelVersion::Trc, LightKind::kPoint,
       "light in room 1 at 1024 -512 2048: colour 1 0.506 0, inner 1024, outer 5120, "
       "inner angle 0, outer angle 0, range 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelLogic logic;
    logic.version = c.version;
    // The light goes into the second room, so a row that ignored the room's index would fail.
    logic.rooms.resize(2);
    light.kind = c.kind;
    logic.rooms[1].lights = {light};
    EXPECT_EQ(LightRows(logic), (std::vector<LogicRow>{{c.text, PlaceAt(1024, -512, 2048, 1)}}));
  }
  // A TRC room's fog records follow its lights.
  LevelLogic logic;
  logic.version = LevelVersion::Trc;
  logic.rooms.resize(1);
  logic.rooms[0].lights = {light};
  // The fog's position has fractions, but both its text and its link use whole units: 100.4
  // becomes 100.
  logic.rooms[0].fog = {{{100.4f, -50, 2000}, 1024, 0.5f, {1, 1, 1}, 0}};
  const std::vector<LogicRow> rows = LightRows(logic);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], (LogicRow{"fog bulb in room 0 at 100 -50 2000: radius 1024, density 0.5, "
                               "colour 1 1 1",
                               PlaceAt(100, -50, 2000, 0)}));
}

TEST(LogicTexts, CamerasMarkSinksAndListFlybysBySequenceAndSoundsSayWhenTheyPlay) {
  LogicLevel level;
  Camera sink;
  sink.x = 5;
  // For a sink this is not a room, so the row's link must carry room -1 and not 8.
  sink.room = 8;  // the strength of the current
  sink.flags = 255;
  sink.sink = true;
  level.logic.cameras.push_back(sink);
  FlybyCamera flyby;
  // With 65536 to a full turn, 14564 is about 80°.
  flyby.fieldOfView = 14564;
  flyby.speed = 655;
  flyby.room = 2;
  // Stored out of order on purpose: the rows must be sorted by sequence and then by index.
  for (const auto& [sequence, index] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}}) {
    flyby.sequence = static_cast<uint8_t>(sequence);
    flyby.index = static_cast<uint8_t>(index);
    // The place encodes both numbers, so each row shows which camera it came from: sequence 1
    // gives x 100, index 1 gives z 10.
    flyby.position = {sequence * 100, 0, index * 10};
    level.logic.flybys.push_back(flyby);
  }
  const std::vector<LogicRow> cameras = CameraRows(level.logic);
  const std::string looking =
      ", looking at 0 0 0, field of view 80°, roll 0, speed 655, timer 0, flags 0x0000";
  EXPECT_EQ(Texts(cameras), (std::vector<std::string>{
                                "camera 0 in room 0 at 1000 -500 2000, flags 0x0000",
                                "sink 1 at 5 0 0, strength 8, box 255",
                                "flyby 0 camera 0 in room 2 at 0 0 0" + looking,
                                "flyby 0 camera 1 in room 2 at 0 0 10" + looking,
                                "flyby 1 camera 0 in room 2 at 100 0 0" + looking,
                            }));
  EXPECT_EQ(cameras[1].target, PlaceAt(5, 0, 0, -1));
  EXPECT_EQ(cameras[3].target, PlaceAt(0, 0, 10, 2));

  // The flyby action leads to its sequence's first camera.
  level.logic.floors[1].list.trigger->steps = {Step(TriggerAction::kFlyby, 0),
                                               Step(TriggerAction::kFlyby, 4)};
  const std::vector<LogicRow> flybyLines =
      TriggerDetails(level.rooms, level.logic, level.logic.floors[1]);
  EXPECT_EQ(flybyLines.at(1), (LogicRow{"flyby 0: from 0 0 0 in room 2", PlaceAt(0, 0, 0, 2)}));
  EXPECT_EQ(flybyLines.at(2), (LogicRow{"flyby 4: no such flyby sequence in the level", {}}));

  SoundSource sound;
  sound.x = 3500;  // in room 1
  sound.y = -100;
  sound.z = 500;
  sound.sound = 12;
  // 0x40 alone means only while flipped and 0x80 alone only while not flipped; both together,
  // 0xC0, mean always. 0x01 has neither, so the row falls back to the raw flags.
  for (const uint16_t flags : {0xC0, 0x40, 0x80, 0x01}) {
    sound.flags = flags;
    level.logic.sounds.push_back(sound);
  }
  // Changes the last source only, the one with flags 0x01. Its text then names no room and its
  // link has room -1.
  level.logic.sounds.back().x = -5000;  // outside every room
  const std::vector<LogicRow> sounds = SoundRows(level.rooms, level.logic);
  EXPECT_EQ(Texts(sounds),
            (std::vector<std::string>{
                "sound source 0: sound 12 in room 1 at 3500 -100 500, always",
                "sound source 1: sound 12 in room 1 at 3500 -100 500, only while flipped",
                "sound source 2: sound 12 in room 1 at 3500 -100 500, only while not flipped",
                "sound source 3: sound 12 at -5000 -100 500, flags 0x0001",
            }));
  EXPECT_EQ(sounds[0].target, PlaceAt(3500, -100, 500, 1));
  EXPECT_EQ(sounds[3].target, PlaceAt(-5000, -100, 500, -1));
}

}  // namespace
}  // namespace facetwell
