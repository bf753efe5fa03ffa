#include "mesh/MeshSelection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

#include "base/Errors.h"
#include "mesh/InfoListing.h"

namespace facetwell {

namespace {

// The highest byte offset the decoder reads: it addresses the mesh data as
// bytes 0 to 300000, and a byte must also lie inside the loaded data.
constexpr int32_t kLastMeshDataOffset = 300000;
// Face words are stored in signed 16-bit fields.
constexpr uint16_t kMaxFaceWord = std::numeric_limits<int16_t>::max();

// The count labels, in the window's order.
enum CountLabel { kVertexLabel, kNormalLabel, kRect1Label, kTri1Label, kRect2Label, kTri2Label };

struct Axis {
  std::string_view piece;  // as listed
  char name;
  int16_t MeshVertex::*field;
};
constexpr std::array<Axis, 3> kAxes = {{
    {" x ", 'x', &MeshVertex::x},
    {" y ", 'y', &MeshVertex::y},
    {" z ", 'z', &MeshVertex::z},
}};

// The words of a face in record order: the corner indices, then the surface word.
struct FaceWord {
  std::string_view piece;  // as listed, e.g. ": vertice1: "
  const char* name;        // in messages
};
constexpr std::array<FaceWord, 4> kCornerWords = {{
    {": vertice1: ", "vertice1"},
    {": vertice2: ", "vertice2"},
    {": vertice3: ", "vertice3"},
    {": vertice4: ", "vertice4"},
}};
constexpr FaceWord kTextureWord = {": texture: ", "texture"};
constexpr FaceWord kColourWord = {": color: ", "color"};
constexpr FaceWord kEffectsWord = {": effects: ", "effects"};

// Word w of a face of `info`'s kind: the corners, the surface, the effects word.
const FaceWord& WordOf(const FaceKindInfo& info, int w) {
  if (w < info.corners) return kCornerWords[static_cast<size_t>(w)];
  if (w > info.corners) return kEffectsWord;
  return info.textured ? kTextureWord : kColourWord;
}

// The count label of a kind: they follow the vertex and normal labels in kind order.
CountLabel LabelOf(FaceKind kind) { return static_cast<CountLabel>(int{kRect1Label} + int{kind}); }

// "0x" and four upper-case hex digits, for a face word in a message.
std::string Hex4(uint16_t word) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(word >> shift) & 0xF];
  return text;
}

// Lines a section can add before its capacity stops the decode, for reserving.
size_t LinesFor(int16_t count, int capacity, int linesPerEntry) {
  return static_cast<size_t>(std::clamp<int>(count, 0, capacity + 1)) *
         static_cast<size_t>(linesPerEntry);
}

// Decodes one mesh record into a CurrentMesh, front to back, listing every
// value as it goes (when there is a listing): each value is read, listed, then checked and stored,
// so a failure leaves the failing value's line last and everything stored before it in place.
class RecordDecoder {
 public:
  RecordDecoder(int meshNumber, int32_t recordOffset, std::span<const uint8_t> data,
                const MeshRecordLayout& format, CurrentMesh& mesh, InfoListing* listing,
                MeshListingView* view)
      : meshNumber_(meshNumber),
        recordOffset_(recordOffset),
        format_(format),
        data_(data),
        cursor_(recordOffset),
        mesh_(mesh),
        listing_(listing),
        view_(view) {}

  void Decode() {
    Header();
    Vertices();
    Normals();
    for (const FaceKindInfo& info : kFaceKinds) {
      if (HoldsFaces(format_, info)) {
        Faces(info);
      } else {
        // A list the record does not hold is an empty list.
        SetFaceCount(mesh_, info.kind, 0);
        if (view_) view_->SetCountLabel(LabelOf(info.kind), 0);
      }
    }
  }

 private:
  // "mesh 3 at offset 40: ", the start of every message.
  std::string Where() const {
    return Cat("mesh ", meshNumber_, " at offset ", recordOffset_, ": ");
  }

  // Reads the byte at the cursor and moves on. `what` names the value being
  // read, for the message; it is called only on failure.
  template <class Describe>
  uint8_t Byte(const Describe& what) {
    if (cursor_ < 0) {
      throw RangeError(Cat(Where(), what(), " would need the byte at offset ", cursor_,
                           ", before the start of the mesh data"));
    }
    if (cursor_ > kLastMeshDataOffset) {
      throw RangeError(Cat(Where(), what(), " would need the byte at offset ", cursor_,
                           "; mesh data offsets must lie between 0 and ", kLastMeshDataOffset));
    }
    if (static_cast<size_t>(cursor_) >= data_.size()) {
      throw RangeError(Cat(Where(), what(), " would need the byte at offset ", cursor_,
                           ", past the end of the mesh data (", data_.size(), " bytes)"));
    }
    // The cursor is at most 300000 here, so the step cannot overflow.
    return data_[static_cast<size_t>(cursor_++)];
  }

  // A little-endian 16-bit word: two byte reads, low byte first.
  template <class Describe>
  uint16_t Word(const Describe& what) {
    const uint8_t low = Byte(what);
    const uint8_t high = Byte(what);
    return static_cast<uint16_t>(low | (high << 8));
  }

  template <class Describe>
  int16_t SignedWord(const Describe& what) {
    return static_cast<int16_t>(Word(what));
  }

  void Header() {
    std::array<uint8_t, 10> header;
    for (uint8_t& byte : header) byte = Byte([] { return "the header"; });
    if (listing_) listing_->AddHeader(header);
  }

  void Vertices() {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([] { return "the vertex count"; });
    mesh_.vertexCount = count;
    if (view_) view_->SetCountLabel(kVertexLabel, count);
    if (listing_) listing_->AddHeading("# Vertex: ", count, offset);
    Coordinates("vertex", "vertices", count, kMaxVertices, mesh_.vertices);
  }

  void Normals() {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([] { return "the normal count"; });
    mesh_.normalCount = count;
    if (listing_) listing_->AddHeading("# normal: ", count, offset);
    if (view_) view_->SetCountLabel(kNormalLabel, count);
    if (count >= 0) {
      Coordinates("normal", "normals", count, kMaxNormals, mesh_.normals);
      return;
    }
    // A negative count announces -count single values, one per normal slot.
    if (count == std::numeric_limits<int16_t>::min()) {
      throw RangeError(Cat(Where(), "the normal count at offset ", offset,
                           " is -32768; a negative normal count must be at least -32767"));
    }
    const auto entries = static_cast<int16_t>(-count);
    mesh_.normalCount = entries;
    if (listing_) listing_->Reserve(LinesFor(entries, kMaxNormals, 1));
    for (int i = 0; i < entries; ++i) {
      const int32_t at = cursor_;
      const int16_t value = SignedWord([&] { return Cat("value ", i, " of the normals"); });
      if (listing_) listing_->AddUnknownValue(i, value);
      CheckSlot("normal", "normals", i, kMaxNormals, at);
      mesh_.normals[static_cast<size_t>(i)].x = value;
    }
  }

  // The vertex or normal values of a section with a count of 0 or more.
  void Coordinates(const char* entryName, const char* plural, int16_t count, int capacity,
                   std::span<MeshVertex> slots) {
    if (listing_) listing_->Reserve(LinesFor(count, capacity, 3));
    for (int i = 0; i < count; ++i) {
      for (const Axis& axis : kAxes) {
        const int32_t at = cursor_;
        const int16_t value =
            SignedWord([&] { return Cat("the ", axis.name, " value of ", entryName, " ", i); });
        if (listing_) listing_->AddCoordinate(i, axis.piece, value);
        CheckSlot(entryName, plural, i, capacity, at);
        slots[static_cast<size_t>(i)].*axis.field = value;
      }
    }
  }

  void CheckSlot(const char* entryName, const char* plural, int index, int capacity,
                 int32_t offset) const {
    if (index >= capacity) {
      throw RangeError(Cat(Where(), entryName, " ", index, " at offset ", offset,
                           " has no slot; at most ", capacity, " ", plural, " are supported"));
    }
  }

  void Faces(const FaceKindInfo& info) {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([&] { return Cat("the ", info.name, " count"); });
    SetFaceCount(mesh_, info.kind, count);
    if (listing_) listing_->AddHeading(info.heading, count, offset);
    if (view_) view_->SetCountLabel(LabelOf(info.kind), count);
    const int words = FaceWords(format_, info);
    if (listing_) listing_->Reserve(LinesFor(count, info.capacity, words));
    for (int face = 1; face <= count; ++face) {
      for (int w = 0; w < words; ++w) {
        const FaceWord& field = WordOf(info, w);
        const int32_t at = cursor_;
        const uint16_t word =
            Word([&] { return Cat("the ", field.name, " word of ", info.name, " face ", face); });
        if (w == info.corners && !info.textured) {
          if (listing_) listing_->AddColourWord(face, word);
        } else {
          if (listing_) listing_->AddFaceWord(face, field.piece, word);
        }
        // Corner indices are stored in signed fields; a surface word is, too,
        // unless the format uses its high bits as flags; effects words are free.
        const bool limited = w < info.corners || (w == info.corners && !format_.surfaceFlags);
        if (limited && word > kMaxFaceWord) {
          throw RangeError(Cat(Where(), "the ", field.name, " word of ", info.name, " face ", face,
                               " at offset ", at, " is ", word, " (", Hex4(word),
                               "); face words must be at most ", kMaxFaceWord));
        }
        if (face > info.capacity) {
          throw RangeError(Cat(Where(), info.name, " face ", face, " at offset ", at,
                               " has no slot; at most ", info.capacity, " ", info.name,
                               " faces are supported"));
        }
        StoreFaceWord(mesh_, info.kind, face, w, word);
      }
    }
  }

  int meshNumber_;
  int32_t recordOffset_;
  MeshRecordLayout format_;
  std::span<const uint8_t> data_;
  int32_t cursor_;
  CurrentMesh& mesh_;
  InfoListing* listing_;   // none: the values are not listed
  MeshListingView* view_;  // none: no count labels
};

// Raises the range error for a mesh pointer whose value lies beyond every
// offset the mesh data can hold: the value as read and where it was read.
void CheckPointer(int meshNumber, const LevelData& level) {
  const int32_t offset = level.MeshPointerTable[static_cast<size_t>(meshNumber)];
  if (offset <= kLastMeshDataOffset) return;
  // The pointers end where the sections after them begin.
  const int64_t at = level.tailOffset - int64_t{4} * (level.MeshPointerCount - meshNumber);
  throw RangeError(
      Cat("mesh pointer ", meshNumber,
          at >= 0 && level.tailOffset > 0 ? Cat(", read at offset ", at, " of ") : " of ",
          LayoutOf(level.version).compressed ? "the level data of " : "", level.fileName,
          ", holds ", offset,
          std::cmp_greater_equal(offset, level.MeshDataBuffer.size())
              ? Cat(", past the end of the mesh data (", level.MeshDataBuffer.size(), " bytes)")
              : std::string(),
          "; mesh data offsets must lie between 0 and ", kLastMeshDataOffset));
}

}  // namespace

void SelectMesh(int selectedIndex, const LevelData& level, CurrentMesh& mesh,
                MeshListingView& view) {
  view.SetInfoLines({});
  if (selectedIndex == -1) {
    // Nothing was chosen: the level's own count says why, where it has no meshes.
    if (level.MeshPointerCount <= 0) {
      throw RangeError(Cat(level.fileName, " has no meshes: its mesh pointer count is ",
                           level.MeshPointerCount));
    }
    throw RangeError(Cat("no mesh is selected; ", level.fileName, " has ", level.MeshPointerCount,
                         level.MeshPointerCount == 1 ? " mesh" : " meshes", " (0 to ",
                         level.MeshPointerCount - 1, ")"));
  }
  if (selectedIndex < 0 || selectedIndex >= kMeshPointerSlots) {
    throw RangeError(Cat("the selected mesh index is ", selectedIndex,
                         "; it must lie between 0 and ", kMeshPointerSlots - 1));
  }
  CheckPointer(selectedIndex, level);
  const int32_t offset = level.MeshPointerTable[static_cast<size_t>(selectedIndex)];
  InfoListing listing;
  RecordDecoder decoder(selectedIndex, offset, level.MeshDataBuffer,
                        LayoutOf(level.version).meshRecords, mesh, &listing, &view);
  try {
    decoder.Decode();
  } catch (...) {
    // The info list shows every line made up to the failure.
    view.SetInfoLines(listing.TakeLines());
    throw;
  }
  view.SetInfoLines(listing.TakeLines());
}

void DecodeMesh(int meshNumber, const LevelData& level, CurrentMesh& mesh, InfoListing* listing) {
  if (meshNumber < 0 || meshNumber >= kMeshPointerSlots) {
    throw RangeError(Cat("mesh ", meshNumber, " has no pointer slot; slots run from 0 to ",
                         kMeshPointerSlots - 1));
  }
  CheckPointer(meshNumber, level);
  const int32_t offset = level.MeshPointerTable[static_cast<size_t>(meshNumber)];
  RecordDecoder(meshNumber, offset, level.MeshDataBuffer, LayoutOf(level.version).meshRecords, mesh,
                listing, nullptr)
      .Decode();
}

}  // namespace facetwell
