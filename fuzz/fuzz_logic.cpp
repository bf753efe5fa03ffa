/*
 * Hands the fuzzer's input to LogicTarget and returns its result unchanged.
 */
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return facetwell::fuzz::LogicTarget(data, size);
}
