// facetwell-cli: the viewer without a window. It drives the same handler
// chain as the window over plain controls and prints (or saves) what the
// window would show.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace facetwell {

// Exit statuses.
inline constexpr int kCliOk = 0;
inline constexpr int kCliError = 1;  // the window would have shown an error
inline constexpr int kCliUsage = 2;
inline constexpr int kCliUnknown = 3;  // the file's version is not recognised

// Runs the tool with `args` (without the program name); prints results to
// `out`, messages to `err`, and returns the exit status. "--help" (or "-h")
// prints the usage, after a command that command's usage, and "--version"
// the program's name and version, on `out` with status 0; a usage error
// prints its message and the usage on `err` with status 2.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace facetwell
