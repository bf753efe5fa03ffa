/*
 * Adds a level's lights, fog bulbs, cameras and flyby sequences to an already converted file scene
 * as new nodes, and attaches the stored game values as extras. Node i of the source scene and node
 * i of the file scene are taken to be the same node, which is how items and rooms are found.
 * Positions are scaled in the level's own axes, made relative to their room's node where there is
 * one, and turned to the export's axes at the single point where nodes are appended. New nodes
 * without a parent are collected along the way and join the file's root lists at the end, so that
 * step must run last.
 */
#include "export/LogicExport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "export/ExportModel.h"
#include "level/ObjectNames.h"
#include "mesh/ObjectAssembly.h"

namespace facetwell {

namespace {

using Vec = std::array<double, 3>;

// A camera's field of view where the level gives none (a fixed camera's
// record holds none): 80°, that of the flyby cameras seen.
constexpr double kDefaultFov = 80.0 * std::numbers::pi / 180.0;
// The cameras' near and far planes, in level units: a sixteenth of a
// sector, and 256 sectors, farther than a level reaches.
constexpr double kNear = 64;
constexpr double kFar = 256.0 * 1024;
// The stored intensity of a light at full brightness (PHD/TUB to TR4).
constexpr double kFullIntensity = 8191;
// The widest spot cone glTF allows: a quarter turn from its axis.
constexpr double kWidestCone = std::numbers::pi / 2;

// A trigger as the extras name it: its sector and its type.
FileValue TriggerEntry(const SectorFloor& floor) {
  // The trigger is read without a check, so a caller must pass only sectors that have one.
  FileValue entry = FileValue::Object();
  entry.Set("room", floor.room).Set("x", floor.x).Set("z", floor.z);
  entry.Set("type", TriggerTypeName(floor.list.trigger->type));
  return entry;
}

// The triggers with an action of `actions` whose argument is `argument`, in
// file order.
std::vector<const SectorFloor*> TriggersWithAction(const LevelLogic& logic,
                                                   std::initializer_list<TriggerAction> actions,
                                                   int32_t argument) {
  // The result points into `logic.floors`, so it holds only while that list is neither changed nor
  // destroyed. Each call scans every sector.
  std::vector<const SectorFloor*> found;
  for (const SectorFloor& floor : logic.floors) {
    if (!floor.list.trigger) continue;
    const std::vector<TriggerStep>& steps = floor.list.trigger->steps;
    // Argument and action must match in the same step. A sector is listed once however many of its
    // steps match.
    if (std::any_of(steps.begin(), steps.end(), [&](const TriggerStep& step) {
          return step.argument == argument &&
                 std::any_of(actions.begin(), actions.end(), [&](TriggerAction a) {
                   return static_cast<uint8_t>(a) == step.action;
                 });
        })) {
      found.push_back(&floor);
    }
  }
  return found;
}

// Sets "triggers" of `extras` to `triggers`; leaves it out where there are none.
void SetTriggers(const std::vector<const SectorFloor*>& triggers, FileValue& extras) {
  if (triggers.empty()) return;
  FileValue list = FileValue::List();
  for (const SectorFloor* floor : triggers) list.Push(TriggerEntry(*floor));
  extras.Set("triggers", std::move(list));
}

// Two overloads, so that whole numbers reach the extras as integers without passing through float,
// which cannot hold every 32-bit value.
FileValue Triple(const std::array<float, 3>& v) {
  return FileValue::List().Push(v[0]).Push(v[1]).Push(v[2]);
}
FileValue Triple(const std::array<int32_t, 3>& v) {
  return FileValue::List().Push(v[0]).Push(v[1]).Push(v[2]);
}

// Scales `v` to length 1: {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}. The test is written as a
// negated comparison so that a NaN length also takes the fallback, which is returned as it is and
// so must already have length 1.
Vec Normalized(const Vec& v, const Vec& fallback) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(length > 1e-9) || !std::isfinite(length)) return fallback;
  return {v[0] / length, v[1] / length, v[2] / length};
}

// The order of the arguments sets the sign: swapping them would turn the result round and mirror
// the axes that Facing builds.
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A placement in the level's axes at `at` (already scaled) whose -Z runs
// along `direction` (the level's down where it has none) and whose +Y runs
// as near the level's +y as it can: upright (UprightMatrix), the node's -Z
// runs along the direction in the export's axes and its +Y up, as glTF's
// lights and cameras take them.
PartMatrix Facing(const Vec& at, const Vec& direction) {
  // The third column is the node's +Z, so it is the direction negated. With no direction the
  // fallback {0, -1, 0} makes -Z run along +y, the level's down.
  const Vec back = Normalized({-direction[0], -direction[1], -direction[2]}, {0, -1, 0});
  // The level's +y (down) without its part along the axis; along it, +z.
  Vec down{0, 1, 0};
  // When the axis is nearly vertical, removing its part from +y would leave almost nothing to
  // normalize, so +z serves instead. For a straight-down direction, back is {0, -1, 0}, y becomes
  // {0, 0, 1} and x becomes {1, 0, 0}.
  if (std::abs(back[1]) > 0.999) down = {0, 0, 1};
  const double along = down[0] * back[0] + down[1] * back[1] + down[2] * back[2];
  const Vec y = Normalized(
      {down[0] - along * back[0], down[1] - along * back[1], down[2] - along * back[2]}, down);
  // y × back, in this order, gives a right-handed set of axes. Both are of length 1 and at right
  // angles, so x needs no normalizing.
  const Vec x = Cross(y, back);
  PartMatrix m{};
  for (size_t r = 0; r < 3; ++r) {
    m[r][0] = x[r];
    m[r][1] = y[r];
    m[r][2] = back[r];
    m[r][3] = at[r];
  }
  return m;
}

// A placement with no turn, for things without a direction. `at` must already be scaled.
PartMatrix Moved(const Vec& at) {
  PartMatrix m = IdentityMatrix();
  for (size_t r = 0; r < 3; ++r) m[r][3] = at[r];
  return m;
}

Vec Scaled(double x, double y, double z, double scale) { return {x * scale, y * scale, z * scale}; }

// Writes the nodes, lights and cameras, remembering the new roots.
class LogicWriter {
 public:
  // Keeps references to all of its arguments but the scale, so they must outlive the writer. The
  // room map is filled here from the nodes both scenes have; if two nodes claim the same room, the
  // first one is kept.
  LogicWriter(const Scene& scene, const LevelRooms& rooms, const LevelLogic& logic, double scale,
              FileScene& out)
      : scene_(scene), rooms_(rooms), logic_(logic), scale_(scale), out_(out) {
    for (size_t i = 0; i < scene.nodes.size() && i < out.nodes.size(); ++i) {
      const SceneNode& node = scene.nodes[i];
      if (node.kind == NodeKind::kRoom || node.kind == NodeKind::kAlternateRoom) {
        roomNode_.try_emplace(node.index, static_cast<int>(i));
      }
    }
  }

  // Replaces the extras of each matching node outright, so anything set there earlier is lost.
  // Nodes that carry no item number are passed over.
  void Items() {
    for (size_t i = 0; i < scene_.nodes.size() && i < out_.nodes.size(); ++i) {
      const SceneNode& node = scene_.nodes[i];
      const bool item = node.kind == NodeKind::kItem || node.kind == NodeKind::kSprite;
      if (item && node.item >= 0) out_.nodes[i].extras = ItemExtras(node.item);
    }
  }

  // Rooms and lights are numbered by their place in the lists, and these numbers go into the node
  // names and the extras.
  void Lights() {
    for (size_t r = 0; r < logic_.rooms.size(); ++r) {
      const RoomLogic& room = logic_.rooms[r];
      const auto index = static_cast<int32_t>(r);
      for (size_t k = 0; k < room.lights.size(); ++k) {
        Light(index, static_cast<int32_t>(k), room.lights[k]);
      }
      for (size_t k = 0; k < room.fog.size(); ++k) {
        Fog(index, static_cast<int32_t>(k), room.fog[k]);
      }
    }
  }

  void Cameras() {
    if (logic_.cameras.empty()) return;
    // The group node has no placement of its own, so the cameras below it can use their level
    // positions directly as local ones.
    const int group = Add("cameras", -1, IdentityMatrix(), FileValue());
    for (size_t i = 0; i < logic_.cameras.size(); ++i) {
      const Camera& camera = logic_.cameras[i];
      const auto index = static_cast<int32_t>(i);
      FileValue extras = FileValue::Object();
      extras.Set("camera", index);
      if (camera.sink) {
        // For a sink the record's room field holds its strength, so it is written under that name
        // and no room is given.
        extras.Set("sink", true).Set("strength", camera.room);
      } else {
        extras.Set("room", camera.room);
      }
      extras.Set("flags", camera.flags);
      // Cameras and sinks share one list, and a trigger's argument is the index into it, so both
      // actions are looked up whichever kind this record is.
      SetTriggers(TriggersWithAction(logic_, {TriggerAction::kCamera, TriggerAction::kSink}, index),
                  extras);
      const std::string name = Cat(camera.sink ? "sink " : "camera ", index);
      const int node =
          Add(name, group, Moved(Scaled(camera.x, camera.y, camera.z, scale_)), std::move(extras));
      // A sink keeps its node and extras but gets no glTF camera, as it has no view.
      if (!camera.sink) out_.nodes[static_cast<size_t>(node)].camera = AddCamera(name, kDefaultFov);
    }
  }

  void Flybys() {
    // The map puts the sequences in ascending order of number, whatever their order in the level.
    // The stable sort below then keeps cameras with equal indices in file order.
    std::map<int, std::vector<const FlybyCamera*>> sequences;
    for (const FlybyCamera& flyby : logic_.flybys) sequences[flyby.sequence].push_back(&flyby);
    for (auto& [sequence, cameras] : sequences) {
      std::stable_sort(
          cameras.begin(), cameras.end(),
          [](const FlybyCamera* a, const FlybyCamera* b) { return a->index < b->index; });
      FileValue extras = FileValue::Object();
      extras.Set("sequence", sequence);
      // A flyby trigger's argument names the whole sequence, so the triggers go on the group and
      // not on its cameras.
      SetTriggers(TriggersWithAction(logic_, {TriggerAction::kFlyby}, sequence), extras);
      const int group =
          Add(Cat("flyby sequence ", sequence), -1, IdentityMatrix(), std::move(extras));
      for (const FlybyCamera* flyby : cameras) FlybyCameraNode(*flyby, group);
    }
  }

  // The new roots in every scene of the file that lists its roots.
  void ListRoots() {
    // An empty list means the file does not list its roots. Adding only the new nodes would turn
    // it into a list that lacks the existing roots, so it stays empty.
    if (out_.roots.empty()) return;
    out_.roots.insert(out_.roots.end(), roots_.begin(), roots_.end());
    for (FileAlternateScene& alternate : out_.alternates) {
      alternate.roots.insert(alternate.roots.end(), roots_.begin(), roots_.end());
    }
  }

 private:
  FileValue ItemExtras(int32_t item) {
    FileValue extras = FileValue::Object();
    extras.Set("item", item);
    // The same number indexes the placed items and their logic records. The two lists are checked
    // separately, so an item missing from one still gets the values of the other, and its number
    // in any case.
    const auto at = static_cast<size_t>(item);
    if (at < rooms_.items.size()) {
      const Item& placed = rooms_.items[at];
      extras.Set("objectId", placed.modelId);
      if (const std::optional<ObjectName> known = ObjectNameOf(rooms_.version, placed.modelId)) {
        extras.Set("name", std::string(known->name));
      }
      extras.Set("room", placed.room);
    }
    if (at < logic_.items.size()) {
      const ItemLogic& own = logic_.items[at];
      extras.Set("light", own.light);
      extras.Set("flags", own.flags);
      extras.Set("activationMask", own.mask);
      extras.Set("invisible", own.invisible);
      extras.Set("clearBody", own.clearBody);
      if (own.hasParameter) extras.Set("parameter", own.parameter);
    }
    SetTriggers(TriggersOfItem(logic_, item), extras);
    return extras;
  }

  // The fields of the light's record in its version, as stored.
  FileValue LightExtras(int32_t room, int32_t k, const RoomLightSource& light) const {
    FileValue extras = FileValue::Object();
    extras.Set("room", room).Set("light", k).Set("kind", LightKindName(light.kind));
    const bool point = light.kind == LightKind::kPoint;
    // The fields follow the level's version, so a value its record does not hold is left out
    // instead of appearing as a misleading zero.
    switch (logic_.version) {
      case LevelVersion::PhdTub:
        extras.Set("intensity", light.intensity).Set("fade", light.fade);
        break;
      case LevelVersion::Tr2:
        extras.Set("intensity", light.intensity).Set("intensity2", light.intensity2);
        extras.Set("fade", light.fade).Set("fade2", light.fade2);
        break;
      case LevelVersion::Tr3:
        extras.Set("typeCode", light.typeCode).Set("colour", Triple(light.colour));
        // In this version a point light's record is written with intensity and fade, and that of
        // other kinds with a direction.
        if (point) {
          extras.Set("intensity", light.intensity).Set("fade", light.fade);
        } else {
          extras.Set("direction", Triple(light.direction));
        }
        break;
      case LevelVersion::Tr4:
        extras.Set("typeCode", light.typeCode).Set("colour", Triple(light.colour));
        extras.Set("intensity", light.intensity).Set("inner", light.inner);
        extras.Set("outer", light.outer).Set("length", light.length).Set("cutOff", light.cutOff);
        extras.Set("direction", Triple(light.direction));
        break;
      case LevelVersion::Trc:
        extras.Set("typeCode", light.typeCode).Set("colour", Triple(light.colour));
        extras.Set("inner", light.inner).Set("outer", light.outer);
        extras.Set("innerAngle", light.innerAngle).Set("outerAngle", light.outerAngle);
        extras.Set("range", light.range).Set("direction", Triple(light.direction));
        break;
      case LevelVersion::Unknown:
        break;
    }
    return extras;
  }

  // The glTF light of a room's light, none for a shadow or a fog bulb.
  std::optional<FileLight> GltfLight(const RoomLightSource& light, const std::string& name) const {
    FileLight out;
    out.name = name;
    switch (light.kind) {
      case LightKind::kPoint:
        out.type = FileLightType::kPoint;
        break;
      case LightKind::kSun:
        out.type = FileLightType::kDirectional;
        break;
      case LightKind::kSpot:
        out.type = FileLightType::kSpot;
        break;
      default:
        return std::nullopt;
    }
    // glTF colour factors run from 0 to 1, so a stored 1.8 becomes 1. Where the version's record
    // has a colour, the extras keep the unclamped value.
    for (size_t c = 0; c < 3; ++c) out.colour[c] = std::clamp(light.colour[c], 0.0f, 1.0f);
    const bool trc = logic_.version == LevelVersion::Trc;
    // Stored intensities become a fraction of full brightness: 8191 gives 1, and a negative value
    // gives 0. TRC lights count as full brightness here.
    const double brightness = trc ? 1.0 : std::max(0, light.intensity) / kFullIntensity;
    double reach = 0;
    switch (logic_.version) {
      case LevelVersion::Tr4:
        reach = out.type == FileLightType::kSpot ? light.length : light.outer;
        break;
      case LevelVersion::Trc:
        reach = out.type == FileLightType::kSpot ? light.range : light.outer;
        break;
      default:
        reach = light.fade;
        break;
    }
    reach *= scale_;
    // A directional light has no falloff, so it takes the plain brightness and no range. So does a
    // light whose reach is zero, negative or not finite; the negated test also catches NaN.
    if (out.type == FileLightType::kDirectional || !(reach > 0) || !std::isfinite(reach)) {
      out.intensity = static_cast<float>(brightness);
    } else {
      // glTF divides a point or spot light's intensity by the square of the distance, so
      // multiplying by the reach squared makes that quotient equal the brightness at the reach
      // itself. A reach of 4 at full brightness gives intensity 16, and 16 / 4² = 1 before the
      // range's own cutoff.
      out.intensity = static_cast<float>(brightness * reach * reach);
      out.range = static_cast<float>(reach);
    }
    if (out.type == FileLightType::kSpot) {
      // glTF measures cones from the axis. TRC stores the full angle in radians, which is halved;
      // the other versions store the cosine, so 0.5 gives 60°. Clamping keeps acos within its
      // domain.
      double inner = 0, outer = 0;
      if (trc) {
        inner = light.innerAngle / 2;
        outer = light.outerAngle / 2;
      } else {
        inner = std::acos(std::clamp<double>(light.inner, -1, 1));
        outer = std::acos(std::clamp<double>(light.outer, -1, 1));
      }
      // An unusable outer angle becomes 45°, and an unusable inner one 0, so the light fades from
      // its axis.
      if (!std::isfinite(outer) || outer <= 0) outer = kWidestCone / 2;
      outer = std::min(outer, kWidestCone);
      if (!std::isfinite(inner) || inner < 0) inner = 0;
      out.outerCone = static_cast<float>(outer);
      // glTF requires the inner cone to be strictly smaller than the outer. With equal angles the
      // inner one drops to the next float below, the smallest step that satisfies this.
      out.innerCone = std::min(static_cast<float>(inner), std::nextafter(out.outerCone, 0.0f));
    }
    return out;
  }

  // The node is made for every kind of light, so a shadow or fog bulb still appears with its
  // extras but without a glTF light. Only sun and spot lights are turned.
  void Light(int32_t room, int32_t k, const RoomLightSource& light) {
    const std::string name = Cat("room ", room, " light ", k);
    const Vec at = Scaled(light.x, light.y, light.z, scale_);
    const bool turned = light.kind == LightKind::kSun || light.kind == LightKind::kSpot;
    const Vec direction = {light.direction[0], light.direction[1], light.direction[2]};
    const int node =
        InRoom(name, room, turned ? Facing(at, direction) : Moved(at), LightExtras(room, k, light));
    if (const std::optional<FileLight> made = GltfLight(light, name)) {
      // The index is taken before the push, when the list's size is the place the new light will
      // get.
      out_.nodes[static_cast<size_t>(node)].light = static_cast<int>(out_.lights.size());
      out_.lights.push_back(*made);
    }
  }

  // glTF lights have no fog kind, so a bulb becomes a plain node with its values in the extras.
  void Fog(int32_t room, int32_t k, const FogBulb& fog) {
    FileValue extras = FileValue::Object();
    extras.Set("room", room).Set("fog", k).Set("kind", LightKindName(LightKind::kFogBulb));
    extras.Set("radius", fog.radius).Set("density", fog.density);
    extras.Set("colour", Triple(fog.colour));
    const auto& p = fog.position;
    InRoom(Cat("room ", room, " fog ", k), room, Moved(Scaled(p[0], p[1], p[2], scale_)),
           std::move(extras));
  }

  void FlybyCameraNode(const FlybyCamera& flyby, int group) {
    const std::string name =
        Cat("flyby ", static_cast<int>(flyby.sequence), " camera ", static_cast<int>(flyby.index));
    FileValue extras = FileValue::Object();
    extras.Set("sequence", flyby.sequence).Set("index", flyby.index).Set("room", flyby.room);
    extras.Set("target", Triple(flyby.target));
    extras.Set("fieldOfView", flyby.fieldOfView).Set("roll", flyby.roll);
    extras.Set("timer", flyby.timer).Set("speed", flyby.speed).Set("flags", flyby.flags);
    const auto& p = flyby.position;
    const auto& t = flyby.target;
    // Converted to double before subtracting, so the difference is not formed in the stored type.
    // It needs no scaling, as Facing uses only its direction; a target equal to the position makes
    // the camera look straight down.
    const Vec toward = {static_cast<double>(t[0]) - p[0], static_cast<double>(t[1]) - p[1],
                        static_cast<double>(t[2]) - p[2]};
    const int node =
        Add(name, group, Facing(Scaled(p[0], p[1], p[2], scale_), toward), std::move(extras));
    // 65536 a full turn; none, or half a turn or more, is no view.
    const double fov = flyby.fieldOfView > 0 && flyby.fieldOfView < 32768
                           ? flyby.fieldOfView * 2 * std::numbers::pi / 65536
                           : kDefaultFov;
    out_.nodes[static_cast<size_t>(node)].camera = AddCamera(name, fov);
  }

  int AddCamera(const std::string& name, double yfov) {
    FileCamera camera;
    camera.name = name;
    camera.yfov = static_cast<float>(yfov);
    // The planes are scaled like the positions: at a scale of 1/1024 they lie at 0.0625 and 256.
    camera.znear = static_cast<float>(kNear * scale_);
    camera.zfar = static_cast<float>(kFar * scale_);
    out_.cameras.push_back(camera);
    return static_cast<int>(out_.cameras.size()) - 1;
  }

  // A node of room `room` placed at `world` (the level's axes, scaled):
  // its room node's child, or a root where the scene has no such room.
  int InRoom(const std::string& name, int32_t room, const PartMatrix& world, FileValue extras) {
    const auto found = roomNode_.find(room);
    if (found == roomNode_.end()) return Add(name, -1, world, std::move(extras));
    PartMatrix roomPlacement = scene_.nodes[static_cast<size_t>(found->second)].placement;
    // The room's placement is in level units while `world` is already scaled, so its translation
    // is scaled before the two are combined. The turning part has no unit and stays as it is.
    for (size_t r = 0; r < 3; ++r) roomPlacement[r][3] *= scale_;
    // Local = inverse of the room × world, so the room's node brings the child back to its place.
    // With an unturned room at x = 10 and a light at x = 11, the local x is 1.
    return Add(name, found->second, Compose(InversePlacement(roomPlacement), world),
               std::move(extras));
  }

  // Every node the writer makes is appended here. `local` must still be in the level's axes,
  // because the turn to the export's axes happens here. The returned index stays valid as more
  // nodes are added, whereas a reference to the node might not, so callers look it up again by
  // index.
  int Add(const std::string& name, int parent, const PartMatrix& local, FileValue extras) {
    FileNode node;
    node.name = name;
    node.parent = parent;
    node.matrix = UprightMatrix(local);
    node.extras = std::move(extras);
    out_.nodes.push_back(std::move(node));
    const int index = static_cast<int>(out_.nodes.size()) - 1;
    // Remembered for ListRoots; without this the node would be missing from the scenes that list
    // their roots.
    if (parent < 0) roots_.push_back(index);
    return index;
  }

  const Scene& scene_;
  const LevelRooms& rooms_;
  const LevelLogic& logic_;
  double scale_;
  FileScene& out_;
  std::map<int32_t, int> roomNode_;  // room → its node
  std::vector<int> roots_;
};

}  // namespace

void AddLevelLogic(const Scene& scene, const LevelRooms& rooms, const LevelLogic& logic,
                   double scale, FileScene& out) {
  LogicWriter writer(scene, rooms, logic, scale, out);
  // Items come first, while the file scene holds only its converted nodes, since they are matched
  // by index. ListRoots comes last, as the lights, cameras and flybys before it may each add
  // roots.
  writer.Items();
  writer.Lights();
  writer.Cameras();
  writer.Flybys();
  writer.ListRoots();
}

}  // namespace facetwell
