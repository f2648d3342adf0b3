#pragma once
// File bytes and Qt's text, through the station's code page (437): the one
// bridge the windows, the message boxes and the Qt print surfaces use.
#include <QString>
#include <string>
#include <string_view>

namespace ltc {

// Bytes shown as text in controls and boxes: CR, LF and tab stay line ends
// and tabs, every other byte is its code page 437 character.
QString bytesToQString(std::string_view bytes);
// Text typed or shown back to bytes; a character code page 437 lacks
// becomes "?".
std::string qstringToBytes(const QString& text);

// Every byte as its code page 437 character, control bytes included, as a
// printout draws them.
QString codePageGlyphs(std::string_view bytes);

}  // namespace ltc
