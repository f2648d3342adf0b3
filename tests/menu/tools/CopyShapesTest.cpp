// The copy window's runs and the upload's facility copy on day files in every
// shape another tool may leave them: each FROM and TO file is read as loadfil
// reads it (its 130 lines, the lines a short file lacks from the template,
// never more than the format holds) or refused with its "is damaged" box, and
// the TO file a run writes is always 130 lines of 224 characters and CR LF.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LineEnds.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "UploadFixtures.h"
#include "menu/core/DayStore.h"
#include "menu/tools/CopyDays.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDayBytes = 130 * 226;

// Line n of a day whose every field says where it came from.
std::string dayLine(const std::string& tag, int n) {
    std::string l(224, ' ');
    l[1] = 'B';
    l[3] = tag[0];
    setField(l, 6, 8, tag + "." + std::to_string(n));
    l[13] = char(179);
    for (int c = 1; c <= 7; ++c) {
        setField(l, 15 + 30 * (c - 1), 29, tag + "." + std::to_string(n) + "." + std::to_string(c));
        l[std::size_t(43 + 30 * (c - 1))] = char(179);
    }
    return l;
}

std::vector<std::string> dayLines(const std::string& tag) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 130; ++n) lines.push_back(dayLine(tag, n));
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// The shapes of a day file, with the lines a reader finds in each.
struct Shape {
    const char* name;
    std::function<std::string(const std::string& crlf)> make;
    int wholeLines;        // lines of the day still there; the rest from the template
    bool damaged = false;  // no line ends and not whole lines: refused
    bool big = false;      // followed by a hole up to 200 MB
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> kShapes = [] {
        std::vector<Shape> out;
        for (const auto& e : test::lineEndVariants()) {
            const bool cut = std::string(e.name) == "short";
            out.push_back({cut ? "cut short" : e.name, [make = e.make](const std::string& t) { return make(t, 226); },
                           cut ? 10 : 130});
        }
        out.push_back({"no line ends, cut short",
                       [](const std::string& t) { return test::replaceAll(t, "\r\n", "").substr(0, 224 * 60 + 100); },
                       0, true});
        out.push_back({"200 MB", [](const std::string& t) { return t; }, 130, false, true});
        return out;
    }();
    return kShapes;
}

// The lines a reader finds in a file of this shape.
std::vector<std::string> readLines(const Shape& shape, const std::vector<std::string>& day,
                                   const std::vector<std::string>& templ) {
    std::vector<std::string> out = day;
    for (int n = shape.wholeLines; n < 130; ++n) out[std::size_t(n)] = templ[std::size_t(n)];
    return out;
}

void writeShaped(test::FixtureStation& fs, const std::string& path, const Shape& shape, const std::string& crlf) {
    fs.write(path, shape.make(crlf));
    if (shape.big) fs::resize_file(fs.hostPath(path), std::uintmax_t(200) << 20);
}

// A file's size and its first bytes, without reading 200 MB.
struct Seen {
    std::uintmax_t size = 0;
    std::string head;
    bool operator==(const Seen&) const = default;
};
Seen seen(const test::FixtureStation& fs, const std::string& path) {
    Seen s;
    const fs::path p = fs.hostPath(path);
    if (!fs::exists(p)) return s;
    s.size = fs::file_size(p);
    std::ifstream in(p, std::ios::binary);
    s.head.resize(std::size_t(std::min<std::uintmax_t>(s.size, kDayBytes + 64)));
    in.read(s.head.data(), std::streamsize(s.head.size()));
    return s;
}

enum class Mode { LineCopy, ColumnCopy, WholeDays, Switch, FacilityCopy };

struct ModeCase {
    const char* name;
    Mode mode;
    bool readsTo;  // the TO day is read (its damage stops the run)
};

// The TO day the run should leave, from the FROM and TO days as read.
std::vector<std::string> expectedTo(Mode mode, const std::vector<std::string>& from, std::vector<std::string> to) {
    switch (mode) {
    case Mode::LineCopy:
        for (int n = 4; n <= 10; ++n) to[std::size_t(n - 1)].replace(4, std::string::npos, from[std::size_t(n - 1)], 4);
        return to;
    case Mode::ColumnCopy:
        for (int n = 4; n <= 10; ++n)
            for (int c = 2; c <= 3; ++c) {
                const std::size_t at = std::size_t(15 + 30 * (c - 1) - 1);
                to[std::size_t(n - 1)].replace(at, 29, from[std::size_t(n - 1)], at, 29);
            }
        return to;
    default: return from;
    }
}

TEST(CopyShapes, EveryModeAndShapeWritesTheDayFilesShapeOrRefuses) {
    const ModeCase kModes[] = {
        {"line copy", Mode::LineCopy, true},
        {"column copy", Mode::ColumnCopy, true},
        {"whole days", Mode::WholeDays, false},
        {"switch", Mode::Switch, true},
        {"facility copy", Mode::FacilityCopy, false},
    };
    const std::vector<std::string> fromDay = dayLines("f"), toDay = dayLines("t"), templ = dayLines("m");
    for (const auto& m : kModes) {
        for (const auto& fromShape : shapes()) {
            for (const auto& toShape : shapes()) {
                SCOPED_TRACE(std::string(m.name) + ": FROM " + fromShape.name + ", TO " + toShape.name);
                test::UploadRig r;
                auto& fs = r.fs();
                fs.write(test::kMenuSlot + "\\stemp1.4", joined(templ));
                const bool facility = m.mode == Mode::FacilityCopy;
                const std::string fromPath = facility ? "c:\\qmt\\revazer\\M10T1.2" : test::dayPath(1);
                const std::string toPath = test::dayPath(3);
                writeShaped(fs, fromPath, fromShape, joined(fromDay));
                writeShaped(fs, toPath, toShape, joined(toDay));
                const Seen fromBefore = seen(fs, fromPath), toBefore = seen(fs, toPath);

                if (facility) {
                    fs.write(test::kSmart1, test::smartText({}));
                    Form5Boxes& b = r.st.Boxes.Form5;
                    b.Text3 = "c:\\qmt\\revazer";
                    b.Text4 = "10";
                    b.Text7 = "10";
                    b.Text5 = "2";
                    b.Text6 = "4";
                    b.Text1 = "3";
                    b.Text2 = "3";
                    r.upload.Command1_Click();
                } else {
                    Form3Boxes boxes{.Text1 = "1", .Text3 = "4", .Text4 = "10", .Text5 = "3", .Text11 = "1",
                                     .Text12 = "1"};
                    if (m.mode == Mode::ColumnCopy) {
                        boxes.Text9 = "2";
                        boxes.Text10 = "3";
                    }
                    if (m.mode == Mode::WholeDays || m.mode == Mode::Switch) {
                        boxes.Text3 = "1";
                        boxes.Text4 = "129";
                    }
                    r.st.SwitchMode = m.mode == Mode::Switch ? 1 : 0;
                    struct : CopyCaption {
                        std::string text() override { return kForm3Caption; }
                        void show(const std::string&) override {}
                    } caption;
                    (void)copyRun(r.st, r.host, boxes, caption);
                }

                std::vector<std::string> messages;
                for (const auto& t : r.host.dlg.texts())
                    if (t.find("Smart File") == std::string::npos) messages.push_back(t);
                const bool refused = fromShape.damaged || (m.readsTo && toShape.damaged);
                if (refused) {
                    // The upload names its FROM files as the box's text, in capitals.
                    const std::string bad = !fromShape.damaged ? toPath
                                            : facility         ? "C:\\QMT\\REVAZER\\M10T1.2"
                                                               : fromPath;
                    EXPECT_EQ(messages, std::vector<std::string>{damagedShapeMessage(bad, kDayFileShape)});
                    EXPECT_EQ(seen(fs, toPath), toBefore) << "nothing written";
                    EXPECT_EQ(seen(fs, fromPath), fromBefore) << "nothing written";
                    continue;
                }
                EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.front());
                const auto from = readLines(fromShape, fromDay, templ);
                const auto to = toShape.damaged ? toDay : readLines(toShape, toDay, templ);
                const Seen toAfter = seen(fs, toPath);
                EXPECT_EQ(toAfter.size, kDayBytes);
                EXPECT_EQ(toAfter.head, joined(expectedTo(m.mode, from, to)));
                if (m.mode == Mode::Switch) {
                    const Seen fromAfter = seen(fs, fromPath);
                    EXPECT_EQ(fromAfter.size, kDayBytes);
                    EXPECT_EQ(fromAfter.head, joined(to));
                } else {
                    EXPECT_EQ(seen(fs, fromPath), fromBefore) << "the FROM day is only read";
                }
            }
        }
    }
}

}  // namespace
}  // namespace ltc::menu
