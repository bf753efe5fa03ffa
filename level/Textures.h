// The level's textures, read when the textured view first needs them: the
// object textures (which piece of which texture page a textured face shows)
// and the texture pages, each page at most once per level, turned into one
// 32-bit texel format. File/Open reads none of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/Errors.h"
#include "level/LevelData.h"
#include "level/LevelLayout.h"
#include "level/Palette.h"

namespace facetwell {

inline constexpr int kPageSide = 256;  // a page is 256 × 256 texels
inline constexpr int kPageTexels = kPageSide * kPageSide;
inline constexpr int kPage8Bytes = kPageTexels;       // palette indices
inline constexpr int kPage16Bytes = 2 * kPageTexels;  // ARGB 1-5-5-5
inline constexpr int kPage32Bytes = 4 * kPageTexels;  // B, G, R, A (TR4 and TRC)
// The bytes of an object texture of PHD/TUB, TR2 and TR3 (20; 38 in a TR4
// level, 40 in a TRC one), the smallest of them.
inline constexpr int kObjectTextureBytes = kTr2Layout.RecordBytes(TailPart::kObjectTextures);

// A texel of a converted page: 0xAARRGGBB with alpha 0xFF (opaque) or 0
// (transparent: index 0 of an 8-bit page, bit 15 clear in a 16-bit one). A
// transparent texel keeps its colour, which a piece of attribute 0 shows.
using Texel = uint32_t;
inline constexpr Texel kOpaque = 0xFF000000;

// One corner of a piece: the texel position times 256 (the high byte is the
// column or the row, the low byte marks the edge).
struct TextureCorner {
  uint16_t u = 0;
  uint16_t v = 0;
  bool operator==(const TextureCorner&) const = default;
};

// An object texture: a piece of a texture page (20 bytes in the file; in a
// TR4 or TRC level a flags word lies between the page and the corners, and
// bytes this viewer does not need follow them).
struct ObjectTexture {
  uint16_t attribute = 0;  // 0 opaque, 1 transparent texels see-through, 2 additive
  uint16_t page = 0;  // as stored: the page number is bits 0 to 14 (bit 15 marks a TR4 triangle)
  std::array<TextureCorner, 4> corners{};  // a triangle uses the first three
  [[nodiscard]] int PageNumber() const { return page & 0x7FFF; }
  bool operator==(const ObjectTexture&) const = default;
};

// A page as 65536 texels, row by row from the top.
using TexturePage = std::vector<Texel>;

// An 8-bit page through the level's palette; index 0 is transparent.
TexturePage ConvertPage8(std::span<const uint8_t> bytes, const Palette& palette);
// A 16-bit page: ARGB 1-5-5-5, bit 15 opaque, each 5-bit channel scaled to 0-255.
TexturePage ConvertPage16(std::span<const uint8_t> bytes);
// A 32-bit page of a TR4 or TRC level: B, G, R, A bytes; an alpha of 128 or
// more is opaque, anything less transparent, its colour kept as with the
// other pages (the game ignores the alpha on a piece of attribute 0).
TexturePage ConvertPage32(std::span<const uint8_t> bytes);

// Why textured faces and sprites cannot show their textures
// (LevelTextures::MissingProblem).
struct MissingTextures {
  // The section's or the first bad value's own error, the same for every
  // face it keeps from its texture.
  RunError cause;
  // Those words for the faces: the section named once, or the first face
  // with how many more name the same value.
  RunError message;
};

// What a textured face's object texture index leads to: the piece and its
// page, both or neither.
struct TextureLookup {
  const ObjectTexture* texture = nullptr;
  const Texel* page = nullptr;  // kPageTexels texels
  [[nodiscard]] bool found() const { return page != nullptr; }
};

// The program's cache of one level's textures: dropped (Reset) when another
// level is shown.
class LevelTextures {
 public:
  // Forgets everything read.
  void Reset();

  // Reads what faces showing the object textures `indices` need and has not
  // been read yet: the object textures from the level data, then the pages
  // those faces use from the level's file, each opened again through
  // ReadLevelPart only when something in it is missing. (A TR4 or TRC level
  // holds its pages in one compressed chunk, which is unpacked once, all its
  // pages with it; its object textures lie in the level data unpacked on
  // File/Open.) An index is taken by the bits of the layout's
  // textureIndexMask. Raises only what ReadLevelPart raises (no level open, a
  // level of no known version, a file that vanished or changed its size, out
  // of memory reading "the object textures" or "the texture pages") or the
  // file error of a read that comes short because the file changed under it;
  // what was read whole before stays. Damage in the file (the sections behind the
  // mesh pointers running past its end or with a negative count, a page past
  // the file's end) is not raised here: it is kept, never read again, and
  // Problem gives it for the faces it concerns.
  // `pages` are read too, besides those of the object textures (the pages
  // of sprites).
  void Load(const LevelData& level, std::span<const uint16_t> indices,
            std::span<const int> pages = {});

  // The object texture `index` and its page as Load read them; neither when
  // a face cannot show it. Never raises; cheap enough for every face drawn.
  [[nodiscard]] TextureLookup Find(uint16_t index) const;
  // Why Find finds nothing for `index`: the range error for an index past the
  // object textures or a page number past the level's pages, the kept error
  // of a damaged section or page, or the file error when Load has not read
  // them; none when Find finds it. Never raises; it words the message, so it
  // is asked for the face an error names, not for every face.
  [[nodiscard]] std::optional<RunError> Problem(uint16_t index) const;
  // The one message for the textured faces showing `surfaces` and the
  // sprites on `spritePages` that Find and Page find nothing for (drawn and
  // written white); none when every one is found. A damaged section they
  // share (the object textures, a TR4 or TRC level's page chunk) is named
  // once, as the section ("...; textured faces show white"); else the first
  // bad value met, with the face `faceName(k)` names (k counting `surfaces`)
  // and how many more name the same value ("… and 334 more faces name page
  // 19917") and how many others show white; without `faceName`, the face
  // goes unnamed. Never raises.
  [[nodiscard]] std::optional<MissingTextures> MissingProblem(
      std::span<const uint16_t> surfaces, std::span<const int> spritePages,
      const std::function<std::string(size_t)>& faceName) const;

  // Reads the object textures and every page of the level not read yet (for
  // the textures window and the command line's pages), opening the file
  // again only when a page is missing, up to the first page that lies past
  // the end of the file.
  // Raises and keeps errors as Load does.
  void LoadAllPages(const LevelData& level);
  // The object textures read, in file order; empty before they are read or
  // when their section is damaged (ObjectTexturesProblem).
  [[nodiscard]] std::span<const ObjectTexture> ObjectTextures() const { return objectTextures_; }
  [[nodiscard]] const std::optional<RunError>& ObjectTexturesProblem() const {
    return objectTexturesProblem_;
  }
  // Page `page`'s texels as read (kPageTexels of them); null when it was not
  // read or could not be, PageProblem telling why.
  [[nodiscard]] const Texel* Page(int page) const;
  [[nodiscard]] std::optional<RunError> PageProblem(int page) const;

  [[nodiscard]] bool ObjectTexturesRead() const { return objectTexturesRead_; }
  // The pages read and converted so far.
  [[nodiscard]] int PagesRead() const;
  // The bytes of texels and records held, to check that nothing is allocated
  // beyond what the file can hold: 4 bytes of texel per byte of page read
  // (per unpacked byte in a TR4 or TRC level), and at most a record's 20
  // bytes per object texture.
  [[nodiscard]] int64_t BytesHeld() const;

 private:
  struct PageSlot {
    TexturePage texels;
    std::optional<RunError> problem;
  };
  void ReadObjectTextures(const LevelData& level);
  void ReadObjectTextures(const LevelData& level, ByteReader& file);
  // `file`: the level's file, as ReadLevelPart opens it again.
  void ReadPage(const LevelData& level, ByteReader& file, int page);
  void ReadPageChunk(const LevelData& level, ByteReader& file);

  std::string fileName_;
  int32_t pageCount_ = 0;
  uint16_t indexMask_ = 0x7FFF;
  // A TR4 or TRC level's page chunk: unpacked at most once, or its damage kept.
  bool pageChunkRead_ = false;
  std::optional<RunError> pageChunkProblem_;
  bool objectTexturesRead_ = false;
  std::vector<ObjectTexture> objectTextures_;
  std::optional<RunError> objectTexturesProblem_;
  std::map<int, PageSlot> pages_;
};

}  // namespace facetwell
