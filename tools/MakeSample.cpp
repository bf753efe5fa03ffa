// facetwell-mksample OUT: writes the sample level (samples/demo.tr2).
#include <iostream>

#include "tools/LevelBuilder.h"
#include "tools/SampleLevel.h"

// Returns 2 for a wrong number of arguments, before anything is built, and 1 when WriteFile fails,
// so scripts can tell them apart.
int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "Usage: facetwell-mksample OUT\n";
    return 2;
  }
  if (!facetwell::build::WriteFile(argv[1], facetwell::build::BuildSampleLevel())) {
    std::cerr << "facetwell-mksample: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
