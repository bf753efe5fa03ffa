// The sample level that ships with the viewer (samples/demo.tr2): a few
// meshes that show what the viewer does, built by our level-file builder.
#pragma once

#include <cstdint>
#include <vector>

namespace facetwell::build {

// The bytes of samples/demo.tr2: a TR2 level with a coloured house, a
// textured pillar, a mixed gem, a ring and a globe, a palette of soft hues,
// one texture page with the pieces the pillar and the gem show, and one room
// textured with the same pieces, the model and two globes standing in it.
std::vector<uint8_t> BuildSampleLevel();

}  // namespace facetwell::build
