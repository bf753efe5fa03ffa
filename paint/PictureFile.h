// Saving a drawn picture as a PNG file, as the window's Save picture and the
// command line's render do.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace facetwell {

// The PNG file of `picture`, opaque red-green-blue with the picture's dots
// per metre. Made for speed rather than the smallest file: every row is
// filtered against the row above (flat faces leave runs of zeros), and bands
// of rows, several a core, are packed by zlib on the cores at once, finding
// runs of a byte only (Z_RLE), one zlib stream in the end. Empty for a null
// picture; raises the out-of-memory error when zlib fails.
QByteArray PicturePng(const QImage& picture);

// Writes PicturePng to the file `fileName`; whether the picture was written
// whole (never for a null picture).
bool SavePicturePng(const QImage& picture, const QString& fileName);

}  // namespace facetwell
