#include "platform/core/HtmlText.h"

#include <array>

namespace ltc {

namespace {

// The bytes a page must not carry as they stand, and what stands for each; a
// page of a year of menu days passes millions of bytes through here, so the
// scan asks one table per byte.
constexpr std::array<const char*, 256> kEntities = [] {
    std::array<const char*, 256> e{};
    e[static_cast<unsigned char>('&')] = "&amp;";
    e[static_cast<unsigned char>('<')] = "&lt;";
    e[static_cast<unsigned char>('>')] = "&gt;";
    return e;
}();

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = kEntities[static_cast<unsigned char>(text[i])];
        if (!entity) continue;
        out.append(text.data() + from, i - from);
        out += entity;
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

void appendFieldText(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    appendEscaped(out, text);
    for (std::size_t i = start; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b < 32 || b == 127) out[i] = ' ';
    }
}

}  // namespace ltc
