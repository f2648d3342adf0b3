/*
 * Checks how the worksheet program keeps its chosen printer in the settings file HYDSet.4.
 * notePrinters sets the start-up default, getset reads the stored 40-character name to pick a
 * printer, and putset writes the name shown in the box. Each test starts from a laid-out station
 * with its setup loaded by setfac, so the settings path resolves.
 */
#include "fluid/FluidSettings.h"

#include <gtest/gtest.h>

#include "FluidFixture.h"

namespace ltc::fluid {
namespace {

class HydSet : public ::testing::Test {
protected:
    void SetUp() override {
        test::layStation(st);
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        // With Kitchen at indexes 1 and 3, the default lands on 3, the later one, as
        // StartupDefaultIsCurrent checks.
        notePrinters(s, printers, "Kitchen");  // the system default at start-up
    }
    // Writes the settings file as a 40-character name field followed by the rest of the record,
    // which is 60 '#' unless another tail is given.
    void store(const std::string& field40, const std::string& tail = std::string(60, '#')) {
        st.write(test::kHydSetPath, field40 + tail);
    }
    test::FixtureStation st;
    FluidState s;
    ScriptedDialogs dialogs{"sipcalc"};
    const std::vector<std::string> printers = {"Nurses Station", "Kitchen", "PDF", "Kitchen"};
};

TEST_F(HydSet, StartupDefaultIsCurrent) {
    EXPECT_EQ(s.DefPrn, 3);
    EXPECT_EQ(s.CurPrn, 3);
}

TEST_F(HydSet, GetsetChoosesTheStoredPrinter) {
    struct Case {
        const char* name;
        bool file;
        std::string stored;
        int current;
    };
    const Case cases[] = {
        {"match", true, "PDF" + std::string(37, ' '), 2},
        {"no match: the start-up default", true, "Gone" + std::string(36, ' '), 3},
        {"last match wins", true, "Kitchen" + std::string(33, ' '), 3},
        {"no file: the current printer stays", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the file first, so a case that stores nothing finds no file left over
        // from the case before.
        std::filesystem::remove(st.hostPath(test::kHydSetPath));
        if (c.file) store(c.stored);
        s.CurPrn = 0;  // chosen in the box earlier, not stored
        const std::string combo = getset(s, printers);
        EXPECT_EQ(s.CurPrn, c.current);
        EXPECT_EQ(combo, printers[static_cast<std::size_t>(c.current)]);
    }
}

TEST_F(HydSet, PutsetStoresTheBoxTextAndKeepsTheRest) {
    store("PDF" + std::string(37, ' '), std::string(60, '#'));
    ASSERT_TRUE(putset(s, "Typed Printer Name", dialogs));
    // Only the first 40 characters change: the name is padded to 40, and the 60 '#' after it
    // survive.
    EXPECT_EQ(st.read(test::kHydSetPath), "Typed Printer Name" + std::string(22, ' ') + std::string(60, '#'));
    // A typed name that no printer carries brings back the default next time.
    s.CurPrn = 0;
    getset(s, printers);
    EXPECT_EQ(s.CurPrn, 3);
}

TEST_F(HydSet, PutsetCreatesTheFileAndCutsLongNames) {
    const std::string longName(45, 'L');
    ASSERT_TRUE(putset(s, longName, dialogs));
    EXPECT_EQ(st.read(test::kHydSetPath), std::string(40, 'L') + std::string(60, ' '));
}

TEST_F(HydSet, PutsetWithoutTheSettingsFolderFails) {
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\prog\\setup"));
    EXPECT_EQ(putset(s, "PDF", dialogs).status, SharedSaveOutcome::Status::Failed);
}

}  // namespace
}  // namespace ltc::fluid
