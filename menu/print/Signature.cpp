/*
 * Finds and draws the dietitian's signature block, and checks mm-dd-yy dates. signaturePlace takes
 * the first existing candidate picture and chooses a placement from SigPv and the page frame.
 * GetSig draws at that place and records the picture in SigPicture, so a caller can compare
 * SigPicture before and after to learn whether the shown picture changed. ChkDate stands apart
 * from both.
 */
#include "menu/print/Signature.h"

#include <cmath>

#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "menu/print/SpreadSheet.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/print/PrintSurface.h"

namespace ltc::menu {

namespace {

constexpr double kPictureWidth = 1600;   // twips
constexpr double kPictureHeight = 350;   // twips
constexpr double kDrawingTextSize = 10;  // points

}  // namespace

// With digit 1 the last two candidates repeat the first two.
std::vector<std::string> signaturePictures(const MenuState& st, int digit) {
    const std::string stem = st.Setup.slot(12) + "\\SIG\\" + st.SigInit;
    const std::string d = std::to_string(digit);
    return {stem + d + ".jpg", stem + d + ".bmp", stem + "1.jpg", stem + "1.bmp"};
}

std::optional<SignaturePlace> signaturePlace(const MenuState& st, const DateTime& now) {
    if (st.SigOK != 1) return std::nullopt;
    SignaturePlace at;
    // The first existing file wins, so the time digit's picture comes before the digit-1 fallback.
    for (const std::string& path : signaturePictures(st, timeDigit(now))) {
        if (fileExists(path)) {
            at.picture = path;
            break;
        }
    }
    if (at.picture.empty()) return std::nullopt;
    at.pictureWidth = kPictureWidth;
    at.pictureHeight = kPictureHeight;
    // SigPv 1 is the drawing placement, set from PgLeft alone; the other placement hangs from both
    // PgLeft and PgRight.
    if (st.SigPv == 1) {
        at.pictureX = st.PgLeft + 11200.0;
        at.pictureY = 200;
        at.textX = st.PgLeft + 13050.0;
        at.textY = 250;
        // Above the graphical spread sheet's frame, whose right edge it keeps
        // to; the frame of the page being begun may not be set yet.
        at.textRight = st.PgLeft + graphicalPgRight(st) - 650.0;
    } else {
        at.pictureX = st.PgLeft + 11400.0;
        at.pictureY = 0;
        at.textX = st.PgRight - 1900.0;
        at.textY = 50;
        at.textRight = st.PgRight;
    }
    return at;
}

std::optional<SignaturePlace> GetSig(MenuState& st, PrintSurface& surface, const DateTime& now) {
    std::optional<SignaturePlace> at = signaturePlace(st, now);
    if (!at) return at;
    st.SigPicture = at->picture;
    // An installed picture that does not decode leaves its box empty; the
    // date and licence line below still sign the page.
    (void)surface.pictureFile(at->picture, at->pictureX, at->pictureY, at->pictureWidth, at->pictureHeight);
    surface.setFontName(kEditMenuFace);
    surface.setFontBold(false);
    if (st.SigPv == 1) surface.setFontSize(kDrawingTextSize);
    surface.textIn(at->textX, at->textY, st.Setup.StationStr[1] + "  " + st.SigInfo, at->textRight);
    return at;
}

int ChkDate(std::string& d) {
    if (d.size() < 6) return 0;
    const double month = readNumber(field(d, 1, 2));
    // Indices 2 and 5 are characters 3 and 6; no field read here includes them, so "01/15/27"
    // checks the same as "01-15-27".
    d[2] = '-';
    d[5] = '-';
    if (month < 1 || month > 12 || month != std::floor(month)) return 0;
    int days = 31;
    const int m = int(month);
    if (m == 4 || m == 6 || m == 9 || m == 11) days = 30;
    if (m == 2) {
        // Only February reads the year: "02-29-24" gives 1, "02-29-23" gives 0.
        const double year = readNumber(field(d, 7, 2));
        const bool leap = year >= 0 && year <= 100 && year == std::floor(year) &&
                          long(year) % 4 == 0;
        days = leap ? 29 : 28;
    }
    const double day = readNumber(field(d, 4, 2));
    // Example: "04-31-99" allows 30 days, so day 31 gives 0.
    return (day >= 1 && day <= days) ? 1 : 0;
}

}  // namespace ltc::menu
