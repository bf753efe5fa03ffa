// `cmake --install` of this build, as a package or a user installs it: the
// programs, a desktop entry that desktop-file-validate accepts, the icon, and
// a definition of the level files by which the desktop knows a level by its
// first four bytes, whatever its name, and the copyright file with the notice
// of the object names.
#include <gtest/gtest.h>

#include <QFile>
#include <QMimeDatabase>
#include <QXmlStreamReader>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFile.h"
#include "tools/LevelBuilder.h"

namespace facetwell {
namespace {

namespace fs = std::filesystem;

// The status is what pclose returns, a wait status and not the bare exit code: on Linux an exit
// code of 1 shows as 256. Zero still means that the command exited normally with success, and -1
// that no pipe could be opened.
struct CommandRun {
  int status;
  std::string output;  // standard output and standard error together
};

// Runs the text through the shell, so callers quote their paths. The output is read to its end
// before pclose waits for the command, which could otherwise block on a full pipe.
CommandRun Command(const std::string& command) {
  CommandRun run{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buffer{};
  // Each pass takes at most 511 characters, as fgets keeps one place for the terminating zero. A
  // longer line arrives in pieces that the appending joins again.
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    run.output += buffer.data();
  }
  run.status = pclose(pipe);
  return run;
}

// Single quotes keep the shell from splitting a path at spaces or expanding a dollar sign. The
// path itself must hold no single quote, which would end the quoting early.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// One installation serves the whole suite, made before its first test and shared through the
// static prefix_. Tests should leave the installed files as they are; the file type test only adds
// the database it generates under share/mime.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // This comes before the command is put together, because Prefix() dereferences prefix_.
    prefix_ = new testing::TempDir();
    const CommandRun install =
        Command(std::string("'") + FACETWELL_CMAKE_COMMAND + "' --install '" +
                FACETWELL_BINARY_DIR + "' --prefix " + Quoted(Prefix()));
    ASSERT_EQ(install.status, 0) << install.output;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  // The installation goes one level below the temporary folder, which leaves room beside it for
  // the "home" folder named in the file type test.
  static fs::path Prefix() { return prefix_->path() / "usr"; }
  static fs::path Share() { return Prefix() / "share"; }

  static testing::TempDir* prefix_;
};

testing::TempDir* Installed::prefix_ = nullptr;

TEST_F(Installed, PutsTheProgramsTheDesktopEntryTheIconAndTheFileTypeInPlace) {
  for (const fs::path& file :
       {Prefix() / "bin" / "facetwell", Prefix() / "bin" / "facetwell-cli",
        Share() / "applications" / "facetwell.desktop",
        Share() / "icons" / "hicolor" / "scalable" / "apps" / "facetwell.svg",
        Share() / "mime" / "packages" / "facetwell-level.xml",
        Share() / "doc" / "facetwell" / "copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(file)) << file;
  }
  const auto permissions = fs::status(Prefix() / "bin" / "facetwell").permissions();
  EXPECT_NE(permissions & fs::perms::owner_exec, fs::perms::none);
}

// Where Debian looks for a package's copyright: the object catalogue's notice, whole.
TEST_F(Installed, TheCopyrightFileHoldsTheNoticeOfTheObjectNames) {
  // A file that cannot be opened is reported here and gives an empty string. The check is an
  // EXPECT because an ASSERT cannot be used in a function that returns a value.
  auto text = [](const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  const std::string copyright = text(Share() / "doc" / "facetwell" / "copyright");
  const std::string notice =
      text(std::string(FACETWELL_SOURCE_DIR) + "/data/object-names-NOTICE.txt");
  // An empty notice would be found in any text, at position 0, so the search below would prove
  // nothing without this check.
  ASSERT_FALSE(notice.empty());
  EXPECT_NE(copyright.find(notice), std::string::npos) << copyright;
  EXPECT_NE(copyright.find("object-names.tsv"), std::string::npos);
}

TEST_F(Installed, TheDesktopEntryIsValidAndOpensLevelsWithTheProgram) {
  const fs::path entry = Share() / "applications" / "facetwell.desktop";
  const CommandRun validate = Command("desktop-file-validate " + Quoted(entry));
  EXPECT_EQ(validate.status, 0) << validate.output;
  EXPECT_EQ(validate.output, "");  // no warning either
  std::ifstream in(entry);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The newlines on both sides make each search match a whole line, so a longer value or a key
  // that merely ends the same way does not pass.
  EXPECT_NE(text.find("\nExec=facetwell %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nMimeType=application/x-tr-level;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=facetwell\n"), std::string::npos) << text;

  QFile icon(QString::fromStdString(
      (Share() / "icons" / "hicolor" / "scalable" / "apps" / "facetwell.svg").string()));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  // The reader also reports its end once it meets an error, so the loop stops on a broken file and
  // hasError() tells the two endings apart. This checks that the icon is well-formed XML, not what
  // it draws.
  QXmlStreamReader svg(&icon);
  while (!svg.atEnd()) svg.readNext();
  EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
}

TEST_F(Installed, TheDesktopKnowsALevelByItsFirstFourBytes) {
  // Generates the database from the installed packages/facetwell-level.xml. It has to run before
  // the lookups below, which would otherwise have no generated data for the new type.
  const CommandRun update = Command("update-mime-database " + Quoted(Share() / "mime"));
  ASSERT_EQ(update.status, 0) << update.output;
  // The installed definitions before the system's; none of the user's own.
  const std::string dirs = Share().string() + ":/usr/share";
  // Both variables are set before QMimeDatabase is first used here, since Qt takes its search
  // folders from them. They stay changed for the rest of the process.
  setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
  setenv("XDG_DATA_HOME", (prefix_->path() / "home").string().c_str(), 1);

  auto levelOf = [](int32_t version) {
    build::Level level;
    level.version = version;
    return build::BuildLevel(level);
  };
  const testing::TempDir files;
  // The accepted and refused values lie close together: 45 is a level and 46 is not. The notes
  // file begins with the character 8, which is byte 0x38, the same first byte as the little-endian
  // 0xFF180038, so a rule that looked at one byte would wrongly accept it.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool level;
  } cases[] = {
      {"first-game-level.dat", levelOf(32), true},
      {"second-game-level", levelOf(45), true},
      {"third-game-level.bin", levelOf(static_cast<int32_t>(0xFF180038)), true},
      {"third-game-demo", levelOf(static_cast<int32_t>(0xFF080038)), true},
      {"notes", {'8', 'a', 'b', 'c', 'd', '\n'}, false},  // starts with 0x38, but no level
      {"unknown-version", levelOf(46), false},
  };
  const QMimeDatabase mime;
  for (const Case& c : cases) {
    const QString path = QString::fromStdString(files.Write(c.name, c.bytes));
    // MatchContent leaves the file name out of the decision, so the .dat and .bin endings neither
    // help nor hinder.
    const QString type = mime.mimeTypeForFile(path, QMimeDatabase::MatchContent).name();
    EXPECT_EQ(type == "application/x-tr-level", c.level) << c.name << ": " << type.toStdString();
  }
  // The opposite lookup: MatchExtension goes by the name alone, so no such file needs to exist.
  EXPECT_EQ(mime.mimeTypeForFile("LEVEL1.PHD", QMimeDatabase::MatchExtension).name(),
            "application/x-tr-level");
}

}  // namespace
}  // namespace facetwell
