/*
 * Turns each recorded drawing call into one tab-separated journal line, and reads such a line back
 * into a call. journalLine writes coordinates and sizes with journalNumber and the font name and
 * text bytes with journalEscape. parseJournalLine splits the line on tabs, then splits its fields
 * on commas or blanks, and undoes those encodings with numberOf, unescaped and colorOf. Any field
 * that does not read back exactly makes the whole line give nothing, so a call is returned only
 * when every field parsed.
 */
#include "platform/print/PrintJournal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

namespace ltc {

std::string journalNumber(double value) {
    // The 1e15 bound keeps the cast to long long in range. 1440.0 prints as "1440" without a
    // point, while 9.75 goes on to to_chars, whose shortest form reads back as the same double.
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
        // Tab and LF fall outside this range, so a text can never add a field or end its line
        // early; byte 196 is written "\xC4".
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
    // Reached only by a value outside the enumerators listed.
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
    // A clear leaves its coordinate and last fields empty, so its line still has eight fields.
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
    // A text drawn at its own size, in the normal cut and uncut, gets no ninth field, so its line
    // reads like that of a text placed without a room.
    if (c.kind == CallKind::Text && c.fit) {
        const TextFit& f = *c.fit;
        const bool cut = f.length < c.bytes.size();
        if (f.size != c.font.size || f.narrow || cut) {
            out += "\tdrawn=" + journalNumber(f.size);
            if (f.narrow) out += " narrow";
            if (cut) out += " cut=" + std::to_string(f.length);
        }
    }
    return out;
}

namespace {

// Every separator starts a new field: an empty line gives one empty field, "1,,2" gives three and
// "1," gives two.
std::vector<std::string_view> splitFields(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(sep, start);
        out.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

std::optional<double> numberOf(std::string_view text) {
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be the number, so "12x" is refused rather than read as 12.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash not followed by x and two more bytes is kept as it stands; the two bytes
        // after x are read in base 16, so "\xC4" gives byte 196.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            int v = 0;
            const auto res = std::from_chars(text.data() + i + 2, text.data() + i + 4, v, 16);
            if (res.ec != std::errc() || res.ptr != text.data() + i + 4) return std::nullopt;
            out += char(v);
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::optional<Rgb> colorOf(std::string_view text) {
    const auto parts = splitFields(text, ',');
    if (parts.size() != 3) return std::nullopt;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const auto n = numberOf(parts[std::size_t(i)]);
        // Each of the three parts must be a number from 0 to 255, or the colour and its line are
        // refused.
        if (!n || *n < 0 || *n > 255) return std::nullopt;
        v[i] = int(*n);
    }
    return Rgb{v[0], v[1], v[2]};
}

}  // namespace

std::optional<RecordedCall> parseJournalLine(std::string_view line) {
    const auto f = splitFields(line, '\t');
    // Eight fields, or nine for a text with a drawn= field; a ninth field on any other kind is
    // refused at the end.
    if (f.size() != 8 && f.size() != 9) return std::nullopt;
    RecordedCall c;
    static const std::pair<std::string_view, CallKind> kKinds[] = {
        {"text", CallKind::Text}, {"line", CallKind::Line},       {"box", CallKind::Box},
        {"fill", CallKind::FillBox}, {"picture", CallKind::Picture}, {"clear", CallKind::Clear}};
    bool known = false;
    for (const auto& [name, kind] : kKinds)
        if (f[0] == name) {
            c.kind = kind;
            known = true;
        }
    if (!known) return std::nullopt;

    // Splitting an empty field would give one empty piece, which numberOf refuses; so an empty
    // field counts as no coordinates, which only clear accepts.
    const auto coords = f[1].empty() ? std::vector<std::string_view>{} : splitFields(f[1], ',');
    // A text has x,y, a clear none, and every other kind four numbers, matching what journalLine
    // writes.
    const std::size_t wanted = c.kind == CallKind::Text ? 2 : c.kind == CallKind::Clear ? 0 : 4;
    if (coords.size() != wanted) return std::nullopt;
    double* at[4] = {&c.x1, &c.y1, &c.x2, &c.y2};
    for (std::size_t i = 0; i < coords.size(); ++i) {
        const auto n = numberOf(coords[i]);
        if (!n) return std::nullopt;
        *at[i] = *n;
    }
    const auto name = unescaped(f[2]);
    const auto size = numberOf(f[3]);
    if (!name || !size) return std::nullopt;
    c.font.name = *name;
    c.font.size = *size;
    bool* flags[3] = {&c.font.bold, &c.font.italic, &c.font.underline};
    for (int i = 0; i < 3; ++i) {
        // Only "0" or "1" is accepted, so a flag such as "true" or "2" rejects the line.
        if (f[std::size_t(4 + i)] != "0" && f[std::size_t(4 + i)] != "1") return std::nullopt;
        *flags[i] = f[std::size_t(4 + i)] == "1";
    }

    const std::string_view last = f[7];
    switch (c.kind) {
    case CallKind::Text: {
        const auto bytes = unescaped(last);
        if (!bytes) return std::nullopt;
        c.bytes = *bytes;
        if (f.size() == 9) {
            const auto words = splitFields(f[8], ' ');
            // splitFields gives at least one word, so words[0] exists even when the ninth field is
            // empty; it must start with drawn=.
            if (words[0].substr(0, 6) != "drawn=") return std::nullopt;
            const auto drawn = numberOf(words[0].substr(6));
            if (!drawn) return std::nullopt;
            // Starts uncut and in the normal cut: length stays the whole text unless a cut= word
            // follows, and right stays 0.
            TextFit fit{*drawn, false, c.bytes.size(), 0};
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (words[i] == "narrow") {
                    fit.narrow = true;
                } else if (words[i].substr(0, 4) == "cut=") {
                    const auto n = numberOf(words[i].substr(4));
                    // A cut that is negative or longer than the text is refused, so the length
                    // read never exceeds the text's bytes.
                    if (!n || *n < 0 || *n > double(c.bytes.size())) return std::nullopt;
                    fit.length = std::size_t(*n);
                } else {
                    return std::nullopt;
                }
            }
            c.fit = fit;
        }
        return c;
    }
    case CallKind::Line:
    case CallKind::Box: {
        const auto words = splitFields(last, ' ');
        if (words.size() != 2 || words[0].substr(0, 6) != "width=" || words[1].substr(0, 6) != "color=")
            return std::nullopt;
        const auto w = numberOf(words[0].substr(6));
        const auto color = colorOf(words[1].substr(6));
        if (!w || !color) return std::nullopt;
        c.drawWidth = int(*w);
        c.foreColor = *color;
        break;
    }
    case CallKind::FillBox: {
        if (last.substr(0, 6) != "color=") return std::nullopt;
        const auto color = colorOf(last.substr(6));
        if (!color) return std::nullopt;
        c.fillColor = *color;
        break;
    }
    case CallKind::Picture:
        if (last != "decoded" && last != "not decoded") return std::nullopt;
        c.decoded = last == "decoded";
        break;
    case CallKind::Clear:
        break;
    }
    // Texts have already returned, so only the other kinds arrive here, and for them a ninth field
    // makes the line give nothing.
    return f.size() == 8 ? std::optional<RecordedCall>(c) : std::nullopt;
}

}  // namespace ltc
