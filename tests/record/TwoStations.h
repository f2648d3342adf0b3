#pragma once
// Two carebook stations whose drive c is the same shared folder: the first
// lays the standard station, the second reaches it through a link.
#include <filesystem>
#include <gtest/gtest.h>

#include "RecordFixture.h"

namespace ltc::record::test {

class TwoStations : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(first);
        std::filesystem::remove_all(second.root() / "c");
        std::filesystem::create_directory_symlink(first.root() / "c", second.root() / "c");
    }
    // Runs f with STATION_ROOT on the given station.
    template <class F>
    void on(FixtureStation& st, F f) {
        ScopedEnv root("STATION_ROOT", st.root().string());
        f();
    }
    FixtureStation first, second;
};

}  // namespace ltc::record::test
