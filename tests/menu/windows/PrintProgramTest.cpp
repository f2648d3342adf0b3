// "&Print" clicked in the built program on a virtual display, printing to
// the virtual PDF printer: a PDF and a journal per page, the journal and the
// PDF's text agree, and the widest line ends inside the page frame.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "MenuTestStation.h"
#include "VirtualDisplay.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::kProgSlot;
namespace fs = std::filesystem;

const QString kProgram = QStringLiteral(LTC_BIN_DIR "/mealplot");

std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string pdftotext(const fs::path& pdf, const QStringList& options) {
    QProcess p;
    p.start("pdftotext", options + QStringList{QString::fromStdString(pdf.string()), "-"});
    p.waitForFinished(15000);
    return p.readAllStandardOutput().toStdString();
}

// The words of printable ASCII (letters, digits and marks) in order; rule and
// separator characters, which the PDF holds as box-drawing characters, and
// the signature's own line are left aside.
std::vector<std::string> asciiWords(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back(word);
        word.clear();
    };
    for (unsigned char c : text) {
        if (c > 32 && c < 127) word += char(c);
        else flush();
    }
    flush();
    return out;
}

std::string itemLine(const std::string& category, const std::string& no, const std::string& text) {
    std::string l(224, ' ');
    for (int c = 14; c <= 224; c += 30) l[std::size_t(c - 1)] = char(179);
    l[1] = 'L';
    setField(l, 6, 8, category);
    setField(l, 15, 3, no);
    for (int c = 0; c < 7; ++c) setField(l, 19 + 30 * c, 25, text + std::to_string(c + 1) + "WWWWWWWWWWWWWW");
    return l;
}

std::string dayFile(int day) {
    std::string t;
    for (int n = 1; n <= 130; ++n) {
        std::string l(224, ' ');
        if (n == 3) {
            l.replace(1, 2, "ML");
            for (int c = 0; c < 7; ++c) setField(l, 19 + 30 * c, 25, "DIET" + std::to_string(c + 1));
        } else if (n == 4) {
            l = std::string(224, char(196));
            setField(l, 22, 4, "12");
        } else if (n >= 5 && n <= 7) {
            l = itemLine("CEREAL", "7", "DAY" + std::to_string(day) + "ITEM" + std::to_string(n) + "C");
        }
        t += l + "\r\n";
    }
    return t;
}

// The boxes of MenuSet.4: days from-to, To Set 1, printer PDF, serving sizes
// on, "&Display" as given, start date 01-03-27.
std::string menuSet(int from, int to, bool display) {
    std::string rec1(100, ' ');
    setField(rec1, 1, 40, "PDF");
    setField(rec1, 51, 3, "1");
    setField(rec1, 54, 1, "1");
    setField(rec1, 55, 3, std::to_string(from));
    setField(rec1, 58, 3, std::to_string(to));
    setField(rec1, 61, 1, "0");
    setField(rec1, 62, 1, "1");
    setField(rec1, 63, 1, "1");
    setField(rec1, 66, 1, display ? "1" : "0");
    setField(rec1, 68, 1, "1");
    setField(rec1, 69, 1, "1");
    setField(rec1, 70, 8, "01-03-27");
    std::string rec2(98, ' ');
    return rec1 + rec2 + "\r\n" + std::string(200, ' ');
}

// Starts the program on the station, clicks "&Print" and waits for the
// journals of the pages; the dialogs it showed are in dialogs.log.
std::vector<fs::path> printFromProgram(test::MenuStation& station, std::size_t pages) {
    ltc::test::VirtualDisplay x;
    const bool started = x.start(1600, 1200);
    EXPECT_TRUE(started) << x.error().toStdString();
    if (!started) return {};
    auto& fsx = station.fs;
    const auto prints = fsx.root() / "prints";
    std::ofstream(fsx.root() / "answers") << "";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STATION_ROOT", QString::fromStdString(fsx.root().string()));
    env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString((fsx.root() / "answers").string()));
    env.insert("STATION_DIALOG_LOG", QString::fromStdString((fsx.root() / "dialogs.log").string()));
    env.insert("STATION_PRINT_TO", QString::fromStdString(prints.string()));
    env.insert("STATION_NOW", "2026-12-01T09:41:37");
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(env);
    const auto output = fsx.root() / "program.out";
    ltc::test::sendOutputTo(program, output);
    program.start(kProgram, {});
    EXPECT_TRUE(program.waitForStarted());

    const QString window = x.findWindow("Menu for Menu Day");
    const auto end = [&] {
        program.kill();
        program.waitForFinished();
    };
    EXPECT_FALSE(window.isEmpty()) << "the main window did not show" << ltc::test::programState(program, output);
    if (window.isEmpty()) {
        end();
        return {};
    }
    // The preview opens over the main window: "&Edit Menu" takes it away.
    const QString preview = x.findWindow("Menu Spread Sheet Preview");
    EXPECT_FALSE(preview.isEmpty()) << "the preview did not show" << ltc::test::programState(program, output);
    if (preview.isEmpty()) {
        end();
        return {};
    }
    QThread::msleep(300);
    x.xdotool({"mousemove", "--window", preview, "604", "39", "click", "1"});
    QThread::msleep(500);
    // "&Print" is the top-left button.
    x.xdotool({"mousemove", "--window", window, "18", "11", "click", "1"});

    auto journals = [&] {
        std::vector<fs::path> out;
        if (fs::is_directory(prints))
            for (const auto& e : fs::directory_iterator(prints))
                if (e.path().extension() == ".txt") out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    };
    for (int i = 0; i < 200 && journals().size() < pages; ++i) QThread::msleep(100);
    QThread::msleep(500);
    end();
    return journals();
}

// The texts of a journal, one a line, and their fonts.
struct JournalTexts {
    std::string text;
    std::vector<std::string> lines;
};
JournalTexts journalTexts(const fs::path& journal) {
    JournalTexts out;
    std::istringstream lines(readHost(journal));
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind("text\t", 0) != 0) continue;
        out.lines.push_back(l);
        // The text field as written (a text drawn smaller in its room has
        // one field more after it).
        std::size_t at = 0;
        for (int i = 0; i < 7; ++i) at = l.find('\t', at) + 1;
        out.text += l.substr(at, l.find('\t', at) - at) + "\n";
    }
    // Escaped bytes (\xB3, \xC4) stand apart from the words around them.
    out.text = std::regex_replace(out.text, std::regex(R"(\\x[0-9A-F]{2})"), " ");
    return out;
}

TEST(MealplotProgram, PrintLeavesAPdfAndJournalPerPage) {
    test::MenuStation station;
    auto& fsx = station.fs;
    fsx.write(kProgSlot + "\\setup\\MenuSet.4", menuSet(1, 2, false));
    fsx.write(kMenuSlot + "\\smenu4\\M1T1.4", dayFile(1));
    fsx.write(kMenuSlot + "\\smenu4\\M2T1.4", dayFile(2));
    std::string list;
    for (int i = 1; i <= 7; ++i) list += (i == 7 ? std::string(" 1    1/2C") : std::string(10, ' ')) + std::string(190, ' ') + "\r\n";
    fsx.write(kMenuSlot + "\\CEREAL.ML", list);

    const auto journals = printFromProgram(station, 2);
    ASSERT_EQ(journals.size(), 2u);
    EXPECT_EQ(readHost(fsx.root() / "dialogs.log"), "");

    for (std::size_t page = 0; page < journals.size(); ++page) {
        SCOPED_TRACE(journals[page].string());
        fs::path pdf = journals[page];
        pdf.replace_extension(".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        // The journal's texts, in order, give the words the PDF holds.
        const JournalTexts texts = journalTexts(journals[page]);
        for (const auto& l : texts.lines) EXPECT_NE(l.find("\tSVGC\t8\t0\t0\t0\t"), std::string::npos) << l;
        const std::string& journalText = texts.text;
        EXPECT_NE(journalText.find("Maple Grove Care Center Menu Spread Sheet for Menu Day:" +
                                   std::to_string(page + 1) + "     Set:1    as of 12-01-26"),
                  std::string::npos);
        EXPECT_NE(journalText.find(" 1/2C #8  (1)DAY" + std::to_string(page + 1) + "ITEM5C1"), std::string::npos);
        EXPECT_EQ(asciiWords(pdftotext(pdf, {"-raw"})), asciiWords(journalText));

        // The widest line (164 characters) ends inside the frame of 15140
        // twips (757 points), and reaches well across the page.
        const std::string bbox = pdftotext(pdf, {"-bbox"});
        const std::regex word(R"re(xMax="([0-9.]+)")re");
        double widest = 0;
        for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
            widest = std::max(widest, std::stod((*it)[1]));
        EXPECT_LT(widest, 757);
        EXPECT_GT(widest, 700);
    }
}

TEST(MealplotProgram, DisplayMenusOfEightDaysLeaveTwoPages) {
    test::MenuStation station;
    auto& fsx = station.fs;
    fsx.write(kProgSlot + "\\setup\\MenuSet.4", menuSet(1, 8, true));
    for (int d = 1; d <= 8; ++d) fsx.write(kMenuSlot + "\\smenu4\\M" + std::to_string(d) + "T1.4", dayFile(d));

    const auto journals = printFromProgram(station, 2);
    ASSERT_EQ(journals.size(), 2u);
    EXPECT_EQ(readHost(fsx.root() / "dialogs.log"), "");
    for (std::size_t page = 0; page < journals.size(); ++page) {
        SCOPED_TRACE(journals[page].string());
        fs::path pdf = journals[page];
        pdf.replace_extension(".pdf");
        ASSERT_TRUE(fs::exists(pdf));
        const JournalTexts texts = journalTexts(journals[page]);
        EXPECT_NE(texts.text.find("Maple Grove Care Center Menu for Week " + std::to_string(page + 1) + "\n"),
                  std::string::npos);
        EXPECT_NE(texts.text.find(page == 0 ? "Saturday  01-09-27" : "Sunday  01-10-27"), std::string::npos);
        EXPECT_NE(texts.text.find("DAY" + std::to_string(page == 0 ? 7 : 8) + "ITEM5C1"), std::string::npos);
        // A dated weekday header ends close to the next one, where the PDF's
        // text runs them together: the characters agree, blanks aside.
        auto joined = [](const std::vector<std::string>& words) {
            std::string out;
            for (const auto& w : words) out += w;
            return out;
        };
        EXPECT_EQ(joined(asciiWords(pdftotext(pdf, {"-raw"}))), joined(asciiWords(texts.text)));
    }
}

}  // namespace
}  // namespace ltc::menu
