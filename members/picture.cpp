/*
 * Loads a picture by its content: loadPicture reads the bytes, isJpeg checks their opening
 * signature, and JPEG data goes to decodeJpeg while the rest goes to Qt's image reader. decodeJpeg
 * wraps decodeInto, which drives libjpeg row by row and turns its fatal errors into a false
 * return.
 */
#include "members/picture.h"

#include <QFile>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace members {
namespace {

// mgr must stay the first member: libjpeg keeps a pointer to it, and jpegErrorExit casts that
// pointer to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// The library's default handler ends the process, and a replacement must not return, so this one
// jumps back into decodeInto.
extern "C" void jpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

extern "C" void jpegQuiet(j_common_ptr, int) {}

// Decodes into `out`, which the caller owns; returns false on a broken file. Nothing
// with a destructor lives between setjmp and a longjmp here.
bool decodeInto(const unsigned char* bytes, unsigned long size, QImage* out) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegQuiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // libjpeg does not convert CMYK to RGB, so such files are read as CMYK and converted below;
    // RGBX matches the byte order of the QImage.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_start_decompress(&info);
    *out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGBX8888);
    if (out->isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Adobe files store the inks inverted, 255 meaning none. Other CMYK data is flipped to that
    // form first.
    const bool inverted = cmyk && info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk) {
            // Four bytes a pixel either way; CMYK becomes RGB in place.
            for (unsigned x = 0; x < info.output_width; ++x) {
                unsigned char* p = row + 4 * x;
                int c = p[0], m = p[1], y = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    y = 255 - y;
                    k = 255 - k;
                }
                // With inverted inks the product is already the colour: c = 200 and k = 128 give
                // 200 * 128 / 255 = 100.
                p[0] = static_cast<unsigned char>(c * k / 255);
                p[1] = static_cast<unsigned char>(m * k / 255);
                p[2] = static_cast<unsigned char>(y * k / 255);
                p[3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool isJpeg(const QByteArray& data) {
    return data.size() > 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 && static_cast<unsigned char>(data[2]) == 0xFF;
}

} // namespace

QImage decodeJpeg(const QByteArray& data) {
    QImage img;
    if (!decodeInto(reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()),
                    &img))
        return QImage();
    return img;
}

QImage loadPicture(const QString& path) {
    if (path.isEmpty()) return QImage();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray data = f.readAll();
    if (isJpeg(data)) return decodeJpeg(data);
    QImageReader reader(path);
    // A file whose extension does not match its format still loads.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QString pictureFilter() {
    return QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.png);;JPEG 图片 (*.jpg *.jpeg);;BMP 图片 (*.bmp);;PNG 图片 (*.png)");
}

} // namespace members
