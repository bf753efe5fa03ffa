#include "export/Gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "export/Png.h"

namespace facetwell {

namespace {

constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementArrayBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;

// Appends views of bytes and accessors over them to the model's one buffer.
class BufferWriter {
 public:
  explicit BufferWriter(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // A view of `size` bytes, 4-byte aligned as every accessor needs; target 0 for none.
  int View(const void* bytes, size_t size, int target) {
    std::vector<unsigned char>& data = model_.buffers[0].data;
    data.resize((data.size() + 3) & ~size_t{3}, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* first = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), first, first + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size()) - 1;
  }

  // An accessor of `values`, vectors of `Components` floats in a view of
  // their own, with their bounds when `bounds` is asked (POSITION needs them).
  // Animation data takes `target` 0: its views are no vertex buffers.
  template <size_t Components>
  int Floats(const std::vector<std::array<float, Components>>& values, int type, bool bounds,
             int target = kArrayBuffer) {
    tinygltf::Accessor accessor;
    accessor.bufferView = View(values.data(), values.size() * sizeof(values[0]), target);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = values.size();
    accessor.type = type;
    if (bounds) {
      accessor.minValues.assign(Components, std::numeric_limits<double>::max());
      accessor.maxValues.assign(Components, std::numeric_limits<double>::lowest());
      for (const auto& value : values) {
        for (size_t c = 0; c < Components; ++c) {
          accessor.minValues[c] = std::min<double>(accessor.minValues[c], value[c]);
          accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], value[c]);
        }
      }
    }
    return Add(std::move(accessor));
  }

  // An accessor of `count` indices from index `first` of the index view `view`.
  int Indices(int view, size_t first, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = first * sizeof(uint32_t);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
    accessor.count = count;
    accessor.type = TINYGLTF_TYPE_SCALAR;
    return Add(std::move(accessor));
  }

 private:
  int Add(tinygltf::Accessor accessor) {
    model_.accessors.push_back(std::move(accessor));
    return static_cast<int>(model_.accessors.size()) - 1;
  }

  tinygltf::Model& model_;
};

const char* AlphaModeName(FileAlpha alpha) {
  switch (alpha) {
    case FileAlpha::kMask:
      return "MASK";
    case FileAlpha::kBlend:
      return "BLEND";
    case FileAlpha::kOpaque:
      break;
  }
  return "OPAQUE";
}

bool IsIdentity(const std::array<float, 16>& m) {
  for (size_t i = 0; i < 16; ++i) {
    if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) return false;
  }
  return true;
}

void AddImagesAndMaterials(const FileScene& scene, tinygltf::Model& model, BufferWriter& buffer) {
  tinygltf::Sampler nearest;
  nearest.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
  nearest.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
  nearest.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  nearest.wrapT = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
  if (!scene.images.empty()) model.samplers.push_back(nearest);
  for (const FileImage& image : scene.images) {
    std::vector<uint8_t> encoded;
    if (!image.png) encoded = PngBytes(image);
    const std::vector<uint8_t>& png = image.png ? *image.png : encoded;
    tinygltf::Image entry;
    entry.name = image.name;
    entry.mimeType = "image/png";
    entry.bufferView = buffer.View(png.data(), png.size(), 0);
    model.images.push_back(entry);
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = static_cast<int>(model.images.size()) - 1;
    model.textures.push_back(texture);
  }
  for (const FileMaterial& material : scene.materials) {
    tinygltf::Material entry;
    entry.name = material.name;
    entry.pbrMetallicRoughness.baseColorFactor.assign(material.colour.begin(),
                                                      material.colour.end());
    if (material.image >= 0) entry.pbrMetallicRoughness.baseColorTexture.index = material.image;
    entry.pbrMetallicRoughness.metallicFactor = 0.0;
    entry.pbrMetallicRoughness.roughnessFactor = 1.0;
    entry.alphaMode = AlphaModeName(material.alpha);
    if (material.alpha == FileAlpha::kMask) entry.alphaCutoff = 0.5;
    model.materials.push_back(std::move(entry));
  }
}

// The scene's meshes without their empty primitives; gives each scene mesh's
// index in the model, -1 for one left empty. A mesh's primitives share one
// set of vertex arrays (each primitive is its material's run of indices into
// them), so that a mesh of many palette colours takes a few accessors more
// per colour rather than four.
std::vector<int> AddMeshes(const FileScene& scene, tinygltf::Model& model, BufferWriter& buffer) {
  std::vector<int> index;
  for (const FileMesh& mesh : scene.meshes) {
    const bool textured = std::any_of(mesh.primitives.begin(), mesh.primitives.end(),
                                      [](const FilePrimitive& p) { return !p.uvs.empty(); });
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<float, 4>> colours;
    std::vector<uint32_t> indices;
    const bool coloured = std::any_of(mesh.primitives.begin(), mesh.primitives.end(),
                                      [](const FilePrimitive& p) { return !p.colours.empty(); });
    for (const FilePrimitive& primitive : mesh.primitives) {
      const auto base = static_cast<uint32_t>(positions.size());
      // Corners without a light of their own are white.
      if (coloured) {
        colours.resize(base, {1, 1, 1, 1});
        colours.insert(colours.end(), primitive.colours.begin(), primitive.colours.end());
      }
      positions.insert(positions.end(), primitive.positions.begin(), primitive.positions.end());
      normals.insert(normals.end(), primitive.normals.begin(), primitive.normals.end());
      // Corners of coloured faces take (0, 0): their materials read no texture.
      if (textured) uvs.resize(base, {0, 0});
      uvs.insert(uvs.end(), primitive.uvs.begin(), primitive.uvs.end());
      for (const uint32_t i : primitive.indices) indices.push_back(base + i);
    }
    if (indices.empty()) {
      index.push_back(-1);
      continue;
    }
    if (textured) uvs.resize(positions.size(), {0, 0});
    if (coloured) colours.resize(positions.size(), {1, 1, 1, 1});
    const int position = buffer.Floats(positions, TINYGLTF_TYPE_VEC3, true);
    const int normal = buffer.Floats(normals, TINYGLTF_TYPE_VEC3, false);
    const int uv = textured ? buffer.Floats(uvs, TINYGLTF_TYPE_VEC2, false) : -1;
    const int colour = coloured ? buffer.Floats(colours, TINYGLTF_TYPE_VEC4, false) : -1;
    const int indexView =
        buffer.View(indices.data(), indices.size() * sizeof(indices[0]), kElementArrayBuffer);
    tinygltf::Mesh entry;
    entry.name = mesh.name;
    size_t corner = 0;
    for (const FilePrimitive& primitive : mesh.primitives) {
      if (!primitive.indices.empty()) {
        tinygltf::Primitive part;
        part.mode = TINYGLTF_MODE_TRIANGLES;
        part.material = primitive.material;
        part.attributes["POSITION"] = position;
        part.attributes["NORMAL"] = normal;
        if (!primitive.uvs.empty()) part.attributes["TEXCOORD_0"] = uv;
        if (coloured) part.attributes["COLOR_0"] = colour;
        part.indices = buffer.Indices(indexView, corner, primitive.indices.size());
        entry.primitives.push_back(std::move(part));
      }
      corner += primitive.indices.size();
    }
    model.meshes.push_back(std::move(entry));
    index.push_back(static_cast<int>(model.meshes.size()) - 1);
  }
  return index;
}

void AddNodes(const FileScene& scene, const std::vector<int>& meshIndex, tinygltf::Model& model) {
  tinygltf::Scene root;
  root.name = scene.name;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const FileNode& node = scene.nodes[i];
    tinygltf::Node entry;
    entry.name = node.name;
    if (node.mesh >= 0) entry.mesh = meshIndex[static_cast<size_t>(node.mesh)];
    if (node.moved) {
      entry.translation.assign(node.translation.begin(), node.translation.end());
      entry.rotation.assign(node.rotation.begin(), node.rotation.end());
    } else if (!IsIdentity(node.matrix)) {
      entry.matrix.assign(node.matrix.begin(), node.matrix.end());
    }
    tinygltf::Value::Object extras;
    if (node.alternateOf >= 0) extras["alternateOf"] = tinygltf::Value(node.alternateOf);
    if (node.sprite) extras["sprite"] = tinygltf::Value(true);
    if (!extras.empty()) entry.extras = tinygltf::Value(extras);
    model.nodes.push_back(entry);
    if (node.parent < 0) {
      root.nodes.push_back(static_cast<int>(i));
    } else {
      model.nodes[static_cast<size_t>(node.parent)].children.push_back(static_cast<int>(i));
    }
  }
  model.scenes.push_back(root);
  model.defaultScene = 0;
}

// The scene's animations: per animation one accessor of key times, shared
// by its samplers, and a sampler and channel per moved node and property.
void AddAnimations(const FileScene& scene, tinygltf::Model& model, BufferWriter& buffer) {
  for (const FileAnimation& animation : scene.animations) {
    if (animation.times.empty() || animation.channels.empty()) continue;
    std::vector<std::array<float, 1>> times;
    times.reserve(animation.times.size());
    for (const float time : animation.times) times.push_back({time});
    // An animation's input needs its bounds.
    const int input = buffer.Floats(times, TINYGLTF_TYPE_SCALAR, true, 0);
    tinygltf::Animation entry;
    entry.name = animation.name;
    for (const FileChannel& channel : animation.channels) {
      const bool rotation = !channel.rotations.empty();
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output = rotation ? buffer.Floats(channel.rotations, TINYGLTF_TYPE_VEC4, false, 0)
                                : buffer.Floats(channel.translations, TINYGLTF_TYPE_VEC3, false, 0);
      sampler.interpolation = "LINEAR";
      entry.samplers.push_back(std::move(sampler));
      tinygltf::AnimationChannel target;
      target.sampler = static_cast<int>(entry.samplers.size()) - 1;
      target.target_node = channel.node;
      target.target_path = rotation ? "rotation" : "translation";
      entry.channels.push_back(std::move(target));
    }
    model.animations.push_back(std::move(entry));
  }
}

}  // namespace

std::vector<uint8_t> PngBytes(const FileImage& image) {
  if (image.png) return *image.png;
  return EncodePng(image.width, image.height, image.rgba);
}

namespace {

tinygltf::Model ModelOf(const FileScene& scene) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Facetwell";
  BufferWriter buffer(model);
  AddImagesAndMaterials(scene, model, buffer);
  const std::vector<int> meshIndex = AddMeshes(scene, model, buffer);
  AddNodes(scene, meshIndex, model);
  AddAnimations(scene, model, buffer);
  // Every scene has something in its buffer; an empty buffer is no valid glTF.
  if (model.buffers[0].data.empty()) model.buffers.clear();
  return model;
}

void WriteModel(const tinygltf::Model& model, const std::string& name, std::ostream& out) {
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&model, out, false, true)) {
    throw FileError(Cat("cannot make the glTF file of ", name));
  }
}

}  // namespace

std::vector<uint8_t> GlbBytes(const FileScene& scene) {
  std::ostringstream out;
  WriteModel(ModelOf(scene), scene.name, out);
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

void WriteGlb(const FileScene& scene, const std::string& path) {
  // Made whole in memory first: a scene that cannot be made leaves no file
  // behind, and the file takes its name only once it is complete.
  WriteFileWhole(path, GlbBytes(scene));
}

}  // namespace facetwell
