// A model's animations: runs of ticks (1/30 s each) with a keyframe stored
// every `rate` ticks, each keyframe a root offset and one rotation per part.
// File/Open never reads them; ReadAnimations reads, when a model is first
// asked for, the records of that model's animations and the frame words of
// their keyframes, decoded into plain angles and offsets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelLayout.h"
#include "level/LevelVersion.h"
#include "level/Objects.h"

namespace facetwell {

// Angles are in 4096ths of a turn: the one-axis rotations of TR4 and TRC
// frames count so; the others' 1024ths are taken times 4.
inline constexpr int32_t kAngleUnitsPerTurn = 4096;

constexpr const AnimationRecordLayout& AnimationLayoutOf(LevelVersion version) {
  return LayoutOf(version).animations;
}

// An animation record, as stored.
struct AnimationRecord {
  int32_t frameOffset = 0;  // bytes into the frame words where keyframe 0 starts
  uint8_t rate = 0;         // ticks from one keyframe to the next
  uint8_t frameSize = 0;    // words from one keyframe to the next (0 in PHD/TUB levels)
  uint16_t state = 0;
  uint16_t firstTick = 0;
  uint16_t lastTick = 0;
  uint16_t next = 0;      // an index into the level's whole animation list
  uint16_t nextTick = 0;  // counted as the next animation's ticks are
  int64_t fileOffset = 0;
};

// One keyframe, decoded: the root's offset and each part's angles about x,
// y and z in 4096ths of a turn.
struct Keyframe {
  std::array<int32_t, 3> rootOffset{};
  std::vector<std::array<int32_t, 3>> angles;  // one per part of the model
};

struct Animation {
  int32_t index = 0;  // in the level's animation list
  AnimationRecord record;
  // Keyframe k belongs to tick firstTick + k × rate (the last may lie past
  // lastTick) and starts at frame word firstWord + k × keyframeWords.
  int64_t keyframeCount = 0;
  int64_t firstWord = 0;
  int64_t keyframeWords = 0;
  // Why the animation cannot be played (the model then stands in its rest
  // pose): a range error naming the file, the model, the animation and the value.
  std::optional<RunError> damage;
  // Whether `tick` is one of its ticks, first to last.
  bool HasTick(int64_t tick) const { return tick >= record.firstTick && tick <= record.lastTick; }
};

struct ModelAnimations {
  LevelVersion version = LevelVersion::Unknown;
  std::string fileName;
  std::string name;       // "model ID", how messages name it
  int32_t partCount = 0;  // the model's mesh count
  // The model's animations, in the order of the level's list, from its first
  // animation up to the next greater first animation of any model.
  std::vector<Animation> animations;
  // The frame words the keyframes of the undamaged animations lie in: frame
  // word wordsStart + i is words[i].
  int64_t wordsStart = 0;
  std::vector<int16_t> words;
  // The animation of the level's list at `index`, if it is one of these.
  const Animation* Find(int64_t index) const;
  // Keyframe `k` of `animation`, an undamaged animation of these with k
  // below its keyframe count, decoded.
  Keyframe KeyframeOf(const Animation& animation, int64_t k) const;
};

// The number of keyframes of an animation from `firstTick` to `lastTick` at
// `rate`: ceil((last − first) / rate) + 1; 0 when the rate is 0 or the last
// tick lies before the first.
int64_t KeyframeCount(int32_t firstTick, int32_t lastTick, int32_t rate);

// Decodes the rotation at the start of `words`, as a frame of `version`
// stores it (the two-word form, swapped in PHD/TUB levels, or the one-axis
// form), into angles about x, y and z in 4096ths of a turn. Gives the words
// it took, or 0 when `words` ends before the rotation does.
int32_t DecodeRotation(LevelVersion version, std::span<const int16_t> words,
                       std::array<int32_t, 3>& angles);

// Decodes the keyframe at the start of `words` for `parts` parts into `out`:
// the header (box, root offset and, in PHD/TUB levels, the mesh count word),
// then a rotation per part. Gives the words it took, or −1 − the index of the
// first word it would need past the end of `words`.
int64_t DecodeKeyframe(LevelVersion version, std::span<const int16_t> words, int32_t parts,
                       Keyframe& out);

// Reads the animations of the model `entry` of `objects` (a level read
// whole), opening its level data again through ReadLevelPart as ReadObjects
// does, the part named "animations". A static mesh and a model without
// animation have none. Damaged animations are kept with their
// damage: keyframes running past the frame words, a rate of 0, a last tick
// before the first, a next animation that is not one of the model's, or
// (TR4, TRC) a frame size that cannot hold a keyframe of several ticks.
// Raises the file error when the file vanished, changed size or a section
// runs past its end, the range error for a negative count or a first
// animation past the animation list, and the out-of-memory error when the
// frames cannot be held.
ModelAnimations ReadAnimations(const LevelData& level, const LevelObjects& objects,
                               const ObjectEntry& entry);
// The same over bytes already open, the mesh pointers ending at `tailOffset`.
ModelAnimations ReadAnimations(ByteReader& file, int64_t tailOffset, const LevelObjects& objects,
                               const ObjectEntry& entry);

}  // namespace facetwell
