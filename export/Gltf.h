// Writing a scene as binary glTF 2.0 (.glb): one buffer holding the
// geometry and the images (as PNG), materials with a nearest-texel sampler,
// and the node tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/FileScene.h"

namespace facetwell {

// The bytes of the .glb file of `scene`. Empty primitives and meshes are
// left out (glTF allows neither).
std::vector<uint8_t> GlbBytes(const FileScene& scene);

// Writes the .glb file of `scene` to `path`, as GlbBytes makes it, whole or
// not at all (base/WholeFile.h). Raises the file error naming the file and
// the reason when it cannot be written.
void WriteGlb(const FileScene& scene, const std::string& path);

// The PNG file of an image (its `png` when it has one).
std::vector<uint8_t> PngBytes(const FileImage& image);

}  // namespace facetwell
