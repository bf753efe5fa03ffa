#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "base/Errors.h"

namespace facetwell {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void CannotWrite(const FileContents& file, int error) {
  throw FileError(Cat("cannot write ", file.what, file.path, ": ", std::strerror(error)));
}

// A file being written under a temporary name beside its own; removed
// unless it took its name.
class TemporaryFile {
 public:
  explicit TemporaryFile(const FileContents& file) : file_(file), target_(file.path) {
    // A link keeps pointing where it did: the file it names is replaced.
    std::error_code error;
    if (fs::is_symlink(target_, error)) {
      const fs::path linked = fs::weakly_canonical(target_, error);
      if (!error) target_ = linked.string();
    }
    const fs::path target(target_);
    // The name is unlikely to be taken; O_EXCL makes sure, and a taken one is drawn again.
    static thread_local std::mt19937_64 draw{std::random_device{}()};
    for (int attempt = 0; fd_ < 0; ++attempt) {
      temporary_ = (target.parent_path() /
                    Cat(".", target.filename().string(), ".", std::hex, draw() % 0x1000000, ".tmp"))
                       .string();
      fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100)) CannotWrite(file_, errno);
    }
    // A file replaced keeps its permissions.
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Writes the bytes and makes sure they reached the disk.
  void Fill() {
    std::span<const uint8_t> bytes = file_.bytes;
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written <= 0) {
        if (written < 0 && errno == EINTR) continue;
        CannotWrite(file_, written < 0 ? errno : EIO);
      }
      bytes = bytes.subspan(static_cast<size_t>(written));
    }
    if (::fdatasync(fd_) != 0) CannotWrite(file_, errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) CannotWrite(file_, errno);
  }

  // Gives the temporary file its name, in place of any file that had it.
  void TakeName() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) CannotWrite(file_, errno);
    temporary_.clear();
  }

 private:
  const FileContents& file_;
  std::string target_;  // the file that takes the bytes: the path, or the file it links to
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace

void WriteFilesWhole(std::span<const FileContents> files) {
  std::vector<std::unique_ptr<TemporaryFile>> temporaries;
  temporaries.reserve(files.size());
  for (const FileContents& file : files) {
    temporaries.push_back(std::make_unique<TemporaryFile>(file));
    temporaries.back()->Fill();
  }
  for (const auto& temporary : temporaries) temporary->TakeName();
}

void WriteFileWhole(const std::string& path, std::span<const uint8_t> bytes,
                    std::string_view what) {
  const FileContents file{path, bytes, what};
  WriteFilesWhole(std::span(&file, 1));
}

MadeFolders::MadeFolders(const fs::path& folder) {
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path at = folder; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  // From the outermost folder in (reverse iterators: the fuzzing build's
  // clang cannot take std::views::reverse of this library's ranges).
  for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
    if (!fs::create_directory(*at, error) && error) {
      Discard();
      throw FileError(Cat("cannot make the folder ", folder.string(), ": ", error.message()));
    }
    made_.push_back(*at);
  }
  if (!fs::is_directory(folder, error)) {
    throw FileError(Cat("cannot make the folder ", folder.string(), ": ",
                        std::make_error_code(std::errc::not_a_directory).message()));
  }
}

void MadeFolders::Discard() noexcept {
  std::error_code ignored;
  for (auto at = made_.rbegin(); at != made_.rend(); ++at) {
    if (fs::is_empty(*at, ignored)) fs::remove(*at, ignored);
  }
  made_.clear();
}

}  // namespace facetwell
