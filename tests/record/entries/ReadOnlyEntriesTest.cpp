// A record opened for reading and printing only: Enter on an entry line
// runs its procedure, which must leave the text, the dirty flag and every
// file as they are (as typing does then).
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"
#include "record/entries/EntryCalls.h"

namespace ltc::record {
namespace {

using namespace test;

TEST(ReadOnlyRecord, NoEntryChangesTheText) {
    RecordState installed;
    installEntryCalls(installed);
    const EntryCalls& e = installed.entry;
    const struct {
        const char* name;
        EntryCall call;
        int line1;
    } kCases[] = {
        {"CalcIBW", e.CalcIBW, 72},  {"CalcReq", e.CalcReq, 16}, {"CalcTF", e.CalcTF, 21},
        {"CalcWgt", e.CalcWgt, 76},  {"putio", e.putio, 600},    {"putioInPlace", e.putioInPlace, 724},
        {"FlagLabs", e.FlagLabs, 132},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.call, nullptr);
        FixtureStation st;
        RecordState s = entryState();
        s.ReadOnly = true;
        s.CurLine = c.line1;
        s.setup.StationStr[1] = "12-15-26";
        ScriptedRecordHost host;
        const std::string text = standardRecord();
        host.setEditorText(text);
        host.setSelStart(int(recordOffset(c.line1, 11)));
        c.call(s, host);
        EXPECT_EQ(host.editorText(), text);
        EXPECT_EQ(s.Dirty, 0);
        EXPECT_TRUE(host.boxes.texts().empty());
        EXPECT_FALSE(host.model.frozen());
    }
}

}  // namespace
}  // namespace ltc::record
