/*
 * Checks how the record window's caption and label are built and changed. cutAtGap trims a field
 * at its first run of three blanks. Getdline builds the caption from fixed columns of the record
 * text and stores the room-bed and name in the state. PutPic sets the label and picks the
 * resident's picture from the picture folder, and Ctrl+Alt+O through KeyDown clears the overtype
 * marker. Each case builds a fresh RecordState and ScriptedRecordHost, so no state passes between
 * cases.
 */
#include "record/core/Caption.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"

namespace ltc::record {
namespace {

using namespace test;

// A field keeps everything up to and including the first blank of a three-blank run: in "MECH SOFT
// " the run starts at index 9, so 10 characters remain. A field of only blanks keeps a single
// blank, and a field with no such run comes back whole.
TEST(CutAtGap, ThreeBlanksCutAfterTheFirst) {
    EXPECT_EQ(cutAtGap("MECH SOFT    "), "MECH SOFT ");
    EXPECT_EQ(cutAtGap("NAS  1500CC F"), "NAS  1500CC F");  // two blanks are no gap
    EXPECT_EQ(cutAtGap("FULL FIELD   X"), "FULL FIELD ");
    EXPECT_EQ(cutAtGap("WHOLE FIELD  "), "WHOLE FIELD  ");  // trailing blanks kept
    EXPECT_EQ(cutAtGap("             "), " ");
    EXPECT_EQ(cutAtGap(""), "");
}

// The fixed ending of every expected caption, placed after the diet and tube-feeding parts.
const char* const kTail = "   Ctrl <--> For  Next  Resident";

// One caption case: fields laid over the shared record, the overtype and read-only settings, and
// the caption expected.
struct CaptionCase {
    const char* name;
    // Keyed by record line; each value is a starting column and the text placed there, the shape
    // recordText takes.
    std::multimap<int, std::pair<int, std::string>> extra;
    int ovType;
    bool readOnly;
    std::string expected;
};

TEST(Getdline, CaptionOfTheRecord) {
    const std::string std1 = "112-A Eleanor Whitfield [10234] 84 F 62   \"|115-140|Y/N/Y |Phy:Dr. Amos Reed  ";
    // The fourth diet part is blank: one blank after the separating blank.
    const std::string diet = "|Diet: MECH SOFT NAS 1500CC FLUID  RESTRICTION   ";
    // Lines 21 and 22 are blank: a blank and a blank each.
    const std::string tf = " JEVITY 1.2  60CC/HR     ";
    const CaptionCase cases[] = {
        {"standard resident", {}, 0, false, std1 + diet + tf + kTail},
        {"tube fed only: no diet, tube feeding all the same", {{8, {11, "99 "}}}, 0, false, std1 + "TF:" + tf + kTail},
        {"overtype marker", {}, 1, false, "*" + std1 + diet + tf + kTail},
        {"read only", {}, 1, true, "Read & Print Only: *" + std1 + diet + tf + kTail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::multimap<int, std::pair<int, std::string>> p = {
            {2, {5, "112-A"}},     {2, {15, "Eleanor Whitfield"}}, {2, {59, "84"}},  {2, {67, "F"}},
            {2, {73, "62"}},       {6, {10, "Dr. Amos Reed"}},     {8, {15, "MECH SOFT NAS"}},
            {8, {33, "1500CC FLUID "}}, {8, {51, "RESTRICTION"}},  {20, {10, "JEVITY 1.2  60CC/HR"}},
            {72, {9, "115"}},      {72, {17, "140"}},              {156, {69, "Y"}}, {157, {69, "N"}},
            {159, {69, "Y"}}};
        // Inserting into a multimap adds the extra fields beside the shared ones; no entry on the
        // same line is replaced.
        p.insert(c.extra.begin(), c.extra.end());
        RecordState s;
        s.setup.ResId = "10234";
        s.OvType = c.ovType;
        s.ReadOnly = c.readOnly;
        ScriptedRecordHost host;
        // Getdline reads the text passed to it rather than the editor's, and also fills RoomBed
        // and ResName, checked below.
        Getdline(s, host, recordText(p));
        EXPECT_EQ(host.caption, c.expected);
        EXPECT_EQ(s.RoomBed, "112-A");
        EXPECT_EQ(s.ResName, "Eleanor Whitfield");
    }
}

TEST(Getdline, BlankFieldsAndAShortFile) {
    RecordState s;
    s.setup.ResId = "7";
    ScriptedRecordHost host;
    // A record of nothing but blanks: each field shows as blanks, cut at the gap.
    Getdline(s, host, fixedLines(std::vector<std::string>(831, ""), 80));
    // With every field blank, only the fixed punctuation, the bracketed id 7 and the blank runs
    // left by each cut remain.
    EXPECT_EQ(host.caption, "  [7] " + std::string(10, ' ') + "\"|   -   | / /  |Phy: |Diet:" + std::string(8, ' ') +
                                std::string(6, ' ') + kTail);
    // Two bytes of a record: the rest reads as blanks, the same caption.
    const std::string blanks = host.caption;
    // A two-byte record gives the same caption, so text past the end reads as blanks rather than
    // failing.
    Getdline(s, host, "  ");
    EXPECT_EQ(host.caption, blanks);
}

// The expected picture is the lower-case path of a .jpg or .gif ahead of a .bmp. It is empty when
// no file matches the resident id, which also clears the earlier picture.
TEST(PutPic, LabelAndThePictureTried) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string expected;
    };
    const Case cases[] = {
        {"jpg before bmp", {"10234.jpg", "10234.bmp"}, "c:\\qmt\\respics\\10234.jpg"},
        {"gif before bmp", {"10234.gif", "10234.bmp"}, "c:\\qmt\\respics\\10234.gif"},
        {"bmp alone", {"10234.bmp"}, "c:\\qmt\\respics\\10234.bmp"},
        {"names matched without case", {"10234.JPG"}, "c:\\qmt\\respics\\10234.jpg"},
        {"none", {"10235.jpg"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        for (const auto& f : c.files) st.write("c:\\qmt\\respics\\" + f, "picture");
        RecordState s;
        s.setup.ResId = "10234";
        // FolderTab gets 44 entries so that slot 42 exists; only that slot is set, to the picture
        // folder.
        s.setup.FolderTab.assign(44, "");
        s.setup.FolderTab[42] = "c:\\qmt\\respics";
        s.RoomBed = "112-A";
        s.ResName = "Eleanor Whitfield";
        ScriptedRecordHost host;
        // A picture left from before, which each case must replace, or clear in the "none" case.
        host.picture = "the previous resident's";
        PutPic(s, host);
        // The label is a blank, the room-bed, a blank and the name, whether or not a picture is
        // found.
        EXPECT_EQ(host.label2, " 112-A Eleanor Whitfield");
        EXPECT_EQ(host.picture, c.expected);
    }
}

// Ctrl+Alt+O ends the overtype marker: OvType 0 and the caption's first
// character a blank; on a record open for reading only the marker stands
// after the caption's warning, which stays whole. The key goes on to the
// editor, and nothing else changes.
TEST(CtrlAltO, TheOvertypeMarkerBlanked) {
    const struct {
        const char* name;
        int ovType;
        bool readOnly;
        std::string caption, after;
    } kCases[] = {
        {"marker", 1, false, "*112-A Eleanor Whitfield", " 112-A Eleanor Whitfield"},
        {"no marker: the first character all the same", 0, false, "112-A Eleanor", " 12-A Eleanor"},
        {"read only", 1, true, "Read & Print Only: *112-A Eleanor", "Read & Print Only:  112-A Eleanor"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RecordState s;
        s.OvType = c.ovType;
        s.ReadOnly = c.readOnly;
        ScriptedRecordHost host;
        host.setEditorText(standardRecord());
        host.setSelStart(int(recordOffset(24, 2)));
        host.caption = c.caption;
        s.CurLine = 24;
        // KeyDown takes key and shift by reference, so a key it consumes would come back changed;
        // here it must still be vbKeyO.
        int key = vbKeyO, shift = vbCtrlMask | vbAltMask;
        KeyDown(s, host, key, shift);
        EXPECT_EQ(s.OvType, 0);
        EXPECT_EQ(host.caption, c.after);
        EXPECT_EQ(key, vbKeyO);
        // The unchanged text and a Dirty of 0 show that blanking the marker touches only the
        // caption.
        EXPECT_EQ(host.editorText(), standardRecord());
        EXPECT_EQ(s.Dirty, 0);
    }
}

}  // namespace
}  // namespace ltc::record
