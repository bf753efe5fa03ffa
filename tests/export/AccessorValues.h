// Reading an accessor of a model tinygltf loaded, as a glTF viewer does:
// its own count of elements from its offset in its view, stepping by the
// view's stride when it has one.
#pragma once

#include <tiny_gltf.h>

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

}  // namespace facetwell::testing
