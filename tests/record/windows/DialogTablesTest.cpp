// The record's four dialogs and the food categories box as their design gives
// them: each window's size, every control's place, size, caption and font
// held in its control table and in the window built from it; and the red
// exit buttons' picture.
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <vector>

#include "ControlTableCheck.h"
#include "Form1Window.h"
#include "RecordFixture.h"
#include "record/windows/Form2.h"
#include "record/windows/GetRP.h"
#include "record/windows/PickForm.h"

namespace ltc::record {
namespace {

using namespace test;
using ltc::test::DesignRow;
using ltc::test::expectTableMatches;

// A short name for the font, so that each design row fits on one line.
constexpr const char* T = "Times New Roman";
constexpr const char* C = "CB8";

// Each row gives a control's name, caption, four place and size numbers, font, font size and a
// flag. expectTableMatches checks every row against both the control table and the built window.
const DesignRow kForm2Design[] = {
    {"Label1", "ST", 120, 240, 1095, 255, T, 9.75, true},
    {"Label2", "OT", 120, 720, 1095, 255, T, 9.75, true},
    {"Label3", "PT", 120, 1200, 1095, 255, T, 9.75, true},
    {"Label4", "Hospice", 120, 1680, 1095, 255, T, 9.75, true},
    {"Label5", "Care Plan", 120, 2160, 1095, 255, T, 9.75, true},
    {"Text1", nullptr, 1320, 240, 1215, 375, T, 9.75, true},
    {"Text2", nullptr, 1320, 720, 1215, 375, T, 9.75, true},
    {"Text3", nullptr, 1320, 1200, 1215, 375, T, 9.75, true},
    {"Text4", nullptr, 1320, 1680, 1215, 375, T, 9.75, true},
    {"Text5", nullptr, 1320, 2160, 1215, 375, T, 9.75, true},
    {"Command1", "&OK", 960, 2880, 1095, 615, T, 14.25, true},
};

// Rows that stop after the size leave the remaining fields at their defaults.
const DesignRow kGetRPDesign[] = {
    {"Label1", "Begin/End Raps", 120, 120, 1035, 255, C, 9.75},
    {"Text1", "12", 1200, 120, 375, 285},
    {"Text2", "14", 1680, 120, 375, 285},
    {"Label2", "Rap Type", 2470, 120, 975, 255, C, 9.75},
    {"Text3", "", 3480, 120, 255, 285, C, 9.75},
    {"Command1", "&Load Rap Program", 120, 600, 1400, 375, C, 9.75},
    {"Command2", "&Assemble And Print", 1680, 600, 1695, 375},
    {"Command3", "&Cancel", 3480, 600, 975, 375},
};

// What both pick lists have in the same place.
const DesignRow kPickShared[] = {
    {"Label1", "&Search", 60, 45, 735, 255, C, 9.75, true},
    {"Text1", nullptr, 840, 24, 2175, 312, C, 9.75},
    {"Command2", "Place in &Next Blank", 5736, 1920, 1455, 375, C, 9.75},
    {"Command6", "", 6480, 0, 840, 400},
    {"Command1", "&x", 7080, 120, 135, 192, C, 8.25},
};

// Checked together with kPickShared. The numbering skips Command6 because that button is in the
// shared part.
const DesignRow kIcd9Design[] = {
    {"RichTextBox2", "", 0, 405, 7335, 1455, "MonoG", 8.5},
    {"RichTextBox3", "", 0, 1920, 5400, 2880, "MonoG", 9, true},
    {"Command3", "F1 = # &1", 5520, 2400, 855, 315},
    {"Command4", "F2 = # &2", 5520, 2760, 855, 315},
    {"Command5", "F3 = # &3", 5520, 3120, 855, 315},
    {"Command7", "F4 = # &4", 5520, 3480, 855, 315},
    {"Command8", "F5 = # &5", 5520, 3840, 855, 315},
    {"Command9", "F6 = # &6", 5520, 4200, 855, 315},
    {"Command10", "F7 = # &7", 5520, 4560, 855, 315},
    {"Command11", "F8 = # &8", 6480, 2400, 855, 315},
    {"Command12", "F9 = # &9", 6480, 2760, 855, 315},
    {"Command13", "F10=#10", 6480, 3120, 855, 315},
    {"Command14", "F11=#11", 6480, 3480, 855, 315},
    {"Command15", "F12=#12", 6480, 3840, 855, 315},
    {"Command16", "Space 13", 6480, 4200, 855, 315},
    {"Command17", "Space 14", 6480, 4560, 855, 315},
    {"Command18", "&Delete", 5520, 0, 735, 375},
};

// Meds has the same shared part as ICD9. It has no "Space" buttons, and its Delete button sits
// lower and further left. Command9's caption with two ampersands is kept exactly as it is
// designed.
const DesignRow kMedsDesign[] = {
    {"RichTextBox2", "", 0, 405, 4215, 1215, "MonoG", 8.5},
    {"RichTextBox3", "", 0, 1680, 5400, 3120, "MonoG", 9, true},
    {"Command3", "F1 = # &1", 5520, 2400, 855, 315},
    {"Command4", "F2 = # &2", 5520, 2760, 855, 315},
    {"Command5", "F3 = # &3", 5520, 3120, 855, 315},
    {"Command7", "F4 = # &4", 5520, 3480, 855, 315},
    {"Command8", "F5 = # &5", 5520, 3840, 855, 315},
    {"Command9", "&F6 = # &6", 5520, 4200, 855, 315},
    {"Command10", "F7 = # &7", 6480, 2400, 855, 315},
    {"Command11", "F8 = # &8", 6480, 2760, 855, 315},
    {"Command12", "F9 = # &9", 6480, 3120, 855, 315},
    {"Command13", "F10=#10", 6480, 3480, 855, 315},
    {"Command14", "F11=#11", 6480, 3840, 855, 315},
    {"Command15", "F12=#12", 6480, 4200, 855, 315},
    {"Command16", "&Delete", 4320, 360, 855, 375},
};

using DialogTables = Form1Window;

TEST_F(DialogTables, EachDialogAsDesigned) {
    layStation(st);
    // A failed start ends the test here, before the clicks below touch a form that is not running.
    ASSERT_NO_FATAL_FAILURE(startForm());
    // Each click opens one dialog. Without them, form2(), getRP(), icd9() and meds() below would
    // give null windows.
    form.Command19_Click();
    form.Command20_Click();
    form.Command13_Click();
    form.Command12_Click();
    // The pick lists' tables are stored in these vectors so that the spans in kDialogs point at
    // storage that outlives the loop.
    const std::vector<ControlSpec> icd9 = icd9Controls(), meds = medsControls();
    const struct {
        const char* name;
        const QWidget* window;
        std::span<const ControlSpec> table;
        // A list of parts, because each pick list's design is the shared rows followed by its own
        // rows.
        std::vector<std::span<const DesignRow>> design;
        int width, height;
    } kDialogs[] = {
        {"Form2", form.form2(), form2Controls(), {kForm2Design}, 2970, 3990},
        {"GetRP", form.getRP(), getRPControls(), {kGetRPDesign}, 5235, 1275},
        {"ICD9", form.icd9(), icd9, {kPickShared, kIcd9Design}, 7440, 4905},
        {"Meds", form.meds(), meds, {kPickShared, kMedsDesign}, 7440, 4905},
    };
    for (const auto& d : kDialogs) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.window, nullptr);
        // The design size is in twips and is converted for the comparison, for example GetRP's
        // 5235 x 1275.
        EXPECT_EQ(d.window->size(), QSize(twipsToPixels(d.width), twipsToPixels(d.height)));
        std::size_t rows = 0;
        for (std::span<const DesignRow> part : d.design) {
            // Every part is checked against the whole table and the window, and its rows are added
            // to the count used below.
            expectTableMatches(d.table, part, d.window);
            rows += part.size();
        }
        // No control beyond the design (the pick lists' hint is printed text).
        std::size_t extra = 0;
        // Each row named Hint adds one to the count.
        for (const ControlSpec& row : d.table) extra += std::string_view(row.name) == "Hint";
        // Every table row must come from some design part or be a Hint. For ICD9 that is 5 + 17 =
        // 22 rows, so a table with one Hint must hold 23.
        EXPECT_EQ(d.table.size(), rows + extra);
    }
}

// "N&0 Cats"'s box: light red, multi-line with its scroll bar down and one
// across for a line wider than the box, over the editor at its design place,
// hidden until asked for.
TEST_F(DialogTables, FoodCategoriesBoxAsDesigned) {
    layStation(st);
    ASSERT_NO_FATAL_FAILURE(startForm());
    // Looked up by name. The result is null when the form has no such control, which the assertion
    // below catches.
    auto* box = control<QPlainTextEdit>(&form, "Text3");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    // The design place in twips, converted to a pixel rectangle.
    EXPECT_EQ(box->geometry(), twipsRect(4080, 2400, 5400, 4080));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 192, 192));
    // With NoWrap a long line runs past the box's width, so the bar across appears only then. The
    // bar down is always shown.
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// The red exit buttons of the main window and the pick lists show the exit
// picture.
TEST_F(DialogTables, TheRedExitButtonsShowTheExitPicture) {
    layStation(st);
    ASSERT_NO_FATAL_FAILURE(startForm());
    // Only the pick lists are opened, because Form2 and GetRP have no red exit button.
    form.Command13_Click();
    form.Command12_Click();
    const struct {
        const char* name;
        const QWidget* window;
        const char* button;
    } kButtons[] = {{"form1", &form, "Command11"}, {"ICD9", form.icd9(), "Command6"}, {"Meds", form.meds(), "Command6"}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.name);
        ASSERT_NE(b.window, nullptr);
        auto* red = control<CommandButton>(b.window, b.button);
        ASSERT_NE(red, nullptr);
        // With no text and a non-null icon, the button shows only the picture.
        EXPECT_EQ(red->text(), "");
        EXPECT_FALSE(red->icon().isNull());
    }
}

}  // namespace
}  // namespace ltc::record
