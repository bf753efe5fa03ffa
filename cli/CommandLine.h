// facetwell-cli's command line: every option declared once, the commands as
// a table of entries that name the options they take, and the parse of both
// (over CLI11) into the choices a command runs with, or into the text that
// answers --help, --version or a usage error. The usage text is made from
// the same table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ExportCommand.h"
#include "level/Objects.h"
#include "render/ViewMode.h"

namespace facetwell {

// A model or static mesh named by its ID (--object, --static).
struct ObjectChoice {
  ObjectKind kind = ObjectKind::kModel;
  uint32_t id = 0;
};

// The choices made on the command line, starting from what the window
// starts with.
struct CliOptions {
  std::string file;
  int index = 0;
  std::optional<ObjectChoice> object;
  std::optional<int32_t> room;  // --room
  bool level = false;           // --level
  bool scaleGiven = false;
  bool anglesGiven = false;          // --angles: a chosen object keeps them
  std::optional<int32_t> animation;  // --anim
  std::optional<int32_t> frame;      // --frame
  std::string output;
  ViewMode viewMode = ViewMode::kThreeSides;
  int scaleIndex = 0;  // render's --scale: the entry of the scale box
  bool fit = false;
  std::array<int32_t, 3> angles = {0, 0, 0};
  int32_t distance = 200;
  int32_t width = 689;
  int32_t height = 309;
  uint8_t titleVariant = 0;
  ExportRequest exportRequest;  // export's --all, --force and --scale, then what it writes
  bool outlines = false;        // pages: the pieces' outlines on the pictures
  // pick's --at X,Y: the pixel of the drawing area looked at, from its top left corner.
  std::optional<std::array<int32_t, 2>> at;
};

// A command line the tool cannot run; `message` says what is wrong with it.
struct UsageError {
  std::string message;
};

// The options, each declared once in CommandLine.cpp (name, value, what it
// does, how its value is read). Two of them share a name where two commands
// read it differently (render's --scale is a scale of the scale box,
// export's a factor) or write different things with it (-o).
enum class OptionId {
  kTitleVariant,  // every command's, named by none
  kObject,
  kStatic,
  kRoom,
  kLevel,
  kAll,
  kAnimation,
  kFrame,
  kPicture,     // render's -o OUT.png
  kExportFile,  // export's -o OUT.glb|OUT.obj|DIR
  kFolder,      // pages' -o DIR
  kView,
  kScaleEntry,
  kExportScale,
  kAngles,
  kDistance,
  kSize,
  kFit,
  kForce,
  kOutlines,
  kAt,  // pick's pixel
};

// An option a command takes, and whether it must be given. Not explicit: the
// table of commands names an optional one by its id alone.
struct OptionUse {
  OptionUse(OptionId id, bool required = false) : id(id), required(required) {}
  OptionId id;
  bool required;
};
inline OptionUse Required(OptionId id) { return {id, true}; }

struct CommandRun;  // what a command's functions work on (Cli.cpp)

// One command of the tool: adding a command is one entry of the table
// (Cli.cpp) and the functions it names.
struct Command {
  std::string_view name;
  std::string_view summary;       // one line: what it does
  std::string_view details = {};  // more on it, or empty
  bool takesIndex = false;        // INDEX after FILE
  // A number the command needs after FILE in place of INDEX (room's R): its
  // name and what it is. It goes into CliOptions::room.
  std::string_view argument = {};
  std::string_view argumentHelp = {};
  // In usage order. Of those choosing what to show (INDEX, --object,
  // --static, --room, --level, --all) one at most may be given.
  std::vector<OptionUse> options = {};
  // The command's own rules between its options, beyond those of the table;
  // may settle choices that follow from others. Raises UsageError.
  void (*check)(CliOptions& options) = nullptr;
  // Runs on a level of a known version once File/Open has read it whole;
  // gives the exit status; raises RunError.
  int (*run)(CommandRun& run) = nullptr;
  // Then, however far the read came: prints or saves what the window shows,
  // and gives the exit status from the status so far. Nothing when null.
  int (*report)(CommandRun& run, int status) = nullptr;
};

// What the command line asks for: `command` to run with `options`; or, with
// no command, `text` to print and `status` to exit with: the usage or the
// version (standard output, status 0) or a usage error's message followed by
// the usage (standard error, status 2).
struct CommandLine {
  const Command* command = nullptr;
  CliOptions options;
  std::string text;
  int status = 0;
};

// Parses `args` (without the program name) against `commands`. "--help" or
// "-h" gives the usage, after a command that command's usage; "--version"
// the program's name and version. --title-variant goes before or after the
// command, the command's own options after it; a value follows its option
// ("--view 3d", "--view=3d"); "-5" is a number, not an option.
CommandLine ParseCommandLine(std::span<const Command> commands,
                             const std::vector<std::string>& args);

}  // namespace facetwell
