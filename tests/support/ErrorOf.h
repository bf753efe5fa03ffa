#pragma once

#include <optional>
#include <utility>

#include "base/Errors.h"

namespace facetwell {

// The error a call raises, or none when it returns.
template <class Call>
std::optional<RunError> ErrorOf(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const RunError& error) {
    return error;
  }
  return std::nullopt;
}

}  // namespace facetwell
