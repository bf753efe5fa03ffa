// facetwell-fuzzseeds --regressions DIR writes the inputs that were once slow
// into DIR/rooms and DIR/export (kept in tests/fuzz/regressions).
// facetwell-fuzzseeds DIR: writes the seed corpora of the fuzz targets into
// DIR/read_level, DIR/open_and_draw, DIR/objects, DIR/palette_locator,
// DIR/compressed_level, DIR/read_textures, DIR/export, DIR/animations and DIR/rooms, all made by
// our level-file builder, DIR/scale_text, a few texts typed into the scale box, and
// DIR/cell_filter, a few typed into the browser's filter box.
// DIR/level_search, a few typed into the Level panel's search box.
// DIR/logic, levels of every kind with floor data, triggers, lights and cameras.
#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/CompressedLevelBuilder.h"
#include "tools/LevelBuilder.h"
#include "tools/LogicLevel.h"
#include "tools/ObjectBuilder.h"
#include "tools/PlayerLevel.h"
#include "tools/RoomLevel.h"
#include "tools/SampleLevel.h"
#include "tools/TexturePieces.h"

namespace build = facetwell::build;

namespace {

// A seed of the level targets: the version selector, then the level without its version word.
std::vector<uint8_t> LevelSeed(int selector, std::vector<uint8_t> level) {
  // The vector is taken by value, so the caller's bytes stay whole and can go into a second seed.
  // It must hold at least the four bytes of the version word, or the erase runs past its end.
  level.erase(level.begin(), level.begin() + 4);
  // The targets read this one byte in place of the version word: a version 45 level given selector
  // 1 starts with 01 and goes on with what followed its version word.
  level.insert(level.begin(), static_cast<uint8_t>(selector));
  return level;
}

std::vector<uint8_t> SmallMeshes(std::vector<int32_t>* offsets) {
  build::Record solid;
  // A square base at z -20 with an apex at index 4. The faces below name vertices by these
  // indices, so removing a vertex leaves some of them pointing past the list.
  solid.vertices = {{-20, -20, -20}, {20, -20, -20}, {20, 20, -20}, {-20, 20, -20}, {0, 0, 30}};
  solid.normals = {{0, 0, 1}, {0, 1, 0}};
  solid.rect1 = {{0, 1, 2, 3, 7}};
  solid.tri1 = {{0, 1, 4, 1}};
  solid.rect2 = {{3, 2, 1, 0, 0x0105}};
  // With the triangle in `tri1` these close the pyramid: sides 0-1, 1-2, 2-3 and 3-0 each meet
  // vertex 4, while `rect1` and `rect2` are the same base in opposite orders.
  solid.tri2 = {{1, 2, 4, 9}, {2, 3, 4, 10}, {3, 0, 4, 11}};
  build::Record lit;
  lit.vertices = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}};
  // This record fills `normalValues`, one number per vertex, where the first fills `normals`, so
  // one small level carries both forms.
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
  // SmallMeshes returns the data and hands `pointers` over to be filled in the same call, so the
  // two belong together and should be replaced together.
  level.meshData = SmallMeshes(&level.pointers);
  // Other versions leave this function without a tail set here, so code that reaches through
  // `tail` has to start from a level that sets one, as ObjectLevel does.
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

// A level with objects: a three-part model whose tree pushes and pops, posed
// by a frame in both rotation forms; a model without animation; two static
// meshes, all over the two small meshes.
build::Level ObjectLevel(int32_t version) {
  build::Level level = SmallLevel(version);
  level.pointers.push_back(level.pointers[0]);  // mesh 2 is mesh 0 again
  // This tail replaces the one SmallLevel gave version 32, which is why the boxes, entities and
  // palette are set again below.
  build::Tail tail;
  tail.animations = 1;
  // Three parts need only two nodes, since the first part is the root. The push keeps the root's
  // place and the pop returns to it, so both other parts hang from the root.
  for (const auto& node : {build::TreeNode(build::kTreePush, 0, -50, 0),
                           build::TreeNode(build::kTreePop, 10, 0, 20)}) {
    tail.meshTree.insert(tail.meshTree.end(), node.begin(), node.end());
  }
  using R = build::FrameRotation;
  tail.frames = build::FrameWords(
      version, {-60, 60, -60, 60, -60, 60}, {5, -10, 0},
      {R{0, 256, 0, R::kAboutY}, R{100, 200, 300, R::kThreeAxes}, R{0, 0, 700, R::kAboutZ}});
  // The first model takes three meshes from pointer 0 and the second two from pointer 1, so
  // together they use pointers 0 to 2 and need the one added above.
  tail.models = {{0, 3, 0, 0, 0, 0}, {9, 2, 1, 4, 0, 0xFFFF}};
  tail.staticMeshes = {{20, 1, {}, 0}, {21, 0, {}, 0}};
  tail.boxes = 1;
  tail.entities = 1;
  tail.palette = build::GradientPalette();
  level.tail = tail;
  return level;
}

// The animations of ObjectLevel's three-part model: one at rate 2 whose
// last keyframe lies past its last tick, through both rotation forms, and a
// one-tick one, each the other's next. Frames of version 4 are TR4 and TRC's.
void Animate(int32_t version, std::vector<int16_t>& frames,
             std::vector<build::Animation>& animations) {
  using R = build::FrameRotation;
  // One `x` and one `angle` vary the whole pose: the position moves by `x`, and each of the three
  // rotations, one per part, depends on `angle`.
  auto frame = [&](int16_t x, int angle) {
    return build::FrameWords(version, {-60, 60, -60, 60, -60, 60}, {x, 0, 0},
                             {R{0, angle, 0, R::kAboutY}, R{angle, 100, 300, R::kThreeAxes},
                              R{0, 0, angle, R::kAboutZ}});
  };
  // At rate 2 the three keyframes fall on ticks 0, 2 and 4. Tick 3, the last, lies between the
  // second and the third, so the third is needed though its own tick is never reached.
  build::Animation walk{.rate = 2, .firstTick = 0, .lastTick = 3, .next = 1, .nextTick = 4};
  frames = build::KeyframeWords(version, {frame(0, 0), frame(50, 300), frame(90, 1000)},
                                &walk.frameSize);
  // The offset counts bytes while `frames` holds 16-bit words, hence the factor 2: 60 words before
  // it would give 120. It must be taken before the still frame is appended, or it would point past
  // that frame.
  build::Animation stand{.frameOffset = static_cast<int32_t>(2 * frames.size()),
                         .rate = 1,
                         .firstTick = 4,
                         .lastTick = 4,
                         .next = 0,
                         .nextTick = 0};
  const std::vector<int16_t> still =
      build::KeyframeWords(version, {frame(10, 512)}, &stand.frameSize);
  frames.insert(frames.end(), still.begin(), still.end());
  // The order matters, because `next` is an index into this list: `walk` is 0 and `stand` is 1.
  // Both are copied here, after their frame sizes were passed out for filling.
  animations = {walk, stand};
}

build::Level AnimatedLevel(int32_t version) {
  build::Level level = ObjectLevel(version);
  // The plain count from ObjectLevel is cleared because Animate supplies full records. Animate
  // also replaces the frames, and the models' frame offset of 0 then falls on the first keyframe
  // of `walk`.
  level.tail->animations = 0;
  Animate(version, level.tail->frames, level.tail->animationRecords);
  return level;
}

// The small meshes with textures: `pages` pages (a TR2 or TR3 page is
// 192 KiB, so some seeds go without) and eight pieces, one of each attribute
// in turn, on pages 0 and 1, which the meshes' surface words 1 and 7 use.
build::Level TexturedLevel(int32_t version, int32_t pages) {
  std::vector<uint8_t> pages8, pages16;
  for (int p = 0; p < pages; ++p) {
    // The pattern differs from page to page, so a mix-up of pages shows: at u 5, v 3 page 0 holds
    // 6 and page 1 holds 7. The cast wraps sums above 255.
    const auto eight =
        build::Page8([p](int u, int v) { return static_cast<uint8_t>((u ^ v) + p); });
    pages8.insert(pages8.end(), eight.begin(), eight.end());
    // Version 32 has no 16-bit pages, so `pages16` stays empty for it.
    if (version != 32) {
      const auto sixteen = build::Page16(
          [p](int u, int v) { return build::Texel16(u / 8, v / 8, p * 9, (u + v) % 7 != 0); });
      pages16.insert(pages16.end(), sixteen.begin(), sixteen.end());
    }
  }
  std::vector<build::ObjectTexture> pieces;
  pieces.reserve(8);
  for (int i = 0; i < 8; ++i) {
    // The page number does not depend on `pages`. The last piece, i = 7, is on page 1 with corners
    // 112, 56 and 144, 120 and attribute 1; all eight stay inside a page of 256 by 256.
    pieces.push_back(build::Piece(static_cast<uint16_t>(i % 2), 16 * i, 8 * i, 16 * i + 32,
                                  8 * i + 64, static_cast<uint16_t>(i % 3)));
  }
  std::vector<int32_t> pointers;
  // This is a statement of its own because function arguments are evaluated in no fixed order:
  // called inside the return below, it could run after `pointers` had already been moved from.
  std::vector<uint8_t> meshes = SmallMeshes(&pointers);
  return build::TexturedLevel(version, pages, std::move(pages8), std::move(pages16),
                              std::move(pieces), std::move(meshes), std::move(pointers));
}

// False means that the file could not be written. A directory that cannot be made throws from
// create_directories instead, and main does not catch it.
bool Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  if (build::WriteFile(file.string(), bytes)) return true;
  std::cerr << "facetwell-fuzzseeds: cannot write " << file << "\n";
  return false;
}

std::vector<uint8_t> LocatorSeed(int32_t size, uint8_t answer, const std::string& name) {
  std::vector<uint8_t> seed;
  // The size goes in lowest byte first, whatever the machine's own order: 316138 is 0x0004D2EA and
  // becomes EA D2 04 00. The name later follows the answer byte without a terminator.
  for (int shift = 0; shift < 32; shift += 8) seed.push_back(static_cast<uint8_t>(size >> shift));
  seed.push_back(answer);
  seed.insert(seed.end(), name.begin(), name.end());
  return seed;
}

}  // namespace

// The inputs that were once slow, kept in the regressions (tests/fuzz/regressions):
// a first-game level whose room holds thousands of static mesh instances
// naming a mesh the level lacks (dropped one at a time, quadratic), and a
// second-game level whose faces name, through one object texture, a page
// far past its one page.
bool WriteRegressions(const std::filesystem::path& dir) {
  build::RoomLevel rooms = build::TwoRooms(32);
  build::RoomContent& room = *rooms.rooms[0].content;
  room.statics.assign(4000, build::StaticInstance{1536, -256, 2560, 0, 0, 99});
  bool ok = Write(dir / "rooms" / "many-instances-of-a-missing-static-mesh",
                  LevelSeed(0, build::BuildRoomLevel(rooms)));
  build::Level level = TexturedLevel(45, 1);
  level.tail->objectTextures[1].page = 19917;
  build::Record faces;
  faces.vertices = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
  for (uint16_t i = 0; i < 300; ++i)
    faces.rect1.push_back({0, 1, 2, 3, uint16_t(i % 6 == 0 ? 0 : 1)});
  level.pointers.clear();
  level.meshData = build::JoinRecords({build::BuildRecord(faces)}, &level.pointers);
  ok &= Write(dir / "export" / "a-page-past-the-last-on-many-faces",
              LevelSeed(1, build::BuildLevel(level)));
  return ok;
}

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string(argv[1]) == "--regressions")
    return WriteRegressions(argv[2]) ? 0 : 1;
  if (argc != 2) {
    std::cerr << "Usage: facetwell-fuzzseeds DIR | --regressions DIR\n";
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
  for (const auto& [selector, version] : versions) {
    ok &= Write(dir / "objects" / ("level-" + std::to_string(version)),
                LevelSeed(selector, build::BuildLevel(ObjectLevel(version))));
  }
  // Damaged objects: an index past what it indexes, a frame cut short, a count gone wrong.
  const std::vector<std::pair<const char*, void (*)(build::Level&)>> damaged = {
      {"mesh-past-pointers", [](build::Level& l) { l.tail->models[0].firstMesh = 2; }},
      {"tree-past-tree", [](build::Level& l) { l.tail->meshTree.resize(6); }},
      {"frame-past-frames", [](build::Level& l) { l.tail->frames.resize(11); }},
      {"frame-offset-at-end",
       [](build::Level& l) {
         l.tail->models[0].frameOffset = static_cast<int32_t>(2 * l.tail->frames.size());
       }},
      {"static-past-pointers", [](build::Level& l) { l.tail->staticMeshes[1].mesh = 7; }},
  };
  for (const auto& [name, damage] : damaged) {
    build::Level level = ObjectLevel(45);
    damage(level);
    ok &= Write(dir / "objects" / name, LevelSeed(1, build::BuildLevel(level)));
  }
  // The player as each version draws it: its body, joints and hair.
  const std::tuple<int, int32_t, bool, const char*> players[] = {{1, 45, false, "player-45"},
                                                                 {2, 0x38, false, "player-56"},
                                                                 {3, 4, false, "player-tr4"},
                                                                 {3, 4, true, "player-trc"}};
  for (const auto& [selector, version, trc, name] : players) {
    ok &= Write(dir / "objects" / name, LevelSeed(selector, build::PlayerLevel(version, trc)));
  }
  build::Layout layout;
  std::vector<uint8_t> negative = build::BuildLevel(ObjectLevel(0x38), &layout);
  build::PutI32(negative, layout.tail.staticMeshes, -2);
  ok &= Write(dir / "objects" / "negative-static-count", LevelSeed(2, negative));
  ok &= Write(dir / "open_and_draw" / "sample", LevelSeed(1, build::BuildSampleLevel()));
  for (const bool trc : {false, true}) {
    build::CompressedRecord record;
    record.vertices = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
    record.rect1 = {{0, 1, 2, 3, 5, 2}};
    record.tri1 = {{0, 1, 2, 0x8001, 0}};
    build::CompressedLevel level;
    level.trc = trc;
    if (trc) {
      level.xelaRoomSizes = {16};
    } else {
      level.rooms = {build::Room{2, 1, 1, 2, 1, 1}};
    }
    level.floorWords = 2;
    level.meshData = build::BuildCompressedRecord(record);
    level.pointers = {0, 0};
    const std::vector<uint8_t> bytes = build::BuildCompressedLevel(level);
    const std::string name = trc ? "level-trc" : "level-tr4";
    ok &= Write(dir / "compressed_level" / name,
                std::vector<uint8_t>(bytes.begin() + 4, bytes.end()));
    ok &= Write(dir / "open_and_draw" / name, LevelSeed(3, bytes));
  }
  for (const auto& [selector, version] : versions) {
    ok &= Write(dir / "animations" / ("level-" + std::to_string(version)),
                LevelSeed(selector, build::BuildLevel(AnimatedLevel(version))));
  }
  {
    // Damaged: a rate of 0 and keyframes cut off at the end of the frames.
    build::Level level = AnimatedLevel(45);
    level.tail->animationRecords[1].rate = 0;
    level.tail->animationRecords[0].lastTick = 9;
    ok &= Write(dir / "animations" / "damaged-45", LevelSeed(1, build::BuildLevel(level)));
  }
  for (const bool trc : {false, true}) {
    build::CompressedRecord record;
    record.vertices = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
    record.rect1 = {{0, 1, 2, 3, 5, 2}};
    build::CompressedTail tail;
    tail.meshTree = ObjectLevel(45).tail->meshTree;
    Animate(4, tail.frames, tail.animationRecords);
    tail.models = {{0, 3, 0, 0, 0, 0}};
    build::CompressedLevel level;
    level.trc = trc;
    if (trc) {
      level.xelaRoomSizes = {16};
    } else {
      level.rooms = {build::Room{2, 1, 1, 2, 1, 1}};
    }
    level.meshData = build::BuildCompressedRecord(record);
    level.pointers = {0, 0, 0};
    level.tail = build::BuildCompressedTail(trc, tail);
    ok &= Write(dir / "animations" / (trc ? "level-trc" : "level-tr4"),
                LevelSeed(3, build::BuildCompressedLevel(level)));
  }
  const std::tuple<int, int32_t, int32_t> textured[] = {{0, 32, 2}, {1, 45, 0}, {2, 0x38, 1}};
  for (const auto& [selector, version, pages] : textured) {
    const auto seed = LevelSeed(selector, build::BuildLevel(TexturedLevel(version, pages)));
    const std::string name = "textured-" + std::to_string(version);
    ok &= Write(dir / "read_textures" / name, seed);
    ok &= Write(dir / "open_and_draw" / name, seed);
  }
  // Textured objects of each version for the export.
  for (const auto& [selector, version, pages] : textured) {
    build::Level level = TexturedLevel(version, pages);
    build::Tail tail = *ObjectLevel(version).tail;
    tail.objectTextures = level.tail->objectTextures;
    tail.palette = level.tail->palette;
    level.pointers.push_back(level.pointers[0]);
    level.tail = tail;
    ok &= Write(dir / "export" / ("objects-" + std::to_string(version)),
                LevelSeed(selector, build::BuildLevel(level)));
  }
  // Rooms of every kind, whole and damaged: a count past the data, a face
  // naming a vertex the room lacks, an instance of a static mesh the level
  // lacks; and rooms joined by portals.
  const std::tuple<int, int32_t, const char*> roomKinds[] = {
      {0, 32, "32"},
      {1, 45, "45"},
      {2, static_cast<int32_t>(0xFF180038), "56"},
      {3, build::kTr4Rooms, "tr4"},
      {3, build::kTrcRooms, "trc"}};
  for (const auto& [selector, kind, suffix] : roomKinds) {
    ok &= Write(dir / "rooms" / (std::string("level-") + suffix),
                LevelSeed(selector, build::BuildRoomLevel(build::TwoRooms(kind))));
    ok &= Write(dir / "rooms" / (std::string("portals-") + suffix),
                LevelSeed(selector, build::BuildRoomLevel(build::RoomsInARow(kind, 3))));
    build::RoomLevel damaged = build::TwoRooms(kind);
    build::RoomContent& content = *damaged.rooms[0].content;
    content.quads[0][3] = 9;
    content.statics[0].meshId = 99;
    if (kind == build::kTrcRooms) {
      content.layers = {{4, 40, 1}};
    } else {
      content.vertexCount = 40;
    }
    damaged.rooms[1].content->triangles[0][2] = 7;
    ok &= Write(dir / "rooms" / (std::string("damaged-") + suffix),
                LevelSeed(selector, build::BuildRoomLevel(damaged)));
  }
  // What levels of every kind say and do: floor data with every function
  // the kind has, triggers, lights, cameras and sinks, sound sources, flyby
  // cameras and AI objects; and one whose floor data is damaged (a list
  // that runs past it, an action naming an item the level lacks).
  for (const auto& [selector, kind, suffix] : roomKinds) {
    ok &= Write(dir / "logic" / (std::string("level-") + suffix),
                LevelSeed(selector, build::BuildRoomLevel(build::LogicLevel(kind))));
    build::RoomLevel damaged = build::LogicLevel(kind);
    damaged.rooms[1].content->sectors[0].floorData = build::AddFloorList(
        damaged.floorData, {build::TriggerFunction(0, 0, std::nullopt, {{0, 9}})});
    damaged.rooms[1].content->sectors[2].floorData =
        static_cast<uint16_t>(damaged.floorData.size());
    damaged.floorData.push_back(4);
    ok &= Write(dir / "logic" / (std::string("damaged-") + suffix),
                LevelSeed(selector, build::BuildRoomLevel(damaged)));
  }
  ok &= Write(dir / "palette_locator" / "title-asked", LocatorSeed(316138, 1, "C:\\TR\\title.phd"));
  ok &= Write(dir / "palette_locator" / "level2", LocatorSeed(2873406, 0, "LEVEL2.PHD"));
  ok &= Write(dir / "palette_locator" / "cut3", LocatorSeed(5, 0, "d:\\data\\cut3.phd"));
  int texts = 0;
  for (const std::string text : {"5", "1:25", " 2 : 1 ", "1:500", "abc", "1:0"}) {
    const std::string name = "text-" + std::to_string(++texts);
    ok &= Write(dir / "scale_text" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  int filters = 0;
  for (const std::string text :
       {"42", "mesh 10-20", "model7, static 12", "m 1-2 s", "20-10 mod", "x 5", "999999999999-1"}) {
    const std::string name = "filter-" + std::to_string(++filters);
    ok &= Write(dir / "cell_filter" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  int searches = 0;
  for (const std::string text : {"room 1", "play", "static 7", "item 3 (model 0", "200", ""}) {
    const std::string name = "search-" + std::to_string(++searches);
    ok &= Write(dir / "level_search" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return ok ? 0 : 1;
}
