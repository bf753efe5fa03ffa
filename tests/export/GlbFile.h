// Reading back a .glb file the export wrote, as a 3D package would.
#pragma once

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <string>

namespace facetwell::testing {

// The glTF model of the .glb file `path`; a failure naming tinygltf's error
// and warning when it cannot be read.
inline tinygltf::Model ReadGlb(const std::string& path) {
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string error, warning;
  EXPECT_TRUE(reader.LoadBinaryFromFile(&model, &error, &warning, path)) << error << warning;
  return model;
}

}  // namespace facetwell::testing
