// A write that fails part of the way (the disk full, simulated by a limit on
// the size of a file), or a folder that cannot be made, leaves every folder
// as it was: for each kind of file
// the command line writes, the old file stands, and no temporary file nor
// empty folder is left behind; the message names the file and the reason.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"
#include "tools/TexturePieces.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The limit on a file's size: more than an OBJ or MTL file of the level
// below, less than any PNG or glTF file of its noisy page.
constexpr rlim_t kFileSizeLimit = 4096;

// A first-game level with one page of noise and a mesh of one quad over a
// large piece of it.
std::vector<uint8_t> NoisyLevel() {
  const std::vector<uint8_t> page = build::Page8([](int u, int v) {
    uint32_t x = static_cast<uint32_t>(u * 256 + v) * 2654435761u;
    x ^= x >> 15;
    return static_cast<uint8_t>(x * 2246822519u >> 24);
  });
  build::Record quad;
  quad.vertices = {{-300, -300, 0}, {300, -300, 0}, {300, 300, 0}, {-300, 300, 0}};
  quad.rect1 = {{0, 1, 2, 3, 0}};
  std::vector<int32_t> pointers;
  const std::vector<uint8_t> data = build::JoinRecords({build::BuildRecord(quad)}, &pointers);
  return build::BuildLevel(
      build::TexturedLevel(32, 1, page, {}, {build::Piece(0, 0, 0, 256, 256)}, data, pointers));
}

struct LimitedRun {
  int status;
  std::string err;
};

// facetwell-cli run as a process whose files may not grow beyond the limit;
// a write beyond it fails ("File too large") instead of killing the process.
LimitedRun LimitedCli(const std::vector<std::string>& args, const fs::path& errFile) {
  std::vector<char*> argv;
  std::string program = FACETWELL_CLI;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    std::signal(SIGXFSZ, SIG_IGN);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, STDERR_FILENO) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execv(argv[0], argv.data());
    _exit(98);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(errFile);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// Every file and folder under `folder`: a file's text when short, else its size.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string& seen = files[fs::relative(entry.path(), folder).string()];
    if (entry.is_directory()) {
      seen = "(folder)";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    if (seen.size() >= 100) seen = Cat(seen.size(), " bytes");
  }
  return files;
}

TEST(FailedWrite, LeavesTheFolderAsItWasAndNamesTheFileAndTheReason) {
  TempDir dir;
  const std::string level = dir.Write("level.phd", NoisyLevel());
  const fs::path out = dir.path() / "out";
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the level; the output is under out/
    std::vector<std::string> old;   // files of out/ there before, replaced were it whole
    const char* failing;            // the file the message names
    const char* cannot = "cannot write ";
    int reason = EFBIG;
  };
  const Case cases[] = {
      {"glTF, new", {"export", "0", "-o", "out/mesh.glb"}, {}, "mesh.glb"},
      {"glTF, replaced",
       {"export", "0", "-o", "out/mesh.glb", "--force"},
       {"mesh.glb"},
       "mesh.glb"},
      // The OBJ and MTL files fit; the atlas does not, and none of the three appears.
      {"OBJ with its MTL and atlas",
       {"export", "0", "-o", "out/mesh.obj", "--force"},
       {"mesh.mtl"},
       "mesh_atlas.png"},
      {"every mesh and object, new folder",
       {"export", "--all", "-o", "out/all"},
       {},
       "all/mesh-0000.glb"},
      {"every mesh and object, replaced",
       {"export", "--all", "-o", "out/all", "--force"},
       {"all/mesh-0000.glb"},
       "all/mesh-0000.glb"},
      {"pages, new folder", {"pages", "-o", "out/pages/deeper"}, {}, "pages/deeper/page-00.png"},
      {"pages, replaced", {"pages", "-o", "out/pages"}, {"pages/page-00.png"}, "pages/page-00.png"},
      {"render",
       {"render", "0", "-o", "out/picture.png", "--view", "textured"},
       {"picture.png"},
       "picture.png"},
      {"pages, a file where a folder goes",
       {"pages", "-o", "out/pages/deeper"},
       {"pages"},
       "pages/deeper",
       "cannot make the folder ",
       ENOTDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    fs::create_directories(out);
    for (const std::string& name : c.old) {
      fs::create_directories((out / name).parent_path());
      std::ofstream(out / name) << "the old " << name;
    }
    const std::map<std::string, std::string> before = Contents(out);
    std::vector<std::string> args = {c.args.front(), level};
    for (size_t i = 1; i < c.args.size(); ++i) {
      args.push_back(c.args[i].starts_with("out/") ? (dir.path() / c.args[i]).string() : c.args[i]);
    }
    const LimitedRun run = LimitedCli(args, dir.path() / "err.txt");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.cannot + (out / c.failing).string() + ": " + std::strerror(c.reason)),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Contents(out), before);
  }
}

}  // namespace
}  // namespace facetwell
