// Pixel checks on the pictures the real paint code drew, and the saving of a
// picture whose check failed beside the test output, for a look at it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <string>

#include "render/Canvas.h"

#ifndef FACETWELL_TEST_OUTPUT_DIR
#define FACETWELL_TEST_OUTPUT_DIR "."
#endif

namespace facetwell::testing {

// The colour of a pixel, packed as the views pack colours.
inline Color PixelColor(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return PackColor(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                   static_cast<uint8_t>(qBlue(rgb)));
}

inline std::string HexColor(Color color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                (color >> 16) & 0xFF);
  return text;
}

// Checks the pixel at (x, y) of `image` (picture coordinates).
inline ::testing::AssertionResult PixelIs(const QImage& image, int x, int y, Color expected) {
  if (!image.valid(x, y)) {
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") lies outside the "
                                         << image.width() << " x " << image.height() << " picture";
  }
  const Color actual = PixelColor(image, x, y);
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << HexColor(actual)
                                       << ", expected " << HexColor(expected);
}

// The same for a point in the window's client coordinates, on a picture of `area`.
inline ::testing::AssertionResult ClientPixelIs(const QImage& image, const ShapeBounds& area,
                                                Point client, Color expected) {
  return PixelIs(image, client.x - area.left, client.y - area.top, expected)
         << " (client point " << client.x << ", " << client.y << ")";
}

// The same within `tolerance` in each channel, for pictures that shade colours.
inline ::testing::AssertionResult ClientPixelNear(const QImage& image, const ShapeBounds& area,
                                                  Point client, Color expected, int tolerance) {
  const int x = client.x - area.left, y = client.y - area.top;
  if (!image.valid(x, y)) return PixelIs(image, x, y, expected);
  const Color actual = PixelColor(image, x, y);
  for (int shift : {0, 8, 16}) {
    const int difference =
        static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    if (difference > tolerance || difference < -tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") (client point " << client.x << ", " << client.y
             << ") is " << HexColor(actual) << ", expected " << HexColor(expected) << " within "
             << tolerance;
    }
  }
  return ::testing::AssertionSuccess();
}

// When the running test has failed, saves `image` as
// <test output>/failed-images/<suite>.<test>-<what>.png and says where.
inline void SaveIfFailed(const QImage& image, const std::string& what = "picture") {
  if (!::testing::Test::HasFailure()) return;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QDir dir(QStringLiteral(FACETWELL_TEST_OUTPUT_DIR));
  dir.mkpath(QStringLiteral("failed-images"));
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const QString path =
      dir.filePath(QStringLiteral("failed-images/%1.png").arg(QString::fromStdString(name)));
  if (image.save(path)) {
    std::printf("Saved the picture of the failed check to %s\n", qPrintable(path));
  } else {
    std::printf("Could not save the picture of the failed check to %s\n", qPrintable(path));
  }
}

}  // namespace facetwell::testing
