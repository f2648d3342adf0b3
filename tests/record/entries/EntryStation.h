#pragma once
// A carebook station for the entry procedures: the fixture station with a
// unit roster whose record 3 is the resident's, the record loaded into a
// scripted editor as the program loads it, and the entries installed.
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/entries/EntryCalls.h"

namespace ltc::record::test {

inline const char* const kRosterPath = "c:\\qmt\\roster\\sfl1.4";

// A roster record: the id at columns 33-39, the rest a pattern no write may touch.
inline std::string rosterRecord(const std::string& id, const std::string& alerts = "      ") {
    std::string text(120, '.');
    text.replace(32, 7, (id + "       ").substr(0, 7));
    text.replace(80, 6, alerts);
    return text + "\r\n";
}
// Positions 1-4, the resident (10234) at position 3.
inline std::string unitRoster(const std::string& alerts = "      ") {
    return rosterRecord("10101") + rosterRecord("10102") + rosterRecord("10234", alerts) + rosterRecord("10105");
}

using Placements = std::multimap<int, std::pair<int, std::string>>;

class EntryStation : public ::testing::Test {
protected:
    // Lays the station with this record and the roster, and loads the record.
    void open(const std::string& record, bool withRoster = true) {
        layStation(st);
        st.write(recordPath(), record);
        if (withRoster) st.write(kRosterPath, unitRoster());
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        ASSERT_EQ(host.editorText(), record);
        installEntryCalls(s);
        s.LoadState = kNothingPending;
    }
    // Enter with the caret on column col1 of line1, through the key map.
    void enterOn(int line1, int col1 = 11) {
        host.setSelStart(int(recordOffset(line1, col1)));
        host.setSelLength(1);
        s.CurLine = line1;  // as the caret's last move recorded it
        int key = vbKeyReturn, shift = 0;
        ASSERT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Done);
        EXPECT_EQ(key, 0) << "Enter on a weight line is the key map's";
    }
    std::string text() const { return host.editorText(); }
    std::string fieldOf(int line1, int col1, int width) const { return recordField(text(), line1, col1, width); }
    std::string alertsOnDisk() const { return recordField(st.read(recordPath()), 4, 65, 6); }
    std::string alertsInRoster() const { return st.read(kRosterPath).substr(2 * 122 + 80, 6); }

    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host{18};
};

}  // namespace ltc::record::test
