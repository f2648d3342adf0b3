#include "platform/print/PrintJournal.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ltc {

std::string journalNumber(double value) {
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string journalEscape(std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 32 && b <= 126) {
            out += ch;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

namespace {

const char* kindName(CallKind k) {
    switch (k) {
    case CallKind::Text: return "text";
    case CallKind::Line: return "line";
    case CallKind::Box: return "box";
    case CallKind::FillBox: return "fill";
    case CallKind::Picture: return "picture";
    case CallKind::Clear: return "clear";
    }
    return "?";
}

std::string colorText(Rgb c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

}  // namespace

std::string journalLine(const RecordedCall& c) {
    std::string coords;
    std::string last;
    switch (c.kind) {
    case CallKind::Text:
        coords = journalNumber(c.x1) + "," + journalNumber(c.y1);
        last = journalEscape(c.bytes);
        break;
    case CallKind::Line:
    case CallKind::Box:
        coords = journalNumber(c.x1) + "," + journalNumber(c.y1) + "," + journalNumber(c.x2) + "," +
                 journalNumber(c.y2);
        last = "width=" + std::to_string(c.drawWidth) + " color=" + colorText(c.foreColor);
        break;
    case CallKind::FillBox:
        coords = journalNumber(c.x1) + "," + journalNumber(c.y1) + "," + journalNumber(c.x2) + "," +
                 journalNumber(c.y2);
        last = "color=" + colorText(c.fillColor);
        break;
    case CallKind::Picture:
        coords = journalNumber(c.x1) + "," + journalNumber(c.y1) + "," + journalNumber(c.x2) + "," +
                 journalNumber(c.y2);
        last = c.decoded ? "decoded" : "not decoded";
        break;
    case CallKind::Clear:
        break;
    }
    std::string out = kindName(c.kind);
    out += '\t';
    out += coords;
    out += '\t';
    out += journalEscape(c.font.name);
    out += '\t';
    out += journalNumber(c.font.size);
    out += '\t';
    out += c.font.bold ? "1" : "0";
    out += '\t';
    out += c.font.italic ? "1" : "0";
    out += '\t';
    out += c.font.underline ? "1" : "0";
    out += '\t';
    out += last;
    return out;
}

}  // namespace ltc
