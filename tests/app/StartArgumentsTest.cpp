// The window program's command line: the level it opens, --help and
// --version answered without a window, unknown options refused; and the
// built program answering --help and --version where no display is to be
// had, taking Qt's own options first.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/Startup.h"
#include "tests/support/TempFile.h"

namespace facetwell {
namespace {

const std::string kUsageStart = "Usage: facetwell [LEVEL]\n";

TEST(StartArguments, GiveTheLevelTheAnswerOrTheUsageError) {
  struct Case {
    QStringList arguments;
    std::optional<int> exitStatus;
    QString level;
    std::string textStart;
  } cases[] = {
      {{"facetwell"}, std::nullopt, "", ""},
      {{"facetwell", "level.tr2"}, std::nullopt, QDir::current().absoluteFilePath("level.tr2"), ""},
      {{"facetwell", "/levels/ONE.PHD"}, std::nullopt, "/levels/ONE.PHD", ""},
      // After "--" a name may start with a dash.
      {{"facetwell", "--", "-odd.tr2"},
       std::nullopt,
       QDir::current().absoluteFilePath("-odd.tr2"),
       ""},
      {{"facetwell", "--help"}, 0, "", kUsageStart},
      {{"facetwell", "level.tr2", "-h"}, 0, "", kUsageStart},
      {{"facetwell", "--version"}, 0, "", "facetwell " FACETWELL_VERSION "\n"},
      {{"facetwell", "--bogus", "level.tr2"},
       2,
       "",
       "facetwell: unknown option --bogus\n\n" + kUsageStart},
      {{"facetwell", "one.tr2", "two.tr2"},
       2,
       "",
       "facetwell: too many arguments\n\n" + kUsageStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const StartArguments start = ReadStartArguments(c.arguments);
    EXPECT_EQ(start.exitStatus, c.exitStatus);
    EXPECT_EQ(start.level, c.level);
    EXPECT_EQ(start.text.substr(0, c.textStart.size()), c.textStart);
    if (!c.exitStatus) {
      EXPECT_EQ(start.text, "");
    }
  }
  EXPECT_EQ(ReadStartArguments({"facetwell", "--version"}).text,
            "facetwell " FACETWELL_VERSION "\n");
  const std::string usage = ReadStartArguments({"facetwell", "--help"}).text;
  for (const char* part : {"\n  LEVEL ", "\n  -h, --help ", "\n  --version "}) {
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  }
}

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the built program with `arguments` under `environment` (an `env`
// command line), for at most ten seconds: a window left open ends as status 124.
ProgramRun RunProgram(const std::string& environment, const std::string& arguments) {
  const testing::TempDir dir;
  const std::string out = (dir.path() / "out.txt").string();
  const std::string err = (dir.path() / "err.txt").string();
  const int status = std::system((environment + " timeout 10 '" FACETWELL_APP "' " + arguments +
                                  " > '" + out + "' 2> '" + err + "'")
                                     .c_str());
  auto read = [](const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

TEST(StartArguments, TheProgramAnswersHelpAndVersionWithNoDisplay) {
  // Qt's X11 platform with no display to connect to: an application made
  // there ends the program at once, as a level to open shows.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb";
  ASSERT_NE(RunProgram(noDisplay, "level.tr2").status, 0);

  ProgramRun run = RunProgram(noDisplay, "--version");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "facetwell " FACETWELL_VERSION "\n");
  EXPECT_EQ(run.err, "");
  run = RunProgram(noDisplay, "--help");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(kUsageStart, 0), 0u) << run.out;
  // Qt's own options among them.
  run = RunProgram(noDisplay, "-platform xcb -h");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind(kUsageStart, 0), 0u) << run.out;
}

TEST(StartArguments, TheProgramRefusesAnUnknownOptionWithoutOpeningTheWindow) {
  // -platform is the application's: the option refused is the one after it.
  const ProgramRun run =
      RunProgram("env -u QT_QPA_PLATFORM", "-platform offscreen --bogus samples/demo.tr2");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("facetwell: unknown option --bogus\n\n" + kUsageStart), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace facetwell
