// The display menus of the week with the widest dates, as a PDF reader finds
// them on the page (pdftotext -bbox, poppler-utils): every weekday heading
// inside its column and its line inside the weekday band, and the title
// beside the signature picture, not under it; with the signature (headings
// in the signature's face) and without it (headings in the title's face,
// bold).
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixtureStation.h"
#include "ScriptedMenuHost.h"
#include "TableFamilies.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "menu/print/DisplayMenus.h"
#include "menu/print/Signature.h"
#include "menu/print/TextSheet.h"
#include "platform/gui/print/QtPrintSurface.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;  // points
};

// The words of the PDF's first page as poppler lays its text out.
std::vector<Word> pdfWords(const fs::path& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", QString::fromStdString(pdf.string()), "-"});
    EXPECT_TRUE(p.waitForFinished(15000)) << "pdftotext (poppler-utils) did not run";
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5).replace("&amp;", "&").toStdString(), m.captured(1).toDouble(),
                         m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

std::vector<const Word*> wordsNamed(const std::vector<Word>& words, const std::string& text) {
    std::vector<const Word*> out;
    for (const auto& w : words)
        if (w.text == text) out.push_back(&w);
    return out;
}

// The printable corner of the virtual printer's sheet, points from each
// edge: the page's twips are counted from there.
constexpr double kCorner = 18;

// Where column c (1-7) of the display menus ends on the sheet, in points: its
// column line, Saturday's the frame's right edge.
double columnEnd(const menu::MenuState& st, int c) {
    return kCorner + (c < 7 ? st.PgLeft + 2140.0 * c : st.PgRight - 50.0) / 20;
}
double columnStart(const menu::MenuState& st, int c) { return kCorner + (st.PgLeft + 2140.0 * (c - 1)) / 20; }
// The weekday band, from the frame's top to the top of the Breakfast band,
// in points.
double bandTop(const menu::MenuState& st) { return kCorner + st.PgTop / 20.0; }
double bandBottom(const menu::MenuState& st) { return kCorner + (st.PgTop + 300.0) / 20; }

const DateTime kSignedDay{2026, 12, 15, 9, 41, 37};  // the demo's signature is dated this day
const DateTime kUnsignedDay{2026, 12, 16, 9, 41, 37};

class DisplayMenusPdf : public ::testing::Test {
protected:
    DisplayMenusPdf() {
        fs::copy(fs::path(LTC_SOURCE_DIR) / "demo/station/c", station.root() / "c",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void SetUp() override {
        const std::string missing = test::missingTableFamilies();
        ASSERT_TRUE(missing.empty()) << missing;
    }
    struct Host : menu::test::ScriptedMenuHost {
        fs::path folder;
        std::unique_ptr<PrintSurface> surfaceForCurrent() override { return QtPrintSurface::forPdf(folder, "PDF"); }
    };
    // mealplot on the demo station on the day given, its facility's name the
    // longest the setup holds.
    void start(const DateTime& day) {
        host.folder = prints;
        host.printers = {"PDF"};
        host.clock = day;
        ASSERT_EQ(menu::runStartUp(st, host), menu::StartUpOutcome::Running);
        st.Setup.FacName = "Saint Bartholomew Nursing Ctr";  // 29 characters
    }
    fs::path onlyPdf() const {
        std::vector<fs::path> pdfs;
        for (const auto& e : fs::directory_iterator(prints))
            if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
        EXPECT_EQ(pdfs.size(), 1u);
        return pdfs.empty() ? fs::path() : pdfs[0];
    }

    test::FixtureStation station;
    const fs::path prints = station.root() / "prints";
    menu::MenuState st;
    Host host;
};

TEST_F(DisplayMenusPdf, HeadingsOfTheWidestWeekInsideTheirColumnsAndTheTitleBesideThePicture) {
    const char* const kHeadings[7][2] = {{"Sunday", "12-28-26"},    {"Monday", "12-29-26"},
                                         {"Tuesday", "12-30-26"},   {"Wednesday", "12-31-26"},
                                         {"Thursday", "01-01-27"},  {"Friday", "01-02-27"},
                                         {"Saturday", "01-03-27"}};
    for (const DateTime* day : {&kSignedDay, &kUnsignedDay}) {
        const bool signed_ = day == &kSignedDay;
        SCOPED_TRACE(signed_ ? "signed" : "without a signature");
        fs::remove_all(prints);
        st = menu::MenuState();
        start(*day);
        st.Boxes.Form1.Check4 = 1;  // "&Display"
        st.Boxes.Form1.Text3 = "1";
        st.Boxes.Form1.Text4 = "7";
        st.Boxes.Form1.Text14 = "12-28-26";
        menu::Command1_Click(st, host);
        EXPECT_TRUE(host.dlg.shown().empty());
        const auto words = pdfWords(onlyPdf());
        ASSERT_FALSE(words.empty());

        for (int c = 1; c <= 7; ++c) {
            for (const char* part : kHeadings[c - 1]) {
                SCOPED_TRACE(part);
                // A heading run into the next one would be one word.
                const auto found = wordsNamed(words, part);
                ASSERT_EQ(found.size(), 1u);
                EXPECT_GT(found[0]->xMin, columnStart(st, c));
                EXPECT_LT(found[0]->xMax, columnEnd(st, c));
                // The reader's box of a word is its face's whole line, from
                // the ascent to the descent: a face with a line too tall
                // for the band reaches into the Breakfast band below.
                EXPECT_GT(found[0]->yMin, bandTop(st));
                EXPECT_LT(found[0]->yMax, bandBottom(st));
            }
        }

        const std::optional<menu::SignaturePlace> sig = menu::signaturePlace(st, *day);
        ASSERT_EQ(sig.has_value(), signed_);
        const double titleEnd = kCorner + (signed_ ? sig->pictureX / 20 : 792 - 2 * kCorner);
        int titleWords = 0;
        for (const char* part : {"Saint", "Bartholomew", "Nursing", "Ctr", "Menu", "for", "Week"}) {
            SCOPED_TRACE(part);
            const auto found = wordsNamed(words, part);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_LT(found[0]->xMax, titleEnd);
            ++titleWords;
        }
        EXPECT_EQ(titleWords, 7);
    }
}

TEST_F(DisplayMenusPdf, TheLongestHeadingFitsEveryColumn) {
    // "Wednesday  12-31-26" is the widest heading the weekday names and
    // dates make; drawn in each column, in both faces a heading takes.
    start(kSignedDay);
    st.PgLeft = menu::kPageLeft;
    st.PgTop = menu::kPageTop;
    st.PgRight = menu::kPageRight;
    const auto surface = QtPrintSurface::forPdf(prints, "PDF");
    surface->setOrientation(Orientation::Landscape);
    struct Face {
        const char* name;
        bool bold;
    };
    for (const Face face : {Face{menu::kEditMenuFace, false}, Face{menu::kCommand3Face, true}}) {
        SCOPED_TRACE(face.name);
        fs::remove_all(prints);
        surface->setFontName(face.name);
        surface->setFontBold(face.bold);
        surface->setFontSize(11);
        for (int c = 1; c <= 7; ++c) menu::drawWeekdayHeader(*surface, st, c, "Wednesday  12-31-26", true);
        ASSERT_TRUE(surface->endDoc());
        const auto words = pdfWords(onlyPdf());
        const auto names = wordsNamed(words, "Wednesday"), dates = wordsNamed(words, "12-31-26");
        ASSERT_EQ(names.size(), 7u);
        ASSERT_EQ(dates.size(), 7u);
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE(c);
            const Word* name = nullptr;
            const Word* date = nullptr;
            for (const Word* w : names)
                if (w->xMin > columnStart(st, c) && w->xMin < columnEnd(st, c)) name = w;
            for (const Word* w : dates)
                if (w->xMin > columnStart(st, c) && w->xMin < columnEnd(st, c)) date = w;
            ASSERT_NE(name, nullptr);
            ASSERT_NE(date, nullptr);
            EXPECT_LT(name->xMax, date->xMin);
            EXPECT_LT(date->xMax, columnEnd(st, c));
        }
    }
}

}  // namespace
}  // namespace ltc
