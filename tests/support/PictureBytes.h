#pragma once
// Small pictures made in memory for the picture tests.
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string>

namespace ltc::test {

// A w x h picture of one colour in the format Qt writes ("BMP", "JPG").
inline std::string solidPicture(const char* format, QColor color, int w = 4, int h = 4) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 100);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// A 1 x 1 GIF whose only pixel is red (Qt reads GIF but does not write it):
// header, logical screen with a two-colour table, image descriptor and the
// LZW data of one pixel of colour 0.
inline std::string redGif() {
    static const unsigned char kGif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, 2-colour table
        0xFF, 0, 0, 0, 0, 0,                                  // red, black
        ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,                       // image 1 x 1
        2, 2, 0x44, 0x01, 0,                                  // LZW: clear, 0, end
        ';'};
    return std::string(reinterpret_cast<const char*>(kGif), sizeof kGif);
}

}  // namespace ltc::test
