// Running the Khronos glTF validator on files the export wrote.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace facetwell::testing {

// Whether the build knows where the validator is (scripts/test sees to it).
inline bool HaveGltfValidator() {
#ifdef FACETWELL_GLTF_VALIDATOR
  return true;
#else
  return false;
#endif
}

// Success when the validator reports no error in any of `files`; its report
// is the message either way.
inline ::testing::AssertionResult ValidatorAccepts(const std::vector<std::string>& files) {
#ifdef FACETWELL_GLTF_VALIDATOR
  std::string command = std::string("NODE_PATH='") + FACETWELL_GLTF_VALIDATOR + "' '" +
                        FACETWELL_NODE + "' '" + FACETWELL_VALIDATE_SCRIPT + "'";
  for (const std::string& file : files) command += " '" + file + "'";
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ::testing::AssertionFailure() << "cannot run " << command;
  std::string report;
  std::array<char, 4096> chunk{};
  while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr)
    report += chunk.data();
  const int status = pclose(pipe);
  if (status != 0) return ::testing::AssertionFailure() << report;
  return ::testing::AssertionSuccess() << report;
#else
  (void)files;
  return ::testing::AssertionFailure() << "the build does not know where the glTF validator is";
#endif
}

}  // namespace facetwell::testing
