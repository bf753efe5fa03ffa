// Saving a drawn picture as a PNG file, as the window's Save picture and the
// command line's render do.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string_view>

namespace facetwell {

// The PNG file of `picture`, opaque red-green-blue with the picture's dots
// per metre. Made for speed rather than the smallest file: every row is
// filtered against the row above (flat faces leave runs of zeros), and bands
// of rows, several a core, are packed by zlib on the cores at once, finding
// runs of a byte only (Z_RLE), one zlib stream in the end. Empty for a null
// picture; raises the out-of-memory error when zlib fails.
QByteArray PicturePng(const QImage& picture);

// Writes PicturePng to the file `fileName`, whole or not at all (through
// base/WholeFile.h). Raises the file error "cannot write FILE: REASON"
// (`what`, such as "the picture to ", before FILE) when it cannot, and for a
// null picture, leaving any file of that name as it was.
void SavePicturePng(const QImage& picture, const QString& fileName, std::string_view what = {});

}  // namespace facetwell
