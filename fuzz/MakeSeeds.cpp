// facetwell-fuzzseeds DIR: writes the seed corpora of the fuzz targets into
// DIR/read_level, DIR/open_and_draw and DIR/palette_locator, all made by our
// level-file builder, and DIR/scale_text, a few texts typed into the scale box.
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/LevelBuilder.h"
#include "tools/SampleLevel.h"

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
  ok &= Write(dir / "palette_locator" / "title-asked", LocatorSeed(316138, 1, "C:\\TR\\title.phd"));
  ok &= Write(dir / "palette_locator" / "level2", LocatorSeed(2873406, 0, "LEVEL2.PHD"));
  ok &= Write(dir / "palette_locator" / "cut3", LocatorSeed(5, 0, "d:\\data\\cut3.phd"));
  int texts = 0;
  for (const std::string text : {"5", "1:25", " 2 : 1 ", "1:500", "abc", "1:0"}) {
    const std::string name = "text-" + std::to_string(++texts);
    ok &= Write(dir / "scale_text" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return ok ? 0 : 1;
}
