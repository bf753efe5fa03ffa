// Reading an accessor of a model tinygltf loaded, as a glTF viewer does:
// its own count of elements from its offset in its view, stepping by the
// view's stride when it has one.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace facetwell::testing {

template <class T>
std::vector<T> AccessorValues(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& accessor = model.accessors.at(static_cast<size_t>(index));
  const tinygltf::BufferView& view = model.bufferViews.at(static_cast<size_t>(accessor.bufferView));
  const auto& data = model.buffers.at(static_cast<size_t>(view.buffer)).data;
  const auto components =
      static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type)));
  const size_t element = components * sizeof(T);
  const size_t stride = view.byteStride != 0 ? view.byteStride : element;
  std::vector<T> values(accessor.count * components);
  for (size_t i = 0; i < accessor.count; ++i) {
    const size_t at = view.byteOffset + accessor.byteOffset + i * stride;
    if (at + element > view.byteOffset + view.byteLength || at + element > data.size()) {
      ADD_FAILURE() << "accessor " << index << " runs past its view";
      return {};
    }
    std::memcpy(values.data() + i * components, data.data() + at, element);
  }
  return values;
}

// The indices of an index accessor, 16-bit or 32-bit, as numbers.
inline std::vector<uint32_t> IndexValues(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& accessor = model.accessors.at(static_cast<size_t>(index));
  if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
    const std::vector<uint16_t> narrow = AccessorValues<uint16_t>(model, index);
    return {narrow.begin(), narrow.end()};
  }
  EXPECT_EQ(accessor.componentType, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) << "accessor " << index;
  return AccessorValues<uint32_t>(model, index);
}

}  // namespace facetwell::testing
