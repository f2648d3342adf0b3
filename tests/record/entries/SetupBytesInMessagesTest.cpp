// A folder of the station setup holding a control byte: the boxes that name
// a path built on it show the byte as a blank, as mealplot's do, so a stray
// byte of the setup file neither rings, moves nor hides the text of a box.
#include <gtest/gtest.h>

#include <functional>

#include "EntryTestSupport.h"
#include "ScriptedPickWindow.h"
#include "ScriptedRecordHost.h"
#include "record/core/Launcher.h"
#include "record/entries/FoodCategories.h"
#include "record/entries/IdealWeight.h"
#include "record/entries/LabFlags.h"
#include "record/entries/PickList.h"
#include "record/entries/TubeFeeding.h"

namespace ltc::record {
namespace {

using namespace test;

TEST(SetupBytesInMessages, ShownAsBlanks) {
    struct Case {
        const char* name;
        std::function<void(RecordState&, ScriptedRecordHost&)> run;
        std::string box;
    };
    // Each case makes one routine look for a file under a folder set below. The only box expected
    // is its not-found or cannot-be-written message, with each control byte of the path shown as
    // one space, e.g. "c:\qmt\m\x07u" appears as "c:\qmt\m u".
    const Case kCases[] = {
        {"the lab ranges", [](RecordState& s, ScriptedRecordHost& h) { FlagLabs(s, h); },
         "c:\\qmt\\r f\\nlab.4 Lab Range File NOT FOUND."},
        {"the formula list",
         [](RecordState& s, ScriptedRecordHost& h) {
             h.setEditorText(recordText({{20, {5, "1"}}}));
             CalcTF(s, h);
         },
         "c:\\qmt\\r f\\drovik Formula File NOT FOUND."},
        {"a weight chart",
         [](RecordState& s, ScriptedRecordHost& h) {
             // Method 3 is the one whose box names a weight chart under folder 23.
             s.setup.IbwMethod = 3;
             CalcIBW(s, h);
         },
         "c:\\qmt\\p g\\wchart.4 Weight Chart File NOT FOUND."},
        {"the food categories", [](RecordState& s, ScriptedRecordHost& h) { (void)putcats(s, h); },
         "c:\\qmt\\m u\\nocats.1 Food Category File NOT FOUND."},
        {"the diagnosis list",
         [](RecordState& s, ScriptedRecordHost& h) {
             ScriptedPickWindow win;
             PickList pick(kIcd9Settings, s, h, win);
             pick.Load();
         },
         "c:\\qmt\\r f\\ICD911.VKT Diagnosis List NOT FOUND."},
        {"a flag file", [](RecordState& s, ScriptedRecordHost& h) { (void)writeFlag(s, h, flagPath(s, "autop")); },
         "c:\\qmt\\p g\\setup\\autop.4 cannot be written."},
        {"a programs folder that is no station path",
         [](RecordState& s, ScriptedRecordHost& h) { (void)runStationProgram(s, h, "\x1b[2Jevil\\sipcalc.exe"); },
         " [2Jevil\\sipcalc.exe NOT FOUND."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        RecordState s = entryState();
        s.setup.FolderTab[6] = "c:\\qmt\\m\x07u";
        s.setup.FolderTab[23] = "c:\\qmt\\p\x08g";
        // The literal is split after "\x1b" because a hex escape would otherwise take the
        // following f as one more digit.
        s.setup.FolderTab[39] = "c:\\qmt\\r\x1b" "f";
        ScriptedRecordHost host;
        // Every case starts from a blank record, so only what its lambda types is read.
        host.setEditorText(recordText({}));
        c.run(s, host);
        // Comparing the whole list fails on an extra box as well as on a changed text.
        EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{c.box});
    }
}

}  // namespace
}  // namespace ltc::record
