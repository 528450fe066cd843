#pragma once
// Member photos: JPEG files are decoded with libjpeg; BMP, PNG and the other formats
// Qt reads go through QImageReader.
#include <QImage>
#include <QString>

namespace members {

// A null image when the file is missing or cannot be decoded.
QImage loadPicture(const QString& path);
// A JPEG held in memory.
QImage decodeJpeg(const QByteArray& data);

// The file filter of the photo chooser.
QString pictureFilter();

} // namespace members
