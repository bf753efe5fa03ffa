#include "level/CompressedLevel.h"

#include <memory>
#include <utility>

#include "base/Errors.h"
#include "level/Chunk.h"
#include "level/LevelWalk.h"

namespace facetwell {

namespace {

// The extra page chunk of a TRC level unpacks to this many bytes (a TR4
// level's to 524288); nothing else in the header tells the two apart.
constexpr uint32_t kTrcExtraPages = 786432;
// The bytes a TRC level holds between its page chunks and its level data.
constexpr int32_t kTrcGap = 32;

}  // namespace

void ReadCompressedLevel(ByteReader& file, LevelRead& read) {
  LevelData& level = read.level;
  int32_t pages = 0;
  file.SetPart("the page counts");
  for (int i = 0; i < 3; ++i) pages += file.ReadU16();  // room, object and bump pages
  level.pageCount = pages;
  level.pagesOffset = file.Position();
  SkipChunk(file, ReadChunkHeader(file, "the 32-bit page chunk"));
  SkipChunk(file, ReadChunkHeader(file, "the 16-bit page chunk"));
  const ChunkHeader extra = ReadChunkHeader(file, "the extra page chunk");
  SkipChunk(file, extra);
  const bool trc = extra.unpacked == kTrcExtraPages;
  read.version = level.version = trc ? LevelVersion::Trc : LevelVersion::Tr4;
  if (trc) file.Seek(int64_t{file.Position()} + kTrcGap);

  const ChunkHeader chunk = ReadChunkHeader(file, "the level data chunk");
  // A TRC level stores its level data as is; both sizes are then equal.
  auto data = std::make_shared<MemoryOrigin>(
      UnpackChunk(file, chunk, trc && chunk.packed == chunk.unpacked));
  level.dataOrigin = data;

  const std::unique_ptr<ByteSource> source = data->Open();
  ByteReader walk(*source, Cat("the level data of ", file.Name()));
  Walker walker(walk, read.version);
  walk.SetPart("the rooms");
  walker.Skip(4, [] { return ""; });
  level.roomsOffset = walk.Position();
  level.roomCount = walker.WalkRooms();
  level.roomsEnd = walk.Position();
  walker.WalkFloorData();
  ReadMeshData(walk, read);
  ReadMeshPointers(walk, read);
  level.tailOffset = walk.Position();
}

}  // namespace facetwell
