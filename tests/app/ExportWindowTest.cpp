// File › Export writes what the window shows as facetwell-cli export writes
// the same thing: the same bytes for a mesh, a static mesh, a model posed at
// the tick shown, a room and the whole level (its every room and item,
// whichever rooms the picture shows), in glTF and in OBJ.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "tests/support/WindowTest.h"
#include "tools/RoomLevel.h"
#include "tools/SampleLevel.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExportWindowTest : public testing::WindowTest {
 protected:
  // Exports what the window shows as `file` in a folder of its own, with the
  // Export dialog's scale `scale` (empty: the field as the dialog fills it);
  // gives the folder.
  fs::path ExportShown(const std::string& file, const std::string& scale) {
    fs::path folder = dir.path() / "window";
    fs::create_directories(folder);
    dialogs.saveNames = {QString::fromStdString((folder / file).string())};
    dialogs.exportScales.clear();
    if (!scale.empty()) dialogs.exportScales = {QString::fromStdString(scale)};
    Ui(form).exportAction->trigger();
    return folder;
  }
};

// Every file of `window` (the window's export) is in `cli` with the same bytes.
void ExpectSameFiles(const fs::path& window, const fs::path& cli) {
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(window)) {
    ++files;
    const fs::path twin = cli / entry.path().filename();
    ASSERT_TRUE(fs::exists(twin)) << twin;
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(twin)) << entry.path().filename() << " differs";
  }
  EXPECT_GT(files, 0u);
  EXPECT_EQ(files, static_cast<size_t>(std::distance(fs::directory_iterator(cli), {})));
}

// Model 0 chosen, then two ticks on: tick 2 of its first animation.
void ModelAtTickTwo(TForm1& form) {
  form.ChooseObject(0);
  form.StepFrame(1);
  form.StepFrame(1);
}

TEST_F(ExportWindowTest, FileExportWritesTheBytesTheCommandLineWritesForWhatIsShown) {
  const std::string sample = dir.Write("sample.tr2", build::BuildSampleLevel());
  const std::string rooms = dir.Write("rooms.tr2", build::BuildRoomLevel(build::TwoRooms(45)));
  struct Case {
    const char* name;
    const std::string& level;
    std::function<void(TForm1&)> show;
    std::vector<std::string> options;  // after export FILE, before -o
    const char* file;
    const char* scale;  // "": the dialog's and the command's own (metres)
    // The rooms of the two-room level have no object textures: their faces
    // are written white, the window says so once the file is written and the
    // command line says the same and exits 1.
    bool textureMessage = false;
  };
  const Case cases[] = {
      {"mesh 2", sample, [](TForm1& f) { f.ChooseMesh(2); }, {"2"}, "mesh.glb", ""},
      {"mesh 2 as OBJ", sample, [](TForm1& f) { f.ChooseMesh(2); }, {"2"}, "mesh.obj", "1"},
      {"static 20",
       sample,
       [](TForm1& f) { f.ChooseObject(1); },
       {"--static", "20"},
       "static.glb",
       "0.5"},
      {"model 0 at tick 2 of animation 0",
       sample,
       ModelAtTickTwo,
       {"--object", "0", "--anim", "0", "--frame", "2"},
       "model.glb",
       ""},
      {"model 0 at tick 2 as OBJ",
       sample,
       ModelAtTickTwo,
       {"--object", "0", "--anim", "0", "--frame", "2"},
       "model.obj",
       "1"},
      {"room 0 of the sample",
       sample,
       [](TForm1& f) { f.ChooseObject(3); },
       {"--room", "0"},
       "room.glb",
       "1"},
      {"the whole sample level",
       sample,
       [](TForm1& f) { f.ChooseObject(2); },
       {"--level"},
       "level.glb",
       "1/1024"},
      {"the whole two-room level, its alternate shown",
       rooms,
       [](TForm1& f) {
         f.ChooseObject(2);
         Ui(f).alternateRoomsAction->trigger();
       },
       {"--level"},
       "level.glb",
       "",
       true},
      {"room 1, the alternate",
       rooms,
       [](TForm1& f) { f.ChooseObject(4); },
       {"--room", "1"},
       "room.glb",
       "1",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "window");
    fs::remove_all(dir.path() / "cli");
    Open(c.level);
    c.show(*form);
    dialogs.errors.clear();
    const fs::path window = ExportShown(c.file, c.scale);
    if (c.textureMessage) {
      ASSERT_EQ(dialogs.errors.size(), 1);
      EXPECT_TRUE(dialogs.errors[0].contains("object texture")) << dialogs.errors[0].toStdString();
    } else {
      ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("\n").toStdString();
    }
    const fs::path cli = dir.path() / "cli";
    fs::create_directories(cli);
    std::vector<std::string> args = {"export", c.level};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"-o", (cli / c.file).string()});
    if (*c.scale != '\0') args.insert(args.end(), {"--scale", c.scale});
    std::ostringstream out, err;
    if (c.textureMessage) {
      ASSERT_EQ(RunCli(args, out, err), kCliError) << err.str();
      std::string said = dialogs.errors[0].toStdString();
      const std::string written = (window / c.file).string();
      ASSERT_NE(said.find(written), std::string::npos) << said;
      said.replace(said.find(written), written.size(), (cli / c.file).string());
      EXPECT_EQ(err.str(), "facetwell-cli: " + said + "\n");
    } else {
      ASSERT_EQ(RunCli(args, out, err), kCliOk) << err.str();
    }
    ExpectSameFiles(window, cli);
  }
}

}  // namespace
}  // namespace facetwell
