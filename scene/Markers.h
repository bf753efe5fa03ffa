// Markers: what the level says beside its geometry, as nodes of the scene
// the views draw, pick and export like any other (NodeKind::kMarker, each
// with its Marker and a look of its own colour): trigger sectors tinted by
// type on their floor, lights as small suns and spots, cameras and sinks as
// small frusta, sound sources as speakers, flyby cameras as frusta toward
// their targets with their paths as lines in sequence order, portals as
// outlines. A marker of a room hangs under the room's node, so that it is
// drawn, and seen by the flying camera's portal walk, with its room.
#pragma once

#include <cstdint>

#include "level/LevelLogic.h"
#include "level/Rooms.h"
#include "scene/Scene.h"

namespace facetwell {

// Which markers View › Show shows; none by default.
struct MarkerChoice {
  bool triggers = false;
  bool lights = false;
  bool cameras = false;  // cameras and sinks
  bool sounds = false;
  bool flybys = false;
  bool portals = false;
  [[nodiscard]] bool Any() const {
    return triggers || lights || cameras || sounds || flybys || portals;
  }
  bool operator==(const MarkerChoice&) const = default;
};

// The markers' colours (0xRRGGBB): a trigger's by its type (a secret's, one
// with a secret action, its own), the fixed ones by kind. A light is
// painted in its own colour.
uint32_t TriggerColour(uint8_t type, bool secret);
inline constexpr uint32_t kCameraColour = 0xFF9020;
inline constexpr uint32_t kSinkColour = 0x2060FF;
inline constexpr uint32_t kFlybyColour = 0xFF40E0;
inline constexpr uint32_t kSoundColour = 0x40E040;
inline constexpr uint32_t kPortalColour = 0xE0E0E0;
// A light's colour as its marker shows it.
uint32_t LightColour(const RoomLightSource& light);

// How far a trigger sector's marker floats above its floor, level units.
inline constexpr int32_t kTriggerLift = 24;

// Adds the markers `choice` asks for of `logic` to `scene`: those of room
// `onlyRoom`, or of the whole level for -1. Each marker of a room whose
// node the scene has stands under it; the others (a sound source in no
// room) are roots. Every marker node comes after the scene's own nodes and
// its shapes after theirs, so that RemoveMarkers takes them away again.
// Raises nothing of ours.
void AddMarkers(Scene& scene, const LevelRooms& rooms, const LevelLogic& logic,
                const MarkerChoice& choice, int32_t onlyRoom = -1);

// Takes the marker nodes that AddMarkers added, and their shapes, away.
void RemoveMarkers(Scene& scene);

}  // namespace facetwell
