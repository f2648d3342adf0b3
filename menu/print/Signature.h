#pragma once
// The dietitian's signature block of every printed and previewed page, and the
// check of a date typed as mm-dd-yy.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"

namespace ltc {
class PrintSurface;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;

// The face of the preview's "&Edit Menu" button, which the signature line
// borrows; the preview's control table takes it from here.
inline constexpr const char* kEditMenuFace = "Times New Roman";

// The pictures the block looks for, in order: <slot 12>\SIG\<SigInit> with the
// time digit as .jpg and .bmp, then with 1 as .jpg and .bmp.
std::vector<std::string> signaturePictures(const MenuState& st, int digit);

// Puts the signature block on the surface when SigOK is 1 and a picture of
// the initials exists: the picture in the box of the placement SigPv names,
// then station string 1, two blanks and SigInfo in the "&Edit Menu" face, not
// bold (10 points in the drawing placement; the text placement keeps the
// size in force). A picture that cannot be decoded is left out; the line still
// prints. SigPicture names the picture found (Image1 shows it); it stays as it
// was when nothing is drawn.
void GetSig(MenuState& st, PrintSurface& surface, const DateTime& now);

// Checks an mm-dd-yy date: 1 when the month and the day within it are valid
// (February has 29 days when the year's value is a multiple of 4 from 0 to
// 100), else 0. Characters 3 and 6 become dashes, valid or not; a text of
// fewer than six characters is left as it is and gives 0.
int ChkDate(std::string& d);

}  // namespace ltc::menu
