#include "platform/core/HtmlText.h"

#include <array>

#include "platform/core/CodePage.h"

namespace ltc {

namespace {

// What stands in the page for one byte: nothing (the byte as it is), a blank,
// an entity or a character reference ("&#x2550;" is the longest).
struct Stand {
    std::array<char, 12> text{};
    unsigned char size = 0;  // 0: the byte stands for itself
};

struct Tables {
    std::array<Stand, 256> text;   // appendEscaped
    std::array<Stand, 256> field;  // appendFieldText
};

Stand standFor(std::string_view s) {
    Stand st;
    for (char c : s) st.text[st.size++] = c;
    return st;
}

Stand reference(char32_t ch) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kHex[ch & 0xF];
        ch >>= 4;
    } while (ch);
    std::string s = "&#x";
    while (n) s += digits[--n];
    s += ';';
    return standFor(s);
}

Tables buildTables() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        Stand s;
        if (b == '&') s = standFor("&amp;");
        else if (b == '<') s = standFor("&lt;");
        else if (b == '>') s = standFor("&gt;");
        else if (b > 127) s = reference(cp437ToUnicode(static_cast<unsigned char>(b)));
        else if (b < 32 || b == 127) s = standFor(" ");
        t.text[std::size_t(b)] = t.field[std::size_t(b)] = s;
    }
    // In a running text a tab and the line ends are its own; in a cell the
    // field is one piece of one line.
    for (int b : {'\t', '\r', '\n'}) t.text[std::size_t(b)] = Stand{};
    return t;
}

// A page of a year of menu days passes millions of bytes through here, so
// the scan asks one table per byte.
const Tables& tables() {
    static const Tables t = buildTables();
    return t;
}

void appendThrough(std::string& out, std::string_view text, const std::array<Stand, 256>& table) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Stand& s = table[static_cast<unsigned char>(text[i])];
        if (!s.size) continue;
        out.append(text.data() + from, i - from);
        out.append(s.text.data(), s.size);
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) { appendThrough(out, text, tables().text); }

void appendFieldText(std::string& out, std::string_view text) { appendThrough(out, text, tables().field); }

}  // namespace ltc
