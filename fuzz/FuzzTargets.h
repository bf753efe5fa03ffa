// The bodies of the fuzz targets, as plain functions: the libFuzzer mains
// call them, and the test suite replays the seed corpora and every input that
// once broke something through them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace facetwell::fuzz {

// The level reader on arbitrary bytes. The first byte picks the version the
// rest follows (0 PHD/TUB, 1 TR2, 2 TR3, 3 TR4 and TRC, else the bytes as
// they are).
int ReadLevelTarget(const uint8_t* data, size_t size);

// The reader of TR4 and TRC levels on the bytes after their version word
// (the seeds are whole levels of both formats, so mutations damage their
// chunk sizes and streams), then every listed mesh decoded.
int CompressedLevelTarget(const uint8_t* data, size_t size);

// The reader, then every listed mesh decoded, listed, drawn in the three
// views into a small picture, its textures read for the textured one, and
// framed (the fitted scale and distance must fit); the first byte picks the
// version as above.
int OpenAndDrawTarget(const uint8_t* data, size_t size);

// The object list read from a level that the reader read whole, and the
// first objects of the list assembled; the first byte picks the version as above.
int ObjectsTarget(const uint8_t* data, size_t size);

// The animations of the first models of a level the reader read whole: each
// model's animations read, every tick of its undamaged animations posed
// (up to a few thousand in all) and some of them assembled, the next tick
// after each animation's last always one that has a pose; the first byte
// picks the version as above.
int AnimationsTarget(const uint8_t* data, size_t size);

// The rooms and items read from a level that the reader read whole, every
// kept face and vertex checked, and the first rooms turned into geometry
// with their static instances; the first byte picks the version as above
// (3 both TR4 and TRC).
int RoomsTarget(const uint8_t* data, size_t size);

// The reader, then the textures of object textures 0 to 63 read and looked
// up, as the textured view asks for them; the first byte picks the version.
int ReadTexturesTarget(const uint8_t* data, size_t size);

// The export of a level the reader read whole: every listed mesh (the first
// few hundred) and every object (the first few thousand parts) made into an
// export model, then into .glb and OBJ bytes in memory; each .glb must load
// back with every index naming a position of its primitive. The first byte
// picks the version as above.
int ExportTarget(const uint8_t* data, size_t size);

// The PHD/TUB palette locator on an arbitrary name and size: the first four
// bytes are the size, the fifth the answer to the title question, the rest the name.
int PaletteLocatorTarget(const uint8_t* data, size_t size);

// The scale box's reading of typed text: any text either names no entry or
// names one whose own text names it again.
int ScaleTextTarget(const uint8_t* data, size_t size);

// The browser's filter box: any text reads, and matching cells of every kind
// at the edges of their numbers raises nothing; a cell's own caption, and the
// empty text, take it.
int CellFilterTarget(const uint8_t* data, size_t size);

// The Level panel's search box: any text narrows a level's tree, keeping
// nothing that neither matches nor holds a match, and the empty text keeps
// the whole tree; each entry's own label finds it; the first match matches.
int LevelSearchTarget(const uint8_t* data, size_t size);

// What a level says beside its geometry, read from a level the reader read
// whole with its rooms: every kept sector list inside its room's grid and
// the floor data, the first words read as list starts, and the command line's
// listings made; the first byte picks the version as above (3 both TR4 and
// TRC).
int LogicTarget(const uint8_t* data, size_t size);

}  // namespace facetwell::fuzz
