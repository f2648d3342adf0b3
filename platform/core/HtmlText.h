#pragma once
// Text put into the HTML pages the programs hand to the browser.
#include <string>
#include <string_view>

namespace ltc {

// text with "&", "<" and ">" as "&amp;", "&lt;" and "&gt;"; every other byte
// (blanks, bytes above 127) as it stands. A "<50%" in a record's comment or a
// menu item stays text in the page.
void appendEscaped(std::string& out, std::string_view text);

// A field taken from a file into a page cell: as appendEscaped puts it, with
// every control byte (below 32, and 127) as a blank, so no byte of a file
// breaks a line of the page or reaches the browser as a control.
void appendFieldText(std::string& out, std::string_view text);

}  // namespace ltc
