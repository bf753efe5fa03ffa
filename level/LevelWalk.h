// The steps of the walk from a level's start to its mesh pointers that the
// level files of every version share: passing blocks by seeks, the rooms,
// the floor data, then reading the mesh data and the mesh pointers. Used by
// the level readers; every position and size is checked 32-bit arithmetic.
#pragma once

#include <cstdint>

#include "base/ByteReader.h"
#include "base/Checked.h"
#include "level/LevelLayout.h"
#include "level/LevelReader.h"

namespace facetwell {

class Walker {
 public:
  Walker(ByteReader& file, LevelVersion version) : file_(file), version_(version) {}

  // Passes `bytes` bytes by a seek from the current position. The integer
  // overflow error, described by `describe`, when the size or the new
  // position leaves the signed 32-bit range; the file error of a cut-short
  // file when the bytes passed run beyond its end (everything after them is
  // read, so the walk could not go on).
  template <class Describe>
  void Skip(int64_t bytes, Describe&& describe) {
    const int32_t size = Fit32(bytes, describe);
    const int32_t from = file_.Position();
    const int32_t to = Fit32(int64_t{from} + size, [&] {
      return Cat("skipping ", size, " bytes at offset ", from, " of ", file_.Name());
    });
    if (size > 0) file_.Require(size);
    file_.Seek(to);
  }

  // The count of texture pages and the pages themselves (PHD/TUB, TR2, TR3);
  // gives the count.
  int32_t WalkTextiles();
  // The rooms as the version's layout holds them: a 16-bit room count and
  // the room records, or in a TRC level a 32-bit count and the rooms, each
  // the bytes "XELA", a 32-bit size and that many bytes. Gives the count.
  int32_t WalkRooms();
  // The floor data's word count and its words.
  void WalkFloorData();

 private:
  int32_t WalkXelaRooms();
  void WalkRoom(int room);
  void ReadU16Pair(uint16_t& first, uint16_t& second);

  ByteReader& file_;
  LevelVersion version_;
};

// Reads the mesh data word count and the mesh data into `read.level`.
void ReadMeshData(ByteReader& file, LevelRead& read);
// Reads the mesh pointer count and the pointers into `read.level`.
void ReadMeshPointers(ByteReader& file, LevelRead& read);

}  // namespace facetwell
