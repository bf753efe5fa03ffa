#include "level/LevelTail.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/Errors.h"

namespace facetwell {

namespace {

struct PartInfo {
  TailPart part;
  const char* name;
};

constexpr PartInfo kNames[] = {
    {TailPart::kAnimations, "the animations"},
    {TailPart::kStateChanges, "the state changes"},
    {TailPart::kAnimationDispatches, "the animation dispatches"},
    {TailPart::kAnimationCommands, "the animation commands"},
    {TailPart::kMeshTree, "the mesh tree"},
    {TailPart::kFrames, "the frames"},
    {TailPart::kModels, "the models"},
    {TailPart::kStaticMeshes, "the static meshes"},
    {TailPart::kObjectTextures, "the object textures"},
    {TailPart::kSpriteTextures, "the sprite textures"},
    {TailPart::kSpriteSequences, "the sprite sequences"},
    {TailPart::kCameras, "the cameras"},
    {TailPart::kFlybyCameras, "the flyby cameras"},
    {TailPart::kSoundSources, "the sound sources"},
    {TailPart::kBoxes, "the boxes"},
    {TailPart::kOverlaps, "the overlaps"},
    {TailPart::kZones, "the zones"},
    {TailPart::kAnimatedTextures, "the animated textures"},
    {TailPart::kEntities, "the entities"},
    {TailPart::kAiObjects, "the AI objects"},
    {TailPart::kLightMap, "the light map"},
    {TailPart::kPalette, "the palette"},
};

// One step of the walk: a counted section of records of `size` bytes, or a
// block of `size` bytes without a count (for the zones, `size` per box).
// Before it may come `skip` bytes nothing reads, then the bytes of `mark`
// (`markSize` of them, a trailing zero included where the format has one).
struct Step {
  TailPart part;
  enum Kind { kCounted, kFixed, kPerBox } kind;
  int32_t size;
  int32_t skip = 0;
  const char* mark = nullptr;
  int32_t markSize = 0;
};

// The sections of TR4 and TRC levels.
std::vector<Step> CompressedFormatSteps(bool trc) {
  const int32_t markSize = trc ? 4 : 3;
  return {
      {TailPart::kAnimations, Step::kCounted, 40},
      {TailPart::kStateChanges, Step::kCounted, 6},
      {TailPart::kAnimationDispatches, Step::kCounted, 8},
      {TailPart::kAnimationCommands, Step::kCounted, 2},
      {TailPart::kMeshTree, Step::kCounted, 4},
      {TailPart::kFrames, Step::kCounted, 2},
      {TailPart::kModels, Step::kCounted, trc ? 20 : 18},
      {TailPart::kStaticMeshes, Step::kCounted, 32},
      {TailPart::kSpriteTextures, Step::kCounted, 16, 0, "SPR", markSize},
      {TailPart::kSpriteSequences, Step::kCounted, 8},
      {TailPart::kCameras, Step::kCounted, 16},
      {TailPart::kFlybyCameras, Step::kCounted, 40},
      {TailPart::kSoundSources, Step::kCounted, 16},
      {TailPart::kBoxes, Step::kCounted, 8},
      {TailPart::kOverlaps, Step::kCounted, 2},
      {TailPart::kZones, Step::kPerBox, 20},
      {TailPart::kAnimatedTextures, Step::kCounted, 2},
      {TailPart::kObjectTextures, Step::kCounted, trc ? 40 : 38, 1, "TEX", markSize},
      {TailPart::kEntities, Step::kCounted, 24},
      {TailPart::kAiObjects, Step::kCounted, 24},
  };
}

std::vector<Step> StepsOf(LevelVersion version) {
  if (IsCompressedFormat(version)) return CompressedFormatSteps(version == LevelVersion::Trc);
  const bool phd = version == LevelVersion::PhdTub;
  const bool tr3 = version == LevelVersion::Tr3;
  std::vector<Step> steps = {
      {TailPart::kAnimations, Step::kCounted, 32},
      {TailPart::kStateChanges, Step::kCounted, 6},
      {TailPart::kAnimationDispatches, Step::kCounted, 8},
      {TailPart::kAnimationCommands, Step::kCounted, 2},
      {TailPart::kMeshTree, Step::kCounted, 4},
      {TailPart::kFrames, Step::kCounted, 2},
      {TailPart::kModels, Step::kCounted, 18},
      {TailPart::kStaticMeshes, Step::kCounted, 32},
  };
  if (!tr3) steps.push_back({TailPart::kObjectTextures, Step::kCounted, 20});
  for (const Step& step : std::initializer_list<Step>{
           {TailPart::kSpriteTextures, Step::kCounted, 16},
           {TailPart::kSpriteSequences, Step::kCounted, 8},
           {TailPart::kCameras, Step::kCounted, 16},
           {TailPart::kSoundSources, Step::kCounted, 16},
           {TailPart::kBoxes, Step::kCounted, phd ? 20 : 8},
           {TailPart::kOverlaps, Step::kCounted, 2},
           {TailPart::kZones, Step::kPerBox, phd ? 12 : 20},
           {TailPart::kAnimatedTextures, Step::kCounted, 2},
       }) {
    steps.push_back(step);
  }
  if (tr3) steps.push_back({TailPart::kObjectTextures, Step::kCounted, 20});
  steps.push_back({TailPart::kEntities, Step::kCounted, phd ? 22 : 24});
  steps.push_back({TailPart::kLightMap, Step::kFixed, 8192});
  if (phd) steps.push_back({TailPart::kPalette, Step::kFixed, 768});
  return steps;
}

}  // namespace

const char* TailPartName(TailPart part) {
  for (const PartInfo& info : kNames) {
    if (info.part == part) return info.name;
  }
  return "a section";
}

LevelTail WalkTail(const ByteReader& file, LevelVersion version, int64_t start, TailPart last) {
  LevelTail tail;
  const int64_t size = file.Size();
  int64_t position = start;
  int64_t boxes = 0;
  for (const Step& step : StepsOf(version)) {
    TailSection& section = tail.sections[static_cast<size_t>(step.part)];
    section.recordSize = step.size;
    position += step.skip;
    if (step.mark != nullptr) {
      std::array<uint8_t, 4> mark{};
      const auto bytes = std::span(mark).first(static_cast<size_t>(step.markSize));
      if (!file.Peek(position, bytes) ||
          !std::equal(bytes.begin(), bytes.end(), step.mark, step.mark + step.markSize)) {
        throw FileError(Cat("the bytes ", step.mark, " that begin ", TailPartName(step.part),
                            " of ", file.Name(), " are not at offset ", position));
      }
      position += step.markSize;
    }
    if (step.kind == Step::kCounted) {
      uint8_t b[4];
      if (!file.Peek(position, b)) {
        throw FileError(Cat("the count of ", TailPartName(step.part), " of ", file.Name(),
                            " would lie at offset ", position, ", past the end of the file (", size,
                            " bytes)"));
      }
      section.countOffset = position;
      section.count = LoadI32(b);
      position += 4;
      if (section.count < 0) {
        throw RangeError(Cat(file.Name(), " gives ", section.count, " records for ",
                             TailPartName(step.part), " at offset ", section.countOffset,
                             "; a count cannot be negative"));
      }
      if (step.part == TailPart::kBoxes) boxes = section.count;
    } else {
      section.count = step.kind == Step::kPerBox ? boxes : 1;
    }
    section.offset = position;
    // Both factors are below 2^31 and 2^14, so the product cannot overflow.
    const int64_t bytes = section.count * step.size;
    if (bytes > size - position) {
      throw FileError(Cat(
          TailPartName(step.part), " of ", file.Name(), " (", section.count, " × ", step.size,
          " bytes from offset ", position,
          section.countOffset >= 0 ? Cat(", count at offset ", section.countOffset) : std::string(),
          "): the section would end past the end of the file (", size, " bytes)"));
    }
    position += bytes;
    section.walked = true;
    if (step.part == last) return tail;
  }
  throw RangeError(Cat(file.Name(), " is a ", VersionLabel(version), ", which holds no ",
                       TailPartName(last) + 4, " behind its mesh pointers"));
}

}  // namespace facetwell
