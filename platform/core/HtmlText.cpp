#include "platform/core/HtmlText.h"

namespace ltc {

void appendEscaped(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '&' && c != '<' && c != '>') continue;
        out.append(text.data() + from, i - from);
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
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
