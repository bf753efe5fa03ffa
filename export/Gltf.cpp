#include "export/Gltf.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

#include "base/Errors.h"
#include "base/WholeFile.h"
#include "export/Png.h"

namespace facetwell {

namespace {

constexpr int kArrayBuffer = TINYGLTF_TARGET_ARRAY_BUFFER;
constexpr int kElementArrayBuffer = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;

// The kinds of data the buffer holds, a buffer view each: every accessor of
// a kind lies in its kind's view, one after the other.
enum class Kind : uint8_t {
  kPositions,
  kNormals,
  kUvs,
  kColours,
  kJoints,
  kWeights,
  kIndices,
  kAnimation,     // key times and values
  kInverseBinds,  // skins' matrices
};
constexpr size_t kKinds = 9;

struct KindInfo {
  int target;  // the view's target, 0 for none
  int stride;  // the bytes of one vertex in a view of vertex data; 0 for none
};
constexpr std::array<KindInfo, kKinds> kKindInfo = {{
    {kArrayBuffer, 12},
    {kArrayBuffer, 12},
    {kArrayBuffer, 8},
    {kArrayBuffer, 4},
    {kArrayBuffer, 8},
    {kArrayBuffer, 4},
    {kElementArrayBuffer, 0},
    {0, 0},
    {0, 0},
}};

// Gathers the accessors' bytes by kind and writes them into the model's one
// buffer as a view per kind (an image a view of its own), once all are known.
class BufferWriter {
 public:
  explicit BufferWriter(tinygltf::Model& model) : model_(model) {}

  // A view of its own of `size` bytes (an image's).
  int View(const void* bytes, size_t size) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    images_.emplace_back(first, first + size);
    model_.bufferViews.emplace_back();
    imageViews_.push_back(static_cast<int>(model_.bufferViews.size()) - 1);
    return imageViews_.back();
  }

  // An accessor of `values`, vectors of `Components` floats, with their
  // bounds when `bounds` is asked (POSITION and animation input need them).
  template <size_t Components>
  int Floats(const std::vector<std::array<float, Components>>& values, int type, Kind kind,
             bool bounds = false) {
    const int accessor = Add(kind, values.data(), values.size() * sizeof(values[0]),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, values.size(), type);
    if (bounds) {
      tinygltf::Accessor& entry = model_.accessors.back();
      entry.minValues.assign(Components, std::numeric_limits<double>::max());
      entry.maxValues.assign(Components, std::numeric_limits<double>::lowest());
      for (const auto& value : values) {
        for (size_t c = 0; c < Components; ++c) {
          entry.minValues[c] = std::min<double>(entry.minValues[c], value[c]);
          entry.maxValues[c] = std::max<double>(entry.maxValues[c], value[c]);
        }
      }
    }
    return accessor;
  }

  // An accessor of vectors of 4 unsigned bytes (`normalized`: read as 0 to 1)
  // or 4 unsigned shorts.
  template <typename T>
  int Vec4(const std::vector<std::array<T, 4>>& values, Kind kind, bool normalized) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2);
    const int accessor = Add(kind, values.data(), values.size() * sizeof(values[0]),
                             sizeof(T) == 1 ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE
                                            : TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                             values.size(), TINYGLTF_TYPE_VEC4);
    model_.accessors.back().normalized = normalized;
    return accessor;
  }

  // An accessor of `indices`: 16-bit when every one is below 65,536, else 32-bit.
  int Indices(const std::vector<uint32_t>& indices) {
    const uint32_t most = indices.empty() ? 0 : *std::max_element(indices.begin(), indices.end());
    if (most <= 0xFFFF) {
      const std::vector<uint16_t> narrow(indices.begin(), indices.end());
      return Add(Kind::kIndices, narrow.data(), narrow.size() * sizeof(uint16_t),
                 TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, narrow.size(), TINYGLTF_TYPE_SCALAR);
    }
    return Add(Kind::kIndices, indices.data(), indices.size() * sizeof(uint32_t),
               TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, indices.size(), TINYGLTF_TYPE_SCALAR);
  }

  // Writes the buffer: each kind's bytes, then each image's, a view each,
  // 4-byte aligned; points every accessor into its view.
  void Finish() {
    std::vector<unsigned char> data;
    std::array<int, kKinds> viewOf{};
    for (size_t k = 0; k < kKinds; ++k) {
      viewOf[k] = -1;
      if (bytes_[k].empty()) continue;
      tinygltf::BufferView view;
      view.buffer = 0;
      view.byteOffset = data.size();
      view.byteLength = bytes_[k].size();
      view.target = kKindInfo[k].target;
      view.byteStride = static_cast<size_t>(kKindInfo[k].stride);
      data.insert(data.end(), bytes_[k].begin(), bytes_[k].end());
      data.resize((data.size() + 3) & ~size_t{3}, 0);
      model_.bufferViews.push_back(view);
      viewOf[k] = static_cast<int>(model_.bufferViews.size()) - 1;
    }
    for (size_t i = 0; i < images_.size(); ++i) {
      tinygltf::BufferView& view = model_.bufferViews[static_cast<size_t>(imageViews_[i])];
      view.buffer = 0;
      view.byteOffset = data.size();
      view.byteLength = images_[i].size();
      data.insert(data.end(), images_[i].begin(), images_[i].end());
      data.resize((data.size() + 3) & ~size_t{3}, 0);
    }
    for (size_t a = 0; a < kindOf_.size(); ++a) {
      model_.accessors[a].bufferView = viewOf[static_cast<size_t>(kindOf_[a])];
    }
    if (!data.empty()) {
      model_.buffers.emplace_back();
      model_.buffers[0].data = std::move(data);
    }
  }

 private:
  int Add(Kind kind, const void* bytes, size_t size, int componentType, size_t count, int type) {
    std::vector<unsigned char>& data = bytes_[static_cast<size_t>(kind)];
    // Each accessor starts at a multiple of its component's size (4 at most).
    data.resize((data.size() + 3) & ~size_t{3}, 0);
    tinygltf::Accessor accessor;
    accessor.byteOffset = data.size();
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    const auto* first = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), first, first + size);
    model_.accessors.push_back(std::move(accessor));
    kindOf_.push_back(kind);
    return static_cast<int>(model_.accessors.size()) - 1;
  }

  tinygltf::Model& model_;
  std::array<std::vector<unsigned char>, kKinds> bytes_;
  std::vector<Kind> kindOf_;  // by accessor
  std::vector<std::vector<unsigned char>> images_;
  std::vector<int> imageViews_;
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

// Compares exactly, so a matrix off by the slightest rounding counts as a real placement and is
// written. The diagonal of the 16 values is at 0, 5, 10 and 15, the multiples of 5.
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
  bool unlit = false;
  for (const FileImage& image : scene.images) {
    std::vector<uint8_t> encoded;
    if (!image.png) encoded = PngBytes(image);
    const std::vector<uint8_t>& png = image.png ? *image.png : encoded;
    tinygltf::Image entry;
    entry.name = image.name;
    entry.mimeType = "image/png";
    entry.bufferView = buffer.View(png.data(), png.size());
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
    if (material.lighting == FileLighting::kUnlit) {
      entry.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
      unlit = true;
    }
    model.materials.push_back(std::move(entry));
  }
  if (unlit) model.extensionsUsed.emplace_back("KHR_materials_unlit");
}

// A colour of 0 to 1 as a normalised byte.
uint8_t ColourByte(float c) {
  return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// The scene's meshes without their empty primitives; gives each scene mesh's
// index in the model, -1 for one left empty. A mesh's primitives share one
// set of vertex arrays (each primitive is its material's run of indices into
// them), so that a mesh of many palette colours takes a few accessors more
// per colour rather than four.
std::vector<int> AddMeshes(const FileScene& scene, tinygltf::Model& model, BufferWriter& buffer) {
  std::vector<int> index;
  for (const FileMesh& mesh : scene.meshes) {
    auto any = [&](auto has) {
      return std::any_of(mesh.primitives.begin(), mesh.primitives.end(), has);
    };
    const bool textured = any([](const FilePrimitive& p) { return !p.uvs.empty(); });
    const bool coloured = any([](const FilePrimitive& p) { return !p.colours.empty(); });
    const bool skinned = any([](const FilePrimitive& p) { return !p.joints.empty(); });
    // Unlit materials take no normals, and without them a viewer makes the
    // flat normals the file would hold: a mesh drawn unlit leaves them out.
    const bool lit = any([&](const FilePrimitive& p) {
      return p.material < 0 || static_cast<size_t>(p.material) >= scene.materials.size() ||
             scene.materials[static_cast<size_t>(p.material)].lighting == FileLighting::kLit;
    });
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<uint8_t, 4>> colours;
    std::vector<std::array<uint16_t, 4>> joints;
    std::vector<uint32_t> indices;
    for (const FilePrimitive& primitive : mesh.primitives) {
      const auto base = static_cast<uint32_t>(positions.size());
      // Corners without a light of their own are white.
      if (coloured) {
        colours.resize(base, {255, 255, 255, 255});
        for (const auto& c : primitive.colours) {
          colours.push_back(
              {ColourByte(c[0]), ColourByte(c[1]), ColourByte(c[2]), ColourByte(c[3])});
        }
      }
      if (skinned) {
        joints.resize(base, {0, 0, 0, 0});
        for (const uint16_t joint : primitive.joints) joints.push_back({joint, 0, 0, 0});
      }
      positions.insert(positions.end(), primitive.positions.begin(), primitive.positions.end());
      normals.insert(normals.end(), primitive.normals.begin(), primitive.normals.end());
      // Corners of coloured faces take (0, 0): their materials read no texture.
      if (textured) uvs.resize(base, {0, 0});
      uvs.insert(uvs.end(), primitive.uvs.begin(), primitive.uvs.end());
    }
    const bool anyIndices = any([](const FilePrimitive& p) { return !p.indices.empty(); });
    if (!anyIndices) {
      index.push_back(-1);
      continue;
    }
    if (textured) uvs.resize(positions.size(), {0, 0});
    if (coloured) colours.resize(positions.size(), {255, 255, 255, 255});
    if (skinned) joints.resize(positions.size(), {0, 0, 0, 0});
    const int position = buffer.Floats(positions, TINYGLTF_TYPE_VEC3, Kind::kPositions, true);
    const int normal = lit ? buffer.Floats(normals, TINYGLTF_TYPE_VEC3, Kind::kNormals) : -1;
    const int uv = textured ? buffer.Floats(uvs, TINYGLTF_TYPE_VEC2, Kind::kUvs) : -1;
    const int colour = coloured ? buffer.Vec4(colours, Kind::kColours, true) : -1;
    int joint = -1, weight = -1;
    if (skinned) {
      joint = buffer.Vec4(joints, Kind::kJoints, false);
      // Every position follows its one joint with all its weight.
      weight = buffer.Vec4(std::vector<std::array<uint8_t, 4>>(positions.size(), {255, 0, 0, 0}),
                           Kind::kWeights, true);
    }
    tinygltf::Mesh entry;
    entry.name = mesh.name;
    uint32_t base = 0;
    for (const FilePrimitive& primitive : mesh.primitives) {
      if (!primitive.indices.empty()) {
        tinygltf::Primitive part;
        part.mode = TINYGLTF_MODE_TRIANGLES;
        part.material = primitive.material;
        part.attributes["POSITION"] = position;
        if (lit) part.attributes["NORMAL"] = normal;
        if (!primitive.uvs.empty()) part.attributes["TEXCOORD_0"] = uv;
        if (coloured) part.attributes["COLOR_0"] = colour;
        if (skinned) {
          part.attributes["JOINTS_0"] = joint;
          part.attributes["WEIGHTS_0"] = weight;
        }
        indices.clear();
        for (const uint32_t i : primitive.indices) indices.push_back(base + i);
        part.indices = buffer.Indices(indices);
        entry.primitives.push_back(std::move(part));
      }
      base += static_cast<uint32_t>(primitive.positions.size());
    }
    model.meshes.push_back(std::move(entry));
    index.push_back(static_cast<int>(model.meshes.size()) - 1);
  }
  return index;
}

// A file value as glTF's JSON value.
tinygltf::Value ValueOf(const FileValue& value) {
  switch (value.type()) {
    case FileValue::Type::kBool:
      return tinygltf::Value(value.boolean());
    case FileValue::Type::kInteger:
      return tinygltf::Value(static_cast<int>(value.integer()));
    case FileValue::Type::kNumber:
      return tinygltf::Value(value.number());
    case FileValue::Type::kText:
      return tinygltf::Value(value.text());
    case FileValue::Type::kList: {
      tinygltf::Value::Array list;
      for (const FileValue& item : value.values()) list.push_back(ValueOf(item));
      return tinygltf::Value(std::move(list));
    }
    case FileValue::Type::kObject: {
      tinygltf::Value::Object object;
      for (size_t i = 0; i < value.names().size(); ++i) {
        object[value.names()[i]] = ValueOf(value.values()[i]);
      }
      return tinygltf::Value(std::move(object));
    }
    case FileValue::Type::kNone:
      break;
  }
  return {};
}

// The scene's lights (KHR_lights_punctual) and cameras.
void AddLightsAndCameras(const FileScene& scene, tinygltf::Model& model) {
  for (const FileLight& light : scene.lights) {
    tinygltf::Light entry;
    entry.name = light.name;
    entry.color.assign(light.colour.begin(), light.colour.end());
    entry.intensity = light.intensity;
    entry.range = light.range;
    switch (light.type) {
      case FileLightType::kSpot:
        entry.type = "spot";
        entry.spot.innerConeAngle = light.innerCone;
        entry.spot.outerConeAngle = light.outerCone;
        break;
      case FileLightType::kDirectional:
        entry.type = "directional";
        entry.range = 0;  // a directional light has none
        break;
      case FileLightType::kPoint:
        entry.type = "point";
        break;
    }
    model.lights.push_back(std::move(entry));
  }
  for (const FileCamera& camera : scene.cameras) {
    tinygltf::Camera entry;
    entry.name = camera.name;
    entry.type = "perspective";
    entry.perspective.yfov = camera.yfov;
    entry.perspective.znear = camera.znear;
    entry.perspective.zfar = camera.zfar;
    model.cameras.push_back(std::move(entry));
  }
}

void AddNodes(const FileScene& scene, const std::vector<int>& meshIndex, tinygltf::Model& model) {
  tinygltf::Scene root;
  root.name = scene.name;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    const FileNode& node = scene.nodes[i];
    tinygltf::Node entry;
    entry.name = node.name;
    if (node.mesh >= 0) entry.mesh = meshIndex[static_cast<size_t>(node.mesh)];
    if (entry.mesh >= 0) entry.skin = node.skin;
    if (node.moved) {
      entry.translation.assign(node.translation.begin(), node.translation.end());
      entry.rotation.assign(node.rotation.begin(), node.rotation.end());
    } else if (!IsIdentity(node.matrix)) {
      entry.matrix.assign(node.matrix.begin(), node.matrix.end());
    }
    tinygltf::Value::Object extras;
    if (node.extras.type() == FileValue::Type::kObject) {
      extras = ValueOf(node.extras).Get<tinygltf::Value::Object>();
    }
    if (node.light >= 0) {
      tinygltf::Value::Object light;
      light["light"] = tinygltf::Value(node.light);
      entry.extensions["KHR_lights_punctual"] = tinygltf::Value(std::move(light));
    }
    entry.camera = node.camera;
    if (node.alternateOf >= 0) extras["alternateOf"] = tinygltf::Value(node.alternateOf);
    if (node.sprite) extras["sprite"] = tinygltf::Value(true);
    if (!extras.empty()) entry.extras = tinygltf::Value(extras);
    model.nodes.push_back(entry);
    if (node.parent < 0) {
      if (scene.roots.empty()) root.nodes.push_back(static_cast<int>(i));
    } else {
      model.nodes[static_cast<size_t>(node.parent)].children.push_back(static_cast<int>(i));
    }
  }
  if (!scene.roots.empty()) root.nodes = scene.roots;
  model.scenes.push_back(root);
  for (const FileAlternateScene& alternate : scene.alternates) {
    tinygltf::Scene further;
    further.name = alternate.name;
    further.nodes = alternate.roots;
    model.scenes.push_back(std::move(further));
  }
  model.defaultScene = 0;
}

void AddSkins(const FileScene& scene, tinygltf::Model& model, BufferWriter& buffer) {
  for (const FileSkin& skin : scene.skins) {
    tinygltf::Skin entry;
    entry.name = skin.name;
    entry.joints = skin.joints;
    if (!skin.joints.empty()) entry.skeleton = skin.joints.front();
    entry.inverseBindMatrices =
        buffer.Floats(skin.inverseBinds, TINYGLTF_TYPE_MAT4, Kind::kInverseBinds);
    model.skins.push_back(std::move(entry));
  }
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
    const int input = buffer.Floats(times, TINYGLTF_TYPE_SCALAR, Kind::kAnimation, true);
    tinygltf::Animation entry;
    entry.name = animation.name;
    for (const FileChannel& channel : animation.channels) {
      const bool rotation = !channel.rotations.empty();
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output =
          rotation ? buffer.Floats(channel.rotations, TINYGLTF_TYPE_VEC4, Kind::kAnimation)
                   : buffer.Floats(channel.translations, TINYGLTF_TYPE_VEC3, Kind::kAnimation);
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
  AddLightsAndCameras(scene, model);
  AddSkins(scene, model, buffer);
  AddAnimations(scene, model, buffer);
  // An empty buffer is no valid glTF: a scene with nothing in it has none.
  buffer.Finish();
  return model;
}

void WriteModel(const tinygltf::Model& model, const std::string& name, std::ostream& out) {
  tinygltf::TinyGLTF writer;
  // The two flags turn pretty printing off and the binary container on, so the JSON and the buffer
  // end up in one stream.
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
