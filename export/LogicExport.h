// What the whole level's glTF file says of the level's logic beside its
// geometry, for a 3D package or a script to read:
//
// - Items: each item's node (GltfSceneOf's) carries in its extras its index
//   ("item"), object ID ("objectId"), the catalogue's name where it has one
//   ("name"), its room as stored ("room"), its light word ("light"), its
//   flags as stored and decoded ("flags", "activationMask", "invisible",
//   "clearBody"), its parameter in TR4 and TRC levels ("parameter") and,
//   where there are any, the triggers naming it ("triggers": by their item
//   word, an object or a target action), each {"room", "x", "z", "type"}:
//   the trigger's sector and its type's name ("switch"), in file order.
// - Room lights: a node per light, a child of its room's node ("room 3
//   light 0"), at the light's place, its extras the room, the light's number
//   in it, its kind ("light", "sun", "spot", "shadow", "fog bulb"), its type
//   code as stored and the fields its version's record holds, as stored. Room
//   lights are glTF point lights, suns directional lights and spots spot
//   lights (KHR_lights_punctual), a sun or a spot turned so that its -Z runs
//   along its direction; shadows and fog bulbs (and TRC rooms' fog records,
//   "room 3 fog 0") are nodes with their extras only. The colour is the
//   record's in TR3 and later, white before. The intensity: a brightness b,
//   the stored intensity over 8191 (PHD/TUB to TR4; 0 for a negative one),
//   1 in TRC levels, whose colours carry it; a directional light b lux; a
//   point or spot light b × reach² candela, so that it gives b lux at its
//   reach, the reach (the fade of PHD/TUB to TR3, the outer radius of TR4
//   and TRC, a TR4 spot's length, a TRC spot's range, times the export's
//   scale) also its glTF range; without a reach, b candela and no range. A
//   spot's cone angles are half the stored angles in TRC levels and the arc
//   cosines of the stored inner and outer in TR4 levels, the outer kept to a
//   quarter turn at most and the inner below it.
// - Cameras: a root "cameras" holds a node per camera record ("camera 2")
//   placing a glTF perspective camera (the record holds no field of view:
//   80°; it holds no direction: looking along the export's -Z), its extras
//   the room, the flags and the triggers that name it; a camera that sink
//   actions name is a sink, no viewpoint: a node "sink 2" without a camera,
//   its extras {"sink": true, "strength": the room word} with its flags and
//   triggers.
// - Flyby paths (TR4, TRC): a root node per sequence ("flyby sequence 0",
//   its extras the sequence and the triggers playing it) holding its cameras
//   in index order ("flyby 0 camera 1"), each a glTF camera at its place
//   looking at its target, its yfov the field of view (65536 a full turn;
//   80° for one of none or of half a turn or more), its extras the sequence,
//   index, room, target (level coordinates), field of view, roll, timer,
//   speed and flags as stored.
//
// Every camera's near plane lies 64 level units (a sixteenth of a sector)
// ahead of it and its far plane 256 sectors, times the export's scale.
// Every place is in the export's axes and scale, as GltfSceneOf places the
// rooms.
#pragma once

#include "export/FileScene.h"
#include "level/LevelLogic.h"
#include "level/Rooms.h"
#include "scene/Scene.h"

namespace facetwell {

// Adds what `logic` says to `out`, the file scene GltfSceneOf made of the
// whole level's `scene` (a file node per scene node, in order), whose rooms
// and items are `rooms`, at `scale`. Raises nothing: a light of a room the
// scene lacks is placed from the root, an item without logic keeps only its
// place's extras.
void AddLevelLogic(const Scene& scene, const LevelRooms& rooms, const LevelLogic& logic,
                   double scale, FileScene& out);

}  // namespace facetwell
