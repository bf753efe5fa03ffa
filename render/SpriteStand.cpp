#include "render/SpriteStand.h"

#include <algorithm>
#include <cmath>

namespace facetwell {

namespace {

// A sprite without edges of its own: so many level units per texel.
constexpr double kSpriteUnits = 4;

}  // namespace

SpriteStand StandOf(const SpriteTexture& texture, const ViewVertex& place, const ViewFrame& frame) {
  SpriteStand stand;
  if (texture.left < texture.right && texture.top < texture.bottom) {
    stand.left = texture.left;
    stand.top = texture.top;
    stand.right = texture.right;
    stand.bottom = texture.bottom;
  } else {
    const double side = kSpriteUnits * std::max(texture.Columns(), texture.Rows());
    stand.left = -side / 2;
    stand.top = -side;
    stand.right = side / 2;
    stand.bottom = 0;
  }
  stand.down = frame.down;
  // Across the view: the vertical turned a quarter about the line of sight.
  const std::array<double, 3> across{stand.down[1], -stand.down[0], 0};
  const double length = std::hypot(across[0], across[1]);
  stand.across = length > 1e-6 ? std::array<double, 3>{across[0] / length, across[1] / length, 0}
                               : std::array<double, 3>{1, 0, 0};
  auto corner = [&](double side, double height) {
    std::array<double, 3> c{};
    const std::array<double, 3> at{place.vx, place.vy, place.vz};
    for (size_t k = 0; k < 3; ++k) c[k] = at[k] + stand.across[k] * side + stand.down[k] * height;
    return c;
  };
  stand.corners = {corner(stand.left, stand.top), corner(stand.right, stand.top),
                   corner(stand.right, stand.bottom), corner(stand.left, stand.bottom)};
  return stand;
}

}  // namespace facetwell
