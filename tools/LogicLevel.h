// Levels that say what they do, made by our level-file builder for the tests,
// the fuzz seeds and the benchmarks of the logic reader: floor data lists
// built function by function, and a level of every kind with sectors,
// portals, every floor function its kind has, triggers of the types that
// carry an item word, lights of the kind's record, cameras and a sink,
// sound sources, flyby cameras and AI objects, items' own words and
// animated textures.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/RoomLevel.h"

namespace facetwell::build {

// One function of a list: its first word (the end bit left to AddList) and
// its data words.
struct FloorFunctionWords {
  std::vector<uint16_t> words;
};

FloorFunctionWords PortalFunction(uint16_t room);
FloorFunctionWords FloorSlant(int8_t x, int8_t z);
FloorFunctionWords CeilingSlant(int8_t x, int8_t z);
FloorFunctionWords KillFunction();
FloorFunctionWords ClimbFunction(uint8_t walls);  // bits: 1 +z, 2 +x, 4 -z, 8 -x
// A triangulation (functions 7 to 18) and its corner heights word.
FloorFunctionWords Triangulation(uint8_t function, uint16_t heights);
// A function without data words (monkey 19, the markers 20 and 21).
FloorFunctionWords BareFunction(uint8_t function);

// A trigger's action: the action, its argument and, for camera and flyby
// actions, the extra word (its end bit left to TriggerFunction).
struct TriggerActionWords {
  uint8_t action = 0;
  uint16_t argument = 0;
  std::optional<uint16_t> extra = std::nullopt;
};
// The setup word: timer, once and the 5-bit mask.
uint16_t TriggerSetup(uint8_t timer, bool once, uint8_t mask);
// A camera action's extra word: timer, once and move timer.
uint16_t CameraExtra(uint8_t timer, bool once, uint8_t move);
// A trigger function: type, setup, the item word of switch, key and pickup
// triggers, and its actions, the end bit on the last one's last word.
FloorFunctionWords TriggerFunction(uint8_t type, uint16_t setup, std::optional<uint16_t> item,
                                   const std::vector<TriggerActionWords>& actions);

// Appends a list of `functions` to `floorData` (word 0 first when empty),
// the end bit on the last function's first word; gives where it starts.
uint16_t AddFloorList(std::vector<uint16_t>& floorData,
                      const std::vector<FloorFunctionWords>& functions);

// RoomsInARow(kind, 2): rooms 0 and 1 (3 × 3 sectors, x 0 and 3072) joined
// by portals, and room 2 joined to none. Every sector has floor 0, ceiling
// -8 and box 0 (v38 and later: box 0 and material 6), but the portal
// sectors have no box (0xFFFF, or 0x7FF6 from v38 on). Room 0 is under
// water and inside (flags 0x0041). Its sectors' lists, by x then z:
//   (0, 0) floor slant 2 -1, ceiling slant 0 1, then a trigger (timer 5,
//          once, mask 31): object 1, camera 0 with timer 3, once, move 2
//          (the extra word last, carrying the end bit);
//   (0, 1) a switch trigger of item 0 (mask 31): object 1, soundtrack 5;
//   (0, 2) a pickup trigger of item 2: secret 3;
//   (1, 0) kill;
//   (1, 1) a key trigger of item 1 (timer 0, mask 1): target 1, sink 1, flipmap 0;
//   (1, 2) v45 on: climb +z and -x; v38 on: then floor triangulation 7
//          (0x1234) and monkey;
//   (2, 0) an antipad trigger (mask 4): flipon 1, flipoff 1, flipeffect 6,
//          endlevel 0, then v45 on clearbodies 0, F4 and F5 flyby 1 with
//          timer 0, move 1, and cutscene 2;
//   (2, 1) the portal into room 1;
//   (2, 2) v38 on: function 21.
// Room 1's sector (0, 1) leads back into room 0.
// Items: 0 model 0 in room 0 at (512, 0, 512) turned 16384, light 4096,
// flags 0x3E00, its word before the flags 77; 1 model 0 in room 0 at (1536,
// 0, 2560) turned 32768, flags 0x0100; 2 sprite sequence 200 in room 1 at
// (4608, 0, 1536), flags 0x8400. Cameras: 0 at (1536, -512, 1536) in room 0;
// 1, the sink's point, at (4608, -512, 1536), strength 8, flags 255. Sound
// sources: sound 12 at (1536, -1024, 1536) flags 0x80, sound 3 at (4608,
// -1024, 1536) flags 0xC0. F4 and F5: flyby cameras of sequence 1 (index 0)
// and sequence 0 (indices 0 and 1) in that file order, one AI object.
// Animated textures: ranges {4, 5} and {0, 1, 2}. Room 0's lights and
// ambient light are those LogicLights and the kind's ambient give.
RoomLevel LogicLevel(int32_t kind);

// Room 0's lights in LogicLevel: PHD/TUB a light of intensity 7044 and fade
// 2560 and one of intensity -4095; TR2 intensities and fades in pairs; TR3
// a light of colour (255, 129, 0) and a sun; TR4 a light (inner 1024, outer
// 5120), a spot and a sun; TRC a light, a spot and (not among them) a fog
// record.
std::vector<Light> LogicLights(int32_t kind);

}  // namespace facetwell::build
