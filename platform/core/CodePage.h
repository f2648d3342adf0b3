#pragma once
// The one table that maps file bytes to characters for display and print:
// code page 437. Nothing is transcoded on save.
#include <string>
#include <string_view>

namespace ltc {

char32_t cp437ToUnicode(unsigned char byte);
// The byte for a character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);
// Bytes as UTF-8 text (for Qt, logs and PDFs).
std::string cp437ToUtf8(std::string_view bytes);
// A text taken from a file as a message shows it: bytes below 32 and 255
// (control codes, the blank that is not one) become blanks.
std::string shownText(std::string_view bytes);

}  // namespace ltc
