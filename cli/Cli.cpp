#include "cli/Cli.h"

#include "cli/ExportCommand.h"
#include "cli/PagesCommand.h"
#include "export/ExportModel.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

#include "base/Errors.h"
#include "export/SceneExport.h"
#include "level/Animations.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/ModelPose.h"
#include "mesh/ObjectAssembly.h"
#include "paint/PictureCanvas.h"
#include "render/Scale.h"
#include "render/ViewMode.h"
#include "scene/SceneBuild.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"

namespace facetwell {

const char* const kCliUsageText =
    "Usage:\n"
    "  facetwell-cli [--title-variant full|demo] open FILE\n"
    "  facetwell-cli [--title-variant full|demo] mesh FILE [INDEX | --object ID | --static "
    "ID]\n"
    "  facetwell-cli [--title-variant full|demo] objects FILE\n"
    "  facetwell-cli [--title-variant full|demo] animations FILE --object ID\n"
    "  facetwell-cli [--title-variant full|demo] pose FILE --object ID --anim A --frame T\n"
    "  facetwell-cli [--title-variant full|demo] rooms FILE\n"
    "  facetwell-cli [--title-variant full|demo] render FILE [INDEX | --object ID | --static ID\n"
    "                | --room R | --level]\n"
    "                [--anim A --frame T] -o OUT.png\n"
    "                [--view sides|3d|textured] [--scale S] [--angles A,B,C] [--distance D]\n"
    "                [--size WxH] [--fit]\n"
    "  facetwell-cli [--title-variant full|demo] export FILE [INDEX | --object ID | --static ID]\n"
    "                -o OUT.glb|OUT.obj [--scale S] [--force]\n"
    "  facetwell-cli [--title-variant full|demo] export FILE --room R | --level -o OUT.glb\n"
    "                [--scale S] [--force]\n"
    "  facetwell-cli [--title-variant full|demo] export FILE --all -o DIR [--scale S] [--force]\n"
    "  facetwell-cli [--title-variant full|demo] pages FILE -o DIR [--outlines]\n"
    "  facetwell-cli [--title-variant full|demo] pieces FILE\n"
    "\n"
    "open    prints the file name, the mesh data size, the pointer count and the mesh list\n"
    "mesh    prints every value of mesh INDEX (default 0); of a model or static mesh by its "
    "ID,\n"
    "        a line per part and each part's values, as the window lists them\n"
    "objects prints each model and static mesh, its meshes and the box of its rest pose\n"
    "animations prints each animation of model ID: \"animation A: frames S-E, rate R, next N\n"
    "        at F\"; a damaged one is followed by \"  damaged: \" and why (the model shows\n"
    "        its rest pose in it)\n"
    "pose    prints the box of model ID posed at tick T of its animation A\n"
    "rooms   prints each room: its place, its vertex, quadrilateral, triangle and static mesh\n"
    "        counts and the box of its vertices; a damaged room's message in place of its "
    "line\n"
    "render  draws mesh INDEX (default 0), or the whole model or static mesh with that ID, as "
    "the\n"
    "        window would and saves the drawing area as PNG; with --anim and --frame the "
    "model\n"
    "        posed at tick T of its animation A;\n"
    "        S is a scale of the scale box (N or 1:N for 1:N, 2:1, 4:1, 8:1), --fit frames the\n"
    "        mesh as View > Fit each mesh does (the scale and the distance); --room R draws room\n"
    "        R with its static meshes, --level the whole level (rooms, static meshes, items),\n"
    "        seen from above at three-quarters and framed unless told otherwise\n"
    "export  writes mesh INDEX (default 0), the model or the static mesh of that ID as binary\n"
    "        glTF or as OBJ with its MTL and PNG files, by the name's extension; --all writes\n"
    "        every mesh and object into DIR (mesh-NNNN.glb, model-NNNN.glb, static-NNNN.glb)\n"
    "        and prints each file's name (meshes that several entries share once, saying so;\n"
    "        meshes without faces not at all); a file that exists is replaced only with\n"
    "        --force; --scale S multiplies every position by S (a number or a fraction such\n"
    "        as 1/1024, which makes a sector of 1024 level units one metre); a model's glTF\n"
    "        holds its animations (\"animation A\"), its OBJ the pose shown; --room R writes\n"
    "        room R with its static meshes, --level every room (alternate rooms marked) and\n"
    "        every item's model, a node each\n"
    "pages   writes texture page N as DIR/page-NN.png (see-through texels transparent), with\n"
    "        the outlines of its pieces when asked, and prints each file's name\n"
    "pieces  prints each object texture: its page, attribute, corners (column,row) and how\n"
    "        many faces of the level's meshes use it\n"
    "\n"
    "Exit status: 0 done, 1 the window would show an error (message on standard error),\n"
    "2 usage error, 3 the file is not a level this viewer knows.\n";

namespace {

struct UsageError {
  std::string message;
};

std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

int32_t RequireInt(std::string_view text, const char* what) {
  const auto value = ParseInt(text);
  if (!value) throw UsageError{Cat(what, " must be a whole number, not \"", text, "\"")};
  return *value;
}

// Splits "a<sep>b<sep>c" into whole numbers.
std::vector<int32_t> ParseList(std::string_view text, char separator, size_t count,
                               const char* what) {
  std::vector<int32_t> values;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    values.push_back(RequireInt(text.substr(start, end - start), what));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (values.size() != count) throw UsageError{Cat(what, " needs ", count, " numbers")};
  return values;
}

// A model or static mesh named by its ID (--object, --static).
struct ObjectChoice {
  ObjectKind kind = ObjectKind::kModel;
  uint32_t id = 0;
};

struct Options {
  std::string command;
  std::string file;
  int index = 0;
  std::optional<ObjectChoice> object;
  std::optional<int32_t> room;  // --room
  bool level = false;           // --level
  bool scaleGiven = false;
  std::optional<int32_t> animation;  // --anim
  std::optional<int32_t> frame;      // --frame
  std::string output;
  ViewMode viewMode = ViewMode::kThreeSides;
  int scaleIndex = 0;
  std::optional<std::string> scale;  // --scale as given: render's scale box, export's factor
  bool fit = false;
  std::array<int32_t, 3> angles = {0, 0, 0};
  int32_t distance = 200;
  int32_t width = 689;
  int32_t height = 309;
  uint8_t titleVariant = 0;
  ExportRequest exportRequest;
  bool outlines = false;  // pages: the pieces' outlines on the pictures
};

uint32_t RequireId(std::string_view text, const char* what) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw UsageError{
        Cat(what, " must be an object ID (a whole number from 0), not \"", text, "\"")};
  }
  return value;
}

Options Parse(const std::vector<std::string>& args) {
  Options options;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--title-variant") {
      const std::string& v = value();
      if (v != "full" && v != "demo") throw UsageError{"--title-variant is full or demo"};
      options.titleVariant = v == "demo" ? 1 : 0;
    } else if (arg == "-o") {
      options.output = value();
    } else if (arg == "--view") {
      const std::string& v = value();
      if (v == "sides") {
        options.viewMode = ViewMode::kThreeSides;
      } else if (v == "3d") {
        options.viewMode = ViewMode::k3D;
      } else if (v == "textured") {
        options.viewMode = ViewMode::kTextured;
      } else {
        throw UsageError{"--view is sides, 3d or textured"};
      }
    } else if (arg == "--scale") {
      options.scale = value();
      options.scaleGiven = true;
    } else if (arg == "--object" || arg == "--static") {
      if (options.object) throw UsageError{"give one of --object and --static, once"};
      options.object = ObjectChoice{arg == "--object" ? ObjectKind::kModel : ObjectKind::kStatic,
                                    RequireId(value(), arg.c_str())};
    } else if (arg == "--room") {
      options.room = RequireInt(value(), "--room");
    } else if (arg == "--level") {
      options.level = true;
    } else if (arg == "--outlines") {
      options.outlines = true;
    } else if (arg == "--anim") {
      options.animation = RequireInt(value(), "--anim");
    } else if (arg == "--frame") {
      options.frame = RequireInt(value(), "--frame");
    } else if (arg == "--fit") {
      options.fit = true;
    } else if (arg == "--all") {
      options.exportRequest.all = true;
    } else if (arg == "--force") {
      options.exportRequest.force = true;
    } else if (arg == "--angles") {
      const auto angles = ParseList(value(), ',', 3, "--angles");
      std::copy(angles.begin(), angles.end(), options.angles.begin());
    } else if (arg == "--distance") {
      options.distance = RequireInt(value(), "--distance");
    } else if (arg == "--size") {
      const auto size = ParseList(value(), 'x', 2, "--size");
      if (size[0] < 1 || size[1] < 1 || size[0] > 16384 || size[1] > 16384) {
        throw UsageError{"--size is WxH, each from 1 to 16384"};
      }
      options.width = size[0];
      options.height = size[1];
    } else if (arg.size() > 1 && arg[0] == '-' && !ParseInt(arg)) {
      throw UsageError{"unknown option " + arg};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) throw UsageError{"no command given"};
  options.command = positional[0];
  const bool exporting = options.command == "export";
  if (options.scale && exporting) {
    const std::optional<double> factor = ScaleOfText(*options.scale);
    if (!factor) {
      throw UsageError{Cat("--scale of export multiplies every position: a number above 0 such as ",
                           "0.5 or 1/1024, not \"", *options.scale, "\"")};
    }
    options.exportRequest.scale = *factor;
  } else if (options.scale) {
    const auto index = ScaleIndexOfText(*options.scale);
    if (!index)
      throw UsageError{"--scale is a scale of the scale box, e.g. 5 or 1:5 (1:1 to 1:25), 2:1"};
    options.scaleIndex = *index;
  }
  const bool takesIndex = options.command == "mesh" || options.command == "render" || exporting;
  const bool animated = options.command == "animations" || options.command == "pose";
  const bool pages = options.command == "pages";
  if (options.command != "open" && options.command != "objects" && options.command != "rooms" &&
      options.command != "pieces" && !pages && !takesIndex && !animated) {
    throw UsageError{"unknown command " + options.command};
  }
  if (positional.size() < 2) throw UsageError{options.command + " needs a FILE"};
  options.file = positional[1];
  if (positional.size() > (takesIndex ? 3u : 2u)) throw UsageError{"too many arguments"};
  if (positional.size() == 3) options.index = RequireInt(positional[2], "INDEX");
  if (options.object && (!(takesIndex || animated) || positional.size() == 3)) {
    throw UsageError{"--object and --static go with mesh, render or export, in place of INDEX"};
  }
  const bool scene = options.room.has_value() || options.level;
  if (scene &&
      ((options.command != "render" && !exporting) || options.object || positional.size() == 3 ||
       (options.room && options.level) || options.exportRequest.all)) {
    throw UsageError{"--room and --level go with render or export, one of them, in place of INDEX"};
  }
  if (scene && exporting && !options.output.ends_with(".glb")) {
    throw UsageError{"export with --room or --level writes binary glTF: -o OUT.glb"};
  }
  // The whole level is framed from above at three-quarters in the 3D modes,
  // as Fit frames it; in "3 sides" its scale is fitted unless one is given.
  if (options.level && !options.scaleGiven) options.fit = true;
  const bool model = options.object && options.object->kind == ObjectKind::kModel;
  if (animated && !model) throw UsageError{options.command + " needs --object ID"};
  if (options.animation.has_value() != options.frame.has_value()) {
    throw UsageError{"--anim and --frame go together"};
  }
  if (options.command == "pose" && !options.animation) {
    throw UsageError{"pose needs --anim A and --frame T"};
  }
  if (options.animation && !(options.command == "pose" || (options.command == "render" && model))) {
    throw UsageError{"--anim and --frame go with pose, or with render and --object"};
  }
  if (pages && options.output.empty()) throw UsageError{"pages needs -o DIR"};
  if (options.outlines && !pages) throw UsageError{"--outlines goes with pages"};
  if (options.command == "render" && options.output.empty()) {
    throw UsageError{"render needs -o OUT.png"};
  }
  const ExportRequest& request = options.exportRequest;
  if (!exporting && (request.all || request.force)) {
    throw UsageError{"--all and --force go with export"};
  }
  if (exporting && options.object) {
    (options.object->kind == ObjectKind::kModel ? options.exportRequest.modelId
                                                : options.exportRequest.staticId) =
        options.object->id;
  }
  if (exporting) {
    if (options.output.empty()) throw UsageError{"export needs -o OUT.glb, -o OUT.obj or -o DIR"};
    const int choices = (positional.size() == 3 ? 1 : 0) + (request.modelId ? 1 : 0) +
                        (request.staticId ? 1 : 0) + (request.all ? 1 : 0);
    if (choices > 1) throw UsageError{"export takes one of INDEX, --object, --static and --all"};
    options.exportRequest.index = options.index;
    options.exportRequest.output = options.output;
  } else if (options.command != "render" && !pages && !options.output.empty()) {
    throw UsageError{"-o goes with render, export and pages"};
  }
  return options;
}

void PrintLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << line << '\n';
}

// One line per object in list order, up to the first that cannot be assembled.
void PrintObjects(const LevelData& level, std::ostream& out) {
  const LevelObjects objects = ReadObjects(level);
  for (const ObjectEntry& entry : objects.list) {
    const AssembledObject object = AssembleObject(objects, entry, level);
    if (object.error) Raise(*object.error);
    out << ObjectSummary(objects, entry, object) << '\n';
  }
}

// The model `id` of the level's objects.
const ObjectEntry& FindModel(const LevelObjects& objects, const std::string& fileName,
                             uint32_t id) {
  const ObjectEntry* found = FindObject(objects, ObjectKind::kModel, id);
  if (found == nullptr) throw RangeError(Cat(fileName, " lists no model with ID ", id));
  return *found;
}

// One line per animation of the model, each damaged one followed by why.
void PrintAnimations(const LevelData& level, uint32_t id, std::ostream& out) {
  const LevelObjects objects = ReadObjects(level);
  const ModelAnimations model =
      ReadAnimations(level, objects, FindModel(objects, level.fileName, id));
  for (const Animation& a : model.animations) {
    const AnimationRecord& r = a.record;
    out << "animation " << a.index << ": frames " << r.firstTick << '-' << r.lastTick << ", rate "
        << int{r.rate} << ", next " << r.next << " at " << r.nextTick << '\n';
    if (a.damage) out << "  damaged: " << a.damage->detail() << '\n';
  }
}

// The model posed at `at`, or in its rest pose when that animation is damaged
// (whose error is raised after the line is printed).
void PrintPose(const LevelData& level, uint32_t id, AnimationTick at, std::ostream& out) {
  const LevelObjects objects = ReadObjects(level);
  const ObjectEntry& entry = FindModel(objects, level.fileName, id);
  const ModelAnimations model = ReadAnimations(level, objects, entry);
  const std::optional<ObjectPose> pose = PoseAt(model, at);
  const AssembledObject object = AssembleObject(objects, entry, level, pose ? &*pose : nullptr);
  if (object.error) Raise(*object.error);
  out << entry.Name() << ", animation " << at.animation << ", frame " << at.tick << ": box";
  if (const auto box = RoundedBox(object)) {
    for (int64_t value : *box) out << ' ' << value;
  } else {
    out << " empty";
  }
  out << '\n';
  if (!pose) Raise(*model.Find(at.animation)->damage);
}

// Shows the object chosen, as ChooseObject left it, posed at `at`.
void ShowPose(MainForm& form, uint32_t id, AnimationTick at) {
  const ProgramState& state = form.state();
  const ObjectEntry& entry = FindModel(state.objects, state.level.fileName, id);
  const ModelAnimations model = ReadAnimations(state.level, state.objects, entry);
  const std::optional<ObjectPose> pose = PoseAt(model, at);
  if (!pose) Raise(*model.Find(at.animation)->damage);  // the rest pose stays drawn
  form.ShowObjectPose(SceneOfObject(state.objects, entry, state.level, &*pose));
}

// One line per room in file order; a damaged room's message in its place
// (and on `err`). Gives whether every room was whole.
bool PrintRooms(MainForm& form, std::ostream& out, std::ostream& err) {
  const LevelRooms& rooms = form.Rooms();
  bool whole = true;
  for (const Room& room : rooms.rooms) {
    if (room.damage) {
      out << room.damage->what() << '\n';
      err << "facetwell-cli: " << room.damage->what() << '\n';
      whole = false;
    } else {
      out << RoomSummary(room) << '\n';
    }
  }
  return whole;
}

// Fills the object list as File/Open does and chooses the object named in
// it, as a choice from the list does.
void ChooseObject(MainForm& form, HeadlessControls& controls, const ObjectChoice& choice) {
  if (const std::optional<RunError> problem = form.ShowObjects()) Raise(*problem);
  const LevelObjects& objects = form.state().objects;
  const ObjectEntry* found = FindObject(objects, choice.kind, choice.id);
  if (found == nullptr) {
    throw RangeError(Cat(form.state().level.fileName, " lists no ",
                         choice.kind == ObjectKind::kModel ? "model" : "static mesh", " with ID ",
                         choice.id));
  }
  controls.objectSelected = static_cast<int>(found - objects.list.data());
  form.ShowSelectedObject();
}

// Fills the object list as File/Open does and chooses room `room` in it, or
// the whole level for none, as a choice from the list does.
void ChooseRoom(MainForm& form, HeadlessControls& controls, std::optional<int32_t> room) {
  form.ShowObjects();
  const LevelRooms& rooms = form.Rooms();
  if (room && (*room < 0 || static_cast<size_t>(*room) >= rooms.rooms.size())) {
    throw RangeError(
        Cat(form.state().level.fileName, " has no room ", *room, "; its rooms are ",
            rooms.rooms.empty() ? std::string("none") : Cat("0 to ", rooms.rooms.size() - 1)));
  }
  controls.objectSelected =
      static_cast<int>(form.state().objects.list.size()) + (room ? 1 + *room : 0);
  form.ShowSelectedObject();
}

// Writes room `room` of the level shown, or the whole level for none, as the
// window's File › Export writes it once chosen from the object list (faces
// whose texture cannot be had written white, as the rooms of a level
// without object textures are); gives the exit status.
int ExportRoomOrLevel(MainForm& form, std::optional<int32_t> room, double scale,
                      const std::string& output, std::ostream& out) {
  const LevelRooms& rooms = form.Rooms();
  const ProgramState& state = form.state();
  if (room && (*room < 0 || static_cast<size_t>(*room) >= rooms.rooms.size())) {
    throw RangeError(
        Cat(rooms.fileName, " has no room ", *room, "; it has ", rooms.rooms.size(), " rooms"));
  }
  const Scene scene = room
                          ? SceneOfRoom(rooms, rooms.rooms[static_cast<size_t>(*room)], state.level)
                          : SceneOfLevel(rooms, state.level, state.objects);
  const ExportSource source{state.level, form.state().textures, scale};
  ExportScene(scene, scene.name, source, nullptr, output);
  out << output << '\n';
  return kCliOk;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
  const ShapeBounds shape{0, 48, options.width, options.height};
  PictureCanvas canvas([&shape] { return shape; });
  HeadlessControls controls(canvas);
  controls.viewMode = options.viewMode;
  controls.scaleIndex = options.scaleIndex;
  controls.angles = options.angles;
  controls.distance = options.distance;
  controls.shape = shape;
  MainForm form(controls);
  form.SetFitEachMesh(options.fit);
  FixedTitleAnswer titleAnswer(options.titleVariant);
  form.SetTitleQuestion(&titleAnswer);

  // File/Open, showing what the read gave as far as it came, then the mesh
  // selection of the first mesh for "open" and of the chosen one otherwise.
  int status = kCliOk;
  LevelRead read = form.ReadLevel(options.file, std::make_shared<FileOrigin>(options.file));
  const LevelVersion version = read.version;
  const std::optional<RunError> readError = read.error;
  form.ShowLevel(std::move(read));
  try {
    if (readError) Raise(*readError);
    if (version != LevelVersion::Unknown && options.command == "objects") {
      PrintObjects(form.state().level, out);
    } else if (version != LevelVersion::Unknown && options.command == "rooms") {
      if (!PrintRooms(form, out, err)) status = kCliError;
    } else if (version != LevelVersion::Unknown && options.command == "export" &&
               (options.room || options.level)) {
      form.ShowObjects();
      if (!options.exportRequest.force && std::filesystem::exists(options.output)) {
        throw FileError(Cat(options.output, " exists; --force replaces it"));
      }
      status =
          ExportRoomOrLevel(form, options.room, options.exportRequest.scale, options.output, out);
    } else if (version != LevelVersion::Unknown && options.command == "export") {
      status = RunExport(form.state().level, static_cast<int>(controls.meshItems.size()),
                         form.state().textures, options.exportRequest, out, err);
    } else if (version != LevelVersion::Unknown && options.command == "animations") {
      PrintAnimations(form.state().level, options.object->id, out);
    } else if (version != LevelVersion::Unknown && options.command == "pose") {
      PrintPose(form.state().level, options.object->id, {*options.animation, *options.frame}, out);
    } else if (version != LevelVersion::Unknown && options.command == "pages") {
      status = RunPages(form.state().level, form.state().textures, options.output, options.outlines,
                        out, err);
    } else if (version != LevelVersion::Unknown && options.command == "pieces") {
      status = RunPieces(form.state().level, form.state().textures, out, err);
    } else if (version != LevelVersion::Unknown && (options.room || options.level)) {
      ChooseRoom(form, controls, options.room);
    } else if (version != LevelVersion::Unknown && options.object) {
      ChooseObject(form, controls, *options.object);
      if (options.animation) {
        ShowPose(form, options.object->id, {*options.animation, *options.frame});
      }
    } else if (version != LevelVersion::Unknown) {
      if (options.command != "open") {
        const bool listed =
            options.index >= 0 && options.index < static_cast<int>(controls.meshItems.size());
        controls.meshSelected = listed ? options.index : -1;
      }
      form.ShowSelectedMesh();
    }
  } catch (const RunError& error) {
    err << "facetwell-cli: " << error.what() << '\n';
    status = kCliError;
  }

  if (options.command == "open") {
    out << controls.fileName << '\n'
        << controls.meshDataSize << '\n'
        << controls.pointerCount << '\n';
    PrintLines(out, controls.meshItems);
  } else if (options.command == "mesh") {
    PrintLines(out, controls.infoLines);
  } else if (options.command == "render") {
    if (canvas.Picture().isNull()) canvas.RepaintShape();  // nothing drawn: the empty area
    if (!canvas.Picture().save(QString::fromStdString(options.output), "PNG")) {
      err << "facetwell-cli: File error: cannot write " << options.output << '\n';
      status = kCliError;
    }
  }
  if (status == kCliOk && version == LevelVersion::Unknown) return kCliUnknown;
  return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options options;
  try {
    options = Parse(args);
  } catch (const UsageError& usage) {
    err << "facetwell-cli: " << usage.message << "\n\n" << kCliUsageText;
    return kCliUsage;
  }
  return Run(options, out, err);
}

}  // namespace facetwell
