// A value an export writes beside the geometry for other tools to read (glTF
// extras): nothing, a truth, a number, a text, a list or named values, the
// shape JSON gives data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace facetwell {

class FileValue {
 public:
  enum class Type : uint8_t { kNone, kBool, kInteger, kNumber, kText, kList, kObject };

  FileValue() = default;
  FileValue(bool value) : type_(Type::kBool), boolean_(value) {}        // NOLINT: a value as it is
  FileValue(int value) : FileValue(static_cast<int64_t>(value)) {}      // NOLINT
  FileValue(int64_t value) : type_(Type::kInteger), integer_(value) {}  // NOLINT
  FileValue(double value) : type_(Type::kNumber), number_(value) {}     // NOLINT
  FileValue(std::string value) : type_(Type::kText), text_(std::move(value)) {}  // NOLINT
  FileValue(const char* value) : FileValue(std::string(value)) {}                // NOLINT

  static FileValue List() {
    FileValue list;
    list.type_ = Type::kList;
    return list;
  }
  static FileValue Object() {
    FileValue object;
    object.type_ = Type::kObject;
    return object;
  }

  Type type() const { return type_; }
  bool boolean() const { return boolean_; }
  int64_t integer() const { return integer_; }
  double number() const {
    return type_ == Type::kInteger ? static_cast<double>(integer_) : number_;
  }
  const std::string& text() const { return text_; }
  // A list's values, or an object's in the order they were set.
  const std::vector<FileValue>& values() const { return values_; }
  // An object's names, one per value.
  const std::vector<std::string>& names() const { return names_; }

  // Appends `value` to a list.
  FileValue& Push(FileValue value) {
    values_.push_back(std::move(value));
    return *this;
  }
  // Sets `name` of an object to `value`, in place where it is set already.
  FileValue& Set(std::string_view name, FileValue value) {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) {
        values_[i] = std::move(value);
        return *this;
      }
    }
    names_.emplace_back(name);
    values_.push_back(std::move(value));
    return *this;
  }
  // The value of an object's `name`, or null.
  const FileValue* Find(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
      if (names_[i] == name) return &values_[i];
    }
    return nullptr;
  }

 private:
  Type type_ = Type::kNone;
  bool boolean_ = false;
  int64_t integer_ = 0;
  double number_ = 0;
  std::string text_;
  std::vector<FileValue> values_;
  std::vector<std::string> names_;
};

}  // namespace facetwell
