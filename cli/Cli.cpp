/*
 * Runs one command on a level without a window: the handlers that serve the window work on plain
 * controls, and the command prints or saves what they leave there. RunCli parses the arguments
 * against the table in Commands(); RunCommand then builds a CommandRun, reads the level into its
 * form, and calls the command's run function and, where it has one, its report. The run functions
 * rely on the level being shown already, as they read form.state() and the filled controls. A
 * report is called after a failure too, so it takes the status so far and works with partly filled
 * controls.
 */
#include "cli/Cli.h"

#include "cli/CommandLine.h"
#include "cli/ExportCommand.h"
#include "cli/PagesCommand.h"
#include "export/ExportModel.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <optional>

#include "base/Errors.h"
#include "cli/LogicCommands.h"
#include "export/SceneExport.h"
#include "level/Animations.h"
#include "level/Objects.h"
#include "level/Rooms.h"
#include "mesh/ModelPose.h"
#include "mesh/ObjectAssembly.h"
#include "paint/PictureCanvas.h"
#include "paint/PictureFile.h"
#include "render/ViewMode.h"
#include "scene/SceneBuild.h"
#include "viewer/HeadlessControls.h"
#include "viewer/MainForm.h"
#include "viewer/Picking.h"

namespace facetwell {

// What a command runs with: the choices of the command line, the window's
// handler chain over plain controls with the drawing area's picture, and
// where its output and its messages go.
struct CommandRun {
  // Members are initialised in the order they are declared, not the order written here: the canvas
  // asks for shape through its lambda, the controls take the canvas and the form takes the
  // controls, so that order must be kept. The lambda captures this, so a CommandRun has to stay
  // where it was built; in a copy the canvas would still read the first object's shape.
  CommandRun(const CliOptions& options, std::ostream& out, std::ostream& err)
      : options(options),
        out(out),
        err(err),
        shape{0, 48, options.width, options.height},
        canvas([this] { return shape; }),
        controls(canvas),
        form(controls),
        titleAnswer(options.titleVariant) {
    // The controls get the command line's choices here, before RunCommand shows a level, so that
    // the handlers already find them when the first mesh or object is drawn.
    controls.viewMode = options.viewMode;
    controls.scaleIndex = options.scaleIndex;
    controls.angles = options.angles;
    controls.distance = options.distance;
    controls.shape = shape;
    form.SetFitEachMesh(options.fit);
    // Angles given on the command line stand as they are; without them the form may turn an object
    // when it is chosen.
    form.SetTurnChosenObjects(!options.anglesGiven);
    // The form keeps to a member of this same struct. titleAnswer is initialised after form, which
    // is why the pointer is handed over in the body, when both exist.
    form.SetTitleQuestion(&titleAnswer);
  }

  // The options and both streams are held by reference, so the caller's objects must outlive the
  // run. The options are const here: a command that needs to adjust them does so in its check
  // function, before the CommandRun copies values such as fit.
  const CliOptions& options;
  std::ostream& out;
  std::ostream& err;
  const ShapeBounds shape;
  PictureCanvas canvas;
  HeadlessControls controls;
  MainForm form;
  FixedTitleAnswer titleAnswer;
};

namespace {

void PrintLines(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << line << '\n';
}

// One line per object in list order, up to the first that cannot be assembled.
void PrintObjects(const LevelData& level, std::ostream& out) {
  const LevelObjects objects = ReadObjects(level);
  for (const ObjectEntry& entry : objects.list) {
    const AssembledObject object = AssembleObject(objects, entry, level);
    // Raised before the line is written, so a failing object prints nothing of its own while the
    // lines of those before it stay in the output.
    if (object.error) Raise(*object.error);
    out << ObjectSummary(objects, entry, object) << '\n';
  }
}

// The model `id` of the level's objects.
const ObjectEntry& FindModel(const LevelObjects& objects, const std::string& fileName,
                             uint32_t id) {
  // The entry found is an element of objects.list, and the reference returned points into it. The
  // caller must therefore keep its LevelObjects alive and unchanged while it uses the entry; a
  // temporary would not do.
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
    // int{} makes the rate print as a number even if its type is a character-sized integer, which
    // a stream would write as a character.
    out << "animation " << a.index << ": frames " << r.firstTick << '-' << r.lastTick << ", rate "
        << int{r.rate} << ", next " << r.next << " at " << r.nextTick << '\n';
    // A damaged animation does not end the listing or change the exit status; its reason follows
    // as an indented line and the loop goes on.
    if (a.damage) out << "  damaged: " << a.damage->detail() << '\n';
  }
}

// The model posed at `at`, or in its rest pose when that animation is damaged
// (whose error is raised after the line is printed).
void PrintPose(const LevelData& level, uint32_t id, AnimationTick at, std::ostream& out) {
  const LevelObjects objects = ReadObjects(level);
  const ObjectEntry& entry = FindModel(objects, level.fileName, id);
  const ModelAnimations model = ReadAnimations(level, objects, entry);
  // No pose means that the animation is damaged. AssembleObject then gets a null pointer and
  // builds the rest pose, so there is still a box to print.
  const std::optional<ObjectPose> pose = PoseAt(model, at);
  const AssembledObject object = AssembleObject(objects, entry, level, pose ? &*pose : nullptr);
  // An object that cannot be assembled has no box to show, so this error comes before the line,
  // unlike the damaged animation's, which comes after it.
  if (object.error) Raise(*object.error);
  out << entry.Name() << ", animation " << at.animation << ", frame " << at.tick << ": box";
  // Without a box the line ends in "box empty", so it still has something after "box".
  if (const auto box = RoundedBox(object)) {
    for (int64_t value : *box) out << ' ' << value;
  } else {
    out << " empty";
  }
  out << '\n';
  // Relies on PoseAt giving no pose only for an animation that Find knows and that carries its
  // damage; both are dereferenced without a test. Keep this after the output, or the rest pose's
  // line would be lost.
  if (!pose) Raise(*model.Find(at.animation)->damage);
}

// Shows the object chosen, as ChooseObject left it, posed at `at`.
void ShowPose(MainForm& form, uint32_t id, AnimationTick at) {
  // Uses the objects already in the form's state, which ChooseObject had filled through
  // ShowObjects. Called without that step, it would look the model up in whatever list the form
  // held before.
  const ProgramState& state = form.state();
  const ObjectEntry& entry = FindModel(state.objects, state.level.fileName, id);
  const ModelAnimations model = ReadAnimations(state.level, state.objects, entry);
  const std::optional<ObjectPose> pose = PoseAt(model, at);
  if (!pose) Raise(*model.Find(at.animation)->damage);  // the rest pose stays drawn
  // The scene is built from the state's own objects and level, with the pose lent by pointer for
  // the length of this call.
  form.ShowObjectPose(SceneOfObject(state.objects, entry, state.level, &*pose));
}

// One line per room in file order, "room R: damaged" for a damaged room,
// whose message goes to `err`. Gives whether every room was whole.
bool PrintRooms(MainForm& form, std::ostream& out, std::ostream& err) {
  const LevelRooms& rooms = form.Rooms();
  bool whole = true;
  for (const Room& room : rooms.rooms) {
    // One damaged room does not stop the others: the mark goes to `out` so the listing keeps a
    // line per room, the message goes to `err`, and the false returned becomes kCliError in
    // RoomsCommand.
    if (room.damage) {
      out << "room " << room.index << ": damaged\n";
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
  // ShowObjects returns its problem instead of throwing it. It is raised here because an object is
  // about to be looked up in the list that it fills.
  if (const std::optional<RunError> problem = form.ShowObjects()) Raise(*problem);
  const LevelObjects& objects = form.state().objects;
  const ObjectEntry* found = FindObject(objects, choice.kind, choice.id);
  if (found == nullptr) {
    throw RangeError(Cat(form.state().level.fileName, " lists no ",
                         choice.kind == ObjectKind::kModel ? "model" : "static mesh", " with ID ",
                         choice.id));
  }
  // `found` points into objects.list, so its distance from the start is its index: the third entry
  // gives 2. The selection must be set before ShowSelectedObject, which takes the choice from the
  // controls.
  controls.objectSelected = static_cast<int>(found - objects.list.data());
  form.ShowSelectedObject();
}

// Fills the object list as File/Open does and chooses room `room` in it, or
// the whole level for none, as a choice from the list does.
void ChooseRoom(MainForm& form, HeadlessControls& controls, std::optional<int32_t> room) {
  // Fills the list whose length the selection below is counted from. The problem it may return is
  // not raised here, unlike in ChooseObject, so trouble with the objects does not by itself keep a
  // room from being chosen.
  form.ShowObjects();
  const LevelRooms& rooms = form.Rooms();
  // The negative case is tested first, so the cast to size_t sees only values from 0 up. With 3
  // rooms, 0 to 2 pass and 3 is refused; in a level without rooms every index is refused and the
  // message says "none". The whole level, no room given, skips the test.
  if (room && (*room < 0 || static_cast<size_t>(*room) >= rooms.rooms.size())) {
    throw RangeError(
        Cat(form.state().level.fileName, " has no room ", *room, "; its rooms are ",
            rooms.rooms.empty() ? std::string("none") : Cat("0 to ", rooms.rooms.size() - 1)));
  }
  // The list holds the objects first, then one entry for the whole level, then the rooms. With 120
  // objects the whole level is entry 120, room 0 is 121 and room 5 is 126. A change in that layout
  // has to be matched here.
  controls.objectSelected =
      static_cast<int>(form.state().objects.list.size()) + (room ? 1 + *room : 0);
  form.ShowSelectedObject();
}

// Writes room `room` of the level shown, or the whole level for none, as the
// window's File › Export writes it once chosen from the object list: shown
// first (drawing nothing), then exported, what the picture lacks said once
// the file is written (MainForm::ExportShown); gives the exit status.
int ExportRoomOrLevel(CommandRun& run) {
  const CliOptions& options = run.options;
  MainForm& form = run.form;
  // Set before ChooseRoom, because choosing an entry would otherwise draw it, and an export needs
  // no picture.
  run.controls.viewMode = ViewMode::kNone;
  try {
    ChooseRoom(form, run.controls, options.room);
  } catch (const RunError&) {
    // An error with a scene shown means that the room or level is there but incomplete, so the
    // export goes on. With no scene there is nothing to write, and the error passes to RunCommand.
    if (!form.SceneShown()) throw;  // no room shown; what it lacks, ExportShown says
  }
  try {
    form.ExportShown(options.output, "", options.exportRequest.scale);
  } catch (const RunError&) {
    // ExportShown can throw after the file is written, to say what the scene lacks. The name is
    // then printed all the same, and the rethrow lets RunCommand print the message and return
    // kCliError.
    if (std::filesystem::exists(options.output)) run.out << options.output << '\n';
    throw;
  }
  run.out << options.output << '\n';
  return kCliOk;
}

// The mesh selection of mesh INDEX, as a choice in the mesh list makes it;
// an INDEX the list does not hold selects nothing.
void ShowListedMesh(CommandRun& run) {
  const CliOptions& options = run.options;
  HeadlessControls& controls = run.controls;
  // The item count is cast to int so that the comparison stays signed. With 1001 items, index 1000
  // is selected, while 1001 and -1 both give -1, the value for no selection. The items must have
  // been filled by ShowLevel before this is called.
  const bool listed =
      options.index >= 0 && options.index < static_cast<int>(controls.meshItems.size());
  controls.meshSelected = listed ? options.index : -1;
  run.form.ShowSelectedMesh();
}

// open: the mesh selection of the first mesh, as File/Open leaves it.
int Open(CommandRun& run) {
  run.form.ShowSelectedMesh();
  return kCliOk;
}

// Prints the controls as the read left them, also after an error, and passes the status on
// unchanged so that printing does not hide a failed read.
int ReportOpen(CommandRun& run, int status) {
  const HeadlessControls& controls = run.controls;
  run.out << controls.fileName << '\n'
          << controls.meshDataSize << '\n'
          << controls.pointerCount << '\n';
  PrintLines(run.out, controls.meshItems);
  return status;
}

// An object given by ID takes precedence over the mesh index, which is then not looked at. Either
// way the values end up in the controls' info lines, and ReportMesh prints them.
int Mesh(CommandRun& run) {
  const CliOptions& options = run.options;
  if (options.object) {
    ChooseObject(run.form, run.controls, *options.object);
  } else {
    ShowListedMesh(run);
  }
  return kCliOk;
}

// Kept apart from Mesh so that the lines listed before an error are still printed; the error's
// status is handed back as it came.
int ReportMesh(CommandRun& run, int status) {
  PrintLines(run.out, run.controls.infoLines);
  return status;
}

// Writes straight to the output while it runs and has no report, so after a failed read it prints
// nothing at all.
int Objects(CommandRun& run) {
  PrintObjects(run.form.state().level, run.out);
  return kCliOk;
}

// The object is dereferenced without a test because the table marks kObject as Required for this
// command. If that mark is removed, a test is needed here.
int Animations(CommandRun& run) {
  PrintAnimations(run.form.state().level, run.options.object->id, run.out);
  return kCliOk;
}

int Pose(CommandRun& run) {
  const CliOptions& options = run.options;
  // The object, the animation and the frame are all marked Required in the table, which is what
  // allows the three dereferences.
  PrintPose(run.form.state().level, options.object->id, {*options.animation, *options.frame},
            run.out);
  return kCliOk;
}

int RoomsCommand(CommandRun& run) {
  return PrintRooms(run.form, run.out, run.err) ? kCliOk : kCliError;
}

// Prints a listing of the level's logic; 1 when anything was damaged.
int LogicListingCommand(CommandRun& run, LogicListing listing) {
  // PrintLogic's result is zero when nothing was damaged; any other value becomes kCliError, with
  // the listing already printed.
  return PrintLogic(run.form, listing, run.options.room, run.out, run.err) == 0 ? kCliOk
                                                                                : kCliError;
}

// Changes the options, so it has to run before a CommandRun is built from them: the constructor
// copies fit into the form. For example, --level alone turns fit on, while --level with a scale
// leaves fit as the user set it.
void CheckRender(CliOptions& options) {
  // The whole level is framed from above at three-quarters in the 3D modes,
  // as Fit frames it; in "3 sides" its scale is fitted unless one is given.
  if (options.level && !options.scaleGiven) options.fit = true;
  // False for a static mesh and also when no object is given, so --anim is refused with a room,
  // the whole level or a mesh index as well.
  const bool model = options.object && options.object->kind == ObjectKind::kModel;
  if (options.animation && !model) {
    throw UsageError{"--anim and --frame go with pose, or with render and --object"};
  }
}

// Serves both render and pick, so that pick answers for the same picture that render would save; a
// change here affects both. A room or the whole level comes before an object, and an object before
// the mesh index.
int Render(CommandRun& run) {
  const CliOptions& options = run.options;
  MainForm& form = run.form;
  if (options.room || options.level) {
    ChooseRoom(form, run.controls, options.room);
  } else if (options.object) {
    ChooseObject(form, run.controls, *options.object);
    // ChooseObject has to come first: it fills the objects that ShowPose searches, and its drawing
    // is what remains if the animation turns out to be damaged. CheckRender has made sure that the
    // object is a model.
    if (options.animation) {
      ShowPose(form, options.object->id, {*options.animation, *options.frame});
    }
  } else {
    ShowListedMesh(run);
  }
  return kCliOk;
}

// Saves the picture whatever the status, so a run that failed part way still leaves what was
// drawn. The status passed in is returned unless the saving itself fails.
int ReportRender(CommandRun& run, int status) {
  PictureCanvas& canvas = run.canvas;
  if (canvas.Picture().isNull()) canvas.RepaintShape();  // nothing drawn: the empty area
  // Reports are called outside RunCommand's try block, so a RunError from the saving has to be
  // turned into a message and kCliError here.
  try {
    SavePicturePng(canvas.Picture(), QString::fromStdString(run.options.output));
  } catch (const RunError& error) {
    run.err << "facetwell-cli: " << error.what() << '\n';
    return kCliError;
  }
  return status;
}

// Starts with CheckRender because pick runs Render and needs the same adjustments, such as the
// fitted scale of a whole level. The pixel is dereferenced without a test, since the table marks
// kAt as Required.
void CheckPick(CliOptions& options) {
  CheckRender(options);
  const std::array<int32_t, 2> at = *options.at;
  // Pixels count from 0, so the width and the height themselves lie outside: in a 640 × 480
  // picture 639,479 passes and 640,0 is refused.
  if (at[0] < 0 || at[1] < 0 || at[0] >= options.width || at[1] >= options.height) {
    throw UsageError{Cat("--at ", at[0], ",", at[1], " is outside the picture: X is from 0 to ",
                         options.width - 1, " and Y from 0 to ", options.height - 1)};
  }
}

// What the picture render would draw shows at the pixel --at: its line,
// also after an error once something was drawn (render saves what was drawn
// then); no line when nothing was.
int ReportPick(CommandRun& run, int status) {
  // Both conditions are needed: a failed run that drew something still gets its line, and a
  // successful run with no picture still asks PickAt.
  if (status != kCliOk && run.canvas.Picture().isNull()) return status;
  const std::array<int32_t, 2> at = *run.options.at;
  run.out << PickedLine(run.form.PickAt(at[0], at[1])) << '\n';
  return status;
}

// Checks which choices go together and copies them into exportRequest, which RunExport works from.
// An option that is not copied here does not reach that request through this function.
void CheckExport(CliOptions& options) {
  // The comparison is case-sensitive, so OUT.GLB is refused like any other ending. Objects and
  // meshes are not held to it.
  if ((options.room || options.level) && !options.output.ends_with(".glb")) {
    throw UsageError{"export with --room or --level writes binary glTF: -o OUT.glb"};
  }
  if (options.animation) {
    if (!options.object || options.object->kind != ObjectKind::kModel) {
      throw UsageError{"--anim and --frame go with export and --object"};
    }
    // The tick is set only when an animation was asked for; otherwise the request keeps the value
    // it came with.
    options.exportRequest.tick = AnimationTick{*options.animation, *options.frame};
  }
  // The conditional picks the field itself, not its value, so the assignment goes to one of the
  // two: model 5 sets modelId to 5 and leaves staticId as it was, and a static mesh does the
  // reverse.
  if (options.object) {
    (options.object->kind == ObjectKind::kModel ? options.exportRequest.modelId
                                                : options.exportRequest.staticId) =
        options.object->id;
  }
  // Copied even when an object was given, so the request can hold both an index and an ID.
  options.exportRequest.index = options.index;
  options.exportRequest.output = options.output;
}

int Export(CommandRun& run) {
  const CliOptions& options = run.options;
  MainForm& form = run.form;
  if (options.room || options.level) {
    // Tested here because ExportRoomOrLevel does not look at force, and before the room is chosen
    // so that a refusal costs no work on the scene. The other exports carry force inside the
    // request to RunExport.
    if (!options.exportRequest.force && std::filesystem::exists(options.output)) {
      throw FileError(Cat(options.output, " exists; --force replaces it"));
    }
    return ExportRoomOrLevel(run);
  }
  // The number of list items stands for the level's mesh count, and it is there because RunCommand
  // has shown the level first.
  return RunExport(form.state().level, static_cast<int>(run.controls.meshItems.size()),
                   form.state().textures, options.exportRequest, run.out, run.err);
}

int Pages(CommandRun& run) {
  const CliOptions& options = run.options;
  return RunPages(run.form.state().level, run.form.state().textures, options.output,
                  options.outlines, run.out, run.err);
}

int Pieces(CommandRun& run) {
  return RunPieces(run.form.state().level, run.form.state().textures, run.out, run.err);
}

// The commands, in the order the usage lists them.
const std::vector<Command>& Commands() {
  using enum OptionId;
  // Built on the first call and kept until the program ends, so the reference returned, and a
  // pointer to a command in it, stay valid while the command runs. An entry without a report
  // leaves that field empty, which RunCommand tests. Required marks the options that run and check
  // functions dereference without a test, so removing one means adding a test there. The
  // designated initialisers must follow the order of Command's fields.
  static const std::vector<Command> commands = {
      {.name = "open",
       .summary = "prints the file's name, mesh data size, pointer count and mesh list",
       .run = Open,
       .report = ReportOpen},
      {.name = "mesh",
       .summary = "prints every value of mesh INDEX (default 0), as the window lists them",
       .details = "of a model or static mesh by its ID: a line per part, then its values",
       .takesIndex = true,
       .options = {kObject, kStatic},
       .run = Mesh,
       .report = ReportMesh},
      {.name = "objects",
       .summary = "prints each model and static mesh, its meshes and its rest pose's box",
       .run = Objects},
      {.name = "animations",
       .summary = "prints each animation of model ID, one line each",
       .details = "\"animation A: frames S-E, rate R, next N at F\"; a damaged one is "
                  "followed by \"  damaged: \" and why (the model shows its rest pose in it)",
       .options = {Required(kObject)},
       .run = Animations},
      {.name = "pose",
       .summary = "prints the box of model ID posed at tick T of its animation A",
       .options = {Required(kObject), Required(kAnimation), Required(kFrame)},
       .run = Pose},
      {.name = "rooms",
       .summary = "prints each room: its place, its counts and the box of its vertices",
       .details = "(vertices, quadrilaterals, triangles, static meshes); a damaged room's "
                  "message in place of its line",
       .run = RoomsCommand},
      {.name = "triggers",
       .summary = "prints each sector's trigger: its type, setup and actions",
       .details = "\"room R sector X Z: TYPE, timer T, once O, mask M: ACTION ARG, ...\" by room, "
                  "then x, then z; \"TYPE (item N)\" for switch, key and pickup triggers; a "
                  "camera's or flyby's argument followed by \" (timer T, once O, move M)\"; an "
                  "item an action names followed by its name where the catalogue knows it",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kTriggers); }},
      {.name = "items",
       .summary = "prints each item: its model, room, place, turn, light and flags",
       .details = "(and parameter): \"item K: model ID in room R at X Y Z, turned A, light L, "
                  "flags 0xHHHH\" "
                  "(\"sprite ID\" for a sprite sequence's), \", parameter P\" in TR4 and TRC "
                  "levels, then the catalogue's name in quotes where it knows it",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kItems); }},
      {.name = "room",
       .summary = "prints room R: its place, sectors, flags, alternate and neighbours",
       .details = "and how many lights, static meshes, items and triggers it holds",
       .argument = "R",
       .argumentHelp = "the room's index",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kRoom); }},
      {.name = "lights",
       .summary = "prints each room light (and fog record) with its kind's fields",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kLights); }},
      {.name = "cameras",
       .summary = "prints each camera, sinks marked, then the flyby cameras by sequence",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kCameras); }},
      {.name = "sounds",
       .summary = "prints each sound source: its sound, place and flags",
       .run = [](CommandRun& run) { return LogicListingCommand(run, LogicListing::kSounds); }},
      {.name = "render",
       .summary = "draws as the window would and saves the drawing area as PNG",
       .details = "mesh INDEX (default 0), the model or static mesh with that ID, room R "
                  "with its static meshes or the whole level (rooms, static meshes, items); "
                  "with --anim and --frame the model posed at tick T of its animation A; "
                  "S is a scale of the scale box (N or 1:N for 1:N, 2:1, 4:1, 8:1); --fit "
                  "frames it as View > Fit each mesh does (the scale and the distance); the "
                  "whole level is seen from above at three-quarters and framed unless told "
                  "otherwise",
       .takesIndex = true,
       .options = {kObject, kStatic, kRoom, kLevel, kAnimation, kFrame, Required(kPicture), kView,
                   kScaleEntry, kAngles, kDistance, kSize, kFit},
       .check = CheckRender,
       .run = Render,
       .report = ReportRender},
      {.name = "pick",
       .summary = "prints what render with the same choices draws at pixel X,Y",
       .details = "\"room R face F (KIND, piece P) at X Y Z\", \"static ID instance I in room "
                  "R at X Y Z\", \"item K model ID \"NAME\" in room R at X Y Z\" (a sprite's "
                  "item: \"sprite sequence ID\"), \"room R sprite S at X Y Z\", \"model ID part P "
                  "face F (KIND, piece P) at X Y Z\", \"mesh N face F (KIND, piece P) at X Y Z\" "
                  "with the point of the level hit, in whole units (a coloured face says "
                  "\"colour C\" for its piece; a name where the level's objects name the ID); "
                  "\"nothing\" for the background",
       .takesIndex = true,
       .options = {kObject, kStatic, kRoom, kLevel, Required(kAt), kAnimation, kFrame, kView,
                   kScaleEntry, kAngles, kDistance, kSize, kFit},
       .check = CheckPick,
       .run = Render,
       .report = ReportPick},
      {.name = "export",
       .summary = "writes what the window shows as binary glTF, or as OBJ with MTL and PNG",
       .details = "mesh INDEX (default 0), the model or the static mesh of that ID, by the "
                  "name's extension; a model's glTF is a rig with an animation per game "
                  "animation (\"NAME animation A\"), "
                  "its OBJ the pose shown, with --anim and --frame the pose of tick T of its "
                  "animation A; --room R writes room R with its static meshes and sprites, "
                  "--level every room (its alternates in a second scene), every item's model "
                  "and every sprite, a node each, lit by vertex colours, as binary glTF "
                  "(OUT.glb); the window's File > Export "
                  "writes the same files; --all writes every mesh and object "
                  "into DIR (mesh-NNNN.glb, model-NNNN.glb, static-NNNN.glb) and prints "
                  "each file's name (meshes that several entries share once, saying so; "
                  "meshes without faces not at all); a file that exists is replaced only "
                  "with --force; files are in metres (1/400 of a level unit), y up, a model "
                  "facing +Z; --scale S multiplies every position and animated translation "
                  "by S in place of 1/400 (a number or a fraction; 1 keeps the level's "
                  "units)",
       .takesIndex = true,
       .options = {kObject, kStatic, kRoom, kLevel, kAll, kAnimation, kFrame, Required(kExportFile),
                   kExportScale, kForce},
       .check = CheckExport,
       .run = Export},
      {.name = "pages",
       .summary = "writes texture page N as DIR/page-NN.png and prints each file's name",
       .details = "(see-through texels transparent), with the outlines of its pieces when "
                  "asked",
       .options = {Required(kFolder), kOutlines},
       .run = Pages},
      {.name = "pieces",
       .summary = "prints each object texture: its page, attribute, corners (column,row)",
       .details = "and how many faces of the level's meshes use it",
       .run = Pieces},
  };
  return commands;
}

// File/Open, showing what the read gave as far as it came; then the command
// on a level of a known version, and its report whatever the read gave.
int RunCommand(const Command& command, const CliOptions& options, std::ostream& out,
               std::ostream& err) {
  CommandRun run(options, out, err);
  int status = kCliOk;
  LevelRead read = run.form.ReadLevel(options.file, std::make_shared<FileOrigin>(options.file));
  // The version and the error are copied out before `read` is moved into ShowLevel; they are
  // needed below, when `read` must no longer be relied on.
  const LevelVersion version = read.version;
  const std::optional<RunError> readError = read.error;
  // Called even after a failed read, so the controls hold as much as was read and the report has
  // something to print.
  run.form.ShowLevel(std::move(read));
  try {
    // Raised inside the try so that it takes the same path as a command's own error: message to
    // `err`, status kCliError, and the command not run.
    if (readError) Raise(*readError);
    // For an unknown version the command is skipped without a message and the status stays kCliOk;
    // the last test in this function tells that case apart.
    if (KnownVersion(version)) status = command.run(run);
  } catch (const RunError& error) {
    err << "facetwell-cli: " << error.what() << '\n';
    status = kCliError;
  }
  // Runs after a success, an error or a skipped command alike, and may replace the status, as
  // ReportRender does when the picture cannot be saved.
  if (command.report) status = command.report(run, status);
  // An error outranks the unknown version: a failed read of an unknown version returns kCliError,
  // and kCliUnknown is left for a run in which nothing else went wrong.
  if (status == kCliOk && !KnownVersion(version)) return kCliUnknown;
  return status;
}

}  // namespace

// Without a command to run there is just text to show: it goes to `out` when the status is kCliOk
// and to `err` otherwise, so a complaint about the arguments does not mix with a command's normal
// output. `line` owns the options that the run refers to, so it has to live until RunCommand
// returns.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CommandLine line = ParseCommandLine(Commands(), args);
  if (line.command == nullptr) {
    (line.status == kCliOk ? out : err) << line.text;
    return line.status;
  }
  return RunCommand(*line.command, line.options, out, err);
}

}  // namespace facetwell
