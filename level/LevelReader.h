// The level reader: recognises a level file's version, walks it to the mesh
// data by seeks, copies the mesh data, reads the mesh pointers and loads the
// palette. What the window shows while it reads goes through LevelReaderView,
// so that a failure leaves the window exactly as far as the read had come.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/ByteSource.h"
#include "level/LevelData.h"

namespace facetwell {

enum class LevelVersion { Tr2, PhdTub, Tr3, Unknown };

// Recognises the version word, testing 45, then 32, then a lowest byte of 0x38.
LevelVersion RecognizeVersion(int32_t version);

// The label File/Open shows for a version ("TR2 Level", "PHD/TUB Level",
// "TR3 Level", "no TR2 Level").
const char* VersionLabel(LevelVersion version);

// The parts of the main window that File/Open writes while it reads.
class LevelReaderView {
 public:
  virtual ~LevelReaderView() = default;
  virtual void ClearMeshList() = 0;
  // The eight view controls: the mesh list, the scale and view-mode boxes,
  // the four spin edits and "0,0,0".
  virtual void SetViewControlsEnabled(bool enabled) = 0;
  virtual void SetLabel1(const std::string& caption) = 0;
  virtual void SetLabel2(const std::string& caption) = 0;
  // Appends items to the mesh list, in order.
  virtual void AddMeshItems(std::span<const std::string> items) = 0;
  // Selects item 0 of the mesh list from code (no change handler runs).
  virtual void SelectFirstMesh() = 0;
};

// Gives the byte offset of a PHD/TUB level's palette from its file name and
// size, or 0 when the level is not a known one.
using PaletteOffsetLocator = std::function<int32_t(const std::string& fileName, int32_t fileSize)>;

// Reads a level from `source` (steps after the file is open: clearing the
// mesh list, the version, the palette, the walk, the mesh data, the pointers).
// `fileName` is the name the user chose, used in messages and for the PHD/TUB
// palette locator. Returns the recognised version; on Unknown the view
// controls stay disabled and nothing else was read. Raises our errors.
LevelVersion ReadLevel(ByteSource& source, const std::string& fileName, LevelData& level,
                       LevelReaderView& view, const PaletteOffsetLocator& locatePalette);

}  // namespace facetwell
