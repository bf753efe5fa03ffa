// Saving a picture as a PNG file, whole or not at all: encoded in memory,
// then written through base/WholeFile.h, so that the file takes its name
// only once it is complete and a file of that name stays as it was until
// then. (QSaveFile would do the same, but when the disk fills part of the way
// its error says only "Unknown error"; the system's reason is what a user
// needs.)
#pragma once

#include <QImage>
#include <QString>
#include <string_view>

namespace facetwell {

// Writes `picture` to `path` as PNG (`quality` as QImageWriter takes it, -1
// for its default). Raises the file error "cannot write PATH: REASON" (the
// system's words for what failed; `what`, such as "the picture to ", before
// PATH) when it cannot, leaving no file behind.
void SavePicture(const QImage& picture, const QString& path, std::string_view what = {},
                 int quality = -1);

}  // namespace facetwell
