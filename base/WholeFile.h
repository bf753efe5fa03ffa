// Writing files whole or not at all. The bytes go to a temporary file in the
// folder of the file (so that the last step is a rename within one file
// system), which takes the file's name only once it is complete; a file of
// that name stays as it was until then. A write that fails removes its
// temporary file and leaves the folder as it found it. A path that is a
// symbolic link writes the file it links to, which the link keeps naming.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace facetwell {

// What one file will hold.
struct FileContents {
  std::string path;
  std::span<const uint8_t> bytes;
  std::string_view what = {};  // said before the path in a message
};

// Writes every file of `files`: each to its temporary file first, and only
// when all of them are whole do they take their names, so that a failure
// leaves none of them (an OBJ file, its MTL and its atlas go together).
// Raises the file error "cannot write PATH: REASON" (the system's words for
// what failed) naming the first file that could not be written.
void WriteFilesWhole(std::span<const FileContents> files);
// The same for one file; `what` (such as "the picture to ") goes before PATH
// in the message.
void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes,
                    std::string_view what = {});

// The folders made for files to go into: the ones that did not exist
// before are removed again, on Discard, when nothing was written into them,
// so that a failed command leaves no empty folder behind.
class MadeFolders {
 public:
  // Makes `folder` and the folders above it that are missing. Raises the
  // file error "cannot make the folder FOLDER: REASON".
  explicit MadeFolders(const std::filesystem::path& folder);
  // Removes the folders it made that are still empty, deepest first.
  void Discard() noexcept;

 private:
  std::vector<std::filesystem::path> made_;  // outermost first
};

}  // namespace facetwell
