/*
 * Finds the run of animation records belonging to one model, checks them, loads the frame words
 * they use as a single block and decodes keyframes from it on demand. ReadAnimations parses the
 * records, and CheckRecord marks those whose numbers alone rule them out; the rest decide which
 * words to load, and CheckKeyframes then decodes their keyframes once. A failed check is stored in
 * the animation's damage, so the model's other animations stay usable. KeyframeOf depends on
 * wordsStart and words, which must be filled before CheckKeyframes runs.
 */
#include "level/Animations.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_set>

#include "base/LittleEndian.h"
#include "level/LevelLayout.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"

namespace facetwell {

namespace {

// The rotation word of the one-axis form: its top two bits name the axis.
constexpr uint16_t kAxisBits = 0xC000;
// Axis bits 00 mark the two-word form and 11 fall through to z, so only x and y need a name.
constexpr uint16_t kAboutX = 0x4000;
constexpr uint16_t kAboutY = 0x8000;

// Three angles of 1024ths of a turn, as 4096ths.
std::array<int32_t, 3> ThreeAxes(uint16_t w0, uint16_t w1) {
  // x is bits 4 to 13 of w0, y the low 4 bits of w0 followed by the top 6 of w1, z the low 10 of
  // w1. With w0 = 0x1004 and w1 = 0x0005 they are 256, 256 and 5, which times 4 gives 1024, 1024
  // and 20.
  constexpr int32_t scale = kAngleUnitsPerTurn / kTwoWordUnitsPerTurn;
  return {((w0 & 0x3FF0) >> 4) * scale, (((w0 & 0x000F) << 6) | (w1 >> 10)) * scale,
          (w1 & 0x03FF) * scale};
}

// Allocates before seeking, so a block too big for memory is reported with its purpose and offset
// while the reader has not yet moved.
std::vector<uint8_t> ReadBytes(ByteReader& file, int64_t offset, int64_t bytes, const char* what) {
  std::vector<uint8_t> block;
  try {
    block.resize(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError(Cat("cannot allocate ", bytes, " bytes for ", what, " of ", file.Name(),
                               " at offset ", offset));
  }
  file.Seek(offset);
  file.Read(block);
  return block;
}

// `b` must have a whole record behind it: the fields are picked by the version's byte offsets
// without a bounds check. The caller fills in fileOffset.
AnimationRecord ParseRecord(const uint8_t* b, const AnimationRecordLayout& layout) {
  AnimationRecord r;
  r.frameOffset = LoadI32(b + layout.frameOffset);
  r.rate = b[layout.rate];
  r.frameSize = b[layout.frameSize];
  r.state = LoadU16(b + layout.state);
  r.firstTick = LoadU16(b + layout.firstTick);
  r.lastTick = LoadU16(b + layout.lastTick);
  r.next = LoadU16(b + layout.next);
  r.nextTick = LoadU16(b + layout.nextTick);
  return r;
}

// The end of the model's animations: the smallest first animation of any
// model greater than its own, or the end of the list.
int64_t EndOfAnimations(const LevelObjects& objects, uint16_t first, int64_t count) {
  // With first animations 0, 12, 12 and 30 in a list of 40, both models starting at 12 end at 30,
  // and the one starting at 30 ends at 40. The order of the models does not matter.
  int64_t end = count;
  for (const ModelRecord& model : objects.models) {
    if (model.firstAnimation != kNoAnimation && model.firstAnimation > first) {
      end = std::min<int64_t>(end, model.firstAnimation);
    }
  }
  return end;
}

// Finds what keeps `a` from being played before any frame word is read; sets
// its keyframes' place otherwise.
void CheckRecord(Animation& a, const ModelAnimations& model, int64_t first, int64_t end,
                 int64_t frameWords, const std::string& where) {
  const AnimationRecord& r = a.record;
  auto damage = [&](const std::string& what) { a.damage = RangeError(Cat(where, what)); };
  if (r.rate == 0) return damage("its rate is 0");
  if (r.lastTick < r.firstTick) {
    return damage(Cat("its last tick ", r.lastTick, " lies before its first tick ", r.firstTick));
  }
  if (r.next < first || r.next >= end) {
    return damage(Cat("its next animation ", r.next, " is not one of the model's (", first, " to ",
                      end - 1, ")"));
  }
  if (r.frameOffset < 0) {
    return damage(Cat("its frame offset ", r.frameOffset, " lies before the start of the frames"));
  }
  // With the rate and tick tests passed this is at least 1, so the sum for the last keyframe below
  // cannot step back before firstWord.
  a.keyframeCount = KeyframeCount(r.firstTick, r.lastTick, r.rate);
  a.firstWord = r.frameOffset / 2;
  const FrameLayout& frames = LayoutOf(model.version).frames;
  a.keyframeWords = frames.keyframeSizeInRecord ? int64_t{r.frameSize}
                                                : frames.headerWords + 2 * int64_t{model.partCount};
  // Each rotation takes a word at least: a smaller stride would let the
  // keyframes of one animation overlap.
  const int64_t least = 9 + int64_t{model.partCount};
  // A lone keyframe is never stepped past, so its stride does not matter. For 15 parts the least
  // is 24: a frame size of 20 is refused with two keyframes but let through with one.
  if (a.keyframeCount > 1 && a.keyframeWords < least) {
    return damage(Cat("its frame size ", int{r.frameSize}, " cannot hold its ", a.keyframeCount,
                      " keyframes of ", model.partCount, " parts (at least ", least,
                      " words each)"));
  }
  // The last keyframe starts furthest on, so testing it covers the starts of the earlier ones.
  // Whether the words after each start suffice is left to CheckKeyframes.
  const int64_t last = a.firstWord + (a.keyframeCount - 1) * a.keyframeWords;
  if (last >= frameWords) {
    return damage(Cat("its keyframe ", a.keyframeCount - 1, " would start at frame word ", last,
                      ", past the end of the frames (", frameWords, " words)"));
  }
}

// Decodes every keyframe of `a` once, so that playing it can never run past
// the frame words; `good` holds the starts of the keyframes decoded whole so
// far, which animations sharing frames need not decode again.
void CheckKeyframes(Animation& a, const ModelAnimations& model, int64_t frameWords,
                    const std::string& where, std::unordered_set<int64_t>& good) {
  Keyframe scratch;
  const std::span<const int16_t> words(model.words);
  for (int64_t k = 0; k < a.keyframeCount; ++k) {
    // An index into model.words. It lies inside them because ReadAnimations made the block reach
    // past the last keyframe's start of each undamaged animation; subspan relies on that.
    const int64_t start = a.firstWord + k * a.keyframeWords - model.wordsStart;
    // The start is enough of a key, since version and part count are the same for the whole model.
    if (good.contains(start)) continue;
    const int64_t used = DecodeKeyframe(model.version, words.subspan(static_cast<size_t>(start)),
                                        model.partCount, scratch);
    // The missing word is -1 - used, counted from start; adding wordsStart turns it into a place
    // in the level's frames. The block has room for the longest possible keyframe unless the
    // frames themselves end, so a failure here means the latter.
    if (used < 0) {
      a.damage = RangeError(Cat(where, "its keyframe ", k, " would need frame word ",
                                model.wordsStart + start - 1 - used,
                                ", past the end of the frames (", frameWords, " words)"));
      return;
    }
    good.insert(start);
  }
}

}  // namespace

int64_t KeyframeCount(int32_t firstTick, int32_t lastTick, int32_t rate) {
  if (rate <= 0 || lastTick < firstTick) return 0;
  // Adding rate - 1 rounds the division up: ticks 0 to 10 at rate 4 give 13 / 4 + 1 = 4 keyframes,
  // at ticks 0, 4, 8 and 12.
  return (int64_t{lastTick} - firstTick + rate - 1) / rate + 1;
}

int32_t DecodeRotation(LevelVersion version, std::span<const int16_t> words,
                       std::array<int32_t, 3>& angles) {
  const FrameLayout& frames = LayoutOf(version).frames;
  auto word = [&](size_t i) { return static_cast<uint16_t>(words[i]); };
  if (frames.swappedTwoWordsOnly) {
    if (words.size() < 2) return 0;
    angles = ThreeAxes(word(1), word(0));  // stored with the two words swapped
    return 2;
  }
  if (words.empty()) return 0;
  const uint16_t w0 = word(0);
  const uint16_t axis = w0 & kAxisBits;
  if (axis == 0) {
    if (words.size() < 2) return 0;
    angles = ThreeAxes(w0, word(1));
    return 2;
  }
  // The layout's units per turn for this form: 4096 in TR4 and TRC, 1024 in the others.
  const int32_t units = frames.oneAxisUnitsPerTurn;
  // The mask drops the axis bits, which needs units to be a power of two. 0x4400 with 4096 units
  // and 0x4100 with 1024 both give 1024 about x, a quarter turn.
  const int32_t angle = (w0 & (units - 1)) * (kAngleUnitsPerTurn / units);
  angles = {axis == kAboutX ? angle : 0, axis == kAboutY ? angle : 0,
            axis == kAboutX || axis == kAboutY ? 0 : angle};
  return 1;
}

int64_t DecodeKeyframe(LevelVersion version, std::span<const int16_t> words, int32_t parts,
                       Keyframe& out) {
  const int64_t header = FrameHeaderWords(version);
  const auto size = static_cast<int64_t>(words.size());
  // Must come before the reads of words 6 to 8. The first missing index is size itself.
  if (size < header) return -1 - size;
  out.rootOffset = {words[6], words[7], words[8]};
  out.angles.resize(static_cast<size_t>(std::max(parts, 0)));
  int64_t cursor = header;
  for (auto& angles : out.angles) {
    const int32_t used =
        DecodeRotation(version, words.subspan(static_cast<size_t>(cursor)), angles);
    // After a 9-word header and a two-word rotation the cursor is 11; if only 12 words are there
    // and the next rotation needs two, word 12 is missing and the result is -13. `out` is then
    // partly overwritten.
    if (used == 0) {
      // Every form's first word is there when cursor < size: the second is missing.
      return -1 - (cursor < size ? cursor + 1 : cursor);
    }
    cursor += used;
  }
  return cursor;
}

// The pointer leads into `animations` and holds only until that vector changes. The `next` of an
// undamaged animation is found here, as CheckRecord kept it within the model's run.
const Animation* ModelAnimations::Find(int64_t index) const {
  for (const Animation& a : animations) {
    if (a.index == index) return &a;
  }
  return nullptr;
}

Keyframe ModelAnimations::KeyframeOf(const Animation& animation, int64_t k) const {
  Keyframe keyframe;
  const int64_t start = animation.firstWord + k * animation.keyframeWords - wordsStart;
  // The order of these tests matters: start must be known to lie within words before subspan is
  // formed from it.
  if (animation.damage || k < 0 || k >= animation.keyframeCount || start < 0 ||
      start >= static_cast<int64_t>(words.size()) ||
      DecodeKeyframe(version, std::span(words).subspan(static_cast<size_t>(start)), partCount,
                     keyframe) < 0) {
    throw RangeError(Cat(fileName, ": ", name, ", animation ", animation.index, ": keyframe ", k,
                         " cannot be read (it has ", animation.keyframeCount, ")"));
  }
  return keyframe;
}

ModelAnimations ReadAnimations(ByteReader& file, int64_t tailOffset, const LevelObjects& objects,
                               const ObjectEntry& entry) {
  ModelAnimations model;
  model.version = objects.version;
  model.fileName = objects.fileName;
  model.name = entry.Name();
  if (entry.kind != ObjectKind::kModel || entry.record < 0 ||
      static_cast<size_t>(entry.record) >= objects.models.size()) {
    return model;
  }
  const ModelRecord& record = objects.models[static_cast<size_t>(entry.record)];
  model.partCount = record.meshCount;
  if (record.firstAnimation == kNoAnimation) return model;

  const LevelTail tail = WalkTail(file, objects.version, tailOffset, TailPart::kFrames);
  const TailSection& section = tail[TailPart::kAnimations];
  const int64_t first = record.firstAnimation;
  // Keeps end above first, since EndOfAnimations returns either the count or a value greater than
  // first; at least one record is then read.
  if (first >= section.count) {
    throw RangeError(Cat(objects.fileName, ": ", model.name, ": its first animation ", first,
                         " lies past the animation list (", section.count, " animations)"));
  }
  const int64_t end = EndOfAnimations(objects, record.firstAnimation, section.count);
  const AnimationRecordLayout& layout = AnimationLayoutOf(objects.version);
  const int64_t recordsAt = section.offset + first * layout.size;
  const std::vector<uint8_t> records =
      ReadBytes(file, recordsAt, (end - first) * layout.size, "the animations");

  const int64_t frameWords = tail[TailPart::kFrames].count;
  model.animations.resize(static_cast<size_t>(end - first));
  // These starting values leave highest below lowest when no animation is undamaged, and the
  // frames are then not read at all.
  int64_t lowest = std::numeric_limits<int64_t>::max();
  int64_t highest = 0;
  // The most words a keyframe can need, as no rotation takes more than two. The real length is
  // known only after decoding, so the block is sized by this and cut at the end of the frames.
  const int64_t longest = FrameHeaderWords(objects.version) + 2 * int64_t{model.partCount};
  for (int64_t i = 0; i < end - first; ++i) {
    Animation& a = model.animations[static_cast<size_t>(i)];
    a.index = static_cast<int32_t>(first + i);
    a.record = ParseRecord(&records[static_cast<size_t>(i * layout.size)], layout);
    a.record.fileOffset = recordsAt + i * layout.size;
    CheckRecord(a, model, first, end, frameWords,
                Cat(objects.fileName, ": ", model.name, ", animation ", a.index, ": "));
    if (a.damage) continue;
    lowest = std::min(lowest, a.firstWord);
    highest = std::max(
        highest,
        std::min(frameWords, a.firstWord + (a.keyframeCount - 1) * a.keyframeWords + longest));
  }
  if (highest <= lowest) return model;

  // One read for the keyframes of all the model's animations.
  model.wordsStart = lowest;
  const std::vector<uint8_t> block = ReadBytes(file, tail[TailPart::kFrames].offset + 2 * lowest,
                                               2 * (highest - lowest), "the frames");
  model.words.resize(block.size() / 2);
  for (size_t w = 0; w < model.words.size(); ++w) model.words[w] = LoadI16(&block[2 * w]);
  std::unordered_set<int64_t> good;
  for (Animation& a : model.animations) {
    // Records damaged earlier were left out of lowest and highest, so their keyframes may lie
    // outside the block.
    if (a.damage) continue;
    CheckKeyframes(a, model, frameWords,
                   Cat(objects.fileName, ": ", model.name, ", animation ", a.index, ": "), good);
  }
  return model;
}

ModelAnimations ReadAnimations(const LevelData& level, const LevelObjects& objects,
                               const ObjectEntry& entry) {
  // In a TR4 or TRC level tailOffset counts within the unpacked level data, not the file, so it
  // fits only a reader over that data.
  return ReadLevelPart(level, "animations", [&](ByteReader& file) {
    return ReadAnimations(file, level.tailOffset, objects, entry);
  });
}

}  // namespace facetwell
