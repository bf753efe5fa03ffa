#include "mesh/MeshSelection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>

#include "base/Errors.h"
#include "mesh/InfoListing.h"

namespace facetwell {

namespace {

// The highest byte offset the decoder reads: it addresses the mesh data as
// bytes 0 to 300000, and a byte must also lie inside the loaded data.
constexpr int32_t kLastMeshDataOffset = 300000;
// Face words are stored in signed 16-bit fields.
constexpr uint16_t kMaxFaceWord = std::numeric_limits<int16_t>::max();

// The count labels, `Label4` to `Label9`.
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

template <class Face>
struct FaceWord {
  std::string_view piece;  // as listed, e.g. ": vertice1: "
  const char* name;
  int16_t Face::*field;
};

constexpr std::array<FaceWord<QuadFace>, 5> kTexturedQuadWords = {{
    {": vertice1: ", "vertice1", &QuadFace::vertice1},
    {": vertice2: ", "vertice2", &QuadFace::vertice2},
    {": vertice3: ", "vertice3", &QuadFace::vertice3},
    {": vertice4: ", "vertice4", &QuadFace::vertice4},
    {": texture: ", "texture", &QuadFace::surface},
}};
constexpr std::array<FaceWord<QuadFace>, 5> kColouredQuadWords = {{
    kTexturedQuadWords[0],
    kTexturedQuadWords[1],
    kTexturedQuadWords[2],
    kTexturedQuadWords[3],
    {": color: ", "color", &QuadFace::surface},
}};
constexpr std::array<FaceWord<TriFace>, 4> kTexturedTriWords = {{
    {": vertice1: ", "vertice1", &TriFace::vertice1},
    {": vertice2: ", "vertice2", &TriFace::vertice2},
    {": vertice3: ", "vertice3", &TriFace::vertice3},
    {": texture: ", "texture", &TriFace::surface},
}};
constexpr std::array<FaceWord<TriFace>, 4> kColouredTriWords = {{
    kTexturedTriWords[0],
    kTexturedTriWords[1],
    kTexturedTriWords[2],
    {": color: ", "color", &TriFace::surface},
}};

// One of the four face lists of a record.
template <class Face, size_t Words>
struct FaceSection {
  const char* name;        // in messages
  std::string_view title;  // the heading line's first piece
  CountLabel label;
  bool coloured;  // the last word is a colour word, listed in hexadecimal
  int16_t CurrentMesh::*count;
  FaceSlots<Face> CurrentMesh::*slots;
  const std::array<FaceWord<Face>, Words>& words;
};

// clang-format off
const FaceSection<QuadFace, 5> kRect1 = {"rect1", "# rect1: ", kRect1Label, false,
                                         &CurrentMesh::rect1Count, &CurrentMesh::rect1,
                                         kTexturedQuadWords};
const FaceSection<TriFace, 4> kTri1 = {"tri1", "tr1: ", kTri1Label, false,
                                       &CurrentMesh::tri1Count, &CurrentMesh::tri1,
                                       kTexturedTriWords};
const FaceSection<QuadFace, 5> kRect2 = {"rect2", "rect2: ", kRect2Label, true,
                                         &CurrentMesh::rect2Count, &CurrentMesh::rect2,
                                         kColouredQuadWords};
const FaceSection<TriFace, 4> kTri2 = {"tri2", "tr2: ", kTri2Label, true,
                                       &CurrentMesh::tri2Count, &CurrentMesh::tri2,
                                       kColouredTriWords};
// clang-format on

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

// Decodes one mesh record into the CurrentMesh, front to back, listing every
// value as it goes: each value is read, listed, then checked and stored, so a
// failure leaves the failing value's line last and everything stored before it in place.
class RecordDecoder {
 public:
  RecordDecoder(int meshNumber, int32_t recordOffset, std::span<const uint8_t> data,
                CurrentMesh& mesh, InfoListing& listing, MeshListingView& view)
      : meshNumber_(meshNumber),
        recordOffset_(recordOffset),
        data_(data),
        cursor_(recordOffset),
        mesh_(mesh),
        listing_(listing),
        view_(view) {}

  void Decode() {
    Header();
    Vertices();
    Normals();
    Faces(kRect1);
    Faces(kTri1);
    Faces(kRect2);
    Faces(kTri2);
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
    for (size_t i = 0; i < header.size(); ++i) {
      header[i] = Byte([] { return "the header"; });
    }
    listing_.AddHeader(header);
  }

  void Vertices() {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([] { return "the vertex count"; });
    mesh_.vertexCount = count;
    view_.SetCountLabel(kVertexLabel, count);
    listing_.AddHeading("# Vertex: ", count, offset);
    Coordinates("vertex", "vertices", count, kMaxVertices, mesh_.vertices);
  }

  void Normals() {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([] { return "the normal count"; });
    mesh_.normalCount = count;
    listing_.AddHeading("# normal: ", count, offset);
    view_.SetCountLabel(kNormalLabel, count);
    if (count >= 0) {
      Coordinates("normal", "normals", count, kMaxNormals, mesh_.normals);
      return;
    }
    // A negative count announces -count single values, one per normal slot.
    if (count == std::numeric_limits<int16_t>::min()) {
      throw RangeError(Cat(Where(), "the normal count at offset ", offset,
                           " is -32768; a negative normal count must be at least -32767"));
    }
    const int16_t entries = static_cast<int16_t>(-count);
    mesh_.normalCount = entries;
    listing_.Reserve(LinesFor(entries, kMaxNormals, 1));
    for (int i = 0; i < entries; ++i) {
      const int32_t at = cursor_;
      const int16_t value = SignedWord([&] { return Cat("value ", i, " of the normals"); });
      listing_.AddUnknownValue(i, value);
      CheckSlot("normal", "normals", i, kMaxNormals, at);
      mesh_.normals[static_cast<size_t>(i)].x = value;
    }
  }

  // The vertex or normal values of a section with a count of 0 or more.
  void Coordinates(const char* entryName, const char* plural, int16_t count, int capacity,
                   std::span<MeshVertex> slots) {
    listing_.Reserve(LinesFor(count, capacity, 3));
    for (int i = 0; i < count; ++i) {
      for (const Axis& axis : kAxes) {
        const int32_t at = cursor_;
        const int16_t value =
            SignedWord([&] { return Cat("the ", axis.name, " value of ", entryName, " ", i); });
        listing_.AddCoordinate(i, axis.piece, value);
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

  template <class Face, size_t Words>
  void Faces(const FaceSection<Face, Words>& section) {
    const int32_t offset = cursor_;
    const int16_t count = SignedWord([&] { return Cat("the ", section.name, " count"); });
    mesh_.*section.count = count;
    listing_.AddHeading(section.title, count, offset);
    view_.SetCountLabel(section.label, count);
    listing_.Reserve(LinesFor(count, kMaxFaces, static_cast<int>(Words)));
    FaceSlots<Face>& slots = mesh_.*section.slots;
    for (int face = 1; face <= count; ++face) {
      for (size_t w = 0; w < Words; ++w) {
        const FaceWord<Face>& field = section.words[w];
        const int32_t at = cursor_;
        const uint16_t word = Word(
            [&] { return Cat("the ", field.name, " word of ", section.name, " face ", face); });
        const bool colour = section.coloured && w == Words - 1;
        if (colour) {
          listing_.AddColourWord(face, word);
        } else {
          listing_.AddFaceWord(face, field.piece, word);
        }
        if (word > kMaxFaceWord) {
          throw RangeError(Cat(Where(), "the ", field.name, " word of ", section.name, " face ",
                               face, " at offset ", at, " is ", word, " (", Hex4(word),
                               "); face words must be at most ", kMaxFaceWord));
        }
        if (face > kMaxFaces) {
          throw RangeError(Cat(Where(), section.name, " face ", face, " at offset ", at,
                               " has no slot; at most ", kMaxFaces, " ", section.name,
                               " faces are supported"));
        }
        slots[static_cast<size_t>(face)].*field.field = static_cast<int16_t>(word);
      }
    }
  }

  int meshNumber_;
  int32_t recordOffset_;
  std::span<const uint8_t> data_;
  int32_t cursor_;
  CurrentMesh& mesh_;
  InfoListing& listing_;
  MeshListingView& view_;
};

}  // namespace

void SelectMesh(int selectedIndex, const LevelData& level, CurrentMesh& mesh,
                MeshListingView& view) {
  view.SetInfoLines({});
  if (selectedIndex < 0 || selectedIndex >= kMeshPointerSlots) {
    throw RangeError(Cat("the selected mesh index is ", selectedIndex,
                         selectedIndex == -1 ? " (no mesh is selected)" : "",
                         "; it must lie between 0 and ", kMeshPointerSlots - 1));
  }
  const int32_t offset = level.MeshPointerTable[static_cast<size_t>(selectedIndex)];
  InfoListing listing;
  RecordDecoder decoder(selectedIndex, offset, level.MeshDataBuffer, mesh, listing, view);
  try {
    decoder.Decode();
  } catch (...) {
    // The info list shows every line made up to the failure.
    view.SetInfoLines(listing.TakeLines());
    throw;
  }
  view.SetInfoLines(listing.TakeLines());
}

}  // namespace facetwell
