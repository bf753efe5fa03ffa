// The main of the GUI tests: a QApplication on the offscreen platform, with
// its settings in a temporary folder, then GoogleTest.
#include <gtest/gtest.h>
#include <QApplication>

#include "tests/support/TemporarySettings.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const facetwell::testing::TemporarySettings settings;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
