// facetwell-fuzzseeds DIR: writes the seed corpora of the fuzz targets into
// DIR/read_level, DIR/open_and_draw, DIR/palette_locator and
// DIR/read_textures, all made by our level-file builder.
#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>

#include "tools/LevelBuilder.h"
#include "tools/SampleLevel.h"
#include "tools/TexturePieces.h"

namespace build = facetwell::build;

namespace {

// A seed of the level targets: the version selector, then the level without its version word.
std::vector<uint8_t> LevelSeed(int selector, std::vector<uint8_t> level) {
  level.erase(level.begin(), level.begin() + 4);
  level.insert(level.begin(), static_cast<uint8_t>(selector));
  return level;
}

std::vector<uint8_t> SmallMeshes(std::vector<int32_t>* offsets) {
  build::Record solid;
  solid.vertices = {{-20, -20, -20}, {20, -20, -20}, {20, 20, -20}, {-20, 20, -20}, {0, 0, 30}};
  solid.normals = {{0, 0, 1}, {0, 1, 0}};
  solid.rect1 = {{0, 1, 2, 3, 7}};
  solid.tri1 = {{0, 1, 4, 1}};
  solid.rect2 = {{3, 2, 1, 0, 0x0105}};
  solid.tri2 = {{1, 2, 4, 9}, {2, 3, 4, 10}, {3, 0, 4, 11}};
  build::Record lit;
  lit.vertices = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}};
  lit.normalValues = {100, 200, 300};
  lit.tri2 = {{0, 1, 2, 3}};
  return build::JoinRecords({build::BuildRecord(solid), build::BuildRecord(lit)}, offsets);
}

build::Level SmallLevel(int32_t version) {
  build::Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{2, 1, 1, 2, 1, 1}};
  level.floorWords = 1;
  level.meshData = SmallMeshes(&level.pointers);
  if (version == 32) {
    build::Tail tail;
    tail.animations = 1;
    tail.boxes = 2;
    tail.entities = 1;
    tail.palette = build::GradientPalette();
    level.tail = tail;
  }
  return level;
}

// The small meshes with textures: `pages` pages (a TR2 or TR3 page is
// 192 KiB, so some seeds go without) and eight pieces, one of each attribute
// in turn, on pages 0 and 1, which the meshes' surface words 1 and 7 use.
build::Level TexturedLevel(int32_t version, int32_t pages) {
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < pages; ++p) {
    const auto eight =
        build::Page8([p](int u, int v) { return static_cast<uint8_t>((u ^ v) + p); });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    if (version != 32) {
      const auto sixteen = build::Page16(
          [p](int u, int v) { return build::Texel16(u / 8, v / 8, p * 9, (u + v) % 7 != 0); });
      pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
    }
  }
  std::vector<build::ObjectTexture> pieces;
  for (int i = 0; i < 8; ++i) {
    pieces.push_back(build::Piece(static_cast<uint16_t>(i % 2), 16 * i, 8 * i, 16 * i + 32,
                                  8 * i + 64, static_cast<uint16_t>(i % 3)));
  }
  std::vector<int32_t> pointers;
  std::vector<uint8_t> meshes = SmallMeshes(&pointers);
  return build::TexturedLevel(version, pages, std::move(pages8), std::move(pages16),
                              std::move(pieces), std::move(meshes), std::move(pointers));
}

bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  if (build::WriteFile(file.string(), bytes)) return true;
  std::cerr << "facetwell-fuzzseeds: cannot write " << file << "\n";
  return false;
}

std::vector<uint8_t> LocatorSeed(int32_t size, uint8_t answer, const std::string& name) {
  std::vector<uint8_t> seed;
  for (int shift = 0; shift < 32; shift += 8) seed.push_back(static_cast<uint8_t>(size >> shift));
  seed.push_back(answer);
  seed.insert(seed.end(), name.begin(), name.end());
  return seed;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Usage: facetwell-fuzzseeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  bool ok = true;
  const std::pair<int, int32_t> versions[] = {{0, 32}, {1, 45}, {2, 0x38}};
  for (const auto& [selector, version] : versions) {
    const auto seed = LevelSeed(selector, build::BuildLevel(SmallLevel(version)));
    const std::string name = "level-" + std::to_string(version);
    ok &= Write(dir / "read_level" / name, seed);
    ok &= Write(dir / "open_and_draw" / name, seed);
  }
  ok &= Write(dir / "open_and_draw" / "sample", LevelSeed(1, build::BuildSampleLevel()));
  const std::tuple<int, int32_t, int32_t> textured[] = {{0, 32, 2}, {1, 45, 0}, {2, 0x38, 1}};
  for (const auto& [selector, version, pages] : textured) {
    const auto seed = LevelSeed(selector, build::BuildLevel(TexturedLevel(version, pages)));
    const std::string name = "textured-" + std::to_string(version);
    ok &= Write(dir / "read_textures" / name, seed);
    ok &= Write(dir / "open_and_draw" / name, seed);
  }
  ok &= Write(dir / "palette_locator" / "title-asked", LocatorSeed(316138, 1, "C:\\TR\\title.phd"));
  ok &= Write(dir / "palette_locator" / "level2", LocatorSeed(2873406, 0, "LEVEL2.PHD"));
  ok &= Write(dir / "palette_locator" / "cut3", LocatorSeed(5, 0, "d:\\data\\cut3.phd"));
  return ok ? 0 : 1;
}
