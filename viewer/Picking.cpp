/*
 * Turns the raw hit under a pixel into level terms and then into words or a selection. PickedOf
 * goes from the hit to its face or sprite, from there to the scene node that drew it, and last to
 * the item, room or object the node stands for, and puts it all into one Picked. The describing
 * and selecting functions work from that record without the scene, so what they can tell is
 * settled in PickedOf. They test `hit` first, then the marker, and only then the kind of node.
 */
#include "viewer/Picking.h"

#include <cmath>

#include "base/Errors.h"
#include "level/LevelLayout.h"
#include "level/LevelLogic.h"
#include "level/ObjectNames.h"
#include "render/TexturedView.h"

namespace facetwell {

namespace {

// llround takes halves away from zero, so 2.5 gives 3 and -2.5 gives -3, whatever the rounding
// mode.
std::array<int64_t, 3> Rounded(double x, double y, double z) {
  return {std::llround(x), std::llround(y), std::llround(z)};
}

// The item a part of a model belongs to, if any: the nearest item above it.
int32_t ItemAbove(const Scene& scene, int32_t node) {
  // The search starts at the parent, so `node` itself is not considered. `node` must be a valid
  // index, which PickedOf has checked before it calls. The walk ends at a negative parent, and
  // also at one whose index is not below the starting node's.
  for (int32_t at = scene.nodes[static_cast<size_t>(node)].parent;
       at >= 0 && static_cast<size_t>(at) < scene.nodes.size() && at < node;
       at = scene.nodes[static_cast<size_t>(at)].parent) {
    if (scene.nodes[static_cast<size_t>(at)].kind == NodeKind::kItem) return at;
  }
  return -1;
}

// The place is the translation, the last entry of each of the placement's first three rows.
std::array<int64_t, 3> PlaceOf(const SceneNode& node) {
  return Rounded(node.placement[0][3], node.placement[1][3], node.placement[2][3]);
}

std::string Xyz(const std::array<int64_t, 3>& p) { return Cat(p[0], " ", p[1], " ", p[2]); }

// Room faces and mesh faces share the one faceKind field, so the kind of the node decides which
// set of names KindOf uses.
bool RoomFace(const Picked& picked) {
  return picked.kind == NodeKind::kRoom || picked.kind == NodeKind::kAlternateRoom;
}

// A face's kind as its lines name it: a room's "quadrilateral" or
// "triangle", a mesh's "rect1", "tri1", "rect2" or "tri2".
std::string KindOf(const Picked& picked) {
  if (RoomFace(picked)) return IsQuad(picked.faceKind) ? "quadrilateral" : "triangle";
  return KindName(picked.faceKind);
}

// "piece 80", or "colour 9" for a coloured face.
std::string PaintOf(const Picked& picked) {
  // Piece 0 is a real texture, so the test is for -1 and not for zero. PickedOf sets either the
  // piece or the colour of a face, never both.
  return picked.piece >= 0 ? Cat("piece ", picked.piece) : Cat("colour ", picked.colour);
}

// "model 7", or "model 7: Wolf" / "model 7 \"Wolf\"" where the catalogue names it.
std::string ObjectOf(const Picked& picked, bool quoted) {
  // Whatever is neither a static mesh nor a sprite sequence is called a model, kNone included, so
  // this is for records whose object is set.
  const char* what = picked.object == PickedObject::kStatic           ? "static "
                     : picked.object == PickedObject::kSpriteSequence ? "sprite sequence "
                                                                      : "model ";
  std::string text = Cat(what, picked.objectId);
  if (!picked.name.empty()) text += quoted ? Cat(" \"", picked.name, "\"") : Cat(": ", picked.name);
  return text;
}

// "part 2", "joint 3", "hair 1".
std::string PartOf(const Picked& picked) {
  // An item's own node is told as a "part" too, since only joints and hair have a word of their
  // own.
  const char* role = picked.kind == NodeKind::kJoint  ? "joint "
                     : picked.kind == NodeKind::kHair ? "hair "
                                                      : "part ";
  return Cat(role, picked.part);
}

// The face is asked for because PickedDescription ends an item's line with the face's words, which
// would be empty without one.
bool ItemPart(const Picked& picked) { return picked.item >= 0 && picked.face; }

}  // namespace

Picked PickedOf(const PixelHit& hit, const PickedSource& source) {
  Picked picked;
  const Geometry& geometry = source.geometry;
  const Scene& scene = source.scene;
  int32_t node = -1;
  // A hit whose index lies outside the geometry leaves `node` at -1 and ends as no hit further
  // down.
  if (hit.what == PixelHit::What::kFace && hit.index < geometry.faces.size()) {
    const ObjectFace& face = geometry.faces[hit.index];
    picked.face = true;
    picked.faceKind = face.kind;
    picked.faceNumber = face.number;
    // A face's `surface` means two things: a texture reference for textured kinds, a colour for
    // the rest. The kind has to be tested before it is read.
    if (IsTextured(face.kind)) {
      picked.piece = TextureIndex(face.surface);
    } else {
      picked.colour = ColourIndex(static_cast<uint16_t>(face.surface));
    }
    // The part is the only link from a face to the scene. A face without a valid one keeps `node`
    // at -1, though its face fields are already filled.
    if (face.part >= 0 && static_cast<size_t>(face.part) < geometry.parts.size()) {
      const ObjectPart& part = geometry.parts[static_cast<size_t>(face.part)];
      node = part.node;
      // This mesh number stands for parts, joints, hair and static instances; the switch below
      // replaces or clears it for meshes, rooms, markers and sprites.
      picked.mesh = part.meshNumber;
    }
  } else if (hit.what == PixelHit::What::kSprite && hit.index < geometry.sprites.size()) {
    node = geometry.sprites[hit.index].node;
  }
  // A fresh Picked is returned instead of `picked`, which drops the face fields set above and
  // keeps the rule that nothing is set without `hit`.
  if (node < 0 || static_cast<size_t>(node) >= scene.nodes.size()) return {};
  const SceneNode& drew = scene.nodes[static_cast<size_t>(node)];
  picked.hit = true;
  picked.point = Rounded(hit.point.x, hit.point.y, hit.point.z);
  picked.kind = drew.kind;
  // Both start as the drawing node; only an item found above it moves `selects`. For a joint at
  // node 12 under an item at node 10, `node` stays 12 and `selects` becomes 10.
  picked.node = picked.selects = node;
  picked.room = drew.room;
  switch (drew.kind) {
    case NodeKind::kMesh:
      picked.mesh = drew.index;
      break;
    case NodeKind::kRoom:
    case NodeKind::kAlternateRoom:
      picked.mesh = -1;
      break;
    case NodeKind::kStaticInstance:
      picked.object = PickedObject::kStatic;
      picked.objectId = drew.objectId;
      // The number counts within the room, so it names an instance only together with
      // `picked.room`.
      picked.instance = drew.index;
      break;
    case NodeKind::kPart:
    case NodeKind::kJoint:
    case NodeKind::kHair:
    case NodeKind::kItem: {
      picked.part = drew.index;
      picked.objectId = drew.objectId;
      // An empty shownObject compares unequal to kStatic, so a part is taken for a model's unless
      // a static mesh is shown on its own.
      picked.object =
          source.shownObject == ObjectKind::kStatic ? PickedObject::kStatic : PickedObject::kModel;
      // A part under an item takes its room, object and ID from the item's node, overwriting what
      // was set from the part's own. The part number and mesh stay those of the piece that was
      // hit.
      if (const int32_t above = ItemAbove(scene, node); above >= 0) {
        const SceneNode& item = scene.nodes[static_cast<size_t>(above)];
        picked.selects = above;
        picked.item = item.item;
        picked.room = item.room;
        picked.object = PickedObject::kModel;
        picked.objectId = item.objectId;
        picked.place = PlaceOf(item);
      }
      break;
    }
    case NodeKind::kMarker:
      picked.mesh = -1;
      // Only the flag is cleared; the face's number and paint may still hold values, so readers
      // must test `face` before they use them.
      picked.face = false;
      picked.marker = drew.marker;
      break;
    case NodeKind::kSprite:
      picked.mesh = -1;
      // One node kind serves two things: a sprite that stands for an item is named by the item and
      // its sequence, any other by its number in the room.
      if (drew.item >= 0) {
        picked.item = drew.item;
        picked.object = PickedObject::kSpriteSequence;
        picked.objectId = drew.objectId;
        picked.place = PlaceOf(drew);
      } else {
        picked.instance = drew.index;
      }
      break;
  }
  // The name is looked up after the switch because an item above may have replaced the object and
  // its ID. Static meshes get no name here.
  if (picked.object == PickedObject::kModel || picked.object == PickedObject::kSpriteSequence) {
    if (const std::optional<ObjectName> known = ObjectNameOf(source.version, picked.objectId)) {
      picked.name = std::string(known->name);
    }
  }
  return picked;
}

std::string MarkerWords(const Marker& marker) {
  // What `type` and `detail` hold depends on the kind: `type` is a light's kind, a sound's number,
  // a trigger's type or the room a portal leads to. They must not be read before the kind is
  // known.
  switch (marker.kind) {
    case MarkerKind::kLight:
      return Cat("light ", marker.index, " in room ", marker.room, " (",
                 LightKindName(static_cast<LightKind>(marker.type)), ") at ", Xyz(marker.at));
    case MarkerKind::kCamera:
      return Cat("camera ", marker.index, " in room ", marker.room);
    case MarkerKind::kSink:
      return Cat("sink ", marker.index);
    case MarkerKind::kSound:
      return Cat("sound source ", marker.index, " (sound ", marker.type, ")");
    case MarkerKind::kFlyby:
      return Cat("flyby ", marker.type, ".", marker.detail[0]);
    case MarkerKind::kTrigger:
      return Cat("trigger in room ", marker.room, " sector ", marker.detail[0], " ",
                 marker.detail[1], " (", TriggerTypeName(static_cast<uint8_t>(marker.type)), ")");
    case MarkerKind::kPortal:
      return Cat("portal of room ", marker.room, " to room ", marker.type);
  }
  // Reached only by a value that has no case above; a new kind would be told this way until it
  // gets one.
  return "marker";
}

std::string PickedDescription(const Picked& picked) {
  if (!picked.hit) return {};
  if (picked.marker) return MarkerWords(*picked.marker);
  const std::string face =
      picked.face ? Cat(KindOf(picked), " face ", picked.faceNumber, ", ", PaintOf(picked)) : "";
  const std::string room = Cat(" in room ", picked.room);
  // Only items have a place, so this is empty for everything else.
  const std::string place = picked.place ? Cat(" at ", Xyz(*picked.place)) : "";
  std::string thing;
  switch (picked.kind) {
    case NodeKind::kMesh:
      thing = Cat("mesh ", picked.mesh);
      break;
    case NodeKind::kRoom:
    case NodeKind::kAlternateRoom:
      thing = Cat("room ", picked.room);
      break;
    case NodeKind::kStaticInstance:
      thing = Cat("static ", picked.objectId, room);
      break;
    case NodeKind::kSprite:
      // An item's sprite must be told apart before the room sprite, since `instance` is not set
      // for it. Neither line mentions a face, as a sprite has none.
      if (picked.item >= 0)
        return Cat("item ", picked.item, ": ", ObjectOf(picked, false), room, place);
      return Cat("room ", picked.room, " sprite ", picked.instance);
    default:
      // Parts, joints and hair arrive here. With an item the line names the item and where it
      // stands; without one it names the object shown on its own.
      if (ItemPart(picked)) {
        return Cat("item ", picked.item, ": ", ObjectOf(picked, false), room, place, "; ",
                   PartOf(picked), ", ", face);
      }
      thing = picked.object == PickedObject::kStatic
                  ? ObjectOf(picked, false)
                  : Cat(PartOf(picked), " of ", ObjectOf(picked, false));
      break;
  }
  return face.empty() ? thing : Cat(thing, "; ", face);
}

std::string PickedLine(const Picked& picked) {
  if (!picked.hit) return "nothing";
  const std::string at = Cat(" at ", Xyz(picked.point));
  if (picked.marker) return Cat(MarkerWords(*picked.marker), at);
  // The leading space is part of the text, so a pick without a face leaves no double space in the
  // line.
  const std::string face = picked.face ? Cat(" face ", picked.faceNumber, " (", KindOf(picked),
                                             ", ", PaintOf(picked), ")")
                                       : "";
  const std::string room = Cat(" in room ", picked.room);
  // Lines for items and static instances leave the face out. A textured quad of room 3, number 12
  // and piece 80, hit at 10 20 30, gives "room 3 face 12 (quadrilateral, piece 80) at 10 20 30".
  switch (picked.kind) {
    case NodeKind::kMesh:
      return Cat("mesh ", picked.mesh, face, at);
    case NodeKind::kRoom:
    case NodeKind::kAlternateRoom:
      return Cat("room ", picked.room, face, at);
    case NodeKind::kStaticInstance:
      return Cat("static ", picked.objectId, " instance ", picked.instance, room, at);
    case NodeKind::kSprite:
      if (picked.item >= 0) return Cat("item ", picked.item, " ", ObjectOf(picked, true), room, at);
      return Cat("room ", picked.room, " sprite ", picked.instance, at);
    default:
      if (ItemPart(picked)) return Cat("item ", picked.item, " ", ObjectOf(picked, true), room, at);
      if (picked.object == PickedObject::kStatic) return Cat(ObjectOf(picked, true), face, at);
      return Cat(ObjectOf(picked, true), " ", PartOf(picked), face, at);
  }
}

std::optional<LevelThing> ThingOfPicked(const Picked& picked, const LevelObjects& objects) {
  if (!picked.hit || picked.marker) return std::nullopt;
  // Tested before the kind, so that each part of an item's model, and an item's sprite, selects
  // the item and not the object or the room.
  if (picked.item >= 0) return LevelThing{ThingKind::kItem, picked.item};
  switch (picked.kind) {
    case NodeKind::kStaticInstance:
      return LevelThing{ThingKind::kStaticInstance, picked.instance, picked.room};
    case NodeKind::kRoom:
    case NodeKind::kAlternateRoom:
      return LevelThing{ThingKind::kRoom, picked.room};
    case NodeKind::kMesh:
      return LevelThing{ThingKind::kMesh, picked.mesh};
    default:
      break;
  }
  // An item's sprite has already returned, so this is a room's own. With no room it falls through
  // and gives nothing, because its object is kNone.
  if (picked.kind == NodeKind::kSprite && picked.room >= 0) {
    return LevelThing{ThingKind::kRoom, picked.room};
  }
  const bool model = picked.object == PickedObject::kModel;
  // The ID must be known not to be negative before the cast to unsigned, which would turn -1 into
  // a huge ID.
  if ((model || picked.object == PickedObject::kStatic) && picked.objectId >= 0) {
    const ObjectEntry* entry = FindObject(objects, model ? ObjectKind::kModel : ObjectKind::kStatic,
                                          static_cast<uint32_t>(picked.objectId));
    if (entry != nullptr) {
      // The index comes from the entry's distance to the start of the list, so FindObject must
      // return a pointer into `objects.list` itself. The third entry gives 2.
      return LevelThing{model ? ThingKind::kModel : ThingKind::kStaticMesh,
                        static_cast<int32_t>(entry - objects.list.data())};
    }
  }
  return std::nullopt;
}

}  // namespace facetwell
