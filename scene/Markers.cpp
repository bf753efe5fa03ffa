/*
 * Turns the level's triggers, lights, cameras, sinks, sounds and flybys and the rooms' portals
 * into marker nodes of a scene, and takes them away again. AddMarkers makes one MarkerBuilder for
 * the run and calls a pass for each kind chosen; a pass filters by room, makes or reuses a shape,
 * fills a Marker and a NodeLook, and ends in Add, which hangs the node under its room. The builder
 * carries what the passes share: the room nodes, the reused shapes and the export group. Nodes,
 * shapes and group are appended, and RemoveMarkers relies on that by cutting the scene's tails.
 */
#include "scene/Markers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>

namespace facetwell {

namespace {

using Vec = std::array<double, 3>;

Vec Plus(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Times(const Vec& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Length(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// `a` made a unit vector; `otherwise` for one of no length.
Vec Unit(const Vec& a, const Vec& otherwise) {
  const double length = Length(a);
  return length > 1e-9 ? Times(a, 1 / length) : otherwise;
}

// The sizes of the markers, level units (a sector is 1024 across).
constexpr double kSunRadius = 96;
constexpr double kSpotLength = 320;
constexpr double kSpotHalf = 128;
// FrustumShape measures the near and far sizes below from the axis, so they are half sizes: the
// near end is 64 across and the far end 224 by 168.
constexpr double kFrustumLength = 256;
constexpr double kFrustumNear = 32;
constexpr double kFrustumFarWidth = 112;
constexpr double kFrustumFarHeight = 84;
constexpr double kLineHalf = 12;
constexpr double kOutlineWidth = 32;
constexpr double kPortalInset = 8;
constexpr double kTriggerInset = 32;

constexpr const char* kMarkersGroup = "markers";

// A shape of coloured faces, seen from both sides, in its own coordinates.
class ShapeMaker {
 public:
  int32_t Vertex(const Vec& v) {
    shape_.vertices.push_back(
        {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    return static_cast<int32_t>(shape_.vertices.size()) - 1;
  }
  void Quad(int32_t a, int32_t b, int32_t c, int32_t d) { Face(kRect2, {a, b, c, d}); }
  void Triangle(int32_t a, int32_t b, int32_t c) { Face(kTri2, {a, b, c, 0}); }
  void Quad(const Vec& a, const Vec& b, const Vec& c, const Vec& d) {
    Quad(Vertex(a), Vertex(b), Vertex(c), Vertex(d));
  }
  // Moves the shape out, so it is the last call on a maker. The count is taken here because Vertex
  // does not keep it up to date.
  SceneShape Take() {
    shape_.vertexCount = static_cast<int32_t>(shape_.vertices.size());
    return std::move(shape_);
  }

 private:
  void Face(FaceKind kind, std::array<int32_t, 4> corners) {
    ObjectFace face{kind, corners, 0, 0, static_cast<int32_t>(shape_.faces.size()) + 1};
    // Squares, strips and open ends are looked at from behind too; one-sided faces would vanish
    // there, depending on the order of their corners.
    face.twoSided = true;
    shape_.faces.push_back(face);
  }
  SceneShape shape_;
};

// A sun about the origin: three squares across each other, one across each
// axis, which show as a star from every side.
SceneShape SunShape() {
  ShapeMaker m;
  const double r = kSunRadius;
  m.Quad(Vec{-r, -r, 0}, Vec{r, -r, 0}, Vec{r, r, 0}, Vec{-r, r, 0});
  m.Quad(Vec{-r, 0, -r}, Vec{r, 0, -r}, Vec{r, 0, r}, Vec{-r, 0, r});
  m.Quad(Vec{0, -r, -r}, Vec{0, r, -r}, Vec{0, r, r}, Vec{0, -r, r});
  return m.Take();
}

// Two unit vectors across `along` (a unit vector), the first as near the
// level's up as `along` lets it be.
std::array<Vec, 2> Across(const Vec& along) {
  // Level y grows downward, so up is -y. Within about 18 degrees of vertical the cross product
  // with it would shrink toward nothing, so x stands in. For `along` (0, 0, 1), side comes out as
  // (1, 0, 0) and the first vector as (0, -1, 0).
  const Vec up = std::fabs(along[1]) > 0.95 ? Vec{1, 0, 0} : Vec{0, -1, 0};
  const Vec side = Unit(Cross(along, up), {1, 0, 0});
  return {Unit(Cross(side, along), up), side};
}

// A frustum from a small rectangle at the origin to a larger one `length`
// along `along`: its four sides and its far end, the near one left open.
SceneShape FrustumShape(const Vec& along, double length, double nearHalf, double farHalfWide,
                        double farHalfHigh) {
  const auto [up, side] = Across(along);
  ShapeMaker m;
  // Corners 0 to 3 are the near rectangle and 4 to 7 the far one, in the same order round, so v[k]
  // and v[4 + k] are the two ends of one edge.
  std::array<int32_t, 8> v{};
  for (int end = 0; end < 2; ++end) {
    const Vec middle = Times(along, end == 0 ? 0 : length);
    const double wide = end == 0 ? nearHalf : farHalfWide;
    const double high = end == 0 ? nearHalf : farHalfHigh;
    const std::array<std::array<double, 2>, 4> at = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (size_t k = 0; k < 4; ++k) {
      v[static_cast<size_t>(end) * 4 + k] =
          m.Vertex(Plus(middle, Plus(Times(side, at[k][0] * wide), Times(up, at[k][1] * high))));
    }
  }
  m.Quad(v[4], v[5], v[6], v[7]);
  for (size_t k = 0; k < 4; ++k) {
    const size_t n = (k + 1) % 4;
    m.Quad(v[k], v[n], v[4 + n], v[4 + k]);
  }
  return m.Take();
}

// A spot: a cone (four-sided, its base closed) from the origin toward `along`.
SceneShape SpotShape(const Vec& along) {
  // The tip is a square 2 across and not a point, which keeps its four corners apart. Length and
  // base are the same for each spot; only the direction differs.
  return FrustumShape(along, kSpotLength, 1, kSpotHalf, kSpotHalf);
}

// A speaker: its back, and a horn widening from it toward +z.
SceneShape SpeakerShape() {
  ShapeMaker m;
  const double w = 48, h = 96, back = -24, front = 80;
  const std::array<int32_t, 4> rear = {m.Vertex({-w, -w, back}), m.Vertex({w, -w, back}),
                                       m.Vertex({w, w, back}), m.Vertex({-w, w, back})};
  const std::array<int32_t, 4> horn = {m.Vertex({-h, -h, front}), m.Vertex({h, -h, front}),
                                       m.Vertex({h, h, front}), m.Vertex({-h, h, front})};
  m.Quad(rear[0], rear[1], rear[2], rear[3]);
  for (size_t k = 0; k < 4; ++k) {
    const size_t n = (k + 1) % 4;
    m.Quad(rear[k], rear[n], horn[n], horn[k]);
  }
  return m.Take();
}

// A line from `a` to `b` as two crossed strips, seen from every side.
void Line(ShapeMaker& m, const Vec& a, const Vec& b) {
  const Vec along = Unit(Minus(b, a), {0, 0, 1});
  for (const Vec& across : Across(along)) {
    const Vec offset = Times(across, kLineHalf);
    m.Quad(Minus(a, offset), Plus(a, offset), Plus(b, offset), Minus(b, offset));
  }
}

PartMatrix Translation(const Vec& at) {
  PartMatrix m = IdentityMatrix();
  for (size_t r = 0; r < 3; ++r) m[r][3] = at[r];
  return m;
}

std::array<int64_t, 3> Whole(const Vec& v) {
  return {std::llround(v[0]), std::llround(v[1]), std::llround(v[2])};
}

// Builds the markers into a scene.
class MarkerBuilder {
 public:
  MarkerBuilder(Scene& scene, const LevelRooms& rooms, const LevelLogic& logic, int32_t onlyRoom)
      : scene_(scene), rooms_(rooms), logic_(logic), onlyRoom_(onlyRoom) {
    // Runs before a marker is added, and the indices stay good because the passes only append
    // nodes. Rooms below 0 are left out, so a marker in no room (-1) never finds a parent here.
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
      const SceneNode& node = scene.nodes[i];
      if ((node.kind == NodeKind::kRoom || node.kind == NodeKind::kAlternateRoom) &&
          node.room >= 0) {
        roomNodes_.try_emplace(node.room, static_cast<int32_t>(i));
      }
    }
  }

  void Triggers() {
    for (size_t f = 0; f < logic_.floors.size(); ++f) {
      const SectorFloor& floor = logic_.floors[f];
      // A negative room number cast to size_t turns huge, so the size checks drop it too. Both
      // lists are checked, since the room's place comes from one and its sectors from the other.
      if (!floor.list.trigger || !Wanted(floor.room) ||
          static_cast<size_t>(floor.room) >= rooms_.rooms.size() ||
          static_cast<size_t>(floor.room) >= logic_.rooms.size()) {
        continue;
      }
      const Room& room = rooms_.rooms[static_cast<size_t>(floor.room)];
      const std::vector<Sector>& sectors = logic_.rooms[static_cast<size_t>(floor.room)].sectors;
      // Sectors are stored with z running fastest: with 10 sectors along z, x = 3 and z = 4 give
      // 34. A z past the end would land in the next column, hence the checks on x and z
      // themselves.
      const int64_t at = int64_t{floor.x} * room.sectorsZ + floor.z;
      if (floor.x < 0 || floor.z < 0 || floor.x >= room.sectorsX || floor.z >= room.sectorsZ ||
          static_cast<size_t>(at) >= sectors.size()) {
        continue;
      }
      const Sector* sector = &sectors[static_cast<size_t>(at)];
      const Trigger& trigger = *floor.list.trigger;
      const bool secret =
          std::any_of(trigger.steps.begin(), trigger.steps.end(), [](const TriggerStep& s) {
            return s.action == static_cast<uint8_t>(TriggerAction::kSecret);
          });
      // The floor's corners, its slant followed: the stored height is the
      // highest corner, a positive slope lowering the edge at 0, a negative
      // one the edge at 1024.
      const std::array<int8_t, 2> slant = floor.list.floorSlant.value_or(std::array<int8_t, 2>{});
      // How far a slope lowers one edge, in steps of 256 units: a slope of 3 gives 3 at end 0 and
      // 0 at end 1, one of -2 gives 0 and 2. The result is never negative, so the stored height
      // stays the highest.
      auto drop = [](int8_t s, int end) {
        return s > 0 ? (end == 0 ? s : 0) : (end == 1 ? -s : 0);
      };
      const double x0 = static_cast<double>(room.x) + 1024.0 * floor.x;
      const double z0 = static_cast<double>(room.z) + 1024.0 * floor.z;
      auto corner = [&](int ex, int ez) {
        const double inX = ex == 0 ? kTriggerInset : 1024 - kTriggerInset;
        const double inZ = ez == 0 ? kTriggerInset : 1024 - kTriggerInset;
        // The height along the slant at the inset place.
        const double fx = inX / 1024, fz = inZ / 1024;
        // Blends the two edges by how far in the corner lies: a slope of 4 along x gives 3.875 at
        // the inset 32 and 0.125 at 992, which keeps the plate parallel to the floor.
        const double dx = drop(slant[0], 0) * (1 - fx) + drop(slant[0], 1) * fx;
        const double dz = drop(slant[1], 0) * (1 - fz) + drop(slant[1], 1) * fz;
        // Since y grows downward, drops are added and the lift subtracted: a flat floor of -4 puts
        // the plate at -1024 - 24 = -1048.
        const double y = 256.0 * (sector->floor + dx + dz) - kTriggerLift;
        return Vec{x0 + inX, y, z0 + inZ};
      };
      ShapeMaker m;
      m.Quad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1));
      Marker marker;
      marker.kind = MarkerKind::kTrigger;
      marker.index = static_cast<int32_t>(f);
      marker.room = floor.room;
      marker.type = trigger.type;
      marker.secret = secret;
      marker.detail = {floor.x, floor.z};
      marker.at = Whole({x0 + 512, 256.0 * sector->floor, z0 + 512});
      NodeLook look;
      look.colour = TriggerColour(trigger.type, secret);
      look.glow = true;
      // The corners are level coordinates already, so the local placement is the identity.
      // Scene::Add still applies the room node's placement, so they land right only under a node
      // that moves nothing.
      Add(Cat("trigger in room ", floor.room, " sector ", floor.x, " ", floor.z), marker, look,
          m.Take(), IdentityMatrix());
    }
  }

  void Lights() {
    for (size_t r = 0; r < logic_.rooms.size(); ++r) {
      const auto room = static_cast<int32_t>(r);
      if (!Wanted(room)) continue;
      const std::vector<RoomLightSource>& lights = logic_.rooms[r].lights;
      for (size_t l = 0; l < lights.size(); ++l) {
        const RoomLightSource& light = lights[l];
        const Vec at{static_cast<double>(light.x), static_cast<double>(light.y),
                     static_cast<double>(light.z)};
        Marker marker;
        marker.kind = MarkerKind::kLight;
        marker.index = static_cast<int32_t>(l);
        marker.room = room;
        marker.type = static_cast<int32_t>(light.kind);
        marker.at = Whole(at);
        NodeLook look;
        look.colour = LightColour(light);
        const Vec toward =
            Unit({light.direction[0], light.direction[1], light.direction[2]}, {0, 1, 0});
        // A spot's direction is built into its vertices, so each spot needs a shape of its own;
        // the other kinds share one sun, moved into place by the translation.
        const int32_t shape =
            light.kind == LightKind::kSpot ? AddShape(SpotShape(toward)) : Shared(sun_, SunShape);
        Add(Cat("light ", l, " in room ", room), marker, look, shape, Translation(at));
      }
    }
  }

  void Cameras() {
    for (size_t c = 0; c < logic_.cameras.size(); ++c) {
      const Camera& camera = logic_.cameras[c];
      const Vec at{static_cast<double>(camera.x), static_cast<double>(camera.y),
                   static_cast<double>(camera.z)};
      // A sink's room word is its strength: it belongs to the room it stands in.
      const int32_t room = camera.sink ? RoomHolding(at) : camera.room;
      if (!Wanted(room)) continue;
      Marker marker;
      marker.kind = camera.sink ? MarkerKind::kSink : MarkerKind::kCamera;
      marker.index = static_cast<int32_t>(c);
      marker.room = room;
      marker.at = Whole(at);
      NodeLook look;
      look.colour = camera.sink ? kSinkColour : kCameraColour;
      // A fixed camera's record holds no direction: its frustum looks along +z.
      Add(camera.sink ? Cat("sink ", c) : Cat("camera ", c), marker, look,
          Shared(camera_,
                 [] {
                   return FrustumShape({0, 0, 1}, kFrustumLength, kFrustumNear, kFrustumFarWidth,
                                       kFrustumFarHeight);
                 }),
          Translation(at));
    }
  }

  void Sounds() {
    for (size_t s = 0; s < logic_.sounds.size(); ++s) {
      const SoundSource& sound = logic_.sounds[s];
      const Vec at{static_cast<double>(sound.x), static_cast<double>(sound.y),
                   static_cast<double>(sound.z)};
      const int32_t room = RoomHolding(at);
      // The room comes from the position alone. A sound in no room (-1) is kept for the whole
      // level, as a root, and dropped when a single room is asked for.
      if (!Wanted(room)) continue;
      Marker marker;
      marker.kind = MarkerKind::kSound;
      marker.index = static_cast<int32_t>(s);
      marker.room = room;
      marker.type = sound.sound;
      marker.at = Whole(at);
      NodeLook look;
      look.colour = kSoundColour;
      Add(Cat("sound source ", s), marker, look, Shared(speaker_, SpeakerShape), Translation(at));
    }
  }

  void Flybys() {
    // Each sequence's cameras in index order, the line from each to the next.
    std::map<int32_t, std::vector<size_t>> sequences;
    for (size_t f = 0; f < logic_.flybys.size(); ++f) {
      sequences[logic_.flybys[f].sequence].push_back(f);
    }
    for (auto& [sequence, cameras] : sequences) {
      // Stable, so cameras with the same index keep the level's order and the path comes out the
      // same on each run.
      std::stable_sort(cameras.begin(), cameras.end(), [&](size_t a, size_t b) {
        return logic_.flybys[a].index < logic_.flybys[b].index;
      });
      for (size_t k = 0; k < cameras.size(); ++k) {
        const FlybyCamera& camera = logic_.flybys[cameras[k]];
        // Skips the camera but not its place in the sequence: with one room chosen, a path still
        // runs to a next camera in another room, while a path coming in belongs to the camera it
        // starts from and is left out.
        if (!Wanted(camera.room)) continue;
        const Vec at = PositionOf(camera.position);
        Marker marker;
        marker.kind = MarkerKind::kFlyby;
        marker.index = static_cast<int32_t>(cameras[k]);
        marker.room = camera.room;
        marker.type = camera.sequence;
        marker.detail = {camera.index, -1};
        marker.at = Whole(at);
        NodeLook look;
        look.colour = kFlybyColour;
        const std::string name = Cat("flyby ", int{camera.sequence}, ".", int{camera.index});
        // The direction is built into the vertices, so flyby frusta are not shared; a target at
        // the camera's own place falls back to +z.
        Add(name, marker, look,
            FrustumShape(Unit(Minus(PositionOf(camera.target), at), {0, 0, 1}), kFrustumLength,
                         kFrustumNear, kFrustumFarWidth, kFrustumFarHeight),
            Translation(at));
        // The path carries the same Marker as its camera, so both stand for one entry. The last
        // camera has no path: the sequence isn't closed into a loop.
        if (k + 1 < cameras.size()) {
          ShapeMaker m;
          Line(m, at, PositionOf(logic_.flybys[cameras[k + 1]].position));
          Add(Cat(name, " path"), marker, look, m.Take(), IdentityMatrix());
        }
      }
    }
  }

  void Portals() {
    for (const Room& room : rooms_.rooms) {
      if (!Wanted(room.index)) continue;
      for (size_t p = 0; p < room.portals.size(); ++p) {
        const RoomPortal& portal = room.portals[p];
        std::array<Vec, 4> corner{};
        Vec middle{0, 0, 0};
        for (size_t k = 0; k < 4; ++k) {
          corner[k] = {portal.corners[k][0], portal.corners[k][1], portal.corners[k][2]};
          middle = Plus(middle, Times(corner[k], 0.25));
        }
        // Moved a little into its room along its normal, so that the portal
        // back from the room it opens into shows beside it.
        const Vec normal =
            Unit({static_cast<double>(portal.normal[0]), static_cast<double>(portal.normal[1]),
                  static_cast<double>(portal.normal[2])},
                 {0, 0, 0});
        const Vec centre = Plus(middle, Times(normal, kPortalInset));
        ShapeMaker m;
        for (size_t k = 0; k < 4; ++k) {
          const Vec a = Plus(corner[k], Times(normal, kPortalInset));
          const Vec b = Plus(corner[(k + 1) % 4], Times(normal, kPortalInset));
          // Moves a corner 32 units toward the centre, along the diagonal. In a square portal 1024
          // across the centre is about 724 away, so a corner moves about 22.6 on either axis, the
          // border's width. A corner within 64 of the centre stays put.
          auto inward = [&](const Vec& v) {
            const Vec to = Minus(centre, v);
            const double length = Length(to);
            return length > kOutlineWidth * 2 ? Plus(v, Times(to, kOutlineWidth / length)) : v;
          };
          m.Quad(a, b, inward(b), inward(a));
        }
        Marker marker;
        marker.kind = MarkerKind::kPortal;
        marker.index = static_cast<int32_t>(p);
        marker.room = room.index;
        marker.type = portal.room;
        marker.at = Whole(middle);
        NodeLook look;
        look.colour = kPortalColour;
        Add(Cat("portal of room ", room.index, " to room ", portal.room), marker, look, m.Take(),
            IdentityMatrix());
      }
    }
  }

 private:
  // Any negative onlyRoom_ means the whole level and lets room -1 through; a chosen room never
  // matches -1.
  [[nodiscard]] bool Wanted(int32_t room) const { return onlyRoom_ < 0 || room == onlyRoom_; }

  static Vec PositionOf(const std::array<int32_t, 3>& p) {
    return {static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
  }

  // The first room whose space holds `at`; -1 for none.
  [[nodiscard]] int32_t RoomHolding(const Vec& at) const {
    Item point;
    point.x = static_cast<int32_t>(std::lround(at[0]));
    point.y = static_cast<int32_t>(std::lround(at[1]));
    point.z = static_cast<int32_t>(std::lround(at[2]));
    for (const Room& room : rooms_.rooms) {
      // Where rooms share space the earlier in the list wins; the room's own index is returned,
      // not its place in the loop.
      if (InRoom(room, point)) return room.index;
    }
    return -1;
  }

  // A shape shared by every marker of its kind, made at its first need.
  template <class Make>
  int32_t Shared(int32_t& kept, Make&& make) {
    // -1 means not made yet. The index kept stays good for the builder's life, because shapes are
    // only appended meanwhile.
    if (kept < 0) kept = AddShape(make());
    return kept;
  }

  int32_t AddShape(SceneShape shape) {
    // The group is made with the first shape, so a run that finds nothing to mark leaves the
    // scene's groups untouched; being last is what lets RemoveMarkers find it.
    if (group_ < 0) {
      scene_.groups.emplace_back(kMarkersGroup);
      group_ = static_cast<int32_t>(scene_.groups.size()) - 1;
    }
    shape.group = group_;
    scene_.shapes.push_back(std::move(shape));
    return static_cast<int32_t>(scene_.shapes.size()) - 1;
  }

  void Add(std::string name, const Marker& marker, const NodeLook& look, SceneShape shape,
           const PartMatrix& local) {
    Add(std::move(name), marker, look, AddShape(std::move(shape)), local);
  }
  void Add(std::string name, const Marker& marker, const NodeLook& look, int32_t shape,
           const PartMatrix& local) {
    SceneNode node;
    node.kind = NodeKind::kMarker;
    node.name = std::move(name);
    const auto found = roomNodes_.find(marker.room);
    node.parent = found != roomNodes_.end() ? found->second : -1;
    node.local = local;
    node.shape = shape;
    node.room = marker.room;
    node.index = marker.index;
    node.look = look;
    node.marker = marker;
    scene_.Add(std::move(node));
  }

  Scene& scene_;
  const LevelRooms& rooms_;
  const LevelLogic& logic_;
  int32_t onlyRoom_;
  std::map<int32_t, int32_t> roomNodes_;  // by room: its node in the scene
  int32_t sun_ = -1, camera_ = -1, speaker_ = -1;
  int32_t group_ = -1;  // the markers' group of the exports (Scene::groups)
};

}  // namespace

uint32_t TriggerColour(uint8_t type, bool secret) {
  if (secret) return 0xFFD700;
  // The place in the table is the type number, so an entry may not move: type 6 takes the seventh
  // colour.
  static constexpr std::array<uint32_t, 17> kByType = {
      0xFF3030,  // trigger
      0x30C0FF,  // pad
      0x40FF40,  // switch
      0xFF40FF,  // key
      0x00FFC0,  // pickup
      0xFF9020,  // heavy
      0x8080FF,  // antipad
      0xFF6060,  // combat
      0x909090,  // dummy
      0xC040FF,  // antitrigger
      0xC08040,  // heavy switch
      0x806040,  // heavy antitrigger
      0x60FF90,  // monkey
      0xE0E0A0,  // skeleton
      0x40A0A0,  // tightrope
      0xA0A040,  // crawl
      0x4060C0,  // climb
  };
  return type < kByType.size() ? kByType[type] : 0xFFFFFF;
}

uint32_t LightColour(const RoomLightSource& light) {
  uint32_t colour = 0;
  for (const float channel : light.colour) {
    // The clamp keeps a channel within one byte, so it can't spill into its neighbour; the first
    // channel ends up highest. Channels 1, 0.5 and 0 become 255, 128 and 0, giving 0xFF8000.
    colour =
        colour << 8 | static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
  }
  return colour;
}

void AddMarkers(Scene& scene, const LevelRooms& rooms, const LevelLogic& logic,
                const MarkerChoice& choice, int32_t onlyRoom) {
  // One builder serves the whole run, so that its passes share one group and one sun, frustum and
  // speaker. Take the markers of an earlier run away first: RemoveMarkers drops a single group.
  MarkerBuilder builder(scene, rooms, logic, onlyRoom);
  if (choice.triggers) builder.Triggers();
  if (choice.portals) builder.Portals();
  if (choice.lights) builder.Lights();
  if (choice.cameras) builder.Cameras();
  if (choice.sounds) builder.Sounds();
  if (choice.flybys) builder.Flybys();
}

void RemoveMarkers(Scene& scene) {
  // From the first marker on, the nodes are taken to be markers; a node of another kind appended
  // after them would be erased too.
  const auto first = std::find_if(scene.nodes.begin(), scene.nodes.end(),
                                  [](const SceneNode& n) { return n.kind == NodeKind::kMarker; });
  size_t shapes = scene.shapes.size();
  // Finds the lowest shape a marker draws, which is where the markers' shapes begin: after 40
  // shapes of the scene's own it is 40, and 40 remain. Without markers the loop doesn't run and
  // nothing is cut.
  for (auto n = first; n != scene.nodes.end(); ++n) {
    if (n->shape >= 0) shapes = std::min(shapes, static_cast<size_t>(n->shape));
  }
  scene.nodes.erase(first, scene.nodes.end());
  scene.shapes.resize(shapes);
  if (!scene.groups.empty() && scene.groups.back() == kMarkersGroup) scene.groups.pop_back();
}

}  // namespace facetwell
