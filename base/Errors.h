// The run-time errors of the viewer. Every failure that ends a handler is one
// of these kinds; the window's error guard shows the message in a message box.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace facetwell {

enum class ErrorKind { Range, IntegerOverflow, DivisionByZero, File, OutOfMemory };

// The label that starts every message of a kind, e.g. "Range error".
const char* ErrorKindName(ErrorKind kind);

class RunError : public std::runtime_error {
 public:
  RunError(ErrorKind kind, const std::string& detail);
  ErrorKind kind() const { return kind_; }
  // The message without its leading kind label.
  const std::string& detail() const { return detail_; }

 private:
  ErrorKind kind_;
  std::string detail_;
};

// An index outside its array, or a value stored into a narrower field that cannot hold it.
struct RangeError : RunError {
  explicit RangeError(const std::string& detail) : RunError(ErrorKind::Range, detail) {}
};
// A sum or product that leaves the signed 32-bit range.
struct IntegerOverflowError : RunError {
  explicit IntegerOverflowError(const std::string& detail)
      : RunError(ErrorKind::IntegerOverflow, detail) {}
};
struct DivisionByZeroError : RunError {
  explicit DivisionByZeroError(const std::string& detail)
      : RunError(ErrorKind::DivisionByZero, detail) {}
};
// A file that cannot be opened, a read past its end, a seek before its start.
struct FileError : RunError {
  explicit FileError(const std::string& detail) : RunError(ErrorKind::File, detail) {}
};
struct OutOfMemoryError : RunError {
  explicit OutOfMemoryError(const std::string& detail) : RunError(ErrorKind::OutOfMemory, detail) {}
};

// Raises `error` again as the kind it is (a RangeError as a RangeError, and
// so on), for errors that were kept as values and are raised later.
[[noreturn]] void Raise(const RunError& error);

// Joins the pieces of a message as text, numbers in plain decimal.
template <class... Pieces>
std::string Cat(const Pieces&... pieces) {
  std::ostringstream out;
  ((out << pieces), ...);
  return out.str();
}

}  // namespace facetwell
