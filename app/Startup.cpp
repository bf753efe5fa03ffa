/*
 * Turns the command line into either a level to open or a text and exit status to end with.
 * ReadStartArguments lets CLI11 sort the arguments, then judges the leftovers itself; each early
 * return leaves the level empty. OpenFromCommandLine reads the arguments again and uses only the
 * level, so after such a return it opens nothing.
 */
#include "app/Startup.h"

#include <CLI/CLI.hpp>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/TForm1.h"
#include "base/Errors.h"

namespace facetwell {

namespace {

const char* const kUsage =
    "Usage: facetwell [LEVEL]\n"
    "\n"
    "Views the meshes, objects and rooms of the level files of classic 3D games;\n"
    "opens LEVEL, when given, as File > Open does.\n"
    "\n"
    "  LEVEL       a level file\n"
    "  -h, --help  this text\n"
    "  --version   the program's name and version\n"
    "\n"
    "Qt's own options (-platform, -style and the others) are taken as well.\n"
    "facetwell-cli does the same without a window: facetwell-cli --help.\n";

StartArguments UsageError(const std::string& message) {
  return {{}, 2, Cat("facetwell: ", message, "\n\n", kUsage)};
}

}  // namespace

StartArguments ReadStartArguments(const QStringList& arguments) {
  CLI::App app("", "facetwell");
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", Cat("facetwell ", FACETWELL_VERSION));
  app.allow_extras();  // told apart below, with messages of our own
  CLI::Option* level = app.add_option("LEVEL");
  std::vector<std::string> reversed;  // CLI11 takes the arguments last first
  // Stops at 1 to leave out the program name. The index is signed, so an empty list starts at -1
  // and the loop never runs.
  for (qsizetype i = arguments.size() - 1; i >= 1; --i) {
    reversed.push_back(arguments.at(i).toStdString());
  }
  // CLI11 reports help and version by throwing types derived from ParseError, so their handlers
  // must come before the general one.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {{}, 0, kUsage};
  } catch (const CLI::CallForVersion& version) {
    return {{}, 0, Cat(version.what(), '\n')};
  } catch (const CLI::ParseError& error) {
    return UsageError(error.what());
  }
  std::vector<std::string> extras = app.remaining();
  std::erase(extras, "--");  // kept by CLI11, though it only ends the options
  if (!extras.empty()) {
    const std::string& first = extras.front();
    // Only the first leftover decides the message: after "a b -x" it is b, hence "too many
    // arguments". A lone "-" does not count as an option.
    return UsageError(first.size() > 1 && first[0] == '-' ? "unknown option " + first
                                                          : "too many arguments");
  }
  StartArguments start;
  if (level->count() > 0) {
    start.level = QFileInfo(QString::fromStdString(level->results().back())).absoluteFilePath();
  }
  return start;
}

void OpenFromCommandLine(TForm1& form, const QStringList& arguments) {
  const QString level = ReadStartArguments(arguments).level;
  if (level.isEmpty()) return;
  // The level is captured by value because the call runs after this function has returned; with
  // the form as context, it is dropped if the form is destroyed first.
  QTimer::singleShot(0, &form, [&form, level] { form.OpenFile(level); });
}

}  // namespace facetwell
