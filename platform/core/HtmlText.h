#pragma once
// Text put into the HTML pages the programs hand to the browser. A page names
// no character set and goes out by mail, so it is plain ASCII: every byte of
// a station's file above 127 goes in as the character the programs show for
// it (code page 437) written as a numeric character reference, so the rule
// lines of a menu day read as lines in any browser or mail reader.
#include <string>
#include <string_view>

namespace ltc {

// text with "&", "<" and ">" as "&amp;", "&lt;" and "&gt;"; a byte above 127
// as the reference of its code page 437 character (196 as "&#x2500;", 130 as
// "&#xE9;": upper-case hex, no leading zeros); tab, CR and LF as they stand,
// every other control byte (below 32, and 127) as a blank; the rest as it
// stands. A "<50%" in a record's comment or a menu item stays text in the page.
void appendEscaped(std::string& out, std::string_view text);

// A field taken from a file into a page cell: as appendEscaped puts it, with
// tab, CR and LF as blanks too, so no byte of a file breaks a line of the
// page or reaches the browser as a control.
void appendFieldText(std::string& out, std::string_view text);

}  // namespace ltc
