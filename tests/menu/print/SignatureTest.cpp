// The signature block on a page and the mm-dd-yy date check.
#include <gtest/gtest.h>

#include "PictureBytes.h"
#include "SheetFixtures.h"
#include "menu/print/Signature.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;

// Each case hands one string to ChkDate, which edits it in place, and checks both the 1/0 result
// and the text left behind. Slashes and dots come back as dashes ("12/25/02" becomes "12-25-02").
// A one-digit month such as "2-5-02" is rewritten to "2---0-" and rejected. February 29 passes for
// years 00 and 96 but not 01, and "02-29-" with no year passes.
TEST(ChkDate, MonthsDaysAndLeapYears) {
    struct Case { const char* in; int valid; const char* out; };
    const Case kCases[] = {
        {"02-29-00", 1, "02-29-00"}, {"02-29-96", 1, "02-29-96"}, {"02-29-01", 0, "02-29-01"},
        {"02-28-01", 1, "02-28-01"}, {"04-31-02", 0, "04-31-02"}, {"04-30-02", 1, "04-30-02"},
        {"01-31-02", 1, "01-31-02"}, {"11-31-02", 0, "11-31-02"}, {"13-01-02", 0, "13-01-02"},
        {"00-10-02", 0, "00-10-02"}, {"12/25/02", 1, "12-25-02"}, {"2-5-02", 0, "2---0-"},
        {"12-00-02", 0, "12-00-02"}, {" 1-15-02", 1, " 1-15-02"}, {"ab-cd-ef", 0, "ab-cd-ef"},
        {"02-29-", 1, "02-29-"},     {"12.25.26", 1, "12-25-26"},
        // Too short to take both dashes: left as it is.
        {"", 0, ""}, {"1", 0, "1"}, {"12-25", 0, "12-25"}, {"12/25", 0, "12/25"},
    };
    for (const auto& c : kCases) {
        // The input is quoted in the trace so that a failing blank or space-led case can still be
        // told apart.
        SCOPED_TRACE(std::string("'") + c.in + "'");
        // ChkDate rewrites its argument, so each case works on its own copy of the table's text.
        std::string d = c.in;
        EXPECT_EQ(ChkDate(d), c.valid);
        EXPECT_EQ(d, c.out);
    }
}

// Only the seconds' last digit picks the picture: 37 seconds looks for "jmr7" first, as
// TheDigitFollowsTheClock also shows with 04 and 05.
const DateTime kAt7{2026, 12, 1, 9, 41, 37};  // "9:41:37 AM": digit 7
// The folder GetSig searches for the initials followed by a digit, with a .jpg or .bmp name.
const std::string kSig = "c:\\qmt\\slot12\\SIG\\";

// A station with signing turned on for "jmr", page edges 200 to 15140, and a surface whose font is
// set beforehand. The tests can then see whether GetSig leaves that font alone.
struct Sig {
    FixtureStation fs;
    MenuState st = sheetState();
    RecordingSurface surface;
    Sig() {
        st.SigOK = 1;
        st.SigInit = "jmr";
        st.SigInfo = "RD 4471";
        st.PgLeft = 200;
        st.PgRight = 15140;
        surface.setFontName("SVGC");
        surface.setFontSize(8);
        surface.setFontBold(true);
    }
    // This returns the first document's calls, or an empty list when GetSig opened no document, so
    // a test can check the size before indexing.
    std::vector<RecordedCall> calls() const {
        return surface.documents().empty() ? std::vector<RecordedCall>{} : surface.documents()[0].calls;
    }
};

// The cases prove this search order: the clock digit as .jpg, then as .bmp, then "1" as .jpg, then
// "1" as .bmp. Other digits such as jmr3 are never taken. With no match there is no document and
// SigPicture is cleared.
TEST(GetSig, PictureFallbacks) {
    const std::string bmp = ltc::test::solidPicture("BMP", Qt::blue);
    struct Case { const char* name; std::vector<std::string> files; std::string chosen; };
    const Case kCases[] = {
        {"the digit's jpg", {"jmr7.jpg", "jmr7.bmp", "jmr1.jpg"}, "jmr7.jpg"},
        {"the digit's bmp", {"jmr7.bmp", "jmr1.jpg"}, "jmr7.bmp"},
        {"only the 1 as jpg", {"jmr1.jpg", "jmr1.bmp"}, "jmr1.jpg"},
        {"only the 1 as bmp", {"jmr1.bmp", "jmr3.jpg"}, "jmr1.bmp"},
        {"no picture of the initials", {"abc7.jpg", "jmr3.jpg"}, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Sig s;
        // Every file gets the same BMP bytes, even under a .jpg name, so the choice goes by file
        // name alone while the picture still decodes.
        for (const auto& f : c.files) s.fs.write(kSig + f, bmp);
        GetSig(s.st, s.surface, kAt7);
        if (c.chosen.empty()) {
            EXPECT_TRUE(s.surface.documents().empty());
            EXPECT_EQ(s.st.SigPicture, "");
            continue;
        }
        EXPECT_EQ(s.st.SigPicture, kSig + c.chosen);
        // One picture call followed by one text call: the date-and-info line.
        ASSERT_EQ(s.calls().size(), 2u);
        EXPECT_EQ(s.calls()[0].kind, CallKind::Picture);
        EXPECT_TRUE(s.calls()[0].decoded);
    }
}

// Only SigPv 1 gives the drawing placement. There, PrnKind changes only where the line's room
// ends: 200 + 15810 - 650 for kind 0, and 200 + 15210 - 650 for kind 1. The text placement puts
// the picture at PgLeft + 11400 and the text 1900 before PgRight.
TEST(GetSig, Placements) {
    struct Case {
        const char* name;
        int SigPv, PrnKind;
        double px, py, tx, ty;
        double size;
        double right;  // where the line's room ends
    };
    const Case kCases[] = {
        {"text placement keeps the sheet's size", 0, 0, 200 + 11400, 0, 15140 - 1900, 50, 8, 15140},
        {"any value but 1 is the text placement", 7, 1, 200 + 11400, 0, 15140 - 1900, 50, 8, 15140},
        // Above the graphical spread sheet, up to its frame's right edge,
        // whatever page frame the last print left.
        {"drawing placement at 10 points", 1, 0, 200 + 11200, 200, 200 + 13050, 250, 10, 200 + 15810 - 650},
        {"drawing placement on a printer of kind 1", 1, 1, 200 + 11200, 200, 200 + 13050, 250, 10,
         200 + 15210 - 650},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Sig s;
        s.st.SigPv = c.SigPv;
        s.st.PrnKind = c.PrnKind;
        s.fs.write(kSig + "jmr7.jpg", ltc::test::solidPicture("BMP", Qt::blue));
        GetSig(s.st, s.surface, kAt7);
        const auto calls = s.calls();
        ASSERT_EQ(calls.size(), 2u);
        // The picture's last two values are 1600 and 350 in every placement; only its corner
        // moves.
        EXPECT_EQ((std::vector<double>{calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2}),
                  (std::vector<double>{c.px, c.py, 1600, 350}));
        EXPECT_EQ(calls[1].kind, CallKind::Text);
        // The line is StationStr[1]'s date, two blanks, then SigInfo.
        EXPECT_EQ(calls[1].bytes, "12-01-26  RD 4471");
        EXPECT_EQ(calls[1].x1, c.tx);
        EXPECT_EQ(calls[1].y1, c.ty);
        // The surface was set to bold "SVGC", yet the line is recorded in plain Times New Roman,
        // so GetSig picks its own font.
        EXPECT_EQ(calls[1].font, (FontState{"Times New Roman", c.size, false, false, false}));
        ASSERT_TRUE(calls[1].fit.has_value());
        EXPECT_EQ(calls[1].fit->right, c.right);
    }
}

// The text starts at 15140 - 1900 = 13240 and its room ends at 15140. Twenty-five characters at 8
// points need 2000 twips, so the fit drops to 7.5 points: 7.5 × 10 × 25 = 1875 twips. The recorded
// font keeps 8.
TEST(GetSig, ALongLineIsDrawnSmallerInItsRoom) {
    Sig s;
    s.st.SigInfo = "RD LD #4471 CDM";  // 25 characters with the date: 2000 twips at 8 points
    s.fs.write(kSig + "jmr7.jpg", ltc::test::solidPicture("BMP", Qt::blue));
    const auto at = GetSig(s.st, s.surface, kAt7);
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->textRight, 15140);
    const auto calls = s.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].font.size, 8);
    EXPECT_EQ(calls[1].fit->size, 7.5);  // 1875 of the 1900 twips to the frame's edge
    EXPECT_EQ(s.surface.fontSize(), 8);
}

// With SigOK 0 no document is opened and the surface font is not touched, even though a matching
// picture exists.
TEST(GetSig, NothingWithoutSigOK) {
    Sig s;
    s.st.SigOK = 0;
    s.fs.write(kSig + "jmr7.jpg", ltc::test::solidPicture("BMP", Qt::blue));
    GetSig(s.st, s.surface, kAt7);
    EXPECT_TRUE(s.surface.documents().empty());
    EXPECT_EQ(s.surface.fontName(), "SVGC");
}

// Bytes that do not decode still give a picture call, marked as not decoded, and the text line is
// drawn after it.
TEST(GetSig, UndecodablePictureIsLeftOutAndTheLineStillPrints) {
    Sig s;
    s.fs.write(kSig + "jmr7.jpg", "not a picture");
    GetSig(s.st, s.surface, kAt7);
    const auto calls = s.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, CallKind::Picture);
    EXPECT_FALSE(calls[0].decoded);
    EXPECT_EQ(calls[1].bytes, "12-01-26  RD 4471");
}

// The same state is used twice. At 4 seconds jmr4.bmp exists and is chosen. At 5 seconds there is
// no jmr5, so jmr1.bmp is taken, and SigPicture follows each call.
TEST(GetSig, TheDigitFollowsTheClock) {
    Sig s;
    s.fs.write(kSig + "jmr4.bmp", ltc::test::solidPicture("BMP", Qt::blue));
    s.fs.write(kSig + "jmr1.bmp", ltc::test::solidPicture("BMP", Qt::red));
    GetSig(s.st, s.surface, DateTime{2026, 12, 1, 15, 0, 4});  // "3:00:04 PM"
    EXPECT_EQ(s.st.SigPicture, kSig + "jmr4.bmp");
    GetSig(s.st, s.surface, DateTime{2026, 12, 1, 15, 0, 5});
    EXPECT_EQ(s.st.SigPicture, kSig + "jmr1.bmp");
}

}  // namespace
}  // namespace ltc::menu
