// The measuring behind the face table: every text the windows draw in a face
// of the table (captions, labels, check boxes, the longest content of each
// box) and the texts the display menus draw in the main window's "&x" face,
// each with the room the Parts give it, measured at the table's size in each
// installed family that could stand for the face. It prints the figures and
// checks that the table's choice is still the one the figures make:
// the family in which the most texts fit their rooms at the table's size;
// among families equal in that, the one whose widest text overflows least,
// or, where every text fits, the one whose texts fill their rooms closest. Times New Roman is not chosen by width: its metric-compatible
// family draws it. The fixed-pitch faces all measure 0.6 of their size a
// character; their family is the one that draws the code page's rule
// characters.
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
#include "LayoutWalk.h"
#include "platform/core/FontTable.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::test {
namespace {

namespace fs = std::filesystem;

// A text a face draws and the room it has, in pixels at 96 dpi.
struct Sample {
    std::string where;
    QString text;
    double points;
    bool bold;
    double room;
};

const char* const kSansFamilies[] = {"DejaVu Sans", "DejaVu Sans Condensed", "Liberation Sans", "Nimbus Sans",
                                     "Nimbus Sans Narrow"};

double widthIn(const QString& family, const Sample& s, const QWidget* on) {
    QFont f(family);
    f.setPointSizeF(s.points);
    f.setBold(s.bold);
    return QFontMetricsF(f, on).size(Qt::TextShowMnemonic | Qt::TextSingleLine, s.text).width();
}

// The boxes' longest content, as the box fits it: as many digits as its max
// length, else its text, and a pixel for the caret.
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
        out[face].push_back({where + " " + box->objectName().toStdString(), sample, table.pointSizeF(), table.bold(), room});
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
                                                     c.tableBold, c.room});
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

// The display menus in the "&x" face: the weekday headings with the longest
// dates, 11 points (bold when no signature is drawn), in a column of 2140
// twips less the heading's own indent of 280 twips; the item texts of the
// demo's lists at 10 points in the Part's limit of 2100 twips.
void addDisplayMenus(std::vector<Sample>& cb8) {
    const double px = 1.0 / 15;
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        for (bool bold : {false, true})
            cb8.push_back({"display menus heading", QString::fromLatin1(day) + "  12-31-26", 11, bold, (2140 - 280) * px});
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
    double meanRatio = 0, worstRatio = 0;
};

// More texts that fit; then, where some overflow, the least overflow; where
// all fit, the fullest rooms.
bool better(const Score& a, const Score& b) {
    if (a.fits != b.fits) return a.fits > b.fits;
    if (a.worstRatio > 1 || b.worstRatio > 1) return a.worstRatio < b.worstRatio;
    return a.meanRatio > b.meanRatio;
}

Score score(const QString& family, const std::vector<Sample>& samples, const QWidget* on) {
    Score s;
    for (const Sample& x : samples) {
        const double r = widthIn(family, x, on) / x.room;
        if (r <= 1) ++s.fits;
        s.meanRatio += r;
        s.worstRatio = std::max(s.worstRatio, r);
    }
    if (!samples.empty()) s.meanRatio /= double(samples.size());
    return s;
}

TEST(FaceWidths, TheTableDrawsEachFaceInTheFamilyItsTextsFitBest) {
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
            std::printf("  %-22s fit at the table's size %3d of %3zu, width/room mean %.3f, worst %.3f\n", family, s.fits,
                        texts.size(), s.meanRatio, s.worstRatio);
            if (best.isEmpty() || better(s, bestScore)) {
                best = QString::fromLatin1(family);
                bestScore = s;
            }
        }
        for (const Sample& x : texts) {
            const double w = widthIn(best, x, &on);
            if (w > x.room)
                std::printf("    too wide in %s: %s \"%s\" %.2f pt%s, %.1f px in %.1f px\n", qPrintable(best),
                            x.where.c_str(), qPrintable(x.text), x.points, x.bold ? " bold" : "", w, x.room);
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
