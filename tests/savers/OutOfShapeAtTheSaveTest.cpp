// Every saver meeting a file that is out of its format's shape at the save:
// cut short (a copy onto the share still under way), grown, or of another
// line length. Such a file is no other station's save: it is never merged,
// the save says it is damaged and keeps the edits, and only a saver that
// holds the whole file may, on the user's word, save its whole text over it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FixtureStation.h"
#include "SaverTable.h"
#include "platform/core/Fields.h"

namespace ltc::saving {
namespace {

// The savers that hold their file whole; the others hold a part of it and
// leave the rest as it is.
const std::set<std::string> kWhole = {"the menu day", "a day of a re-spread", "the worksheet",
                                      "the record without a lock"};
// The savers whose format keeps what the file holds after its lines: a file
// grown past them is in shape.
const std::set<std::string> kKeepTheRest = {"the special message", "the record without a lock"};
// A day, the message and the worksheet are read as their load reads them
// (each line cut or padded to its width, no more than their lines): a file
// that reads so as the text this station loaded is that text, whatever its
// line ends; one cut short is not.
const std::set<std::string> kReadAsLoaded = {"the menu day", "a day of a re-spread", "the special message",
                                             "the worksheet"};

struct Fault {
    const char* name;
    std::function<std::string(const Saver&)> file;
};
const Fault kFaults[] = {
    {"cut short to half its lines",
     [](const Saver& s) { return original(s).substr(0, std::size_t(s.lines / 2) * std::size_t(s.width + 2)); }},
    {"grown by five lines",
     [](const Saver& s) {
         std::string more;
         for (int n = 1; n <= 5; ++n) more += padCut("more " + std::to_string(n), std::size_t(s.width)) + "\r\n";
         return original(s) + more;
     }},
    {"of lines two characters longer",
     [](const Saver& s) {
         std::string out;
         for (int n = 1; n <= s.lines; ++n) out += padCut("line " + std::to_string(n), std::size_t(s.width + 2)) + "\r\n";
         return out;
     }},
};

TEST(OutOfShapeAtTheSave, NeverMergedTheBoxAndTheFileAsItWas) {
    for (const Saver& s : savers()) {
        for (const Fault& f : kFaults) {
            const std::string name = s.name;
            const bool grown = std::string(f.name).rfind("grown", 0) == 0;
            if (grown && kKeepTheRest.count(name)) continue;  // in shape: its rest is kept
            if (kReadAsLoaded.count(name) && std::string(f.name).rfind("cut short", 0) != 0) continue;
            // The record keeps what follows its bytes: of a file longer than
            // them it holds only a part.
            const bool longer = f.file(s).size() > original(s).size();
            const bool whole = kWhole.count(name) > 0 && !(longer && name == "the record without a lock");
            for (const char* answer : {"No", "Yes"}) {
                if (!whole && std::string(answer) == "Yes") continue;
                SCOPED_TRACE(name + ", " + f.name + ", answered " + answer);
                TwoStations two;
                const std::string before = original(s);
                const std::string mine = withLine(s, before, 3, "this station's line 3");
                const std::string found = f.file(s);
                two.share.write(s.path, found);
                SaveResult r;
                {
                    test::ScopedEnv env("STATION_ROOT", two.a.string());
                    r = s.save(before, mine, {whole ? answer : "OK"});
                }
                EXPECT_EQ(r.boxes.size(), 1u) << "one box";
                if (r.boxes.size() != 1) continue;
                EXPECT_NE(r.boxes[0].text.find(" is damaged"), std::string::npos) << r.boxes[0].text;
                EXPECT_EQ(r.boxes[0].kind, whole ? BoxKind::YesNo : BoxKind::OK) << r.boxes[0].text;
                const std::string after = two.share.read(s.path);
                if (std::string(answer) == "Yes") {
                    EXPECT_TRUE(r.saved);
                    EXPECT_TRUE(after == mine) << "this station's whole text";
                } else {
                    EXPECT_FALSE(r.saved);
                    EXPECT_TRUE(after == found) << "the file as it was";
                    EXPECT_TRUE(r.shown == mine) << "the edits stay on screen";
                }
            }
        }
    }
}

// A day or worksheet loaded from a short file (the load fills the lines it
// lacks with blanks) is no fault when it is still as loaded at the save: it
// saves as it always did, and comes out whole.
TEST(OutOfShapeAtTheSave, AShortFileStillAsLoadedSaves) {
    for (const Saver& s : savers()) {
        const std::string name = s.name;
        if (name != "the menu day" && name != "the worksheet") continue;
        SCOPED_TRACE(name);
        TwoStations two;
        const std::string file = original(s).substr(0, std::size_t(s.lines / 2) * std::size_t(s.width + 2));
        std::string loaded = file;
        for (int n = s.lines / 2 + 1; n <= s.lines; ++n) loaded += std::string(std::size_t(s.width), ' ') + "\r\n";
        two.share.write(s.path, file);
        const std::string mine = withLine(s, loaded, 3, "this station's line 3");
        SaveResult r;
        {
            test::ScopedEnv env("STATION_ROOT", two.a.string());
            r = s.save(loaded, mine, {});
        }
        EXPECT_TRUE(r.saved);
        EXPECT_TRUE(r.boxes.empty());
        EXPECT_TRUE(two.share.read(s.path) == mine);
    }
}

}  // namespace
}  // namespace ltc::saving
