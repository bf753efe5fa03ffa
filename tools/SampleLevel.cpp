#include "tools/SampleLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "tools/LevelBuilder.h"
#include "tools/ObjectBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell::build {

namespace {

using Vec = std::array<double, 3>;

Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
int16_t Round(double value) { return static_cast<int16_t>(std::lround(value)); }

constexpr double kPi = std::numbers::pi;

// The palette: 16 greys, then 15 hues of 16 shades each, dark to light.
// Index 16 + 16 * hue + shade.
constexpr uint16_t Hue(int hue, int shade) { return static_cast<uint16_t>(16 + 16 * hue + shade); }

RawPalette SamplePalette() {
  RawPalette palette{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) palette[3 * i + c] = static_cast<uint8_t>(i * 63 / 15);
  }
  for (int hue = 0; hue < 15; ++hue) {
    const double h = hue / 15.0 * 6.0;  // hue sector 0..6
    for (int shade = 0; shade < 16; ++shade) {
      const double value = 0.35 + 0.65 * shade / 15.0;
      const double saturation = 0.55;
      const double chroma = value * saturation;
      const double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
      Vec rgb{};
      switch (static_cast<int>(h)) {
        case 0:
          rgb = {chroma, x, 0};
          break;
        case 1:
          rgb = {x, chroma, 0};
          break;
        case 2:
          rgb = {0, chroma, x};
          break;
        case 3:
          rgb = {0, x, chroma};
          break;
        case 4:
          rgb = {x, 0, chroma};
          break;
        default:
          rgb = {chroma, 0, x};
          break;
      }
      const int index = Hue(hue, shade);
      for (int c = 0; c < 3; ++c) {
        palette[3 * index + c] = static_cast<uint8_t>(std::lround((rgb[c] + value - chroma) * 63));
      }
    }
  }
  return palette;
}

// A mesh under construction. Corners are given by position (equal positions
// share a vertex) and in any winding: each face is turned so that it is seen
// from outside the solid.
class MeshMaker {
 public:
  int Vertex(const Vec& p) {
    for (size_t i = 0; i < vertices_.size(); ++i) {
      if (Dot(Sub(vertices_[i], p), Sub(vertices_[i], p)) < 0.25) return static_cast<int>(i);
    }
    vertices_.push_back(p);
    return static_cast<int>(vertices_.size()) - 1;
  }
  // A quadrilateral (rect1 when textured, rect2 when coloured). `inside` is a
  // point inside the solid behind the face (by default the mesh's centre).
  void Quad(const Vec& a, const Vec& b, const Vec& c, const Vec& d, uint16_t surface, bool coloured,
            std::optional<Vec> inside = std::nullopt) {
    quads_.push_back({{Vertex(a), Vertex(b), Vertex(c), Vertex(d)}, surface, coloured, inside});
  }
  // A triangle (tri1 when textured, tri2 when coloured).
  void Tri(const Vec& a, const Vec& b, const Vec& c, uint16_t surface, bool coloured) {
    tris_.push_back({{Vertex(a), Vertex(b), Vertex(c)}, surface, coloured, std::nullopt});
  }

  // The record; with `lighting` the normals are stored as one lighting value
  // per vertex (a negative normal count), else as vectors.
  std::vector<uint8_t> Build(bool lighting) const {
    Vec centre{0, 0, 0};
    for (const Vec& v : vertices_) {
      for (int k = 0; k < 3; ++k) centre[k] += v[k] / static_cast<double>(vertices_.size());
    }
    Record record;
    double radius = 0;
    for (const Vec& v : vertices_) {
      const Vec d = Sub(v, centre);
      const double length = std::max(1e-9, std::sqrt(Dot(d, d)));
      radius = std::max(radius, length);
      record.vertices.push_back({Round(v[0]), Round(v[1]), Round(v[2])});
      if (lighting) {
        record.normalValues.push_back(Round(4096 - 2048 * d[1] / length));
      } else {
        record.normals.push_back({Round(16384 * d[0] / length), Round(16384 * d[1] / length),
                                  Round(16384 * d[2] / length)});
      }
    }
    // The header: the centre (three words) and the radius (a 32-bit word).
    const int32_t header[] = {Round(centre[0]), Round(centre[1]), Round(centre[2])};
    for (size_t i = 0; i < 3; ++i) {
      record.header[2 * i] = static_cast<uint8_t>(header[i] & 0xFF);
      record.header[2 * i + 1] = static_cast<uint8_t>((header[i] >> 8) & 0xFF);
    }
    const auto r = static_cast<uint32_t>(std::lround(radius));
    for (int i = 0; i < 4; ++i) record.header[6 + i] = static_cast<uint8_t>((r >> (8 * i)) & 0xFF);

    for (const auto& q : quads_) {
      const auto c = Outward(q.v, q.inside.value_or(centre));
      (q.coloured ? record.rect2 : record.rect1).push_back({c[0], c[1], c[2], c[3], q.surface});
    }
    for (const auto& t : tris_) {
      const auto c = Outward(t.v, t.inside.value_or(centre));
      (t.coloured ? record.tri2 : record.tri1).push_back({c[0], c[1], c[2], t.surface});
    }
    return BuildRecord(record);
  }

 private:
  template <size_t N>
  struct Face {
    std::array<int, N> v;
    uint16_t surface;
    bool coloured;
    std::optional<Vec> inside;
  };

  // The viewer shows a face whose first three corners run clockwise on the
  // screen, which is when (B - A) × (C - A) points away from the eye: into
  // the solid, for a face seen from outside.
  template <size_t N>
  std::array<uint16_t, N> Outward(const std::array<int, N>& v, const Vec& inside) const {
    const Vec& a = vertices_[v[0]];
    const Vec normal = Cross(Sub(vertices_[v[1]], a), Sub(vertices_[v[2]], a));
    Vec middle{0, 0, 0};
    for (int i : v) {
      for (int k = 0; k < 3; ++k) middle[k] += vertices_[i][k] / N;
    }
    std::array<uint16_t, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = static_cast<uint16_t>(v[i]);
    if (Dot(normal, Sub(middle, inside)) > 0) std::reverse(out.begin(), out.end());
    return out;
  }

  std::vector<Vec> vertices_;
  std::vector<Face<4>> quads_;
  std::vector<Face<3>> tris_;
};

// A house: walls and a door of coloured quadrilaterals under a roof of
// coloured triangles (y runs downward, so the roof lies at negative y).
std::vector<uint8_t> House() {
  MeshMaker m;
  const double w = 40, h = 25, top = -65;
  auto p = [&](double x, double y, double z) { return Vec{x, y, z}; };
  const uint16_t wall = Hue(1, 12), wallSide = Hue(1, 9), floor = 6, door = Hue(0, 6);
  m.Quad(p(-w, h, -w), p(w, h, -w), p(w, h, w), p(-w, h, w), floor, true);         // floor
  m.Quad(p(-w, -h, -w), p(-w, h, -w), p(-w, h, w), p(-w, -h, w), wallSide, true);  // left
  m.Quad(p(w, -h, -w), p(w, h, -w), p(w, h, w), p(w, -h, w), wallSide, true);      // right
  m.Quad(p(-w, -h, w), p(w, -h, w), p(w, h, w), p(-w, h, w), wall, true);          // back
  // The front wall, around the door.
  m.Quad(p(-w, -h, -w), p(w, -h, -w), p(w, -5, -w), p(-w, -5, -w), wall, true);
  m.Quad(p(-w, -5, -w), p(-12, -5, -w), p(-12, h, -w), p(-w, h, -w), wall, true);
  m.Quad(p(12, -5, -w), p(w, -5, -w), p(w, h, -w), p(12, h, -w), wall, true);
  m.Quad(p(-12, -5, -w), p(12, -5, -w), p(12, h, -w), p(-12, h, -w), door, true);
  const uint16_t roof = Hue(13, 8), roofSide = Hue(13, 5);
  m.Tri(p(-w, -h, -w), p(w, -h, -w), p(0, top, 0), roof, true);
  m.Tri(p(w, -h, -w), p(w, -h, w), p(0, top, 0), roofSide, true);
  m.Tri(p(w, -h, w), p(-w, -h, w), p(0, top, 0), roof, true);
  m.Tri(p(-w, -h, w), p(-w, -h, -w), p(0, top, 0), roofSide, true);
  return m.Build(false);
}

// An octagonal pillar, all textured: quadrilateral sides, triangle caps.
std::vector<uint8_t> Pillar() {
  MeshMaker m;
  const int sides = 8;
  const double r = 35, h = 55;
  for (int i = 0; i < sides; ++i) {
    const double a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec t0{r * std::cos(a0), -h, r * std::sin(a0)},
        t1{r * std::cos(a1), -h, r * std::sin(a1)};
    const Vec b0{t0[0], h, t0[2]}, b1{t1[0], h, t1[2]};
    m.Quad(t0, t1, b1, b0, static_cast<uint16_t>(i), false);
    m.Tri(t0, t1, {0, -h, 0}, static_cast<uint16_t>(8 + i), false);
    m.Tri(b0, b1, {0, h, 0}, static_cast<uint16_t>(16 + i), false);
  }
  return m.Build(true);
}

// A cut gem: a textured table and crown, coloured girdle and pavilion.
std::vector<uint8_t> Gem() {
  MeshMaker m;
  const int facets = 8;
  auto ring = [&](int i, double radius, double y) {
    const double a = 2 * kPi * i / facets;
    return Vec{radius * std::cos(a), y, radius * std::sin(a)};
  };
  for (int i = 0; i < facets; ++i) {
    m.Tri(ring(i, 25, -30), ring(i + 1, 25, -30), {0, -30, 0}, static_cast<uint16_t>(24 + i),
          false);
    m.Quad(ring(i, 25, -30), ring(i + 1, 25, -30), ring(i + 1, 50, -10), ring(i, 50, -10),
           static_cast<uint16_t>(32 + i), false);
    m.Quad(ring(i, 50, -10), ring(i + 1, 50, -10), ring(i + 1, 50, 0), ring(i, 50, 0),
           Hue(8, 10 + i % 2 * 3), true);
    m.Tri(ring(i, 50, 0), ring(i + 1, 50, 0), {0, 55, 0}, Hue(9, 6 + i % 4 * 3), true);
  }
  return m.Build(false);
}

// A ring (a torus) of coloured quadrilaterals in alternating shades.
std::vector<uint8_t> Ring() {
  MeshMaker m;
  const int around = 16, across = 6;
  const double big = 42, small = 14;
  auto point = [&](int i, int j) {
    const double a = 2 * kPi * i / around, b = 2 * kPi * j / across;
    const double d = big + small * std::cos(b);
    return Vec{d * std::cos(a), small * std::sin(b), d * std::sin(a)};
  };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < across; ++j) {
      // A ring is not convex: what lies behind a face is the tube's core.
      const double a = 2 * kPi * (i + 0.5) / around;
      const Vec core{big * std::cos(a), 0, big * std::sin(a)};
      m.Quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1),
             Hue(4, 4 + 2 * j + (i % 2)), true, core);
    }
  }
  return m.Build(false);
}

// A globe: coloured bands of quadrilaterals, triangles at the poles.
std::vector<uint8_t> Globe() {
  MeshMaker m;
  const int around = 12, bands = 6;
  const double r = 50;
  auto point = [&](int i, int j) {
    const double a = 2 * kPi * i / around, b = kPi * j / bands;
    return Vec{r * std::sin(b) * std::cos(a), -r * std::cos(b), r * std::sin(b) * std::sin(a)};
  };
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < bands; ++j) {
      const uint16_t colour = Hue(j < bands / 2 ? 6 : 7, 4 + 2 * j + (i % 2));
      if (j == 0) {
        m.Tri(point(i, 0), point(i, 1), point(i + 1, 1), colour, true);
      } else if (j == bands - 1) {
        m.Tri(point(i, j), point(i + 1, j), point(i, bands), colour, true);
      } else {
        m.Quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), colour, true);
      }
    }
  }
  return m.Build(true);
}

// The texture page, as 5-bit red, green and blue of texel (u, v): bricks in
// the top half (the pillar's sides), stone tiles below on the left (its
// caps), then the gem's facets, its table bluer than its crown.
struct Rgb5 {
  int red, green, blue;
};

// A little unevenness, 0 to 3, the same for the same texel.
int Noise(int u, int v) {
  const uint32_t hash =
      (static_cast<uint32_t>(u) * 73856093u) ^ (static_cast<uint32_t>(v) * 19349663u);
  return static_cast<int>(hash >> 3 & 3);
}

Rgb5 SampleTexel(int u, int v) {
  const int n = Noise(u, v);
  if (v < 128) {
    const int row = v / 16, shift = row % 2 * 16, column = (u + shift) / 32;
    if (v % 16 < 2 || (u + shift) % 32 < 2) return {17 + n / 2, 16 + n / 2, 14 + n / 2};
    const int brick = Noise(column, row * 7 + 3);
    return {20 + brick + n / 2, 8 + brick / 2 + n / 2, 5 + n / 3};
  }
  if (v < 192 && u < 64) {
    if (u % 16 == 0 || v % 16 == 0) return {9, 9, 9};
    const int light = ((u / 16 + v / 16) % 2) * 5;
    return {14 + light + n / 2, 14 + light + n / 2, 13 + light + n / 2};
  }
  if (v < 192 && u < 192) {
    const bool table = u < 128;
    const int t = ((u % 64) + (v - 128)) / 8;  // 0 to 15 along the diagonal
    const int facet = (u - v) % 16 == 0 ? 4 : 0;
    return table ? Rgb5{3 + t / 2 + facet, 10 + t / 2 + facet, 22 + t / 2}
                 : Rgb5{6 + t / 3 + facet, 16 + t / 2 + facet, 24 + t / 3 + facet / 2};
  }
  return {16, 16, 16};
}

// The page and the pieces the pillar and the gem show: 0 to 7 bricks (one
// brick wide and eight rows high, for a side of the pillar), 8 to
// 23 stone tiles, 24 to 31 the gem's table, 32 to 39 its crown.
Tail SampleTextures(std::vector<uint8_t>& pages8, std::vector<uint8_t>& pages16) {
  pages16 = Page16([](int u, int v) {
    const Rgb5 c = SampleTexel(u, v);
    return Texel16(c.red, c.green, c.blue);
  });
  // The 8-bit page, which the viewer does not show for this level: the greys.
  pages8 = Page8([](int u, int v) {
    const Rgb5 c = SampleTexel(u, v);
    return static_cast<uint8_t>((c.red + c.green + c.blue) / 6);
  });
  Tail tail;
  for (int i = 0; i < 8; ++i) tail.objectTextures.push_back(Piece(0, 32 * i, 0, 32 * i + 32, 128));
  for (int i = 0; i < 16; ++i) tail.objectTextures.push_back(Piece(0, 0, 128, 64, 192));
  for (int i = 0; i < 8; ++i) tail.objectTextures.push_back(Piece(0, 64, 128, 128, 192));
  for (int i = 0; i < 8; ++i) tail.objectTextures.push_back(Piece(0, 128, 128, 192, 192));
  return tail;
}

// Model 0: the pillar crowned by the gem (turned a little), the ring tilted
// round its middle; static 20: the globe.
void AddSampleObjects(Tail& tail) {
  using R = FrameRotation;
  for (const auto& node : {TreeNode(kTreePush, 0, -110, 0), TreeNode(kTreePop, 0, 10, 0)}) {
    tail.meshTree.insert(tail.meshTree.end(), node.begin(), node.end());
  }
  // One animation of two seconds, looping: the gem turns a full turn about
  // the pillar while the ring rocks, keyframes every 15 ticks (half a second).
  std::vector<std::vector<int16_t>> keyframes;
  constexpr int kKeyframes = 5;
  for (int k = 0; k < kKeyframes; ++k) {
    const int turn = (64 + 256 * k) % 1024;
    const int rock = k % 2 == 0 ? 40 : -40;
    keyframes.push_back(
        FrameWords(45, {-50, 50, -140, 55, -50, 50}, {0, 0, 0},
                   {R{0, 0, 0, R::kAboutY}, R{0, turn, 0, R::kAboutY}, R{rock, 0, 0, R::kAboutX}}));
  }
  Animation animation{.rate = 15, .lastTick = 15 * (kKeyframes - 1) - 1};
  tail.frames = KeyframeWords(45, keyframes, &animation.frameSize);
  tail.animationRecords = {animation};
  tail.models = {{0, 3, 1, 0, 0, 0}};
  tail.staticMeshes = {{20, 4, {}, 0}};
  tail.boxes = 1;
}

// The room: a hall of two by two sectors inside a border of wall sectors
// (four by four in all, as level files keep rooms), open above, its floor of
// stone tiles, its walls of bricks with a doorway in the east wall, and a
// dais half a sector deep along the north wall. A light above the
// dais brightens the floor and walls near it; the corners lie in shadow.
// Every face is written as seen from inside the room.
constexpr int kSector = 1024;
constexpr int kHallMin = kSector, kHallMax = 3 * kSector;  // the inner sectors
constexpr int kWallTop = -512, kDaisTop = -256, kDaisFront = 2560, kDaisMiddle = 2816;
constexpr int kDoorWidth = 256, kDoorTop = -384;  // two columns of a wall
constexpr int kRoomX = 2048, kRoomZ = 1024;       // where the room lies in the level
constexpr Vec kLight{2048, -450, kDaisMiddle};    // room coordinates, above the dais

// The level's light value (0 brightest, 8191 darkest) at a point of the
// room: full near the light, falling towards an eighth of it far from it.
uint16_t LightAt(const Vec& p) {
  const Vec d = Sub(p, kLight);
  const double brightness = 0.12 + 0.88 * std::exp(-Dot(d, d) / (2.0 * 900.0 * 900.0));
  return static_cast<uint16_t>(std::lround(8191 * (1 - brightness)));
}

// The room's geometry under construction: vertices shared by position, each
// lit by LightAt.
class RoomMaker {
 public:
  uint16_t Vertex(int x, int y, int z) {
    for (size_t i = 0; i < content_.vertices.size(); ++i) {
      const RoomVertex& v = content_.vertices[i];
      if (v.x == x && v.y == y && v.z == z) return static_cast<uint16_t>(i);
    }
    RoomVertex v{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
    v.light = LightAt({double(x), double(y), double(z)});
    v.second = v.light;
    content_.vertices.push_back(v);
    return static_cast<uint16_t>(content_.vertices.size() - 1);
  }
  // A quadrilateral whose corners take the piece's corners in order: top
  // left, top right, bottom right, bottom left.
  void Quad(const std::array<std::array<int, 3>, 4>& corners, uint16_t texture) {
    std::array<uint16_t, 5> face{};
    for (size_t i = 0; i < 4; ++i) face[i] = Vertex(corners[i][0], corners[i][1], corners[i][2]);
    face[4] = texture;
    content_.quads.push_back(face);
  }
  RoomContent& Content() { return content_; }

 private:
  RoomContent content_;
};

// Pieces of the page: bricks one column after another, so that a wall of
// columns continues its courses; and the stone tiles.
uint16_t Bricks(int column) { return static_cast<uint16_t>(((column % 8) + 8) % 8); }
constexpr uint16_t kStone = 8;

// A wall from `from` to `to` (x, z), left to right as seen from inside:
// columns of bricks 128 units wide from the floor (y 0) to the wall's top;
// with `doorway`, the middle columns are a doorway under a stone lintel.
void Wall(RoomMaker& room, std::array<int, 2> from, std::array<int, 2> to, bool doorway) {
  constexpr int kColumn = 128;  // a piece of bricks is a quarter as wide as high
  const int length = std::abs(to[0] - from[0]) + std::abs(to[1] - from[1]);
  const int dx = (to[0] - from[0]) / length, dz = (to[1] - from[1]) / length;
  for (int along = 0; along < length; along += kColumn) {
    const int x0 = from[0] + dx * along, z0 = from[1] + dz * along;
    const int x1 = x0 + dx * kColumn, z1 = z0 + dz * kColumn;
    const uint16_t bricks = Bricks(along / kColumn);
    if (doorway && std::abs(2 * along + kColumn - length) < kDoorWidth) {
      room.Quad({{{x0, kWallTop, z0}, {x1, kWallTop, z1}, {x1, kDoorTop, z1}, {x0, kDoorTop, z0}}},
                kStone);
      continue;
    }
    room.Quad({{{x0, kWallTop, z0}, {x1, kWallTop, z1}, {x1, 0, z1}, {x0, 0, z0}}}, bricks);
  }
}

Room SampleRoom() {
  RoomMaker room;
  // The floor before the dais and the dais's top, tiles of 512.
  constexpr int kTile = 512;
  for (int x = kHallMin; x < kHallMax; x += kTile) {
    for (int z = kHallMin; z < kHallMax; z += kTile) {
      const int y = z < kDaisFront ? 0 : kDaisTop;
      room.Quad({{{x, y, z + kTile}, {x + kTile, y, z + kTile}, {x + kTile, y, z}, {x, y, z}}},
                kStone);
    }
    room.Quad({{{x, kDaisTop, kDaisFront},  // the dais's front
                {x + kTile, kDaisTop, kDaisFront},
                {x + kTile, 0, kDaisFront},
                {x, 0, kDaisFront}}},
              kStone);
  }
  // The walls, each from left to right as seen from inside.
  Wall(room, {kHallMax, kHallMin}, {kHallMin, kHallMin}, false);  // south
  Wall(room, {kHallMin, kHallMin}, {kHallMin, kHallMax}, false);  // west
  Wall(room, {kHallMin, kHallMax}, {kHallMax, kHallMax}, false);  // north, behind the dais
  Wall(room, {kHallMax, kHallMax}, {kHallMax, kHallMin}, true);   // east, with the doorway
  RoomContent content = room.Content();
  content.x = kRoomX;
  content.z = kRoomZ;
  content.yBottom = 0;
  content.yTop = kWallTop;
  // Two globes on the dais, either side of the model, turned a quarter and
  // three quarters, lit as the dais around them.
  for (const auto& [x, rotation] : {std::pair{1536, 16384}, std::pair{2560, 49152}}) {
    const Vec at{double(x), kDaisTop - 50.0, kDaisMiddle};
    content.statics.push_back({kRoomX + x, kDaisTop - 50, kRoomZ + kDaisMiddle,
                               static_cast<uint16_t>(rotation), LightAt(at), 20});
  }
  Room record;
  record.sectorsX = 4;
  record.sectorsZ = 4;
  record.content = content;
  return record;
}

// The room and what stands in it: the model on the dais between the globes,
// facing the doorway, lit as the dais around it.
void AddSampleRoom(Level& level) {
  level.rooms = {SampleRoom()};
  constexpr int kStand = 55;  // the pillar's foot lies 55 below the model's origin
  const Vec at{2048, kDaisTop - kStand, kDaisMiddle};
  level.tail->items = {{0, 0, kRoomX + 2048, kDaisTop - kStand, kRoomZ + kDaisMiddle, 32768,
                        static_cast<int16_t>(LightAt(at))}};
}

}  // namespace

std::vector<uint8_t> BuildSampleLevel() {
  Level level;
  level.version = 45;
  level.palette = SamplePalette();
  level.floorWords = 2;
  level.meshData = JoinRecords({House(), Pillar(), Gem(), Ring(), Globe()}, &level.pointers);
  level.textiles = 1;
  level.tail = SampleTextures(level.pages8, level.pages16);
  AddSampleObjects(*level.tail);
  AddSampleRoom(level);
  return BuildLevel(level);
}

}  // namespace facetwell::build
