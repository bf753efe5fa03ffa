// A drawn picture saved as PNG reads back pixel for pixel, whatever the
// number of bands its rows are packed in, with its dots per metre.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "base/Errors.h"
#include "paint/PictureFile.h"

namespace facetwell {
namespace {

// Colours that change along rows and down columns, with flat runs between,
// as drawn faces leave them.
QImage Drawing(int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.setPixel(x, y, qRgb((x / 7) * 37 % 256, (y / 3) * 11 % 256, (x * y) % 251));
    }
  }
  picture.setDotsPerMeterX(7559);  // 192 dots per inch
  picture.setDotsPerMeterY(7559);
  return picture;
}

TEST(PictureFile, APictureReadsBackPixelForPixelWithItsDotsPerMetre) {
  // One row, a few rows, and many rows packed in bands on several cores.
  for (const QSize size : {QSize(1, 1), QSize(5, 3), QSize(689, 309), QSize(1283, 1031)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    const QImage picture = Drawing(size.width(), size.height());
    const QImage read = QImage::fromData(PicturePng(picture), "PNG");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(read.dotsPerMeterX(), 7559);
    EXPECT_EQ(read.dotsPerMeterY(), 7559);
  }
}

TEST(PictureFile, SavingWritesTheFileAndFailsForNoPictureOrNoFolder) {
  QTemporaryDir folder;
  const QString file = folder.filePath("picture.png");
  const QImage picture = Drawing(40, 30);
  SavePicturePng(picture, file);
  EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), picture);
  EXPECT_THROW(SavePicturePng(QImage(), folder.filePath("none.png")), FileError);
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("none.png")));
  EXPECT_THROW(SavePicturePng(picture, folder.filePath("missing/picture.png")), FileError);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"picture.png"});
}

}  // namespace
}  // namespace facetwell
