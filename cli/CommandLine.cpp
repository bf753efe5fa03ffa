/*
 * Turns the argument words into a CommandLine: the chosen command with its filled CliOptions, or a
 * text to print with an exit status. Two tables drive it, the commands passed in and the options
 * declared here, and the parser's setup, the usage texts and the error messages are all built from
 * them. ParseCommandLine registers both with CLI11, parses, lets each given option write its value
 * into the options, and has Settle check the rules between options last. Helpers report bad input
 * by throwing UsageError, which ParseCommandLine catches and turns into a message, the usage and
 * kCliUsage.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <memory>

#include "base/Errors.h"
#include "cli/Cli.h"
#include "export/ExportModel.h"
#include "render/Scale.h"

namespace facetwell {

namespace {

// The lines of the usage text are at most this long.
constexpr size_t kWidth = 80;
constexpr std::string_view kProgram = "facetwell-cli";

// Takes the text only when the number fills it: "12px" stops at the "p" and gives nothing, as do
// "+5", " 5" and a number too large for 32 bits. A leading minus is accepted, so "-5" is -5.
std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// `what` names the option or argument in the message. The range is not checked here: a negative
// number passes, so a caller that needs bounds must test them, as --size does.
int32_t RequireInt(std::string_view text, const char* what) {
  const auto value = ParseInt(text);
  if (!value) throw UsageError{Cat(what, " must be a whole number, not \"", text, "\"")};
  return *value;
}

// Unsigned, so that IDs up to 4294967295 fit; from_chars takes no minus sign for an unsigned type,
// so "-1" is refused rather than wrapped round.
uint32_t RequireId(std::string_view text, const char* what) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw UsageError{
        Cat(what, " must be an object ID (a whole number from 0), not \"", text, "\"")};
  }
  return value;
}

// Splits "a<sep>b<sep>c" into whole numbers.
std::vector<int32_t> ParseList(std::string_view text, char separator, size_t count,
                               const char* what) {
  // The pieces are read before they are counted, so "1,b" complains of "b" and "1,2" for --angles
  // of the count. An empty piece is an error as well: "1,2," has an empty third one, which
  // RequireInt refuses.
  std::vector<int32_t> values;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    // For the last piece `end` is npos; the length end - start is then still larger than what is
    // left, and substr cuts it to the rest of the text.
    values.push_back(RequireInt(text.substr(start, end - start), what));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (values.size() != count) throw UsageError{Cat(what, " needs ", count, " numbers")};
  return values;
}

// One option: its name, the name of its value (none for a flag), a line on
// what it does and how its value (empty for a flag) goes into the choices.
struct DeclaredOption {
  // The key for lookups, since names are not unique: "-o" and "--scale" have several entries with
  // different help or meaning. One command can list only one entry of a name, as CLI11 refuses to
  // add the same option twice.
  OptionId id;
  const char* name;
  const char* value;  // nullptr for a flag
  const char* help;
  // A plain function pointer, so the lambdas in the table can capture nothing. It runs only for an
  // option that was given, and throws UsageError for a value it refuses.
  void (*take)(CliOptions& options, const std::string& value);
  bool subject = false;               // chooses what is shown, in place of INDEX
  std::optional<OptionId> partner{};  // given together with this one
};

// --title-variant goes with every command, before or after it.
const DeclaredOption kTitleVariant = {
    .id = OptionId::kTitleVariant,
    .name = "--title-variant",
    .value = "full|demo",
    .help =
        "the edition of the first game's title file, as the window asks it "
        "to choose the palette",
    .take =
        [](CliOptions& options, const std::string& v) {
          // Compared exactly, so "Demo" is refused. The edition is stored as a number, 1 for demo
          // and 0 for full.
          if (v != "full" && v != "demo") throw UsageError{"--title-variant is full or demo"};
          options.titleVariant = v == "demo" ? 1 : 0;
        },
};

// Shared by the three "-o" entries, which differ only in the value name and help they show; the
// path is stored as written.
void TakeOutput(CliOptions& options, const std::string& value) { options.output = value; }

// The order here does not matter to the usage text or the parser: both follow the order of a
// command's own option list and look entries up by id.
const DeclaredOption kOptions[] = {
    {.id = OptionId::kObject,
     .name = "--object",
     .value = "ID",
     .help = "the model with that ID",
     .take =
         [](CliOptions& options, const std::string& v) {
           // --object and --static fill the same field, and the kind tells their IDs apart. Where
           // a command takes both, Settle refuses a line that gives both, so one overwriting the
           // other never gets through.
           options.object = ObjectChoice{ObjectKind::kModel, RequireId(v, "--object")};
         },
     .subject = true},
    {.id = OptionId::kStatic,
     .name = "--static",
     .value = "ID",
     .help = "the static mesh with that ID",
     .take =
         [](CliOptions& options, const std::string& v) {
           options.object = ObjectChoice{ObjectKind::kStatic, RequireId(v, "--static")};
         },
     .subject = true},
    {.id = OptionId::kRoom,
     .name = "--room",
     .value = "R",
     .help = "room R (from 0) with its static meshes",
     .take = [](CliOptions& options,
                const std::string& v) { options.room = RequireInt(v, "--room"); },
     .subject = true},
    {.id = OptionId::kLevel,
     .name = "--level",
     .value = nullptr,
     .help = "the whole level: every room, its static meshes and the items",
     .take = [](CliOptions& options, const std::string&) { options.level = true; },
     .subject = true},
    {.id = OptionId::kAll,
     .name = "--all",
     .value = nullptr,
     .help = "every mesh and object, a file each in DIR",
     .take = [](CliOptions& options, const std::string&) { options.exportRequest.all = true; },
     .subject = true},
    {.id = OptionId::kAnimation,
     .name = "--anim",
     .value = "A",
     .help = "animation A of the model (its place in the level's list)",
     .take = [](CliOptions& options,
                const std::string& v) { options.animation = RequireInt(v, "--anim"); },
     .partner = OptionId::kFrame},
    {.id = OptionId::kFrame,
     .name = "--frame",
     .value = "T",
     .help = "tick T of that animation",
     .take = [](CliOptions& options,
                const std::string& v) { options.frame = RequireInt(v, "--frame"); },
     .partner = OptionId::kAnimation},
    {.id = OptionId::kPicture,
     .name = "-o",
     .value = "OUT.png",
     .help = "the picture to write",
     .take = TakeOutput},
    {.id = OptionId::kExportFile,
     .name = "-o",
     .value = "OUT.glb|OUT.obj|DIR",
     .help = "the file to write, by its extension; the folder for --all",
     .take = TakeOutput},
    {.id = OptionId::kFolder,
     .name = "-o",
     .value = "DIR",
     .help = "the folder to write into, made when missing",
     .take = TakeOutput},
    {.id = OptionId::kView,
     .name = "--view",
     .value = "sides|3d|textured",
     .help = "the view mode: 3 sides (the default), 3D or 3D textured",
     .take =
         [](CliOptions& options, const std::string& v) {
           if (v == "sides") {
             options.viewMode = ViewMode::kThreeSides;
           } else if (v == "3d") {
             options.viewMode = ViewMode::k3D;
           } else if (v == "textured") {
             options.viewMode = ViewMode::kTextured;
           } else {
             throw UsageError{"--view is sides, 3d or textured"};
           }
         }},
    {.id = OptionId::kScaleEntry,
     .name = "--scale",
     .value = "S",
     .help = "a scale of the scale box: N or 1:N for 1:N (1 to 25, 50, 100, 200, 500, "
             "750, 1000, 1500, 2000, 3000, 4000, 5000), 2:1, 4:1, 8:1 (default 1:1)",
     .take =
         [](CliOptions& options, const std::string& v) {
           const auto index = ScaleIndexOfText(v);
           if (!index) {
             throw UsageError{
                 "--scale is a scale of the scale box, e.g. 5 or 1:5 (1:1 to 1:25), 2:1"};
           }
           options.scaleIndex = *index;
           // Records that a scale was asked for, which the index alone cannot show when the value
           // given equals the default 1:1.
           options.scaleGiven = true;
         }},
    {.id = OptionId::kExportScale,
     .name = "--scale",
     .value = "S",
     .help = "multiplies every position and animated translation by S, a number or a "
             "fraction above 0 (default 1/400: metres, a sector of 1024 level units 2.56 m; "
             "1 keeps the level's units)",
     .take =
         [](CliOptions& options, const std::string& v) {
           // Here the scale is a factor kept in the export request, not a place in the scale box,
           // though the option's name and the scaleGiven flag are the same as for the view's
           // scale.
           const std::optional<double> factor = ScaleOfText(v);
           if (!factor) {
             throw UsageError{
                 Cat("--scale of export multiplies every position: a number above 0 such as ",
                     "0.5 or 1/1024, not \"", v, "\"")};
           }
           options.exportRequest.scale = *factor;
           options.scaleGiven = true;
         }},
    {.id = OptionId::kAngles,
     .name = "--angles",
     .value = "A,B,C",
     .help = "the angles about x, y and z, in degrees (default 0,0,0; an object chosen by "
             "--object or --static is turned to face the eye as the window turns it, unless "
             "given)",
     .take =
         [](CliOptions& options, const std::string& v) {
           const auto angles = ParseList(v, ',', 3, "--angles");
           std::copy(angles.begin(), angles.end(), options.angles.begin());
           // Set for "0,0,0" too: those equal the default angles, but giving them stops an object
           // from being turned to face the eye.
           options.anglesGiven = true;
         }},
    {.id = OptionId::kDistance,
     .name = "--distance",
     .value = "D",
     .help = "the 3D views' distance (default 200)",
     .take = [](CliOptions& options,
                const std::string& v) { options.distance = RequireInt(v, "--distance"); }},
    {.id = OptionId::kSize,
     .name = "--size",
     .value = "WxH",
     .help = "the drawing area in pixels, each from 1 to 16384 (default 689x309)",
     .take =
         [](CliOptions& options, const std::string& v) {
           const auto size = ParseList(v, 'x', 2, "--size");
           // ParseList has made sure of exactly two numbers, so both can be read. Zero and
           // negative sizes get past it and are stopped here; 1 and 16384 themselves are allowed.
           if (size[0] < 1 || size[1] < 1 || size[0] > 16384 || size[1] > 16384) {
             throw UsageError{"--size is WxH, each from 1 to 16384"};
           }
           options.width = size[0];
           options.height = size[1];
         }},
    {.id = OptionId::kFit,
     .name = "--fit",
     .value = nullptr,
     .help = "frames it as View > Fit each mesh does (the scale and the distance)",
     .take = [](CliOptions& options, const std::string&) { options.fit = true; }},
    {.id = OptionId::kForce,
     .name = "--force",
     .value = nullptr,
     .help = "replaces files that exist",
     .take = [](CliOptions& options, const std::string&) { options.exportRequest.force = true; }},
    {.id = OptionId::kOutlines,
     .name = "--outlines",
     .value = nullptr,
     .help = "draws the outlines of the pieces on the pages",
     .take = [](CliOptions& options, const std::string&) { options.outlines = true; }},
    {.id = OptionId::kAt,
     .name = "--at",
     .value = "X,Y",
     .help = "the pixel of the drawing area, from its top left corner (0,0)",
     .take =
         [](CliOptions& options, const std::string& v) {
           const auto at = ParseList(v, ',', 2, "--at");
           // Only the form is checked here, not whether the pixel lies within the drawing area.
           options.at = {at[0], at[1]};
         }},
};

// Finds the entry by id in the static table, so the reference stays valid and Given can keep its
// address. The result of the search is used untested: a new OptionId must get its entry in
// kOptions before a command lists it.
const DeclaredOption& Declared(OptionId id) {
  const auto found =
      std::find_if(std::begin(kOptions), std::end(kOptions),
                   [id](const DeclaredOption& declared) { return declared.id == id; });
  return *found;  // every OptionId has its entry
}

// "--view sides|3d|textured", "--level".
std::string OptionUsage(const DeclaredOption& declared) {
  return declared.value ? Cat(declared.name, ' ', declared.value) : std::string(declared.name);
}

// "a", "a and b", "a, b and c"; with `separator`, "a | b | c".
std::string Join(const std::vector<std::string>& words, std::string_view separator = {}) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0 && !separator.empty()) {
      text += separator;
    } else if (i > 0) {
      text += i + 1 == words.size() ? " and " : ", ";
    }
    text += words[i];
  }
  return text;
}

// Partner rules are applied only if this holds for the partner: a command that takes just one of a
// pair may have it given alone.
bool Takes(const Command& command, OptionId id) {
  return std::any_of(command.options.begin(), command.options.end(),
                     [id](const OptionUse& use) { return use.id == id; });
}

// The words of a command's usage after its name: FILE, what it shows, then
// its options, optional ones in brackets and partners together.
std::vector<std::string> SynopsisWords(const Command& command) {
  std::vector<std::string> words = {"FILE"};
  if (!command.argument.empty()) words.emplace_back(command.argument);
  std::vector<std::string> subjects;
  // Alternatives for what is shown share one bracket, such as "[INDEX | --object ID | --room R]".
  // A required subject is no alternative, so it is left to the loop below, which writes it without
  // brackets.
  if (command.takesIndex) subjects.emplace_back("INDEX");
  for (const OptionUse& use : command.options) {
    if (Declared(use.id).subject && !use.required)
      subjects.push_back(OptionUsage(Declared(use.id)));
  }
  if (!subjects.empty()) words.push_back(Cat('[', Join(subjects, " | "), ']'));
  for (auto use = command.options.begin(); use != command.options.end(); ++use) {
    const DeclaredOption& declared = Declared(use->id);
    if (declared.subject && !use->required) continue;
    std::string text = OptionUsage(declared);
    if (declared.partner && Takes(command, *declared.partner)) {
      // Looks only at the options before this one, so whichever partner is listed first writes
      // both, as in "[--anim A --frame T]", and the second is skipped. The first one's `required`
      // decides on the brackets for the pair.
      const bool partnerFirst = std::any_of(command.options.begin(), use, [&](const OptionUse& u) {
        return u.id == *declared.partner;
      });
      if (partnerFirst) continue;  // written with its partner
      text += ' ' + OptionUsage(Declared(*declared.partner));
    }
    words.push_back(use->required ? text : Cat('[', text, ']'));
  }
  return words;
}

// "  facetwell-cli [--title-variant full|demo] NAME FILE ...", wrapped.
std::string SynopsisLines(const Command& command) {
  const std::string indent(16, ' ');
  std::string text = Cat("  ", kProgram, " [", OptionUsage(kTitleVariant), "] ", command.name);
  size_t lineStart = 0;
  for (const std::string& word : SynopsisWords(command)) {
    // The 1 is the space before the word: after 75 columns a word of 4 still fits, at exactly 80,
    // and one of 5 moves to the next line. A bracketed group is a single word here and is never
    // split.
    if (text.size() - lineStart + 1 + word.size() > kWidth) {
      text += '\n';
      lineStart = text.size();
      text += indent + word;
    } else {
      text += ' ' + word;
    }
  }
  return text + '\n';
}

// `text` from column `column` of a line on, its words wrapped to the width
// of the usage with the lines after the first indented to that column. A
// line breaks only at a single space, so that spaces meant to be there
// ("  damaged: ") stay with their words.
std::string Wrapped(std::string_view text, size_t column) {
  std::string wrapped;
  size_t at = column;
  while (!text.empty()) {
    size_t end = 0;
    // Stops at a space with a non-space on both sides. In "a  b c" the two spaces after "a" are
    // passed over and the word is "a  b". A space at the very end of the text stays with the last
    // word.
    while (end < text.size() && !(text[end] == ' ' && end > 0 && text[end - 1] != ' ' &&
                                  end + 1 < text.size() && text[end + 1] != ' ')) {
      ++end;
    }
    const std::string_view word = text.substr(0, end);
    // The first word of a line is never moved down, so one too long for the width stands on a line
    // by itself, running past the edge, instead of leaving an empty line above it.
    if (at > column && at + 1 + word.size() > kWidth) {
      wrapped += '\n' + std::string(column, ' ');
      at = column;
    } else if (at > column) {
      wrapped += ' ';
      ++at;
    }
    wrapped += word;
    at += word.size();
    // Drops the word and the space after it. The last word has no such space, and removing more
    // than the text holds would be undefined, hence the minimum.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return wrapped;
}

// "NAME    summary", and the details below it from the same column.
std::string Description(const Command& command) {
  constexpr size_t kColumn = 8;
  std::string text(command.name);
  // A name of 6 letters gets two spaces, to reach column 8. One of 8 or more gets a single space,
  // so its summary starts further right than the details below it.
  text += text.size() < kColumn ? std::string(kColumn - text.size(), ' ') : std::string(" ");
  text += Cat(command.summary, '\n');
  if (!command.details.empty()) {
    text += Cat(std::string(kColumn, ' '), Wrapped(command.details, kColumn), '\n');
  }
  return text;
}

// Rows of "  NAME VALUE   what it does", the second column aligned.
std::string OptionRows(const std::vector<std::pair<std::string, std::string>>& rows) {
  size_t column = 0;
  // The 4 is two spaces before the usage and at least two after it. With a longest usage of 10 the
  // column is 14, and a usage of 4 is followed by 14 - 4 - 2 = 8 spaces; the subtraction can't go
  // below 2.
  for (const auto& [usage, help] : rows) column = std::max(column, usage.size() + 4);
  std::string text;
  for (const auto& [usage, help] : rows) {
    text +=
        Cat("  ", usage, std::string(column - usage.size() - 2, ' '), Wrapped(help, column), '\n');
  }
  return text;
}

const std::pair<std::string, std::string> kHelpRow = {
    "-h, --help", "this text; after a command, that command's usage and options"};
const std::pair<std::string, std::string> kVersionRow = {"--version",
                                                         "the program's name and version"};

// Repeats the values of the kCli constants in words, so a change to those has to be made here as
// well.
const char* const kExitStatus =
    "Exit status: 0 done, 1 the window would show an error (message on standard\n"
    "error), 2 usage error, 3 the file is not a level this viewer knows.\n";

// Printed for --help without a command and below the message of a usage error, whichever command
// that error concerns.
std::string UsageText(std::span<const Command> commands) {
  std::string text = "Usage:\n";
  for (const Command& command : commands) text += SynopsisLines(command);
  text += Cat("  ", kProgram, " COMMAND --help\n  ", kProgram, " --help | --version\n\n");
  for (const Command& command : commands) text += Description(command);
  text += "\nOptions of every command:\n";
  text += OptionRows({{OptionUsage(kTitleVariant), kTitleVariant.help}, kHelpRow, kVersionRow});
  return text + '\n' + kExitStatus;
}

std::string CommandUsageText(const Command& command) {
  std::string text = Cat("Usage:\n", SynopsisLines(command), '\n', Description(command),
                         "\nArguments and options:\n");
  std::vector<std::pair<std::string, std::string>> rows = {{"FILE", "the level file"}};
  if (command.takesIndex) {
    rows.emplace_back("INDEX", "the mesh of that place in the mesh list (default 0)");
  }
  if (!command.argument.empty()) rows.emplace_back(command.argument, command.argumentHelp);
  for (const OptionUse& use : command.options) {
    const DeclaredOption& declared = Declared(use.id);
    rows.emplace_back(OptionUsage(declared), declared.help);
  }
  rows.emplace_back(OptionUsage(kTitleVariant), kTitleVariant.help);
  // Not kHelpRow, whose wording tells the general help from a command's; here the reader is
  // already looking at the latter.
  rows.emplace_back("-h, --help", "this text");
  return text + OptionRows(rows) + '\n' + kExitStatus;
}

// The null command marks a line with nothing to run: only the text is to be printed, with status
// 0.
CommandLine Answer(std::string text) { return {nullptr, {}, std::move(text), kCliOk}; }

// The option an argument that is not one of its command's names, if it names
// one at all: "--view" for "--view=3d", "-o" for "-oOUT.png".
std::string_view OptionName(std::string_view argument) {
  if (argument.starts_with("--")) return argument.substr(0, argument.find('='));
  return argument.substr(0, 2);
}

// The message for an argument that no part of the command line took.
std::string Unexpected(std::span<const Command> commands, const Command* command,
                       const std::string& argument) {
  // A lone "-" and a negative number such as "-5" count as plain words, not options, and so end in
  // one of the last two messages.
  if (argument.size() > 1 && argument[0] == '-' && !ParseInt(argument)) {
    const std::string_view name = OptionName(argument);
    std::vector<std::string> takers;
    for (const Command& other : commands) {
      const bool takes =
          std::any_of(other.options.begin(), other.options.end(),
                      [&](const OptionUse& use) { return Declared(use.id).name == name; });
      if (takes) takers.emplace_back(other.name);
    }
    // An option that other commands take is answered with their names, as in "--view goes with"
    // and the list; one found in no command's list is unknown. --title-variant is not in those
    // lists, as the parser takes it for every command.
    if (takers.empty()) return "unknown option " + argument;
    return Cat(name, " goes with ", Join(takers));
  }
  if (command == nullptr) return "unknown command " + argument;
  return "too many arguments";
}

// An option a command takes and what CLI11 found of it.
struct Given {
  // Nothing here is owned: `declared` points into the option table, `use` into the caller's
  // command table and `option` into the CLI11 app, so a Given must not outlive the app in
  // ParseCommandLine.
  const DeclaredOption* declared;
  const OptionUse* use;
  CLI::Option* option;
  size_t Count() const { return option->count(); }
  // The value given last; for a flag, which CLI11 gives "true" unless
  // written "--flag=VALUE", nothing.
  std::string Value() const {
    // Needs a Count() above 0 for an option with a value, since back() of an empty list is
    // undefined; the caller tests this first.
    if (declared->value) return option->results().back();
    for (const std::string& result : option->results()) {
      if (result != "true") throw UsageError{Cat(declared->name, " takes no value")};
    }
    return {};
  }
};

// The rules of the table between the options of `command`, then its own.
void Settle(const Command& command, const std::vector<Given>& given, CLI::Option* index,
            CliOptions& options) {
  auto count = [&](OptionId id) {
    for (const Given& g : given) {
      if (g.declared->id == id) return g.Count();
    }
    return size_t{0};
  };
  std::vector<std::string> subjects;
  // A positional argument that was given counts as one choice, and so does a command's own
  // argument, which also arrives in `index`.
  size_t chosen = index && index->count() > 0 ? 1 : 0;
  if (command.takesIndex) subjects.emplace_back("INDEX");
  for (const Given& g : given) {
    if (!g.declared->subject) continue;
    subjects.emplace_back(g.declared->name);
    // Adds how often the option was given, not just whether it was: "--object 1 --object 2" makes
    // 2 and is refused, as is an INDEX together with --room.
    chosen += g.Count();
  }
  if (chosen > 1) throw UsageError{Cat(command.name, " takes one of ", Join(subjects), ", once")};
  for (const Given& g : given) {
    if (!g.declared->partner || !Takes(command, *g.declared->partner)) continue;
    if (g.Count() > 0 && count(*g.declared->partner) == 0) {
      // Names the option with the smaller id first, so the message reads the same whichever of the
      // two is missing.
      const bool first = g.declared->id < *g.declared->partner;
      const char* partner = Declared(*g.declared->partner).name;
      throw UsageError{Cat(first ? g.declared->name : partner, " and ",
                           first ? partner : g.declared->name, " go together")};
    }
  }
  for (const Given& g : given) {
    if (!g.use->required || g.Count() > 0) continue;
    std::string needed = OptionUsage(*g.declared);
    if (g.declared->partner && Takes(command, *g.declared->partner)) {
      needed += Cat(" and ", OptionUsage(Declared(*g.declared->partner)));
    }
    throw UsageError{Cat(command.name, " needs ", needed)};
  }
  // The command's own check comes last, when the general rules hold and the options are filled in.
  // It may be null.
  if (command.check) command.check(options);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const Command> commands,
                             const std::vector<std::string>& args) {
  CLI::App app("", std::string(kProgram));
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", Cat(kProgram, ' ', FACETWELL_VERSION));
  // What no command takes is told apart below, with messages of our own.
  app.allow_extras();
  app.require_subcommand(0, 1);
  // Has to come before the commands are added, as a CLI11 subcommand copies the option defaults of
  // its parent when it is made; the same goes for the help flag above. With TakeLast a repeated
  // option is no error for CLI11, and subjects given twice are left to Settle.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  CLI::Option* titleVariant = app.add_option(kTitleVariant.name);
  // What was registered for one command, kept so that its results can be read after parsing.
  // `index` is the second positional argument, either INDEX or the command's own, and null when it
  // takes neither.
  struct Entry {
    const Command* command;
    CLI::App* app;
    CLI::Option* file;
    CLI::Option* index;
    std::vector<Given> given;
  };
  std::vector<Entry> entries;
  for (const Command& command : commands) {
    CLI::App* sub = app.add_subcommand(std::string(command.name), std::string(command.summary));
    sub->fallthrough();  // --title-variant and --version after the command too
    sub->allow_extras();
    // FILE is added first because CLI11 fills positional arguments in the order they were added.
    // INDEX goes before a command's own argument in this choice, while the reading below asks for
    // the own argument first, so a command must not have both.
    Entry entry{&command,
                sub,
                sub->add_option("FILE"),
                command.takesIndex         ? sub->add_option("INDEX")
                : command.argument.empty() ? nullptr
                                           : sub->add_option(std::string(command.argument)),
                {}};
    for (const OptionUse& use : command.options) {
      const DeclaredOption& declared = Declared(use.id);
      entry.given.push_back(
          {&declared, &use,
           declared.value ? sub->add_option(declared.name) : sub->add_flag(declared.name)});
    }
    entries.push_back(std::move(entry));
  }

  // The command named on the line, or null. It also works after parsing was cut short by --help,
  // which is how "COMMAND --help" finds its command.
  auto chosen = [&]() -> const Entry* {
    for (const Entry& entry : entries) {
      if (entry.app->parsed()) return &entry;
    }
    return nullptr;
  };
  CommandLine line;
  try {
    // The inner try turns CLI11's exceptions into answers or UsageErrors; a UsageError thrown from
    // its handlers is caught by the outer one. ParseError is the base of the other three types, so
    // its handler must stay last.
    try {
      // CLI11's parse of a vector takes the arguments from the back, so they are handed over in
      // reverse.
      std::vector<std::string> reversed(args.rbegin(), args.rend());
      app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      const Entry* entry = chosen();
      return Answer(entry ? CommandUsageText(*entry->command) : UsageText(commands));
    } catch (const CLI::CallForVersion& version) {
      return Answer(Cat(version.what(), '\n'));
    } catch (const CLI::ArgumentMismatch&) {
      // Only an option at the end of the line lacks its value.
      throw UsageError{Cat(args.back(), " needs a value")};
    } catch (const CLI::ParseError& error) {
      throw UsageError{error.what()};
    }
    const Entry* entry = chosen();
    // `true` also collects what was left over within the command, not just before it.
    std::vector<std::string> extras = app.remaining(true);
    std::erase(extras, "--");  // kept by CLI11, though it only ends the options
    if (!extras.empty()) {
      // Reported before a missing command is, so a mistyped command gives "unknown command" with
      // the word, and "no command given" is left for a line without one. Only the first leftover
      // is named.
      throw UsageError{Unexpected(commands, entry ? entry->command : nullptr, extras.front())};
    }
    if (entry == nullptr) throw UsageError{"no command given"};
    const Command& command = *entry->command;
    if (entry->file->count() == 0) throw UsageError{Cat(command.name, " needs a FILE")};
    line.command = &command;
    line.options.file = entry->file->results().back();
    if (!command.argument.empty()) {
      const std::string argument(command.argument);
      if (entry->index->count() == 0) throw UsageError{Cat(command.name, " needs ", argument)};
      // A command's own argument is a whole number and goes into the same field as --room. The
      // copy to a string above gives the message a terminated text, which a string_view does not
      // promise.
      line.options.room = RequireInt(entry->index->results().back(), argument.c_str());
    } else if (entry->index && entry->index->count() > 0) {
      line.options.index = RequireInt(entry->index->results().back(), "INDEX");
    }
    if (titleVariant->count() > 0) kTitleVariant.take(line.options, titleVariant->results().back());
    // Runs in the order of the command's option list, not of the line, so no `take` may rely on
    // what was typed first. A bad value is reported before a broken rule between options, as
    // Settle runs afterwards.
    for (const Given& g : entry->given) {
      if (g.Count() > 0) g.declared->take(line.options, g.Value());
    }
    Settle(command, entry->given, entry->index, line.options);
  } catch (const UsageError& usage) {
    // Builds a fresh result, so options filled in before the error do not reach the caller; the
    // null command says there is nothing to run.
    return {
        nullptr, {}, Cat(kProgram, ": ", usage.message, "\n\n", UsageText(commands)), kCliUsage};
  }
  return line;
}

}  // namespace facetwell
