// facetwell-cli's command line: --help, COMMAND --help and --version on
// standard output with status 0; the usage errors the table of commands
// finds, each naming what is wrong, then the usage; and the spellings of
// options a user may write.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <sstream>

#include "base/Errors.h"
#include "cli/Cli.h"
#include "tests/cli/CliRun.h"
#include "tests/support/TempFile.h"
#include "tools/RoomLevel.h"

namespace facetwell {
namespace {

using testing::TempDir;

using testing::Cli;
using testing::CliRun;

// The match is exact, spaces and line breaks included, so a check can tie a word to the start of a
// line or to its indent by putting these in `part`.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The help test looks for these names and the width test asks each one for its help, so a new
// command is covered by both once it is added here.
const char* const kCommands[] = {"open",  "mesh",   "objects", "animations", "pose",
                                 "rooms", "render", "export",  "pages",      "pieces"};

TEST(CommandLine, HelpListsEveryCommandAndVersionNamesTheProgram) {
  const CliRun help = Cli({"--help"});
  ASSERT_EQ(help.status, kCliOk);
  EXPECT_EQ(help.err, "");
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    // The space after the name keeps a command from being found as the beginning of a longer word.
    EXPECT_TRUE(Has(help.out, Cat("  facetwell-cli [--title-variant full|demo] ", command, ' ')));
    EXPECT_TRUE(Has(help.out, Cat('\n', command, ' ')));  // its description
  }
  EXPECT_TRUE(Has(help.out, "\nExit status: 0 done, 1 "));
  EXPECT_EQ(Cli({"-h"}).out, help.out);

  // --version wins over a command, even one given without its FILE.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version"}, {"open", "--version"}}) {
    const CliRun version = Cli(args);
    EXPECT_EQ(version.status, kCliOk);
    // The literals are joined at compile time, so FACETWELL_VERSION has to be defined as a quoted
    // string.
    EXPECT_EQ(version.out, "facetwell-cli " FACETWELL_VERSION "\n");
    EXPECT_EQ(version.err, "");
  }
}

TEST(CommandLine, ACommandsHelpGivesItsUsageAndItsOptionsOnly) {
  // Wherever --help stands, with or without the rest of the command line.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"render", "--help"},
           {"--help", "render"},
           {"render", "level.tr2", "--object", "3", "-h"},
       }) {
    // Names the command line in a failure, since the loop runs the same checks for each one.
    SCOPED_TRACE(::testing::PrintToString(args));
    const CliRun run = Cli(args);
    ASSERT_EQ(run.status, kCliOk);
    EXPECT_EQ(run.err, "");
    // rfind from position 0 can match only at the very start, so this is a "starts with" test:
    // nothing may be printed before the usage.
    EXPECT_EQ(run.out.rfind("Usage:\n  facetwell-cli [--title-variant full|demo] render FILE\n", 0),
              0u)
        << run.out;
    // Partners together, what it must be given without brackets.
    for (const char* part :
         {"[INDEX | --object ID | --static ID | --room R | --level]", "[--anim A --frame T]",
          " -o OUT.png ", "\n  --view sides|3d|textured ", "\n  --scale S ", "(default 689x309)"}) {
      EXPECT_TRUE(Has(run.out, part)) << part;
    }
    // Either text here would mean that render's help also shows lines belonging to other commands.
    EXPECT_FALSE(Has(run.out, "--outlines"));
    EXPECT_FALSE(Has(run.out, "pages FILE"));
  }
  const CliRun pose = Cli({"pose", "--help"});
  EXPECT_TRUE(Has(pose.out, "pose FILE --object ID\n                --anim A --frame T\n"))
      << pose.out;
  // export's --scale is its own, not render's.
  const CliRun exporting = Cli({"export", "--help"});
  // The run of spaces is part of the expected text, so moving the column of descriptions fails
  // here too.
  EXPECT_TRUE(Has(exporting.out, "--scale S                  multiplies every position"))
      << exporting.out;
  EXPECT_FALSE(Has(exporting.out, "scale box"));
}

TEST(CommandLine, NoLineOfTheUsageIsWiderThanATerminal) {
  std::vector<std::vector<std::string>> asks = {{"--help"}};
  for (const char* command : kCommands) asks.push_back({command, "--help"});
  for (const std::vector<std::string>& args : asks) {
    std::istringstream lines(Cli(args).out);
    for (std::string line; std::getline(lines, line);) {
      // getline drops the line break, so a line of exactly 80 passes. size() counts bytes, so a
      // character outside ASCII would count more than once.
      EXPECT_LE(line.size(), 80u) << args[0] << ": " << line;
    }
  }
}

TEST(CommandLine, UsageErrorsNameWhatIsWrongThenGiveTheUsage) {
  // Taken from --help rather than written out, so rewording the usage needs no change to the cases
  // below.
  const std::string usage = Cli({"--help"}).out;
  // `message` leaves out the program's name and the usage, which the loop adds. In the last two
  // cases the limits are one less than the picture's size: --size 10x30 allows X to 9 and Y to 29,
  // and the default 689x309 allows X to 688 and Y to 308.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "no command given"},
      {{"list", "level.tr2"}, "unknown command list"},
      {{"open", "level.tr2", "--bogus"}, "unknown option --bogus"},
      {{"--bogus", "open", "level.tr2"}, "unknown option --bogus"},
      {{"open", "level.tr2", "--fit"}, "--fit goes with render and pick"},
      {{"mesh", "level.tr2", "--view=3d"}, "--view goes with render and pick"},
      {{"pieces", "level.tr2", "-o", "dir"}, "-o goes with render, export and pages"},
      // A command's options follow it.
      {{"-o", "x.png", "render", "level.tr2"}, "-o goes with render, export and pages"},
      {{"render", "level.tr2", "-o"}, "-o needs a value"},
      {{"render", "level.tr2", "-o", "x.png", "--fit=yes"}, "--fit takes no value"},
      {{"render", "level.tr2", "1", "--room", "0", "-o", "x.png"},
       "render takes one of INDEX, --object, --static, --room and --level, once"},
      {{"mesh", "level.tr2", "--object", "1", "--object", "2"},
       "mesh takes one of INDEX, --object and --static, once"},
      {{"export", "level.tr2", "--all", "--level", "-o", "dir"},
       "export takes one of INDEX, --object, --static, --room, --level and --all, once"},
      {{"render", "level.tr2", "--object", "0", "--frame", "1", "-o", "x.png"},
       "--anim and --frame go together"},
      {{"pose", "level.tr2", "--object", "0"}, "pose needs --anim A and --frame T"},
      {{"animations", "level.tr2"}, "animations needs --object ID"},
      {{"export", "level.tr2"}, "export needs -o OUT.glb|OUT.obj|DIR"},
      {{"rooms"}, "rooms needs a FILE"},
      {{"rooms", "level.tr2", "2"}, "too many arguments"},
      {{"mesh", "level.tr2", "--object", "-1"},
       "--object must be an object ID (a whole number from 0), not \"-1\""},
      {{"pick", "level.tr2", "--level"}, "pick needs --at X,Y"},
      {{"pick", "level.tr2", "--at", "3"}, "--at needs 2 numbers"},
      {{"pick", "level.tr2", "--at", "3,y"}, "--at must be a whole number, not \"y\""},
      {{"render", "level.tr2", "--at", "3,4", "-o", "x.png"}, "--at goes with pick"},
      // The pixel is one of the picture's, whichever option comes first.
      {{"pick", "level.tr2", "--at", "10,20", "--size", "10x30"},
       "--at 10,20 is outside the picture: X is from 0 to 9 and Y from 0 to 29"},
      {{"pick", "level.tr2", "--at", "-1,0"},
       "--at -1,0 is outside the picture: X is from 0 to 688 and Y from 0 to 308"},
  };
  // This test never writes level.tr2, so each mistake has to be reported before the level is read.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, kCliUsage);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, so a second message, or a different one chosen
    // first, fails the case.
    EXPECT_EQ(run.err, "facetwell-cli: " + c.message + "\n\n" + usage);
  }
}

TEST(CommandLine, OptionsReadTheSameInEverySpellingAndPlace) {
  TempDir dir;
  const std::string level = dir.Write("rooms.tr2", build::BuildRoomLevel(build::TwoRooms(45)));
  // Runs one command line and returns the picture it wrote. `args` is a copy because the
  // placeholders LEVEL, PNG and -oPNG are replaced in place by real paths; -oPNG stays one
  // argument, to test a value joined to its option.
  auto picture = [&](std::vector<std::string> args) {
    const std::string png = (dir.path() / "room.png").string();
    // Each call writes to the same path; without this, a run that wrote nothing would hand back
    // the previous picture.
    std::filesystem::remove(png);
    for (std::string& arg : args) {
      if (arg == "LEVEL") arg = level;
      if (arg == "PNG") arg = png;
      if (arg == "-oPNG") arg = "-o" + png;
    }
    const CliRun run = Cli(args);
    EXPECT_EQ(run.status, kCliOk) << run.err;
    // The pixels are loaded here, so a later call may replace the file. A missing or unreadable
    // file gives a null image.
    return QImage(QString::fromStdString(png));
  };
  // A value may start with a dash.
  const QImage spaced = picture({"render", "LEVEL", "--room", "0", "-o", "PNG", "--view", "3d",
                                 "--angles", "-30,45,0", "--fit"});
  // Two null images compare equal, so the comparison below means something only once this one is
  // known to hold a picture.
  ASSERT_FALSE(spaced.isNull());
  EXPECT_TRUE(spaced == picture({"render", "--room=0", "LEVEL", "-oPNG", "--view=3d",
                                 "--angles=-30,45,0", "--fit"}));
  // Only the sign of the first angle differs. If the dash were lost in both spellings above, they
  // would still agree with each other, but this picture would then match them as well.
  EXPECT_FALSE(spaced == picture({"render", "LEVEL", "--room", "0", "-o", "PNG", "--view", "3d",
                                  "--angles", "30,45,0", "--fit"}));

  // --title-variant before or after the command; after "--" a name may start with a dash.
  const std::string rooms = Cli({"rooms", level}).out;
  // The runs below are compared with this output, and empty output could match for the wrong
  // reason.
  ASSERT_NE(rooms, "");
  EXPECT_EQ(Cli({"--title-variant", "demo", "rooms", level}).out, rooms);
  EXPECT_EQ(Cli({"rooms", level, "--title-variant", "demo"}).out, rooms);
  EXPECT_EQ(Cli({"rooms", level, "--title-variant", "beta"}).status, kCliUsage);
  // The level is the same as in rooms.tr2, so the listing must be the same and only the name is on
  // trial.
  const std::string dashed = dir.Write("-rooms.tr2", build::BuildRoomLevel(build::TwoRooms(45)));
  const std::filesystem::path here = std::filesystem::current_path();
  // The argument itself has to begin with a dash, which a full path would not, so the file is
  // named relative to its own folder.
  std::filesystem::current_path(dir.path());
  const CliRun run = Cli({"rooms", "--", "-rooms.tr2"});
  // The current folder belongs to the whole process; it is put back before the checks so that
  // later tests do not run from the temporary one.
  std::filesystem::current_path(here);
  EXPECT_EQ(run.status, kCliOk) << run.err;
  EXPECT_EQ(run.out, rooms);
}

}  // namespace
}  // namespace facetwell
