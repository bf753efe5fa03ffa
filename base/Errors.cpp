/*
 * Labels each error kind for its message, and turns an error kept as a plain RunError back into
 * the exception type of its kind, so that a handler for that type catches it.
 */
#include "base/Errors.h"

namespace facetwell {

const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Range:
      return "Range error";
    case ErrorKind::IntegerOverflow:
      return "Integer overflow";
    case ErrorKind::DivisionByZero:
      return "Division by zero";
    case ErrorKind::File:
      return "File error";
    case ErrorKind::OutOfMemory:
      return "Out of memory";
  }
  return "Error";
}

RunError::RunError(ErrorKind kind, const std::string& detail)
    : std::runtime_error(std::string(ErrorKindName(kind)) + ": " + detail),
      kind_(kind),
      detail_(detail) {}

void Raise(const RunError& error) {
  switch (error.kind()) {
    case ErrorKind::Range:
      // Passes detail() and not what(), because the constructor puts the label in front again.
      throw RangeError(error.detail());
    case ErrorKind::IntegerOverflow:
      throw IntegerOverflowError(error.detail());
    case ErrorKind::DivisionByZero:
      throw DivisionByZeroError(error.detail());
    case ErrorKind::File:
      throw FileError(error.detail());
    case ErrorKind::OutOfMemory:
      throw OutOfMemoryError(error.detail());
  }
  // Reached only by a value outside the enumerators.
  throw error;
}

}  // namespace facetwell
