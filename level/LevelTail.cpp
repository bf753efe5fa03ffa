/*
 * Finds where each section behind the mesh pointers lies by following the version's layout table
 * step by step. A running position passes over each step's skip, mark, count and records, and
 * every section must fit in the file before the walk goes on. Bytes are only peeked at, so the
 * reader's own position stays put. The walk ends at the requested section; those after it keep
 * walked false.
 */
#include "level/LevelTail.h"

#include <algorithm>
#include <span>

#include "base/Errors.h"

namespace facetwell {

const char* TailPartName(TailPart part) {
  const auto index = static_cast<size_t>(part);
  return index < kTailPartNames.size() ? kTailPartNames[index] : "a section";
}

LevelTail WalkTail(const ByteReader& file, LevelVersion version, int64_t start, TailPart last) {
  LevelTail tail;
  const int64_t size = file.Size();
  int64_t position = start;
  int64_t boxes = 0;
  for (const TailStep& step : LayoutOf(version).tail) {
    TailSection& section = tail.sections[static_cast<size_t>(step.part)];
    section.recordSize = step.size;
    position += step.skip;
    if (step.mark != nullptr) {
      std::array<uint8_t, 4> mark{};
      const auto bytes = std::span(mark).first(static_cast<size_t>(step.markSize));
      // A mark cut off by the file's end and a mark with other bytes raise the same error.
      if (!file.Peek(position, bytes) ||
          !std::equal(bytes.begin(), bytes.end(), step.mark, step.mark + step.markSize)) {
        throw FileError(Cat("the bytes ", step.mark, " that begin ", TailPartName(step.part),
                            " of ", file.Name(), " are not at offset ", position));
      }
      position += step.markSize;
    }
    if (step.kind == TailStep::kCounted) {
      uint8_t b[4];
      if (!file.Peek(position, b)) {
        // The file ends before the count: it is cut short, whatever its counts say.
        const int64_t missing = position + 4 - size;
        // In a file of 100 bytes with a count at offset 97, missing is 97 + 4 - 100 = 1, which
        // takes the singular wording.
        throw FileError(Cat(file.Name(), " is cut short: it ends at byte ", size,
                            ", but the level needs ", missing,
                            missing == 1 ? " more byte" : " more bytes", " for the count of ",
                            TailPartName(step.part), " at offset ", position));
      }
      section.countOffset = position;
      section.count = LoadI32(b);
      position += 4;
      if (section.count < 0) {
        throw RangeError(Cat(file.Name(), " gives ", section.count, " records for ",
                             TailPartName(step.part), " at offset ", section.countOffset,
                             "; a count cannot be negative"));
      }
      // Kept for later kPerBox steps, which store no count of their own; the layout must therefore
      // list the boxes before them.
      if (step.part == TailPart::kBoxes) boxes = section.count;
    } else {
      section.count = step.kind == TailStep::kPerBox ? boxes : 1;
    }
    section.offset = position;
    // Both factors are below 2^31 and 2^14, so the product cannot overflow.
    const int64_t bytes = section.count * step.size;
    // Comparing with the bytes left also catches a position already past the end: the difference
    // is then negative, and even an empty section fails.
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
  // Reached only when no step of the layout is the wanted part. The + 4 drops the leading "the "
  // of its name, so "the models" becomes "models".
  throw RangeError(Cat(file.Name(), " is a ", VersionLabel(version), ", which holds no ",
                       TailPartName(last) + 4, " behind its mesh pointers"));
}

}  // namespace facetwell
