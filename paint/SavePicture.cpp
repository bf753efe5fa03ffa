/*
 * Encodes a picture through Qt's PNG writer into a byte array and hands the finished bytes to
 * WriteFileWhole, so a failed encoding throws before any file is written.
 */
#include "paint/SavePicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <span>

#include "base/Errors.h"
#include "base/WholeFile.h"

namespace facetwell {

void SavePicture(const QImage& picture, const QString& path, std::string_view what, int quality) {
  const std::string name = path.toStdString();
  QByteArray bytes;
  // The buffer writes into `bytes` without owning it, so `bytes` is declared first and outlives
  // it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "PNG");
  writer.setQuality(quality);
  if (!writer.write(picture)) {
    throw FileError(Cat("cannot write ", what, name, ": ", writer.errorString().toStdString()));
  }
  WriteFileWhole(name,
                 std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           static_cast<size_t>(bytes.size())),
                 what);
}

}  // namespace facetwell
