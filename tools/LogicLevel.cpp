/*
 * Packs floor functions into 16-bit words and assembles from them a level whose contents depend on
 * its kind. The small builders return one function's words; AddFloorList joins such functions into
 * the shared floor data and returns the start index, which a sector then stores. LogicLevel takes
 * its rooms from RoomsInARow, resets their sectors, appends the lists in call order, then adds
 * lights, items, cameras and the rest. Kinds fall into three groups: 32 and 45, the two Compressed
 * ones, and whatever remains, handled as TR3.
 */
#include "tools/LogicLevel.h"

namespace facetwell::build {

namespace {

// Bit 15 closes two different things: a floor list, on the first word of its last function, and a
// trigger's item and action words, on the last of them.
constexpr uint16_t kEnd = 0x8000;

// Without its cast to uint8_t a negative x would sign-extend and fill z's byte with ones. (2, -1)
// packs to 0xFF02.
uint16_t SlantWord(int8_t x, int8_t z) {
  return static_cast<uint16_t>(static_cast<uint8_t>(x) | (static_cast<uint8_t>(z) << 8));
}

// Ten bits of argument and five of action leave bit 15 clear for kEnd; larger values are cut, not
// rejected. Action 8 with argument 5 gives 0x2005.
uint16_t ActionWord(uint8_t action, uint16_t argument) {
  return static_cast<uint16_t>((argument & 0x3FF) | ((action & 0x1F) << 10));
}

bool Classic(int32_t kind) { return kind == 32 || kind == 45; }
bool Compressed(int32_t kind) { return kind == kTr4Rooms || kind == kTrcRooms; }

}  // namespace

FloorFunctionWords PortalFunction(uint16_t room) { return {{1, room}}; }
FloorFunctionWords FloorSlant(int8_t x, int8_t z) { return {{2, SlantWord(x, z)}}; }
FloorFunctionWords CeilingSlant(int8_t x, int8_t z) { return {{3, SlantWord(x, z)}}; }
FloorFunctionWords KillFunction() { return {{5}}; }
FloorFunctionWords ClimbFunction(uint8_t walls) {
  return {{static_cast<uint16_t>(6 | ((walls & 0x0F) << 8))}};
}
FloorFunctionWords Triangulation(uint8_t function, uint16_t heights) {
  return {{function, heights}};
}
FloorFunctionWords BareFunction(uint8_t function) { return {{function}}; }

uint16_t TriggerSetup(uint8_t timer, bool once, uint8_t mask) {
  return static_cast<uint16_t>(timer | (once ? 0x100 : 0) | ((mask & 0x1F) << 9));
}

uint16_t CameraExtra(uint8_t timer, bool once, uint8_t move) {
  return static_cast<uint16_t>(timer | (once ? 0x100 : 0) | ((move & 0x1F) << 9));
}

FloorFunctionWords TriggerFunction(uint8_t type, uint16_t setup, std::optional<uint16_t> item,
                                   const std::vector<TriggerActionWords>& actions) {
  FloorFunctionWords f;
  f.words = {static_cast<uint16_t>(4 | ((type & 0x7F) << 8)), setup};
  if (item) f.words.push_back(static_cast<uint16_t>(*item & 0x3FF));
  for (const TriggerActionWords& action : actions) {
    f.words.push_back(ActionWord(action.action, action.argument));
    if (action.extra) f.words.push_back(*action.extra & 0x7FFF);
  }
  // With no actions the item word takes the bit; with neither, the last word is the setup, which
  // stays unmarked.
  if (!actions.empty() || item) f.words.back() |= kEnd;
  return f;
}

uint16_t AddFloorList(std::vector<uint16_t>& floorData,
                      const std::vector<FloorFunctionWords>& functions) {
  // The leading 0 keeps a list from starting at index 0, so a sector's floorData of 0 can mean
  // that it has none.
  if (floorData.empty()) floorData.push_back(0);
  const auto start = static_cast<uint16_t>(floorData.size());
  for (size_t i = 0; i < functions.size(); ++i) {
    const size_t first = floorData.size();
    floorData.insert(floorData.end(), functions[i].words.begin(), functions[i].words.end());
    // The mark goes on the function's first word, so the last function needs at least one. In
    // sector (0, 0) of LogicLevel the closing trigger's 4 becomes 0x8004.
    if (i + 1 == functions.size()) floorData[first] |= kEnd;
  }
  return start;
}

std::vector<Light> LogicLights(int32_t kind) {
  Light light;
  light.x = 1536;
  light.y = -1024;
  light.z = 1536;
  light.colour = {255, 129, 0};
  light.intensity = 7044;
  light.fade = 2560;
  if (kind == 32) {
    Light dark = light;
    dark.x = 512;
    dark.intensity = -4095;
    dark.fade = 1024;
    return {light, dark};
  }
  if (kind == 45) {
    light.intensity2 = 7044;
    light.fade2 = 2560;
    return {light};
  }
  Light sun = light;
  sun.x = 2560;
  sun.colour = {128, 128, 255};
  sun.direction = {0, 16384, 0};
  if (!Compressed(kind)) {  // TR3: 0 a light, 1 a sun
    light.type = 0;
    sun.type = 1;
    return {light, sun};
  }
  light.type = 1;
  light.inner = 1024;
  light.outer = 5120;
  // Copied after light got its type, inner and outer, so all three are replaced below; colour,
  // intensity and fade carry over.
  Light spot = light;
  spot.type = 2;
  spot.z = 512;
  spot.inner = 0.94f;
  spot.outer = 0.906f;
  spot.innerAngle = 0.698f;
  spot.outerAngle = 0.873f;
  spot.range = 5120;
  spot.length = 2048;
  spot.cutOff = 4096;
  spot.direction = {0, 1, 0};
  if (kind == kTrcRooms) return {light, spot};
  sun.type = 0;
  sun.direction = {0, 1, 0};
  return {light, spot, sun};
}

RoomLevel LogicLevel(int32_t kind) {
  RoomLevel plan = RoomsInARow(kind, 2);
  const bool later = !Classic(kind);
  // In later kinds the low four bits hold the material and the box index sits above them: 0x7FF6
  // is box 0x7FF with material 6.
  const uint16_t box = later ? 0x0006 : 0x0000;
  const uint16_t noBox = later ? 0x7FF6 : 0xFFFF;
  for (Room& room : plan.rooms) {
    room.content->sectors.assign(9, Sector{0, box, 255, 0, 255, -8});
    if (later) room.content->waterReverbGroup = std::array<uint8_t, 3>{5, 0, 1};
  }
  std::vector<uint16_t>& fd = plan.floorData;
  std::vector<Sector>& s0 = plan.rooms[0].content->sectors;
  // Overwrites the sector's start, so a sector's whole list goes into one call. Sectors are
  // numbered 3 * x + z: (1, 2) is 5. If the floor data was empty, the first list starts at 1 and,
  // being 9 words long, puts the second at 10.
  auto list = [&](size_t sector, const std::vector<FloorFunctionWords>& functions) {
    s0[sector].floorData = AddFloorList(fd, functions);
  };
  using A = TriggerActionWords;
  list(0, {FloorSlant(2, -1), CeilingSlant(0, 1),
           TriggerFunction(0, TriggerSetup(5, true, 31), std::nullopt,
                           {A{0, 1}, A{1, 0, CameraExtra(3, true, 2)}})});
  list(1, {TriggerFunction(2, TriggerSetup(0, false, 31), 0, {A{0, 1}, A{8, 5}})});
  list(2, {TriggerFunction(4, TriggerSetup(0, false, 31), 2, {A{10, 3}})});
  list(3, {KillFunction()});
  list(4, {TriggerFunction(3, TriggerSetup(0, false, 1), 1, {A{6, 1}, A{2, 1}, A{3, 0}})});
  if (kind != 32) {
    // Walls 1 | 8 give the word 0x0906. In kind 45 it closes the list; in later kinds the function
    // 19 added below does.
    std::vector<FloorFunctionWords> climb = {ClimbFunction(1 | 8)};
    if (later) {
      climb.push_back(Triangulation(7, 0x1234));
      climb.push_back(BareFunction(19));
    }
    list(5, climb);
  }
  std::vector<A> antipad = {A{4, 1}, A{5, 1}, A{9, 6}, A{7, 0}};
  if (kind != 32) antipad.push_back(A{11, 0});
  if (Compressed(kind)) antipad.push_back(A{12, 1, CameraExtra(0, false, 1)});
  // Pushed after the optional actions, so this one carries the trigger's end bit whatever the
  // kind.
  antipad.push_back(A{13, 2});
  list(6, {TriggerFunction(6, TriggerSetup(0, false, 4), std::nullopt, antipad)});
  list(7, {PortalFunction(1)});
  s0[7].box = noBox;
  if (later) list(8, {BareFunction(21)});
  std::vector<Sector>& s1 = plan.rooms[1].content->sectors;
  s1[1].floorData = AddFloorList(fd, {PortalFunction(0)});
  s1[1].box = noBox;

  RoomContent& room0 = *plan.rooms[0].content;
  room0.flags = 0x0041;
  room0.lights = LogicLights(kind);
  if (kind == 32) room0.ambient = std::array<int16_t, 3>{7136, 0, 0};
  if (kind == 45) room0.ambient = std::array<int16_t, 3>{7136, 7136, 0};
  if (kind != 32 && kind != 45) room0.ambient = std::array<int16_t, 3>{7136, 0, 0};
  if (Compressed(kind)) room0.ambientColour = 0x00202020;
  if (kind == kTrcRooms) {
    Fog fog;
    fog.position = {1536, -1024, 2560};
    fog.radius = 2048;
    fog.density = 0.5f;
    fog.colour = {0.5f, 0.5f, 1};
    room0.fog = {fog};
  }

  Item first{0, 0, 512, 0, 512, 16384, 4096, 0x3E00};
  first.extra = 77;
  plan.items = {
      first, {0, 0, 1536, 0, 2560, 32768, -1, 0x0100}, {200, 1, 4608, 0, 1536, 0, -1, 0x8400}};
  plan.cameras = {{1536, -512, 1536, 0, 0}, {4608, -512, 1536, 8, 255}};
  plan.sounds = {{1536, -1024, 1536, 12, 0x80}, {4608, -1024, 1536, 3, 0xC0}};
  if (Compressed(kind)) {
    FlybyCamera a;
    a.position = {1536, -512, 512};
    a.target = {1536, -512, 2560};
    a.sequence = 1;
    FlybyCamera b = a;
    b.sequence = 0;
    b.position = {512, -512, 512};
    FlybyCamera c = b;
    c.index = 1;
    c.position = {2560, -512, 512};
    c.flags = 0x0004;
    plan.flybys = {a, b, c};
    plan.aiObjects = {{398, 0, 1536, 0, 1536, 5, 0x3E00, 16384, 0}};
  }
  // The first word counts the ranges; each range then starts with its length less one: 1 before 4,
  // 5 and 2 before 0, 1, 2.
  plan.animatedTextures = {2, 1, 4, 5, 2, 0, 1, 2};
  return plan;
}

}  // namespace facetwell::build
