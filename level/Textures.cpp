/*
 * Converts stored texture pages of three formats to one texel form and answers what each face or
 * sprite can show. Load and LoadAllPages do the reading and also set the file name, page count and
 * index mask that the lookups use, so one of them has to run first. Damage found in a section or
 * page is kept beside the data, and the lookups hand it back. Find and Page give plain pointers
 * for drawing, while the problem methods word the reason when those come back empty. Nothing here
 * compares one level with another, so Reset has to come between levels.
 */
#include "level/Textures.h"

#include <algorithm>
#include <set>

#include "base/ByteReader.h"
#include "base/LittleEndian.h"
#include "level/Chunk.h"
#include "level/LevelReader.h"
#include "level/LevelTail.h"

namespace facetwell {

namespace {

// 0 to 31 scaled to 0 to 255, rounded.
constexpr std::array<uint8_t, 32> kFiveBits = [] {
  std::array<uint8_t, 32> table{};
  // Adding 15, half of 31 rounded down, before the division rounds to the nearest value: 16 gives
  // 4095 / 31 = 132 (exactly 131.6), and 31 gives 7920 / 31 = 255, so full brightness is kept.
  for (int i = 0; i < 32; ++i)
    table[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 255 + 15) / 31);
  return table;
}();

Texel TexelOf(uint8_t red, uint8_t green, uint8_t blue, bool opaque) {
  return (opaque ? kOpaque : 0) | (Texel{red} << 16) | (Texel{green} << 8) | Texel{blue};
}

}  // namespace

TexturePage ConvertPage8(std::span<const uint8_t> bytes, const Palette& palette) {
  std::array<Texel, 256> colours;
  // The palette is converted once into a table, so each of the 65536 texels costs one lookup.
  // Entry 0 loses only its alpha and keeps its palette colour.
  for (size_t i = 0; i < colours.size(); ++i) {
    const PaletteEntry& entry = palette[i];
    colours[i] = TexelOf(entry.red, entry.green, entry.blue, i != 0);
  }
  TexturePage page(kPageTexels);
  // The page has its full size whatever the input: texels without bytes stay 0 (transparent
  // black), and bytes past the page are ignored.
  const size_t texels = std::min(bytes.size(), page.size());
  for (size_t i = 0; i < texels; ++i) page[i] = colours[bytes[i]];
  return page;
}

TexturePage ConvertPage16(std::span<const uint8_t> bytes) {
  TexturePage page(kPageTexels);
  const size_t texels = std::min(bytes.size() / 2, page.size());
  for (size_t i = 0; i < texels; ++i) {
    // Red lies in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. The word 0xFC00 has bit 15
    // set and red 31, so it becomes 0xFFFF0000.
    const uint16_t word = LoadU16(&bytes[2 * i]);
    page[i] = TexelOf(kFiveBits[(word >> 10) & 31], kFiveBits[(word >> 5) & 31],
                      kFiveBits[word & 31], (word & 0x8000) != 0);
  }
  return page;
}

TexturePage ConvertPage32(std::span<const uint8_t> bytes) {
  TexturePage page(kPageTexels);
  const size_t texels = std::min(bytes.size() / 4, page.size());
  for (size_t i = 0; i < texels; ++i) {
    const uint32_t word = LoadU32(&bytes[4 * i]);
    // Read as a little-endian word, B, G, R, A already stands as 0xAARRGGBB, so only the alpha
    // changes: 0x80112233 becomes 0xFF112233 and 0x7F112233 becomes 0x00112233.
    page[i] = (word & 0x00FFFFFF) | ((word >> 24) >= 0x80 ? kOpaque : 0);
  }
  return page;
}

// Assigning a fresh object returns each member to its initial value, the read flags and kept
// errors too. Pointers handed out by Find or Page must not be used after it.
void LevelTextures::Reset() { *this = LevelTextures(); }

int LevelTextures::PagesRead() const {
  return static_cast<int>(std::count_if(pages_.begin(), pages_.end(),
                                        [](const auto& slot) { return !slot.second.problem; }));
}

// The bound of BytesHeld: an object texture held takes no more than its record.
static_assert(sizeof(ObjectTexture) <= kObjectTextureBytes);

int64_t LevelTextures::BytesHeld() const {
  // Capacity is counted rather than size, as it is what the vectors have really allocated.
  auto bytes = static_cast<int64_t>(objectTextures_.capacity() * sizeof(ObjectTexture));
  for (const auto& [number, slot] : pages_) {
    bytes += static_cast<int64_t>(slot.texels.capacity() * sizeof(Texel));
  }
  return bytes;
}

void LevelTextures::Load(const LevelData& level, std::span<const uint16_t> indices,
                         std::span<const int> pages) {
  fileName_ = level.fileName;
  pageCount_ = level.pageCount;
  // Set before the loop over the indices, which masks with it.
  indexMask_ = LayoutOf(level.version).textureIndexMask;
  // The level is opened again only when something is missing.
  if (!objectTexturesRead_ && !indices.empty()) ReadObjectTextures(level);
  // A set, because many faces share a page: each is read once, in ascending order and so forwards
  // through the file.
  std::set<int> wanted;
  for (const int page : pages) {
    // These numbers come straight from the caller and may be negative. A damaged page has a slot
    // too, so contains also keeps it from being tried again.
    if (page >= 0 && page < pageCount_ && !pages_.contains(page)) wanted.insert(page);
  }
  if (!objectTexturesProblem_) {
    for (uint16_t surface : indices) {
      // With a mask of 0x7FFF, the word 0x8005 means object texture 5. An index past the list is
      // skipped here and left for Problem to explain.
      const uint16_t index = surface & indexMask_;
      if (index >= objectTextures_.size()) continue;
      const int page = objectTextures_[index].PageNumber();
      if (page < pageCount_ && !pages_.contains(page)) wanted.insert(page);
    }
  }
  if (wanted.empty()) return;
  if (LayoutOf(level.version).pages == PageForm::k32BitChunks) {
    // A failed chunk leaves no pages, so its pages are wanted again at every call; this flag is
    // what stops the file from being opened and unpacked each time.
    if (!pageChunkRead_) {
      ReadLevelPart(level, "texture pages", LevelBytes::kFile,
                    [&](ByteReader& file) { ReadPageChunk(level, file); });
    }
    return;
  }
  ReadLevelPart(level, "texture pages", LevelBytes::kFile, [&](ByteReader& file) {
    for (int page : wanted) ReadPage(level, file, page);
  });
}

void LevelTextures::LoadAllPages(const LevelData& level) {
  fileName_ = level.fileName;
  pageCount_ = level.pageCount;
  indexMask_ = LayoutOf(level.version).textureIndexMask;
  if (!objectTexturesRead_) ReadObjectTextures(level);
  if (LayoutOf(level.version).compressed) {
    if (!pageChunkRead_ && pageCount_ > 0) {
      ReadLevelPart(level, "texture pages", LevelBytes::kFile,
                    [&](ByteReader& file) { ReadPageChunk(level, file); });
    }
    return;
  }
  // The pages lie one after another: past the first that runs past the end
  // of the file, none is there (a PHD/TUB count may be far larger than its file).
  int first = 0;  // the first page not read whole
  while (first < pageCount_ && Page(first) != nullptr) ++first;
  // The search above stops at an unread page or a damaged one. A slot at that place means damage,
  // and then nothing behind it is worth opening the file for.
  if (first >= pageCount_ || pages_.contains(first)) return;  // all read, or one past the end
  ReadLevelPart(level, "texture pages", LevelBytes::kFile, [&](ByteReader& file) {
    for (int page = first; page < pageCount_; ++page) {
      // Load may already have read single pages further on, so those are skipped. Afterwards the
      // slot exists, as ReadPage stores either texels or a problem unless it raises.
      if (!pages_.contains(page)) ReadPage(level, file, page);
      if (pages_[page].problem) break;
    }
  });
}

// Unread and damaged pages both give null. Map entries stay in place when others are added, so a
// pointer from here outlives later page reads.
const Texel* LevelTextures::Page(int page) const {
  const auto slot = pages_.find(page);
  if (slot == pages_.end() || slot->second.problem) return nullptr;
  return slot->second.texels.data();
}

std::optional<RunError> LevelTextures::PageProblem(int page) const {
  if (page < 0 || page >= pageCount_) {
    return RangeError(
        Cat("texture page ", page, " lies past the ", pageCount_, " texture pages of ", fileName_));
  }
  const auto slot = pages_.find(page);
  if (slot == pages_.end()) {
    if (pageChunkProblem_) return pageChunkProblem_;
    // Behind a page past the end of the file, the same holds for this one.
    const auto before = pages_.lower_bound(page);
    // LoadAllPages stops at the first page past the end and marks only that one. If page 5 is
    // marked and nothing later has a slot, asking for page 900 steps back to page 5 and gives its
    // error.
    if (before != pages_.begin() && std::prev(before)->second.problem) {
      return std::prev(before)->second.problem;
    }
    return FileError(Cat("texture page ", page, " of ", fileName_, " has not been read"));
  }
  return slot->second.problem;
}

void LevelTextures::ReadObjectTextures(const LevelData& level) {
  ReadLevelPart(level, "object textures",
                [&](ByteReader& file) { ReadObjectTextures(level, file); });
}

void LevelTextures::ReadObjectTextures(const LevelData& level, ByteReader& file) {
  TailSection section;
  // Only errors from locating the section are kept. A short read further down goes to the caller
  // with the read flag still false, so the next call tries again.
  try {
    if (level.tailOffset <= 0) {
      throw FileError(Cat("the object textures of ", level.fileName,
                          " cannot be found: the level was not read to the end of its mesh "
                          "pointers"));
    }
    // The walk checks every count against the file's size, so the records
    // below are never more than the file holds.
    section = WalkTail(file, level.version, level.tailOffset,
                       TailPart::kObjectTextures)[TailPart::kObjectTextures];
  } catch (const RunError& error) {
    // Marked as read although it failed, so the damaged section is not walked again. Returning
    // normally lets Load go on to the pages of sprites.
    objectTexturesRead_ = true;
    objectTexturesProblem_ = error;
    return;
  }
  const LevelLayout& layout = LayoutOf(level.version);
  const auto recordBytes = static_cast<size_t>(section.recordSize);
  const auto corners = static_cast<size_t>(layout.objectTextureCornersAt);
  std::vector<uint8_t> bytes(static_cast<size_t>(section.count) * recordBytes);
  file.Seek(section.offset);
  file.Read(bytes);
  std::vector<ObjectTexture> textures(static_cast<size_t>(section.count));
  for (size_t i = 0; i < textures.size(); ++i) {
    // The stride is the record size of the section and the corners start where the layout says, so
    // the longer records work with the same loop.
    const uint8_t* record = &bytes[i * recordBytes];
    ObjectTexture& texture = textures[i];
    texture.attribute = LoadU16(record);
    texture.page = LoadU16(record + 2);
    for (size_t k = 0; k < texture.corners.size(); ++k) {
      // Each corner takes 4 bytes, u then v. With the corners at byte 4, the last has u at 16 and
      // v at 18, which ends a 20-byte record.
      texture.corners[k] = {LoadU16(record + corners + 4 * k),
                            LoadU16(record + corners + 2 + 4 * k)};
    }
  }
  // The list is built aside and the flag set last, so a read that raises leaves the members as
  // they were.
  objectTextures_ = std::move(textures);
  objectTexturesRead_ = true;
}

void LevelTextures::ReadPage(const LevelData& level, ByteReader& file, int page) {
  const bool eightBit = LayoutOf(level.version).pages == PageForm::k8Bit;
  const int64_t size = eightBit ? kPage8Bytes : kPage16Bytes;
  // The 16-bit pages follow all the 8-bit ones.
  const int64_t first =
      eightBit ? level.pagesOffset : level.pagesOffset + int64_t{level.pageCount} * kPage8Bytes;
  // In a 16-bit level of 10 pages, page 3 starts 10 * 65536 + 3 * 131072 = 1048576 bytes after
  // pagesOffset. The sum is 64-bit because a page number up to 32767 times 131072 does not fit in
  // 32 bits.
  const int64_t offset = first + int64_t{page} * size;
  // A page that lies only partly in the file counts as missing; one ending exactly at the file's
  // end is read.
  if (offset + size > level.fileSize) {
    pages_[page].problem = FileError(
        Cat("texture page ", page, " of ", level.fileName, " would lie at offset ", offset, " to ",
            offset + size, ", past the end of the file (", level.fileSize, " bytes)"));
    return;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  file.Seek(offset);
  // If this raises, no slot has been made for the page, so a later call can read it again.
  file.Read(bytes);
  pages_[page].texels = eightBit ? ConvertPage8(bytes, level.LevelPalette) : ConvertPage16(bytes);
}

void LevelTextures::ReadPageChunk(const LevelData& level, ByteReader& file) {
  pageChunkRead_ = true;
  try {
    file.Seek(level.pagesOffset);
    const ChunkHeader chunk = ReadChunkHeader(file, "the 32-bit page chunk");
    const int64_t expected = int64_t{pageCount_} * kPage32Bytes;
    // The sizes must agree before anything is unpacked, because the loop below cuts the result
    // into whole pages: 2 pages need exactly 524288 bytes.
    if (int64_t{chunk.unpacked} != expected) {
      throw FileError(Cat("the 32-bit page chunk of ", level.fileName, " (header at offset ",
                          chunk.offset, ") declares ", chunk.unpacked, " unpacked bytes, but its ",
                          pageCount_, " pages take ", expected));
    }
    const std::vector<uint8_t> bytes = UnpackChunk(file, chunk);
    for (int page = 0; page < pageCount_; ++page) {
      pages_[page].texels = ConvertPage32(
          std::span(bytes).subspan(static_cast<size_t>(page) * kPage32Bytes, kPage32Bytes));
    }
  } catch (const RunError& error) {
    // Either all pages of the chunk are kept or none. The lookups give the chunk's error only for
    // a page without a slot, so clearing is what lets it through.
    pages_.clear();
    pageChunkProblem_ = error;
  }
}

// Its checks match those of Problem one for one. MissingProblem relies on this when it
// dereferences Problem's answer, so a new reason for finding nothing has to be added to both.
TextureLookup LevelTextures::Find(uint16_t surface) const {
  const uint16_t index = surface & indexMask_;
  if (!objectTexturesRead_ || objectTexturesProblem_ || index >= objectTextures_.size()) return {};
  const ObjectTexture& texture = objectTextures_[index];
  if (texture.PageNumber() >= pageCount_) return {};
  const auto slot = pages_.find(texture.PageNumber());
  if (slot == pages_.end() || slot->second.problem) return {};
  return {&texture, slot->second.texels.data()};
}

std::optional<RunError> LevelTextures::Problem(uint16_t surface) const {
  const uint16_t index = surface & indexMask_;
  // Asked before the range check, since an unread list is empty and would make every index look
  // out of range.
  if (!objectTexturesRead_) {
    return FileError(Cat("the object textures of ", fileName_, " have not been read"));
  }
  if (objectTexturesProblem_) return objectTexturesProblem_;
  if (index >= objectTextures_.size()) {
    return RangeError(Cat(
        "object texture ", index, " lies past the ", objectTextures_.size(), " object textures of ",
        fileName_,
        objectTextures_.empty() ? std::string() : Cat(" (0 to ", objectTextures_.size() - 1, ")")));
  }
  const int page = objectTextures_[index].PageNumber();
  if (page >= pageCount_) {
    return RangeError(
        Cat("object texture ", index, " uses texture page ", page, ", but ", fileName_, " has ",
            pageCount_ <= 0 ? std::string("no texture pages")
                            : Cat(pageCount_, pageCount_ == 1 ? " texture page" : " texture pages",
                                  " (0 to ", pageCount_ - 1, ")")));
  }
  const auto slot = pages_.find(page);
  if (slot == pages_.end()) {
    if (pageChunkProblem_) return pageChunkProblem_;
    return FileError(Cat("texture page ", page, " of ", fileName_, " has not been read"));
  }
  return slot->second.problem;
}

std::optional<MissingTextures> LevelTextures::MissingProblem(
    std::span<const uint16_t> surfaces, std::span<const int> spritePages,
    const std::function<std::string(size_t)>& faceName) const {
  // What keeps a face or a sprite from its texture: a section they share,
  // or one bad value (an object texture index, a page number).
  enum class Cause : uint8_t { kSection, kIndex, kPage };
  struct Missing {
    Cause cause;
    int value;
    size_t face;  // its place in `surfaces`; a sprite's lies past them
  };
  auto causeOf = [&](uint16_t surface, size_t face) -> std::optional<Missing> {
    if (Find(surface).found()) return std::nullopt;
    const uint16_t index = surface & indexMask_;
    if (!objectTexturesRead_ || objectTexturesProblem_) return Missing{Cause::kSection, 0, face};
    if (index >= objectTextures_.size()) return Missing{Cause::kIndex, index, face};
    const int page = objectTextures_[index].PageNumber();
    // A page number past the count is the object texture's own bad value, even when the chunk is
    // damaged too. Below the count, only a damaged chunk makes the cause a shared one.
    if (page >= pageCount_ || pageChunkProblem_ == std::nullopt) {
      return Missing{Cause::kPage, page, face};
    }
    return Missing{Cause::kSection, 0, face};
  };
  std::vector<Missing> missing;
  for (size_t k = 0; k < surfaces.size(); ++k) {
    if (const auto m = causeOf(surfaces[k], k)) missing.push_back(*m);
  }
  for (const int page : spritePages) {
    if (Page(page) != nullptr) continue;
    missing.push_back(
        {page >= 0 && page < pageCount_ && pageChunkProblem_ ? Cause::kSection : Cause::kPage, page,
         surfaces.size()});
  }
  if (missing.empty()) return std::nullopt;
  // A shared section wins wherever it stands in the list, because it explains more than a single
  // bad value does.
  const auto section = std::find_if(missing.begin(), missing.end(),
                                    [](const Missing& m) { return m.cause == Cause::kSection; });
  if (section != missing.end()) {
    // The last case is reached only when the object textures were never read. Only faces report
    // that, so the index into surfaces is valid; a sprite reports a section only with a chunk
    // error set.
    const RunError shared = objectTexturesProblem_ ? *objectTexturesProblem_
                            : pageChunkProblem_    ? *pageChunkProblem_
                                                   : *Problem(surfaces[section->face]);
    return MissingTextures{
        shared, RunError(shared.kind(), Cat(shared.detail(), "; textured faces show white"))};
  }
  const Missing& first = missing.front();
  // Sprites are added after the faces, so a sprite in front means no face is missing its texture.
  const bool sprite = first.face >= surfaces.size();
  const RunError problem = sprite ? *PageProblem(first.value) : *Problem(surfaces[first.face]);
  int64_t same = 0;
  for (const Missing& m : missing) {
    // If the first face names page 19, two more name it and two entries have other causes, same is
    // 3, more is 2 and others is 2.
    if (m.cause == first.cause && m.value == first.value) ++same;
  }
  const int64_t more = same - 1;
  const int64_t others = static_cast<int64_t>(missing.size()) - same;
  const char* what = first.cause == Cause::kIndex ? "object texture " : "page ";
  std::string message =
      sprite || !faceName ? problem.detail() : Cat(faceName(first.face), ": ", problem.detail());
  if (more > 0) {
    const char* things = sprite ? (more == 1 ? " more sprite names " : " more sprites name ")
                                : (more == 1 ? " more face names " : " more faces name ");
    message += Cat(" … and ", more, things, what, first.value);
  }
  if (others > 0) {
    message += Cat("; ", others, others == 1 ? " other shows" : " others show",
                   " white for other missing textures");
  }
  return MissingTextures{problem, RunError(problem.kind(), message)};
}

}  // namespace facetwell
