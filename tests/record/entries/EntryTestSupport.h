#pragma once
// What the entry tests share: a record state on the fixture station's
// folders, and a comparison of record texts that names the lines that differ.
#include <gtest/gtest.h>
#include <string>

#include "RecordFixture.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordState.h"

namespace ltc::record::test {

// Facility 4 with its reference lists in slot 39 and the second lab folder in slot 15.
inline RecordState entryState() {
    RecordState s;
    s.setup.FacCode = "4";
    s.setup.FolderTab = std::vector<std::string>(44);
    s.setup.FolderTab[15] = "c:\\qmt\\labs2";
    s.setup.FolderTab[39] = "c:\\qmt\\ref";
    s.TmplText = templateText();
    return s;
}

inline void expectSameLines(const std::string& actual, const std::string& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (int n = 1; recordOffset(n, 1) < long(expected.size()); ++n) {
        const std::string a = recordLine(actual, n), e = recordLine(expected, n);
        if (a != e) ADD_FAILURE() << "line " << n << "\n  is        [" << a.substr(0, 80) << "]\n  should be [" << e.substr(0, 80) << "]";
    }
}

}  // namespace ltc::record::test
