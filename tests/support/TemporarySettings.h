// Settings kept in a temporary folder for as long as the object lives, so
// that the program's tests and benchmarks never read or write the user's own
// (the recent levels, say). Made once in a main, before any window.
#pragma once

#include <QSettings>
#include <QTemporaryDir>

namespace facetwell::testing {

class TemporarySettings {
 public:
  TemporarySettings() {
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(format, scope, folder_.path());
      }
    }
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace facetwell::testing
