// The bodies of the fuzz targets, as plain functions: the libFuzzer mains
// call them, and the test suite replays the seed corpora and every input that
// once broke something through them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace facetwell::fuzz {

// The level reader on arbitrary bytes. The first byte picks the version the
// rest follows (0 PHD/TUB, 1 TR2, 2 TR3, else the bytes as they are).
int ReadLevelTarget(const uint8_t* data, size_t size);

// The reader, then every listed mesh decoded, listed and drawn in the three
// views into a small picture, its textures read for the textured one; the
// first byte picks the version as above.
int OpenAndDrawTarget(const uint8_t* data, size_t size);

// The reader, then the textures of object textures 0 to 63 read and looked
// up, as the textured view asks for them; the first byte picks the version.
int ReadTexturesTarget(const uint8_t* data, size_t size);

// The PHD/TUB palette locator on an arbitrary name and size: the first four
// bytes are the size, the fifth the answer to the title question, the rest the name.
int PaletteLocatorTarget(const uint8_t* data, size_t size);

}  // namespace facetwell::fuzz
