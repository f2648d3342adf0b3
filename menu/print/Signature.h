#pragma once
// The dietitian's signature block of every printed and previewed page, and the
// check of a date typed as mm-dd-yy.
#include <optional>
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

// Where the block goes on a page, twips: the picture's box and the start of
// the text line beside it, by the placement SigPv names and the page frame,
// and where the text line's room ends (the page frame's right edge in the
// text placement; the graphical spread sheet's frame in the drawing one).
struct SignaturePlace {
    std::string picture;  // station path of the picture found
    double pictureX = 0, pictureY = 0, pictureWidth = 0, pictureHeight = 0;
    double textX = 0, textY = 0, textRight = 0;
};
// The place of the block GetSig would draw now: none when SigOK is not 1 or
// no picture of the initials exists. A page that places texts beside the
// picture asks it before the block is drawn.
std::optional<SignaturePlace> signaturePlace(const MenuState& st, const DateTime& now);

// Puts the signature block on the surface when SigOK is 1 and a picture of
// the initials exists: the picture in the box of the placement SigPv names,
// then station string 1, two blanks and SigInfo in the "&Edit Menu" face, not
// bold (10 points in the drawing placement; the text placement keeps the
// size in force), drawn smaller where it would pass the end of its room. A
// picture that cannot be decoded is left out; the line still prints.
// SigPicture names the picture found (Image1 shows it); it stays as it was
// when nothing is drawn. The place drawn, when it drew.
std::optional<SignaturePlace> GetSig(MenuState& st, PrintSurface& surface, const DateTime& now);

// Checks an mm-dd-yy date: 1 when the month and the day within it are valid
// (February has 29 days when the year's value is a multiple of 4 from 0 to
// 100), else 0. Characters 3 and 6 become dashes, valid or not; a text of
// fewer than six characters is left as it is and gives 0.
int ChkDate(std::string& d);

}  // namespace ltc::menu
