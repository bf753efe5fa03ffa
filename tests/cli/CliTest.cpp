// facetwell-cli against the window: for the same file and the same choices it
// prints what the window shows and draws what the window draws; its exit
// statuses and its output on errors.
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <sstream>

#include "app/TForm1.h"
#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/ObjectLevel.h"
#include "tests/support/TempFile.h"
#include "tests/support/WindowDriver.h"
#include "tests/support/WindowWidgets.h"
#include "tools/LevelBuilder.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using testing::Choose;

using testing::FakeDialogs;
using testing::TempDir;

using testing::Cli;
using testing::CliRun;

// The record of the listing's worked example, at offset 40 of the mesh data.
std::vector<uint8_t> WorkedExampleData() {
  // Pointers 0 to 2 point at an empty record in the first 40 bytes.
  std::vector<uint8_t> data = {
      0x00, 0x00, 0xF6, 0xFF, 0x00, 0x00, 0x20, 0x03, 0x00, 0x00,  // header
      0x03, 0x00,                                                  // 3 vertices
      0x9C, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,  // (-100,0,0) (100,
      0x00, 0x00, 0x00, 0x00, 0x38, 0xFF, 0x32, 0x00,              // 0,0) (0,-200,50)
      0xFD, 0xFF, 0x58, 0x02, 0xBC, 0x02, 0x20, 0x03,              // N = -3: 600 700 800
      0x00, 0x00,                                                  // no rect1
      0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x11, 0x00,  // tri1 (0,1,2) tex 17
      0x00, 0x00,                                                  // no rect2
      0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xB4, 0x00,  // tri2 (2,1,0) 0x00B4
  };
  // The zeros move the record to offset 40 and themselves read as a record whose counts are all 0.
  // The offsets in the listing follow from this: the vertex count stands at 40 + 10 = 50, and the
  // normal count at 50 + 2 + 3 * 6 = 70.
  data.insert(data.begin(), 40, 0);
  return data;
}

// Builds a level with one room that ends after its mesh pointers, apart from the padding. That is
// enough for open, mesh and render; commands that read the objects fail on it, which
// ObjectsStopsAtTheFirstObjectItCannotAssemble relies on.
std::vector<uint8_t> Level(int32_t version, std::vector<uint8_t> meshData,
                           std::vector<int32_t> pointers) {
  build::Level level;
  level.version = version;
  level.palette = build::GradientPalette();
  level.rooms = {build::Room{1, 1, 1, 1, 1, 1}};
  level.meshData = std::move(meshData);
  level.pointers = std::move(pointers);
  std::vector<uint8_t> bytes = build::BuildLevel(level);
  // A PHD/TUB level the table does not know takes its palette from its first 768 bytes.
  build::PadTo(bytes, 1000);
  return bytes;
}

// Pointers 0 to 2 lead to the empty record and pointer 3 to the worked example, which is why the
// tests choose mesh 3.
std::vector<uint8_t> WorkedExampleLevel(int32_t version = 45) {
  return Level(version, WorkedExampleData(), {0, 0, 0, 40});
}

// Runs the tool and a real window side by side on one file. The two share nothing but the file, so
// a test has to set the window's controls to match the tool's options before it compares.
class CliAgainstWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TForm1>(&dialogs);
    // The window's height less its central widget's is what the menu bar and frame parts take.
    // Adding 357 gives the central widget that height, of which the controls above the drawing
    // area use 48, leaving 309.
    window->show();
    // A drawing area of 689 × 309, as the tool draws by default.
    window->resize(689, window->height() - window->centralWidget()->height() + 357);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Pictures are compared pixel by pixel, so a platform that lays the window out differently has
    // to stop the test here and not in a puzzling mismatch later.
    ASSERT_EQ(window->Shape().width, 689);
    ASSERT_EQ(window->Shape().height, 309);
  }

  // The file name has to be in place before the action is triggered, because the fake dialog
  // answers the window's request for a file during that call.
  void OpenInWindow(const std::string& path) {
    dialogs.fileNames = {QString::fromStdString(path)};
    Ui(window).me1p1->trigger();
  }

  // Collects the texts in the order in which the open command prints them, three captions and then
  // the entries of the mesh box, so that the result can be compared with Lines() directly.
  std::vector<std::string> WindowCaptionsAndItems() const {
    std::vector<std::string> lines = {Ui(window).Label3->text().toStdString(),
                                      Ui(window).label1->text().toStdString(),
                                      Ui(window).label2->text().toStdString()};
    for (int i = 0; i < Ui(window).ComboBox1->count(); ++i) {
      lines.push_back(Ui(window).ComboBox1->itemText(i).toStdString());
    }
    return lines;
  }

  // Declared before the window, which is given a pointer to it: members are destroyed in reverse
  // order, so the dialogs outlive the window that uses them.
  FakeDialogs dialogs;
  std::unique_ptr<TForm1> window;
  TempDir dir;
};

TEST_F(CliAgainstWindow, OpenPrintsWhatTheWindowShowsForEachVersion) {
  for (int32_t version : {45, 32, 0x38}) {
    SCOPED_TRACE(version);
    const std::string path =
        dir.Write("level" + std::to_string(version), WorkedExampleLevel(version));
    const CliRun run = Cli({"open", path});
    EXPECT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.err, "");
    OpenInWindow(path);
    EXPECT_EQ(run.Lines(), WindowCaptionsAndItems());
    EXPECT_EQ(run.Lines()[6], "3: 40");
  }
}

TEST_F(CliAgainstWindow, MeshPrintsTheListingOfTheChosenMesh) {
  const std::string path = dir.Write("example.tr2", WorkedExampleLevel());
  const CliRun run = Cli({"mesh", path, "3"});
  ASSERT_EQ(run.status, kCliOk) << run.err;
  // The header is printed as its bytes stand in the file, F6FF for -10, while a face's colour is
  // printed as a value: the bytes B4 00 become 00B4.
  const std::vector<std::string> lines = run.Lines();
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[0], "Meshinfo: 0x0000F6FF000020030000");
  EXPECT_EQ(lines[1], "# Vertex: 3      offset: 50");
  EXPECT_EQ(lines[11], "# normal: -3      offset: 70");
  EXPECT_EQ(lines[26], "1: color: 00B4");

  // The fixed lines above pin the format; this half checks that the window's info list holds the
  // same lines, whichever of the two a change touches.
  OpenInWindow(path);
  Choose(Ui(window).ComboBox1, 3);
  std::vector<std::string> shown;
  for (const QString& line : window->InfoLines()) shown.push_back(line.toStdString());
  EXPECT_EQ(lines, shown);
  EXPECT_EQ(Ui(window).Label4->text(), "3");
}

TEST_F(CliAgainstWindow, RenderDrawsTheDrawingAreaAsTheWindowDoes) {
  const std::string path = dir.Write("example.tr2", WorkedExampleLevel());
  // Each case gives the tool's options and the window's matching state. The spins are the angles
  // about x, y and z and then the distance; what the options leave out must match the tool's
  // defaults, angles 0 and distance 200. A plain 2 has to draw the same picture as the ratio 1:2.
  struct Case {
    std::vector<std::string> options;
    int viewMode;
    const char* scale;
    std::array<int, 4> spins;
    bool fit;  // framed as View > Fit each mesh frames it
    int status = kCliOk;
  } cases[] = {
      {{}, 0, "1:1", {0, 0, 0, 200}, false},
      {{"--scale", "2"}, 0, "1:2", {0, 0, 0, 200}, false},
      {{"--scale", "4:1"}, 0, "4:1", {0, 0, 0, 200}, false},
      {{"--scale", "1:5000"}, 0, "1:5000", {0, 0, 0, 200}, false},
      {{"--view", "3d", "--angles", "0,180,0", "--distance", "150"},
       1,
       "1:1",
       {0, 180, 0, 150},
       false},
      {{"--fit"}, 0, "1:1", {0, 0, 0, 200}, true},
      {{"--view", "3d", "--angles", "20,35,0", "--fit"}, 1, "1:1", {20, 35, 0, 200}, true},
      // The level holds no object textures: the textured face is white, and
      // both say so (the window in its message box).
      {{"--view", "textured", "--angles", "0,180,0", "--distance", "150"},
       2,
       "1:1",
       {0, 180, 0, 150},
       false,
       kCliError},
  };
  // The level is opened once and the controls keep their values from case to case, so each pass
  // has to set all of them, including those its options do not mention.
  OpenInWindow(path);
  for (const Case& c : cases) {
    const std::string png = (dir.path() / "out.png").string();
    std::vector<std::string> args = {"render", path, "3", "-o", png};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliRun run = Cli(args);
    // The file out.png is written anew by each case. The textured case ends with kCliError and
    // still has to leave a complete picture, so the status is compared with the case's own and not
    // with kCliOk.
    ASSERT_EQ(run.status, c.status) << run.err;
    const QImage drawn(QString::fromStdString(png));
    ASSERT_EQ(drawn.size(), QSize(689, 309));
    // The corner is the black outline and (3, 3) the grey ground. These fixed colours rule out
    // that both pictures agree merely because both are blank.
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(drawn.pixelColor(3, 3), QColor(0xDA, 0xDA, 0xDA));

    Ui(window).ComboBox3->setCurrentIndex(c.viewMode);
    Ui(window).ComboBox2->setCurrentIndex(Ui(window).ComboBox2->findText(c.scale));
    window->form().SetFitEachMesh(c.fit);
    Ui(window).SpinEdit1->setValue(c.spins[0]);
    Ui(window).SpinEdit2->setValue(c.spins[1]);
    Ui(window).SpinEdit3->setValue(c.spins[2]);
    Ui(window).SpinEdit4->setValue(c.spins[3]);
    Ui(window).zoomField->setValue(100);  // as the tool starts; a fit before changed it
    // The mesh is chosen last, so the picture taken next is drawn with all the settings above in
    // force.
    Choose(Ui(window).ComboBox1, 3);
    const QImage shown = Ui(window).Shape1->canvas().Picture();
    // QImage's comparison also looks at the format, and a PNG read from disk may come back in
    // another one than the canvas uses. Converting both leaves only the pixels to differ.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              shown.convertToFormat(QImage::Format_RGB32));
    // Going back to the empty mesh makes the next choice of mesh 3 a real change of the selection,
    // and lets the next case's settings change on a mesh without faces.
    Choose(Ui(window).ComboBox1, 0);
  }
}

TEST(Cli, ExitStatusesAndOutputOnErrors) {
  TempDir dir;
  const std::string good = dir.Write("good.tr2", WorkedExampleLevel());
  const std::string text = dir.Write("notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's'});
  build::Level level;
  level.meshData = WorkedExampleData();
  level.pointers = {0, 0, 0, 40};
  build::Layout layout;
  std::vector<uint8_t> cut = build::BuildLevel(level, &layout);
  // Keeps three whole pointers of 4 bytes and 2 bytes of the fourth. The count stands before the
  // pointers and is intact, so the caption says 4 although only three entries follow.
  cut.resize(layout.pointers + size_t{3} * 4 + 2);  // into the last pointer
  const std::string truncated = dir.Write("cut.tr2", cut);
  // One pointer more than the list takes: 1001 entries are printed, and the 1002nd raises the
  // range error.
  std::vector<int32_t> many(1002, 0);
  const std::string tooMany = dir.Write("many.tr2", Level(45, WorkedExampleData(), many));

  // An unknown version: the captions the command reached, status 3.
  CliRun run = Cli({"open", text});
  EXPECT_EQ(run.status, kCliUnknown);
  EXPECT_EQ(run.out, text + "\nno TR2 Level\nMeshpointer\n");

  // A truncated file: what the window would show up to the error, status 1.
  run = Cli({"open", truncated});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.Lines().size(), 3u + 3u);  // captions, then the three pointers read
  EXPECT_EQ(run.Lines()[2], "Meshpointer: 4");
  EXPECT_NE(run.err.find("File error: " + truncated + " is cut short: it ends at byte "),
            std::string::npos);

  run = Cli({"open", tooMany});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.Lines().size(), 3u + 1001u);
  EXPECT_NE(run.err.find("Range error"), std::string::npos);

  // A mesh the list does not hold is a range error, like no selection.
  run = Cli({"mesh", good, "4"});
  // The level has meshes 0 to 3, so 4 is the first number past the end. Like -1 it is a proper
  // number and fails as a range error once the level is read, whereas the word "two" in the list
  // below is a usage error.
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("Range error"), std::string::npos);
  run = Cli({"mesh", good, "-1"});
  EXPECT_EQ(run.status, kCliError);

  // A missing file.
  run = Cli({"mesh", (dir.path() / "missing.tr2").string()});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_NE(run.err.find("cannot open"), std::string::npos);

  // Usage errors.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"list", good},
           {"open"},
           {"open", good, "3"},
           {"render", good},
           {"mesh", good, "-o", "x.png"},
           {"render", good, "-o", "x.png", "--scale", "26"},
           {"render", good, "-o", "x.png", "--scale", "3:1"},
           {"export", good, "-o", "x.glb", "--scale", "0"},
           {"export", good, "-o", "x.glb", "--scale", "1:1024"},
           {"render", good, "-o", "x.png", "--angles", "1,2"},
           {"render", good, "-o", "x.png", "--size", "0x10"},
           {"render", good, "-o", "x.png", "--view", "top"},
           {"--title-variant", "beta", "open", good},
           {"mesh", good, "two"},
       }) {
    // The level named here is readable, so the status comes from the arguments alone. The scales
    // show that being a number is not enough: render refuses 26 and 3:1, and export refuses 0 and
    // 1:1024. A size needs a width above 0, and angles come in threes.
    run = Cli(args);
    EXPECT_EQ(run.status, kCliUsage) << ::testing::PrintToString(args);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Usage:"), std::string::npos);
  }
}

TEST(Cli, OpenSaysAFolderAnEmptyFileAndACutOffFileInPlainWords) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.tr2");
  const std::string folder = (dir.path() / "folder.tr2").string();
  const std::string empty = dir.Write("empty.tr2", std::vector<uint8_t>{});
  std::vector<uint8_t> bytes = WorkedExampleLevel();
  // The palette takes the bytes from 4 up to 772. With 500 bytes in the file, 772 - 500 = 272 are
  // missing, which is the number the message has to give.
  bytes.resize(500);  // inside the palette's 768 bytes at offset 4
  const std::string cut = dir.Write("cut.tr2", bytes);
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder, "facetwell-cli: File error: " + folder + " is a folder, not a level file\n"},
      {empty, "facetwell-cli: File error: " + empty + " is empty\n"},
      {cut, "facetwell-cli: File error: " + cut +
                " is cut short: it ends at byte 500, but the level needs 272 more bytes for the "
                "palette at offset 4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const CliRun run = Cli({"open", c.path});
    EXPECT_EQ(run.status, kCliError);
    // The message is compared whole, prefix and line end included, so a second error printed after
    // the first would fail too.
    EXPECT_EQ(run.err, c.message);
  }
}

TEST(Cli, ObjectsPrintsOneLinePerObjectWithTheBoxOfItsRestPose) {
  TempDir dir;
  // A model's line ends with its name in the catalogue of the level's kind; a
  // static's never does, as static meshes are numbered apart from it.
  struct Case {
    int32_t version;
    std::vector<std::string> names;
  };
  // Each level holds models 0 and 7. Model 0 has the same name in all three catalogues, so it is
  // model 7 that shows whether the catalogue was chosen by the level's version.
  const std::vector<Case> cases = {
      {32, {"Player", "Wolf"}},
      {45, {"Player", "Player: grenade launcher animation"}},
      {0x38, {"Player", "Player: rocket launcher animation"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string path = dir.Write(
        "objects" + std::to_string(c.version),
        testing::ObjectLevelBytes(c.version, testing::PoseMeshes(), testing::PoseTail(c.version)));
    const CliRun run = Cli({"objects", path});
    EXPECT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.err, "");
    // The boxes are those of the placed parts. Static 11 shows mesh 0 alone, with x from 0 to 10,
    // while model 0, which begins with that same mesh, starts at x 100 because its parts are moved
    // into the rest pose first.
    EXPECT_EQ(run.Lines(),
              (std::vector<std::string>{
                  "model 0: 3 meshes from mesh 0, box 100 120 -60 5 -10 0 \"" + c.names[0] + "\"",
                  "model 7: 2 meshes from mesh 1, box 0 5 0 0 0 20 \"" + c.names[1] + "\"",
                  "static 10: mesh 2, box 0 5 0 0 0 0",
                  "static 11: mesh 0, box 0 10 0 0 0 0",
              }));
  }
}

TEST(Cli, ObjectsStopsAtTheFirstObjectItCannotAssemble) {
  TempDir dir;
  build::Tail tail = testing::PoseTail(45);
  // The first static mesh is the one with ID 10. The level has three mesh pointers, 0 to 2, so 9
  // leads nowhere. The models are printed before the static meshes, which is why exactly their two
  // lines come out before the error.
  tail.staticMeshes[0].mesh = 9;
  const std::string path =
      dir.Write("damaged.tr2", testing::ObjectLevelBytes(45, testing::PoseMeshes(), tail));
  CliRun run = Cli({"objects", path});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.Lines().size(), 2u);  // the two models
  EXPECT_NE(run.err.find("Range error: " + path +
                         ": static 10, part 0: its mesh 9 lies past the mesh pointers (3)"),
            std::string::npos)
      << run.err;

  // A level without the sections behind its pointers has no objects to read.
  run = Cli({"objects", dir.Write("bare.tr2", WorkedExampleLevel())});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("bare.tr2 is cut short: it ends at byte "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" more bytes for the count of the animations at offset "),
            std::string::npos)
      << run.err;

  run = Cli({"objects", dir.Write("notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's'})});
  EXPECT_EQ(run.status, kCliUnknown);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"objects"}, {"objects", path, "1"}}) {
    EXPECT_EQ(Cli(args).status, kCliUsage) << ::testing::PrintToString(args);
  }
}

TEST(Cli, RoomsPrintsOneLinePerRoomInEveryKind) {
  TempDir dir;
  // The kinds store rooms in different layouts, but the same two rooms must give the same lines in
  // each. Boxes are in the level's coordinates: the room at 1024 2048 has a box that starts at x
  // 1024 and z 2048, not at 0.
  for (const int32_t kind : build::kRoomKinds) {
    SCOPED_TRACE(kind);
    const CliRun run = Cli({"rooms", dir.Write("rooms" + std::to_string(kind),
                                               build::BuildRoomLevel(build::TwoRooms(kind)))});
    EXPECT_EQ(run.status, kCliOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                               "room 0: at 1024 2048, 4 vertices, 1 quads, 1 triangles, 1 static "
                               "meshes, box 1024 2048 -512 0 2048 3072",
                               "room 1: at 1024 2048, 3 vertices, 0 quads, 1 triangles, 0 static "
                               "meshes, box 1024 3072 0 0 2048 4096",
                           }));
  }
}

TEST(Cli, RoomsMarksADamagedRoomAndSaysItsMessageOnceOnStandardError) {
  TempDir dir;
  build::RoomLevel plan = build::TwoRooms(45);
  // The room's vertices are 0 to 3, so corner 9 is past the end. The record keeps its size, and
  // the room after it can still be read.
  plan.rooms[0].content->quads[0] = {0, 1, 2, 9, 5};
  const std::string path = dir.Write("damaged.tr2", build::BuildRoomLevel(plan));
  const CliRun run = Cli({"rooms", path});
  EXPECT_EQ(run.status, kCliError);
  // The room's line says it is damaged; its message is said once, on standard error.
  const std::vector<std::string> lines = run.Lines();
  // A damaged room does not end the listing: room 1 follows with its full line. The objects
  // command, by contrast, stops at the first object it cannot assemble.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "room 0: damaged");
  EXPECT_EQ(lines[1].rfind("room 1: at 1024 2048, 3 vertices", 0), 0u) << lines[1];
  // The offsets belong to the layout that BuildRoomLevel gives these two rooms. A change to
  // TwoRooms or to the builder that moves room 0 or its first quadrilateral needs new numbers
  // here.
  EXPECT_EQ(run.err, "facetwell-cli: Range error: " + path +
                         ": room 0 at offset 1806: quadrilateral 0 at offset 1878 names vertex "
                         "9; the room has 4 vertices\n");
  EXPECT_EQ(Cli({"rooms"}).status, kCliUsage);
}

TEST(Cli, RenderDrawsAModelOrAStaticMeshAsTheMeshOfItsPlacedParts) {
  TempDir dir;
  const std::string level = dir.Write("squares.tr2", testing::SquareObjectLevel(45));
  for (const char* view : {"sides", "3d", "textured"}) {
    SCOPED_TRACE(view);
    // Draws one choice and reads the picture back. The name and the view are both part of the file
    // name, so no picture is overwritten before it has been compared.
    auto render = [&](std::vector<std::string> choice, const std::string& name) {
      std::vector<std::string> args = {"render", level};
      args.insert(args.end(), choice.begin(), choice.end());
      const std::string png = (dir.path() / (name + view + ".png")).string();
      // At one set of angles: an object chosen is otherwise turned to its front.
      args.insert(args.end(), {"-o", png, "--view", view, "--fit", "--angles", "0,0,0"});
      const CliRun run = Cli(args);
      EXPECT_EQ(run.status, kCliOk) << run.err;
      return QImage(QString::fromStdString(png));
    };
    const QImage model = render({"--object", "3"}, "model");
    // Both pictures would be null, and so equal, if nothing had been written; this makes the
    // comparison with mesh 2 mean something.
    EXPECT_FALSE(model.isNull());
    EXPECT_TRUE(model == render({"2"}, "mesh2"));
    EXPECT_TRUE(render({"--static", "4"}, "static") == render({"1"}, "mesh1"));
  }
  // Models and static meshes have separate IDs: the 3 that named a model above names no static
  // mesh, and the model must not be drawn in its place.
  const CliRun run =
      Cli({"render", level, "--static", "3", "-o", (dir.path() / "none.png").string()});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_NE(run.err.find("lists no static mesh with ID 3"), std::string::npos) << run.err;
  EXPECT_EQ(
      Cli({"render", level, "1", "--object", "3", "-o", (dir.path() / "x.png").string()}).status,
      kCliUsage);
}

TEST(Cli, RenderDrawsARoomOrTheWholeLevelInEveryView) {
  TempDir dir;
  const std::string level =
      dir.Write("rooms.tr2", build::BuildRoomLevel(build::TwoRoomsFacingUp(45)));
  // Pixels other than the drawing area's grey and its outline.
  auto drawn = [](const QImage& image) {
    int count = 0;
    for (int y = 2; y < image.height() - 2; ++y) {
      for (int x = 2; x < image.width() - 2; ++x) {
        if (image.pixelColor(x, y) != QColor(0xDA, 0xDA, 0xDA)) ++count;
      }
    }
    return count;
  };
  for (const char* view : {"sides", "3d", "textured"}) {
    for (const std::vector<std::string>& choice :
         {std::vector<std::string>{"--room", "0"}, std::vector<std::string>{"--level"}}) {
      SCOPED_TRACE(::testing::Message() << view << " " << choice[0]);
      std::vector<std::string> args = {"render", level};
      args.insert(args.end(), choice.begin(), choice.end());
      const std::string png = (dir.path() / (choice[0] + view + ".png")).string();
      args.insert(args.end(), {"-o", png, "--view", view, "--size", "320x200"});
      // Only the room is given angles and a fit. The whole level is drawn with neither, so its
      // default framing has to bring it into the picture by itself.
      if (choice[0] == "--room") args.insert(args.end(), {"--angles", "30,45,0", "--fit"});
      const CliRun run = Cli(args);
      // The rooms' textures are not in the level: the faces are white and named once.
      if (std::string(view) != "textured") {
        // The textured view is left out because missing textures may end it with an error status;
        // its picture is still checked below.
        EXPECT_EQ(run.status, kCliOk) << run.err;
      }
      const QImage image(QString::fromStdString(png));
      ASSERT_EQ(image.size(), QSize(320, 200));
      EXPECT_GT(drawn(image), 200);
    }
  }
  const CliRun run = Cli({"render", level, "--room", "7", "-o", (dir.path() / "x.png").string()});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_NE(run.err.find("has no room 7; its rooms are 0 to 1"), std::string::npos) << run.err;
  EXPECT_EQ(Cli({"render", level, "--room", "0", "--level", "-o", "y.png"}).status, kCliUsage);
}

TEST(Cli, RenderWritesWhatWasDrawnBeforeAnError) {
  TempDir dir;
  // Three sides with faces and a face naming vertex 300: the divider lines,
  // then the range error before any outline.
  build::Record record;
  record.vertices = {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}};
  // The record has vertices 0 to 2, so the second of the three corners fails as soon as the face's
  // outline is looked up.
  record.tri2 = {{0, 1, 300, 1}};
  const std::string path = dir.Write("bad.tr2", Level(45, build::BuildRecord(record), {0}));
  const std::string png = (dir.path() / "bad.png").string();
  const CliRun run = Cli({"render", path, "-o", png});
  EXPECT_EQ(run.status, kCliError);
  EXPECT_NE(run.err.find("Range error"), std::string::npos);
  const QImage drawn(QString::fromStdString(png));
  ASSERT_EQ(drawn.size(), QSize(689, 309));
  // The area is 689 wide, so its middle column is 689 / 2 = 344. Black there shows that the file
  // was written after the error and holds what had been drawn by then.
  EXPECT_EQ(drawn.pixelColor(344, 100), QColor(Qt::black));  // the vertical divider
}

TEST(Cli, TitleVariantAnswersTheQuestion) {
  TempDir dir;
  build::Level level;
  level.version = 32;
  build::Record record;
  // The square corner lies up and left of the centre and the long side passes through the centre
  // itself. The pixel checked below, (330, 140), is 14 left of and 14 above the centre (344, 154),
  // well inside the face.
  record.vertices = {{-60, -60, 0}, {60, -60, 0}, {-60, 60, 0}};
  record.tri2 = {{0, 1, 2, 1}};
  level.meshData = build::BuildRecord(record);
  level.pointers = {0};
  std::vector<uint8_t> bytes = build::BuildLevel(level);
  // A palette entry is three bytes, red, green and blue, so entry 1 takes bytes 3 to 5. The values
  // are four times as large on the screen: 63 becomes 252. The face uses colour 1, so its colour
  // tells which palette was read.
  build::RawPalette full{}, demo{};
  full[3] = 63;  // entry 1 red in the full edition
  demo[5] = 63;  // entry 1 blue in the demo
  // Both palettes are in the one file, each at its edition's offset. Nothing but the answer given
  // on the command line can then decide between red and blue.
  build::PlaceAt(bytes, 215336, full);
  build::PlaceAt(bytes, 207028, demo);
  build::PadTo(bytes, 316138);
  const std::string path = dir.Write("TITLE.PHD", bytes);
  const std::string png = (dir.path() / "title.png").string();
  for (auto [variant, colour] :
       {std::pair{"full", QColor(252, 0, 0)}, {"demo", QColor(0, 0, 252)}}) {
    const CliRun run = Cli({"--title-variant", variant, "render", path, "-o", png, "--view", "3d"});
    ASSERT_EQ(run.status, kCliOk) << run.err;
    // The triangle covers the area's centre, up and left of it.
    EXPECT_EQ(QImage(QString::fromStdString(png)).pixelColor(330, 140), colour) << variant;
  }
}

TEST(Cli, TheProgramRunsAsAProcess) {
  TempDir dir;
  const std::string text = dir.Write("notes.txt", std::vector<uint8_t>{'n', 'o', 't', 'e', 's'});
  const std::string out = (dir.path() / "out.txt").string();
  // The other tests call RunCli within the test's process; this one goes through the built program
  // and the shell, so it also covers the way the status leaves main. The paths are quoted for the
  // shell.
  const int status = std::system(
      (std::string(FACETWELL_CLI) + " open '" + text + "' > '" + out + "' 2>&1").c_str());
  // An exit status can only be read from a process that ended by itself, so a crash has to be
  // caught before WEXITSTATUS is used.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kCliUnknown);
  const int usage = std::system((std::string(FACETWELL_CLI) + " > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(usage), kCliUsage);
}

}  // namespace
}  // namespace facetwell
