#include "render/ThreeSideView.h"

#include <array>
#include <cstdint>

#include "base/Checked.h"
#include "base/Errors.h"
#include "render/DrawRules.h"
#include "render/Picking.h"

namespace facetwell {

namespace {

// Halves and quarters of the area's size are taken with the size read as an
// unsigned 32-bit number, so a negative height gives a huge half that
// overflows the sum it is added to instead of moving the picture.
int64_t Shifted(int32_t size, int bits) { return static_cast<uint32_t>(size) >> bits; }

// One of the three views: where its origin lies and which model axes run
// across and down (0 x, 1 y, 2 z).
struct SideView {
  const char* name;
  int across;
  int down;
  int quartersAcross;  // the origin lies this many quarters of W right of L
  int quartersDown;    // and this many quarters of H below T
};

constexpr std::array<SideView, 3> kViews = {{
    {"A", 0, 1, 1, 1},
    {"B", 2, 1, 3, 1},
    {"C", 0, 2, 1, 3},
}};

// Copies one face into the list: its kind, its corners' coordinates at the
// scale, and its surface word, each corner checked as the geometry's rules
// check it.
void AppendFace(const Geometry& geometry, const DrawRules& rules, const ObjectFace& face,
                const SideScale& scale, const std::array<int64_t, 3>& centre, FaceList& faces) {
  FaceEntry& entry = faces.Append(face.kind);
  for (int k = 1; k <= face.corners(); ++k) {
    rules.CheckSideCorner(geometry, face, k);
    const int32_t index = face.corner[static_cast<size_t>(k - 1)];
    const ObjectVertex& vertex = geometry.vertices[static_cast<size_t>(index)];
    if (scale.divisor == 0) {
      throw DivisionByZeroError(Cat("no scale is selected, so the scale divisor is 0 (corner ", k,
                                    " of ", ViewFaceName(geometry, face),
                                    "); choose a scale from the list"));
    }
    CornerX(entry, k) = rules.SideCoordinate(vertex.x, centre[0], scale);
    CornerY(entry, k) = rules.SideCoordinate(vertex.y, centre[1], scale);
    CornerZ(entry, k) = rules.SideCoordinate(vertex.z, centre[2], scale);
  }
  entry.surface = face.surface;
  entry.number = face.number;
  entry.part = face.part;
  entry.face = static_cast<int32_t>(&face - geometry.faces.data());
}

// The three-side view: repaints the area, draws the dividing lines, lets
// `fill` build the face list, then draws every face in each view; with
// `marks`, records each line's pixels and outlines a selection over it all.
template <class Fill>
void DrawSides(const ShapeBounds& shape, FaceList& faces, Canvas& canvas, const PictureMarks* marks,
               Fill&& fill) {
  canvas.RepaintShape();

  const int32_t left = shape.left;
  const int32_t top = shape.top;
  const int32_t width = shape.width;
  const int32_t height = shape.height;
  const int32_t cx = Fit32(left + Shifted(width, 1), [&] {
    return Cat("the middle of the drawing area (left ", left, " plus half the width ", width, ")");
  });
  const int32_t cy = Fit32(top + Shifted(height, 1), [&] {
    return Cat("the middle of the drawing area (top ", top, " plus half the height ", height, ")");
  });
  const int32_t right = Fit32(int64_t{left} + width, [&] {
    return Cat("the right edge of the drawing area (left ", left, " plus width ", width, ")");
  });
  const int32_t bottom = Fit32(int64_t{top} + height, [&] {
    return Cat("the bottom edge of the drawing area (top ", top, " plus height ", height, ")");
  });

  PictureRecord* record = marks != nullptr ? marks->record : nullptr;
  double ratio = 1;
  if (record != nullptr) {
    const PixelView picture = canvas.Pixels();
    ratio = picture.ratio;
    record->ratio = ratio;
    record->ids.Reset(picture.width, picture.height);
  }

  canvas.SetPenColor(kBlack);
  canvas.MoveTo(left, cy);
  canvas.LineTo(right, cy);
  canvas.MoveTo(cx, top);
  canvas.LineTo(cx, bottom);
  canvas.MoveTo(cx, cy);
  canvas.LineTo(right, bottom);

  fill();

  std::array<Point, kSideViews> origins;
  for (int side = 0; side < kSideViews; ++side) {
    const SideView& view = kViews[static_cast<size_t>(side)];
    const int32_t ox = Fit32(left + view.quartersAcross * Shifted(width, 2), [&] {
      return Cat("the origin of view ", view.name, " (left ", left, " plus ", view.quartersAcross,
                 " quarters of the width ", width, ")");
    });
    const int32_t oy = Fit32(top + view.quartersDown * Shifted(height, 2), [&] {
      return Cat("the origin of view ", view.name, " (top ", top, " plus ", view.quartersDown,
                 " quarters of the height ", height, ")");
    });
    origins[static_cast<size_t>(side)] = {ox, oy};
  }
  // One face in one view: its outline from corner 1 round to corner 1.
  auto draw = [&](const FaceEntry& entry, int position, int side, bool marked) {
    const SideView& view = kViews[static_cast<size_t>(side)];
    const Point origin = origins[static_cast<size_t>(side)];
    auto at = [&](int k) {
      const std::array<int32_t, 3> model = {CornerX(entry, k), CornerY(entry, k),
                                            CornerZ(entry, k)};
      auto place = [&](int32_t from, int axis, const char* direction) {
        return Fit32(int64_t{from} + model[static_cast<size_t>(axis)], [&] {
          return Cat(direction, " coordinate of corner ", k, " of face ", position, " in view ",
                     view.name);
        });
      };
      return Point{place(origin.x, view.across, "the across"),
                   place(origin.y, view.down, "the down")};
    };
    const uint32_t identity = SideIdentity(static_cast<size_t>(entry.face), side);
    const Point first = at(1);
    Point from = first;
    canvas.MoveTo(first.x, first.y);
    const int corners = CornerCount(entry.kind);
    for (int k = 2; k <= corners + 1; ++k) {
      const Point corner = k <= corners ? at(k) : first;
      canvas.LineTo(corner.x, corner.y);
      if (marked) MarkLine(record->ids, ratio, shape, from, corner, identity);
      from = corner;
    }
  };
  for (int side = 0; side < kSideViews; ++side) {
    for (int position = 1; position <= faces.count(); ++position) {
      const FaceEntry& entry = faces[position];
      canvas.SetPenColor(IsTextured(entry.kind) ? kBlack : kRed);
      draw(entry, position, side, record != nullptr);
    }
  }
  const Outline* outline = marks != nullptr ? marks->outline : nullptr;
  if (outline != nullptr) {
    canvas.SetPenColor(outline->colour);
    for (int side = 0; side < kSideViews; ++side) {
      for (int position = 1; position <= faces.count(); ++position) {
        const FaceEntry& entry = faces[position];
        if (outline->HasPart(entry.part)) draw(entry, position, side, false);
      }
    }
  }
}

}  // namespace

int32_t ScaledCoordinate(int16_t coordinate, const SideScale& scale) {
  // Integer division truncates toward zero, as the view requires (-7 / 3 = -2).
  return Fit32(int64_t{coordinate / scale.divisor} * scale.multiplier, [&] {
    return Cat("the coordinate ", coordinate, " times the scale's multiplier ", scale.multiplier);
  });
}

int32_t ScaledWholeUnits(int64_t coordinate, const SideScale& scale) {
  // WholeUnits keeps a coordinate within 10^15, so the product fits 64 bits.
  return Fit32(coordinate / scale.divisor * scale.multiplier, [&] {
    // Written as the scale box writes scales: "1:25", "8:1".
    return Cat("the coordinate ", coordinate, " at the scale ", scale.multiplier, ":",
               scale.divisor);
  });
}

void DrawThreeSides(const Geometry& geometry, const SideScale& scale, const ShapeBounds& shape,
                    FaceList& faces, Canvas& canvas, const ObjectVertex& centre,
                    const PictureMarks* marks) {
  PictureRecord* record = marks != nullptr ? marks->record : nullptr;
  if (record != nullptr) record->Invalidate();
  const DrawRules& rules = RulesOf(geometry);
  rules.CheckBeforeDrawing(geometry);
  const std::array<int64_t, 3> middle = {WholeUnits(centre.x), WholeUnits(centre.y),
                                         WholeUnits(centre.z)};
  DrawSides(shape, faces, canvas, marks, [&] {
    faces.Reset(rules.FaceLimit());
    ForEachWalkedFace(geometry, [&](const ObjectFace& face) {
      AppendFace(geometry, rules, face, scale, middle, faces);
    });
  });
  if (record != nullptr) {
    record->mode = ViewMode::kThreeSides;
    record->area = shape;
    record->faces = geometry.faces.size();
    record->sprites = geometry.sprites.size();
    record->scale = scale;
    record->middle = middle;
  }
}

std::array<int, 2> SideAxes(int side) {
  const SideView& view = kViews[static_cast<size_t>(side) % kViews.size()];
  return {view.across, view.down};
}

std::array<int64_t, 2> SideOrigin(int side, const ShapeBounds& shape) {
  const SideView& view = kViews[static_cast<size_t>(side) % kViews.size()];
  return {shape.left + view.quartersAcross * Shifted(shape.width, 2),
          shape.top + view.quartersDown * Shifted(shape.height, 2)};
}

}  // namespace facetwell
