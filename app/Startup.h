// What the viewer does at start beyond showing its window: reading its
// command line, and opening the level named there.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace facetwell {

class TForm1;

// What the window program's command line asks for:
//   facetwell [LEVEL]     the window, opening LEVEL once it shows
//   facetwell --help      (or -h) the usage, on standard output
//   facetwell --version   the program's name and version, on standard output
struct StartArguments {
  QString level;  // made absolute, as the open dialog gives it; empty for none
  // Set when the program ends at once, without a window: 0 after --help or
  // --version, 2 after a usage error (an unknown option, a second LEVEL).
  std::optional<int> exitStatus;
  // What it prints then: on standard output with status 0, else on standard
  // error (the message, then the usage).
  std::string text;
};

// Reads `arguments`, the program's arguments with its name first. Needs no
// application object, so that --help and --version can answer before there
// is one, and so without a display. Qt's own options (-platform, -style, ...)
// are the application's to take out: before it does, they read as unknown.
StartArguments ReadStartArguments(const QStringList& arguments);

// With a level named on the command line (`facetwell LEVEL`), opens it as
// File/Open does once the event loop runs. `arguments` are the program's
// arguments, the program name first.
void OpenFromCommandLine(TForm1& form, const QStringList& arguments);

}  // namespace facetwell
