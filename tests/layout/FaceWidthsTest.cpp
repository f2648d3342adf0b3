// The measuring behind the face table: every text the windows draw in a face
// of the table (captions, labels, check boxes, the longest content of each
// box) and the texts the display menus draw in the main window's "&x" face,
// each with the room the Parts give it, measured at the table's size in each
// installed family that could stand for the face. A text fits when it fits
// both ways: its width within the room's width, and its line (ascent and
// descent) within the room's height where the room has one (a control's
// contents, the display menus' weekday band and the strip above the frame
// that holds the title). It prints the figures and checks that the table's
// choice is still the one the figures make: the family in which the most
// texts fit their rooms at the table's size; among families equal in that,
// the one whose worst text overflows its room least (either way), or, where
// every text fits, the one whose texts fill their rooms' widths closest.
// Times New Roman is not chosen by width: its metric-compatible family draws
// it. The fixed-pitch faces all measure 0.6 of their size a character; their
// family is the one that draws the code page's rule characters.
#include <QFontMetricsF>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRawFont>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

#include "DemoWindows.h"
#include "common/StationSetup.h"
#include "LayoutWalk.h"
#include "TableFamilies.h"
#include "platform/core/FontTable.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::test {
namespace {

namespace fs = std::filesystem;

// A text a face draws and the room it has, in pixels at 96 dpi; a room
// height of 0 where the place gives none (the display menus' item rows are
// set closer than a line by design).
struct Sample {
    std::string where;
    QString text;
    double points;
    bool bold;
    double room;
    double roomHeight = 0;
};

// The installed sans families, the narrow and condensed cuts among them.
const char* const kSansFamilies[] = {"DejaVu Sans",     "DejaVu Sans Condensed", "Liberation Sans",
                                     "Nimbus Sans",     "Liberation Sans Narrow", "Nimbus Sans Narrow"};

QFont fontIn(const QString& family, const Sample& s) {
    QFont f(family);
    f.setPointSizeF(s.points);
    f.setBold(s.bold);
    return f;
}

double widthIn(const QString& family, const Sample& s, const QWidget* on) {
    return QFontMetricsF(fontIn(family, s), on).size(Qt::TextShowMnemonic | Qt::TextSingleLine, s.text).width();
}

double lineHeightIn(const QString& family, const Sample& s, const QWidget* on) {
    return QFontMetricsF(fontIn(family, s), on).height();
}

// The share of the room's height a text's line takes; 0 without a height.
double heightRatio(const QString& family, const Sample& s, const QWidget* on) {
    return s.roomHeight > 0 ? lineHeightIn(family, s, on) / s.roomHeight : 0;
}

// The boxes' longest content, what the face must hold there: as many digits
// as its max length, else its text, and a pixel for the caret.
void addBoxes(QWidget* window, const std::string& where, std::map<std::string, std::vector<Sample>>& out) {
    for (auto* box : window->findChildren<TextBox*>()) {
        if (box->window() != window || !box->isVisibleTo(window)) continue;
        const std::string face = box->property("ltcTableFace").toString().toStdString();
        const QFont table = tableFont(box);
        const QString sample =
            box->maxLength() < 32767 ? QString(box->maxLength(), QLatin1Char('0')) : box->text();
        if (face.empty() || sample.trimmed().isEmpty()) continue;
        const QMargins m = box->textMargins();
        const double room = box->contentsRect().width() - m.left() - m.right() - 4 - 1;
        out[face].push_back({where + " " + box->objectName().toStdString(), sample, table.pointSizeF(), table.bold(),
                             room, roomHeight(box)});
    }
}

std::map<std::string, std::vector<Sample>> windowSamples() {
    std::map<std::string, std::vector<Sample>> out;
    std::set<QWidget*> seen;
    for (const char* program : kDemoPrograms) {
        forEachDemoWindow(program, 2, [&](const DemoWindow& w) {
            // A window shown again (carebook's with its food categories) has
            // no texts of its own.
            if (!seen.insert(w.window).second) return;
            const std::string where = w.program + " " + w.name;
            for (const DrawnCaption& c : drawnCaptions(w.window)) {
                if (c.face.isEmpty()) continue;
                out[c.face.toStdString()].push_back({where + " " + c.name.toStdString(), c.caption, c.tablePoints,
                                                     c.tableBold, c.room, c.roomHeight});
            }
            addBoxes(w.window, where, out);
            // The special message box, the one box of its face.
            if (auto* message = w.window->findChild<QPlainTextEdit*>("Text5"); message && w.name == "Form1" &&
                                                                               w.program == "mealplot") {
                const double room = message->viewport()->width() - 2 * message->document()->documentMargin();
                for (const QString& line : message->toPlainText().split(QLatin1Char('\n')))
                    if (!line.trimmed().isEmpty())
                        out["Thin1"].push_back({where + " Text5", line.trimmed(), 9.75, false, room});
            }
        });
    }
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The display menus in the "&x" face, twips made pixels: the weekday
// headings with the longest dates, 11 points (bold when no signature is
// drawn), in a column of 2140 twips less the heading's own indent of 280,
// their line in the weekday band from T + 30 to its end at T + 300; the
// title, 18 points bold, in the strip from Y 20 to the frame's top at 400,
// centred on the page and ending before the signature's picture; the item
// texts of the demo's lists at 10 points in the Part's limit of 2100 twips.
void addDisplayMenus(std::vector<Sample>& cb8) {
    const double px = 1.0 / 15;
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        for (bool bold : {false, true})
            cb8.push_back({"display menus heading", QString::fromLatin1(day) + "  12-31-26", 11, bold,
                           (2140 - 280) * px, (300 - 30) * px});
    DemoStation demo(1);
    StationSetup setup;
    ASSERT_EQ(setfac(setup, SetupFlavour::Menu, kMealplotSlots), SetupStatus::Ok);
    // The picture stands at PgLeft + 11400; the title is centred 150 twips
    // left of the page's middle, so it has twice the way from there to the
    // picture.
    const double middle = 15840 / 2 - 150, picture = 200 + 11400;
    cb8.push_back({"display menus title", QString::fromLatin1(setup.FacName + " Menu for Week 9"), 18, true,
                   2 * (picture - 30 - middle) * px, (400 - 20) * px});
    const fs::path menu = fs::path(LTC_SOURCE_DIR) / "demo" / "station" / "c" / "qmt" / "menu";
    for (const auto& e : fs::directory_iterator(menu)) {
        if (e.path().extension() != ".ML") continue;
        const std::string list = slurp(e.path());
        for (std::size_t at = 6 * 202; at + 202 <= list.size(); at += 202) {
            std::string name = list.substr(at + 11, 25);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            if (name.empty()) continue;
            cb8.push_back({"display menus item", QString::fromLatin1(name.c_str()), 10, false, 2100 * px});
        }
    }
}

struct Score {
    int fits = 0;
    double meanWidth = 0;    // width / room, mean
    double meanHeight = 0;   // line / room height, mean over the rooms with a height
    double worstAcross = 0;  // the largest share of its room's width any text takes
    double worstDown = 0;    // the largest share of its room's height any line takes
    double worst() const { return std::max(worstAcross, worstDown); }
};

// More texts that fit; then, where some overflow, the least overflow either
// way, and among equal overflows the one that leaves the other way the most
// air; where all fit, the fullest rooms.
bool better(const Score& a, const Score& b) {
    if (a.fits != b.fits) return a.fits > b.fits;
    if (a.worst() > 1 || b.worst() > 1) {
        if (a.worst() != b.worst()) return a.worst() < b.worst();
        return std::min(a.worstAcross, a.worstDown) < std::min(b.worstAcross, b.worstDown);
    }
    return a.meanWidth > b.meanWidth;
}

Score score(const QString& family, const std::vector<Sample>& samples, const QWidget* on) {
    Score s;
    int withHeight = 0;
    for (const Sample& x : samples) {
        const double across = widthIn(family, x, on) / x.room;
        const double down = heightRatio(family, x, on);
        if (across <= 1 && down <= 1) ++s.fits;
        s.meanWidth += across;
        if (x.roomHeight > 0) {
            s.meanHeight += down;
            ++withHeight;
        }
        s.worstAcross = std::max(s.worstAcross, across);
        s.worstDown = std::max(s.worstDown, down);
    }
    if (!samples.empty()) s.meanWidth /= double(samples.size());
    if (withHeight > 0) s.meanHeight /= withHeight;
    return s;
}

TEST(FaceWidths, TheTableDrawsEachFaceInTheFamilyItsTextsFitBest) {
    // A family the set-up failed to install would be measured in whatever
    // the font system puts in its place.
    for (const char* family : kSansFamilies)
        ASSERT_EQ(drawnFamily(family), family) << "a family measured against is not installed";
    auto samples = windowSamples();
    addDisplayMenus(samples["CB8"]);
    QWidget on;
    for (const auto& [face, texts] : samples) {
        const auto substitute = fontSubstitute(face);
        ASSERT_TRUE(substitute) << face;
        if (substitute->fixedPitch || face == "Times New Roman") continue;
        std::printf("%s: %zu texts\n", face.c_str(), texts.size());
        QString best;
        Score bestScore;
        for (const char* family : kSansFamilies) {
            const Score s = score(QString::fromLatin1(family), texts, &on);
            std::printf("  %-22s fit at the table's size %3d of %3zu, width/room mean %.3f worst %.3f, "
                        "line/height mean %.3f worst %.3f\n",
                        family, s.fits, texts.size(), s.meanWidth, s.worstAcross, s.meanHeight, s.worstDown);
            if (best.isEmpty() || better(s, bestScore)) {
                best = QString::fromLatin1(family);
                bestScore = s;
            }
        }
        for (const Sample& x : texts) {
            const double w = widthIn(best, x, &on), h = lineHeightIn(best, x, &on);
            if (w > x.room || (x.roomHeight > 0 && h > x.roomHeight))
                std::printf("    does not fit in %s: %s \"%s\" %.2f pt%s, %.1f x %.1f px in %.1f x %.1f px\n",
                            qPrintable(best), x.where.c_str(), qPrintable(x.text), x.points, x.bold ? " bold" : "", w,
                            h, x.room, x.roomHeight);
        }
        EXPECT_EQ(fontFamilyFor(face).toStdString(), best.toStdString()) << face;
    }
}

// The fixed-pitch faces: every candidate is 0.6 of the size a character, so
// the sheet's width is the same in each; the family must draw the code
// page's rule characters (179, 196, 205) as lines.
TEST(FaceWidths, TheFixedPitchFamilyDrawsTheRuleCharacters) {
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono", "Nimbus Mono PS", "Noto Mono"}) {
        QFont f(QString::fromLatin1(family));
        f.setPointSizeF(10);
        const QRawFont raw = QRawFont::fromFont(f);
        const bool rules = raw.supportsCharacter(QChar(0x2502)) && raw.supportsCharacter(QChar(0x2500)) &&
                           raw.supportsCharacter(QChar(0x2550));
        std::printf("%-18s %.3f of the size a character, rule characters %s\n", family,
                    raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QStringLiteral("M"))).value(0).x() /
                        raw.pixelSize(),
                    rules ? "yes" : "no");
        if (QString::fromLatin1(family) == fixedPitchFamily()) {
            EXPECT_TRUE(rules);
        }
    }
}

}  // namespace
}  // namespace ltc::test
