/*
 * Drives the two print paths, the resident's sign and the whole worksheet page, through a scripted
 * host, and checks what a recording printer drew, call by call. Each test starts from a fixture
 * station with setfac and loadHYD already run and the window title holding the load's caption.
 * printSignRun and printWorksheet save the editor text before drawing, set a printing caption and
 * put the old one back. Per case, host.printer is swapped for a surface that measures fixed
 * widths, refuses jobs or is missing. Save failures are forced by removing the worksheet folder or
 * by capping the file size.
 */
#include "fluid/WorksheetPrint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "FluidFixture.h"
#include "ScriptedFluidHost.h"
#include "fluid/Worksheet.h"
#include "platform/core/Fields.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::fluid {
namespace {

// Each test gets a fresh station, a resident's FluidState filled by setfac and loadHYD, and a host
// whose title already holds that caption.
class Prints : public ::testing::Test {
protected:
    void SetUp() override {
        test::layStation(st);
        // ASSERT inside SetUp stops the test before its body when setup or the load fails, so no
        // test runs on a half-built state.
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
        // Set directly rather than through setCaption, so host.captions stays empty until a print
        // sets its own caption.
        host.title = s.Caption;
    }
    test::FixtureStation st;
    FluidState s;
    test::ScriptedFluidHost host;
};

// One expected text call: size in points, position in twips, and the bold and underline flags of
// the font.
struct TextCall {
    std::string text;
    double size;
    bool bold, underline;
    double x, y;
};

// Picks the Text calls out of doc in drawing order, skipping boxes and lines, and compares them
// pairwise with want. Each must be in face, never italic, and sit exactly at its x1, y1.
void expectTexts(const RecordedDocument& doc, const std::vector<TextCall>& want, const std::string& face) {
    std::vector<const RecordedCall*> texts;
    for (const auto& c : doc.calls)
        if (c.kind == CallKind::Text) texts.push_back(&c);
    // The counts must match before the loop indexes texts by want's positions; ASSERT returns from
    // the helper on a mismatch.
    ASSERT_EQ(texts.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Names the failing text in any message from the checks below.
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(texts[i]->bytes, want[i].text);
        EXPECT_EQ(texts[i]->font.name, face);
        EXPECT_EQ(texts[i]->font.size, want[i].size);
        EXPECT_EQ(texts[i]->font.bold, want[i].bold);
        EXPECT_EQ(texts[i]->font.underline, want[i].underline);
        EXPECT_FALSE(texts[i]->font.italic);
        EXPECT_EQ(texts[i]->x1, want[i].x);
        EXPECT_EQ(texts[i]->y1, want[i].y);
    }
}

TEST_F(Prints, SignAfterTypingANewBreakfastAmount) {
    // Typed in the editor, not saved: the sign must show it and save it.
    s.HydText.replace(48 * 82 + 12, 3, "350");
    EXPECT_FALSE(printSignRun(s, host));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(st.read(s.HydFile), s.HydText);
    // The printing caption first, then the loaded caption put back once the print is done.
    EXPECT_EQ(host.captions, (std::vector<std::string>{" Printing Sign .................", s.Caption}));

    ASSERT_EQ(host.printed.size(), 1u);
    const RecordedDocument& doc = host.printed[0];
    EXPECT_EQ(doc.end, DocumentEnd::Ended);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    EXPECT_EQ(doc.paper, PaperSize::Letter);

    // The resident line keeps the name's 25-column field, 17 letters and 8 blanks. Below, the
    // facility name is centred on 11600 twips: (11600 - 5520) / 2 = 3040.
    const std::string name = "Eleanor Whitfield" + std::string(8, ' ');
    // The recording surface measures 240 twips a byte at 24 pt: 23 bytes are 5520.
    std::vector<TextCall> want = {
        {"Maple Grove Care Center", 24, true, false, 3040, 100},
        {"1500 cc Fluid Restriction", 36, true, false, 1900, 1300},
        {"Resident: " + name, 24, true, false, 600, 2400},
        {"Diet:  MECH SOFT  1500CC FLUID ", 18, true, false, 600, 3000},
        {"Total From Dietary", 24, true, true, 1000, 4000},
        {"Total From Nursing", 24, true, true, 6200, 4000},
        {"900 cc/day", 24, true, false, 1500, 4600},
        {"600 cc/day", 24, true, false, 6800, 4600},
        {"Brk: 350 cc", 24, true, false, 1000, 6000},
        {"Lch: 300 cc", 24, true, false, 1000, 6600},
        {"Sup: 300 cc", 24, true, false, 1000, 7200},
        {"Day Shift: 300 cc", 24, true, false, 6200, 6000},
        {"Eve Shift: 200 cc", 24, true, false, 6200, 6600},
        {"Night Shift: 100 cc", 24, true, false, 6200, 7200},
    };
    // The notes, lines 54-75 of the template, columns 2-77: line 54 is blank
    // and keeps its place, line 70 is the mask.
    const std::string notes[22] = {
        "",        "Note 55", "Note 56", "Note 57", "Note 58", "Note 59", "Note 60", "Note 61",
        "Note 62", "Note 63", "Note 64", "Note 65", "Note 66", "Note 67", "Note 68", "Note 69",
        "xxxxxxxxxxx        xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx             xxxxxxx",
        "Note 71", "Note 72", "Note 73", "Note 74", "Note 75",
    };
    // Each note is padded to 76 columns and drawn at 12 points, 250 twips below the one before,
    // starting at y 7800. Note 75 (i = 21) sits at 7800 + 5250 = 13050.
    for (int i = 0; i < 22; ++i)
        want.push_back({notes[i] + std::string(76 - notes[i].size(), ' '), 12, false, false, 600, 7800.0 + i * 250});
    // Every sign text, note or not, is checked against this one face.
    expectTexts(doc, want, "Times New Roman");

    // Border first, in grey at width 20; the two rules last, black at width 1.
    const RecordedCall& border = doc.calls.front();
    // front() is the first call drawn, so the border precedes every text.
    EXPECT_EQ(border.kind, CallKind::Box);
    EXPECT_EQ(border.drawWidth, 20);
    EXPECT_EQ(border.foreColor, (Rgb{192, 192, 192}));
    // The border runs from 75, 675 to 11425, 14325.
    EXPECT_EQ(std::vector<double>({border.x1, border.y1, border.x2, border.y2}),
              std::vector<double>({75, 675, 11425, 14325}));
    // The last two calls drawn are the rules, after every text.
    const RecordedCall& rule1 = doc.calls[doc.calls.size() - 2];
    const RecordedCall& rule2 = doc.calls.back();
    for (const RecordedCall* r : {&rule1, &rule2}) {
        EXPECT_EQ(r->kind, CallKind::Line);
        EXPECT_EQ(r->drawWidth, 1);
        EXPECT_EQ(r->foreColor, (Rgb{0, 0, 0}));
    }
    // The horizontal rule crosses the page at y 3800, below the diet line and above the two total
    // headings at 4000.
    EXPECT_EQ(std::vector<double>({rule1.x1, rule1.y1, rule1.x2, rule1.y2}), std::vector<double>({400, 3800, 11100, 3800}));
    // The vertical rule at x 5700 runs from 3800 to 7800, where the notes start. It parts the
    // dietary column on the left from the nursing one.
    EXPECT_EQ(std::vector<double>({rule2.x1, rule2.y1, rule2.x2, rule2.y2}), std::vector<double>({5700, 3800, 5700, 7800}));
}

// Each text's fit records the right edge it was sized against. Dietary texts stop at the vertical
// rule; every other text stops at the border. Both edges are moved in by kRoomAir.
TEST_F(Prints, SignTextsKeepInsideTheBorderAndTheirColumn) {
    // A diet order of 80 characters: 18 points would take 14400 twips.
    s.DietText = "NPO  JEVITY 1.2 AT 60CC/HR X 20 HRS  FREE WATER 200CC Q6H  FLUSH 30CC BEFORE MEDS";
    ASSERT_FALSE(printSignRun(s, host));
    ASSERT_EQ(host.printed.size(), 1u);
    const RecordedDocument& doc = host.printed[0];
    // The border edge is 11500 less the sign's inset and kRoomAir; the rule edge is 5700 less
    // kRoomAir.
    const double border = 11500 - kSignBorderInset - kRoomAir, rule = 5700 - kRoomAir;
    const std::vector<std::string> dietary = {"Total From Dietary", "900 cc/day", "Brk: 300 cc", "Lch: 300 cc",
                                              "Sup: 300 cc"};
    int texts = 0;
    for (const auto& c : doc.calls) {
        if (c.kind != CallKind::Text) continue;
        SCOPED_TRACE(c.bytes);
        ++texts;
        // Every text drawn on the sign carries a fit, so the dereferences below are only reached
        // when one exists.
        ASSERT_TRUE(c.fit.has_value());
        // Left-column texts are told apart by their exact bytes, so the dietary list must match
        // the drawn strings byte for byte.
        const bool left = std::find(dietary.begin(), dietary.end(), c.bytes) != dietary.end();
        EXPECT_EQ(c.fit->right, left ? rule : border);
        const FontState f = drawnFont(c);
        // Width as the recording surface measures it: trimmed bytes times size times 10 twips, and
        // times 0.87 in the narrow cut. "Brk: 300 cc" is 11 bytes at 24 points, 2640 twips, so it
        // ends at 3640, left of the rule.
        EXPECT_LE(c.x1 + double(trimRight(drawnBytes(c)).size()) * f.size * 10 * (f.narrow ? 0.87 : 1), c.fit->right);
    }
    // 14 sign lines and the 22 note lines, none dropped for being too wide.
    EXPECT_EQ(texts, 14 + 22);
    // The diet line whole, at 14 points in the narrow cut (the plain steps
    // end at 12.5 points, still too wide); the journal keeps its 18 points.
    const RecordedCall* diet = doc.findText("Diet: " + s.DietText);
    // findText matches the whole bytes, so this also proves the diet line was not cut.
    ASSERT_NE(diet, nullptr);
    EXPECT_EQ(diet->font.size, 18);
    // The fit holds size 14, the narrow cut, the full byte count of the text, and the border edge.
    EXPECT_EQ(*diet->fit, (TextFit{14, true, diet->bytes.size(), border}));
}

TEST_F(Prints, SignHeadlineAndCentring) {
    struct Case {
        const char* name;
        std::string facName;
        std::string amount;  // line 37 columns 33-36
        double x;
        std::string headline;
    };
    // At 240 twips a byte on 11600: "Oak Hill" is 8 bytes and starts at 4840. "Oak Hills" starts
    // at (11600 - 2160) / 2 = 4720. 46 W's take 11040 twips, over 11000, so the name starts at 0.
    const Case cases[] = {
        {"800 keeps its blank", "Oak Hill", "800 ", (11600 - 8 * 240) / 2, "800  cc Fluid Restriction"},
        {"a longer name starts further left", "Oak Hills", "1500", 4720, "1500 cc Fluid Restriction"},
        {"a name wider than 11000 twips starts at 0", std::string(46, 'W'), "1200", 0, "1200 cc Fluid Restriction"},
        {"no allowance shows no amount", "Oak Hill", "    ", 4840, "     cc Fluid Restriction"},
    };
    // The fixture's state and host are reused, so each case clears the printed documents and
    // overwrites the name and amount.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.setup.FacName = c.facName;
        s.HydText.replace(36 * 82 + 32, 4, c.amount);
        host.printed.clear();
        ASSERT_FALSE(printSignRun(s, host));
        const auto& doc = host.printed.at(0);
        ASSERT_NE(doc.findText(c.facName), nullptr);
        EXPECT_EQ(doc.findText(c.facName)->x1, c.x);
        EXPECT_NE(doc.findText(c.headline), nullptr);
    }
}

// A printer whose text measures a fixed width, as a real device may give
// fractions of a twip.
class FixedWidthSurface : public RecordingSurface {
public:
    // Reports the same width for every text, so in the tests below the facility name's x depends
    // only on this value.
    explicit FixedWidthSurface(double width) : width_(width) {}

protected:
    double measureWidth(const FontState&, std::string_view) override { return width_; }

private:
    double width_;
};

// The measured width is rounded half to even before centring. 3000.5 becomes 3000, giving (11600 -
// 3000) / 2 = 4300; 3001.5 becomes 3002, giving 4299. 3000.6 becomes 3001, where (11600 - 3001) /
// 2 = 4299.5 is expected as 4299. 10998.5 becomes 10998, giving 301; 10999.5 becomes 11000 and
// starts at 0.
TEST_F(Prints, FacilityNameWidthRoundsHalvesToEven) {
    struct Case {
        double width;
        double x;
    };
    for (const Case c : {Case{3000.5, 4300}, Case{3001.5, 4299}, Case{3000.4, 4300}, Case{3000.6, 4299},
                         Case{10998.5, 301}, Case{10999.5, 0}}) {
        SCOPED_TRACE(c.width);
        host.printed.clear();
        // The lambda holds c by reference; that is sound because printSignRun calls it within this
        // iteration.
        host.printer = [&] { return host.recording<FixedWidthSurface>(c.width); };
        ASSERT_FALSE(printSignRun(s, host));
        const RecordedCall* name = host.printed.at(0).findText(s.FacName());
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x1, c.x);
    }
}

TEST_F(Prints, WorksheetPageIsLinesOneToSeventySix) {
    s.HydText.replace(48 * 82 + 12, 3, "275");
    EXPECT_FALSE(printWorksheet(s, host));
    EXPECT_EQ(st.read(s.HydFile), s.HydText);
    EXPECT_EQ(host.captions, (std::vector<std::string>{" Printing ..........", s.Caption}));
    // The window repaints once per printed line, matching the 76 lines drawn.
    EXPECT_EQ(host.repaints, 76);  // the window repaints before each line
    ASSERT_EQ(host.printed.size(), 1u);
    const auto& doc = host.printed[0];
    EXPECT_EQ(doc.end, DocumentEnd::Ended);
    EXPECT_EQ(doc.orientation, Orientation::Portrait);
    // The worksheet as the template and the resident made it, columns 1-80,
    // with the typed breakfast amount; every line not named is blank.
    const std::string sep = test::kSep;
    const std::map<int, std::string> written = {
        {1, "              Fluid Restriction Worksheet for Eleanor Whitfield"},
        {2, "   Splits"},
        {8, sep + "  800         111        111     111     111      111       111   111   111   " + sep},
        {9, sep + " 1500         900        300     300     300      600       300   200   100   " + sep},
        {10, sep + " 800          480        160     160     160      320       160   120    40   " + sep},
        {11, sep + " 0800         222        222     222     222      222       222   222   222   " + sep},
        {37, sep + " Allowance:" + std::string(20, ' ') + "1500 cc"},
        {39, sep + " Name:     Eleanor Whitfield"},
        {41, sep + " Diet   MECH SOFT  1500CC FLUID"},
        {46, sep + " Day       " + sep + "900 cc" + std::string(37, ' ') + sep + "600 cc"},
        {49, sep + " Meal     " + sep + "275 cc" + std::string(42, ' ') + sep + "300 cc"},
        {51, sep + " Meal     " + sep + "300 cc" + std::string(42, ' ') + sep + "200 cc"},
        {53, sep + " Meal     " + sep + "300 cc" + std::string(42, ' ') + sep + "100 cc"},
        {54, sep + std::string(78, ' ') + sep},
        {70, "xxxxxxxxxxxx        xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx             xxxxxxxxxx"},
        {76, "bottom"},
    };
    std::vector<TextCall> want;
    for (int line = 1; line <= 76; ++line) {
        std::string text;
        if (written.count(line)) text = written.at(line);
        else if (line >= 55 && line <= 75) text = sep + "Note " + std::to_string(line) + std::string(71, ' ') + sep;
        text.resize(80, ' ');
        want.push_back({text, 11, false, false, 750, line * 190.0});
    }
    expectTexts(doc, want, "Mono2");
    EXPECT_EQ(doc.findText(std::string("line 77 is never printed") + std::string(56, ' ')), nullptr);
}

// Both prints, each with a printer that refuses the job and with no printer at all. Every case
// must show one box naming the device and end on the loaded caption.
TEST_F(Prints, FailingPrinterIsToldAndTheCaptionComesBack) {
    struct Case {
        const char* name;
        bool sign;
        bool noPrinter;
    };
    for (const Case c : {Case{"refused sign", true, false}, Case{"refused worksheet", false, false},
                         Case{"no printer for the sign", true, true}, Case{"no printer for the worksheet", false, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh host per case, so boxes and captions hold only what this print produced.
        test::ScriptedFluidHost h;
        h.title = s.Caption;
        h.deviceName = "Ward Printer";
        // Called by the print when it wants a surface. Returning nullptr stands for no printer.
        h.printer = [&]() -> std::unique_ptr<PrintSurface> {
            if (c.noPrinter) return nullptr;
            auto refusing = h.recording();
            refusing->failJobs(true);
            return refusing;
        };
        const bool end = c.sign ? printSignRun(s, h) : printWorksheet(s, h);
        EXPECT_FALSE(end);
        // Exactly one box, naming deviceName, whichever way the print failed.
        EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{"Printing failed on Ward Printer."});
        // Even after a failure, the last caption set is the loaded one.
        EXPECT_EQ(h.captions.back(), s.Caption);
    }
}

TEST_F(Prints, AFailedSaveStopsThePrintAndKeepsTheWindow) {
    // The worksheet folder is removed once, before both runs, so the save that opens each print
    // cannot write.
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\fluid\\mis4"));
    for (bool sign : {true, false}) {
        SCOPED_TRACE(sign ? "sign" : "worksheet");
        test::ScriptedFluidHost h;
        const bool end = sign ? printSignRun(s, h) : printWorksheet(s, h);
        EXPECT_FALSE(end);
        EXPECT_EQ(h.boxes.texts(),
                  std::vector<std::string>{"c:\\qmt\\fluid\\mis4\\10234F.4 cannot be written: the folder is not there."});
        // The save failed, so no document was begun.
        EXPECT_TRUE(h.printed.empty());
    }
}

TEST_F(Prints, AFullDiskStopsThePrintAndSaysSo) {
    const std::string before = st.read(s.HydFile);
    s.HydText.replace(48 * 82 + 12, 3, "350");
    for (bool sign : {true, false}) {
        SCOPED_TRACE(sign ? "sign" : "worksheet");
        test::ScriptedFluidHost h;
        bool end = true;
        {
            // The cap is lifted when the block closes, before the file is read back below.
            test::FileSizeLimit limit(1000);
            end = sign ? printSignRun(s, h) : printWorksheet(s, h);
        }
        EXPECT_FALSE(end);
        EXPECT_EQ(h.boxes.texts(),
                  std::vector<std::string>{"c:\\qmt\\fluid\\mis4\\10234F.4 cannot be written: the disk is full."});
        EXPECT_TRUE(h.printed.empty());
        // The edit to 350 did not reach the file; the worksheet on disk is as it was before both
        // runs.
        EXPECT_EQ(st.read(s.HydFile), before);
    }
}

}  // namespace
}  // namespace ltc::fluid
