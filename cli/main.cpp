// facetwell-cli: see Cli.h.
#include <iostream>

#include "cli/Cli.h"

int main(int argc, char* argv[]) {
  // Has to come before the first output on the standard streams.
  std::ios::sync_with_stdio(false);
  return facetwell::RunCli(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
