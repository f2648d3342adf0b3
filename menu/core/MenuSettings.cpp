/*
 * Keeps the settings of four windows in the MenuSet file of four fixed records, through one table
 * that places each box at a record, column, width and format. getset reads each record's columns
 * back into the boxes, repairs a record 2 that lacks its CR LF, and derives the day, set, flags,
 * facility and printer. It also keeps the four records as read in MenuSetRead. putset writes every
 * row's formatted box back in one save and hands MenuSetRead to the writer, and a facility number
 * in Text7 is written on into the altmenu file. The format functions convert between box text and
 * stored columns.
 */
#include "menu/core/MenuSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/PrinterChoice.h"
#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::menu {

namespace {

// Example: "99999" reads as 32767 and "-40000" as -32767.
constexpr long kBoxLimit = 32767;  // the stations keep box numbers as 16-bit integers

// Drops the sign, so -5 gives "5". formatS4 puts the sign back in its own column.
std::string digitsOf(long v) { return std::to_string(v < 0 ? -v : v); }

// A number 1..max from a stored column, else 1.
int inRangeOrOne(std::string_view column, int max) {
    // Example: "0", "1000" with max 999, or a blank column all give 1.
    long v = boxNumber(column);
    return (v >= 1 && v <= max) ? int(v) : 1;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// ---- the layout of MenuSet: one row per box ----

// How a box's text is stored and read back.
enum class Format {
    N,       // formatN: digits, left-aligned
    T,       // formatT: the text as it stands
    S4,      // formatS4: signed margin
    C,       // check box, "0" "1" "2" (the main window)
    COne,    // check box, "1" checks, anything else clears (e-mail, preview)
    Day,     // N(3) read back as a day 1-999 (else 1), with its spinners
    Set,     // N(1) read back as a set 1-9 (else 1), with its spinner
    Fac,     // T(1) read back only as a menu facility 1-9, else blank
    Version  // N(2) of a version 1-99, else "0 " (and 0 read back)
};

// The box of one window a row stores.
struct BoxRef {
    const char* form;
    const char* name;
    std::string* (*text)(SettingsBoxes&);  // a text box, or
    int* (*value)(SettingsBoxes&);          // a check box
};

// partOf picks a window's group inside SettingsBoxes, and formOf gives that window's name. With
// textIn/valueIn, a constexpr table row can name a box and reach it later in whatever
// SettingsBoxes it is given.
template <typename Part> constexpr Part SettingsBoxes::*partOf();
template <> constexpr Form1Boxes SettingsBoxes::*partOf<Form1Boxes>() { return &SettingsBoxes::Form1; }
template <> constexpr Form5Boxes SettingsBoxes::*partOf<Form5Boxes>() { return &SettingsBoxes::Form5; }
template <> constexpr Form7Boxes SettingsBoxes::*partOf<Form7Boxes>() { return &SettingsBoxes::Form7; }
template <> constexpr Form8Boxes SettingsBoxes::*partOf<Form8Boxes>() { return &SettingsBoxes::Form8; }

template <typename Part> constexpr const char* formOf();
template <> constexpr const char* formOf<Form1Boxes>() { return "Form1"; }
template <> constexpr const char* formOf<Form5Boxes>() { return "Form5"; }
template <> constexpr const char* formOf<Form7Boxes>() { return "Form7"; }
template <> constexpr const char* formOf<Form8Boxes>() { return "Form8"; }

template <typename Part, std::string Part::*Member>
std::string* textIn(SettingsBoxes& b) { return &(b.*partOf<Part>().*Member); }
template <typename Part, int Part::*Member>
int* valueIn(SettingsBoxes& b) { return &(b.*partOf<Part>().*Member); }

// The name is the box's own name. The form comes from the group type, so Text1 of Form1 and Text1
// of Form8 stay apart.
template <typename Part, std::string Part::*Member>
constexpr BoxRef text(const char* name) { return {formOf<Part>(), name, &textIn<Part, Member>, nullptr}; }
template <typename Part, int Part::*Member>
constexpr BoxRef check(const char* name) { return {formOf<Part>(), name, nullptr, &valueIn<Part, Member>}; }

struct Column {
    int record;  // 1 main window, 2 upload (and the signature text), 3 e-mail, 4 preview
    int column;  // 1-based
    int width;
    BoxRef box;
    Format format;
};

using F1 = Form1Boxes;
using F5 = Form5Boxes;
using F7 = Form7Boxes;
using F8 = Form8Boxes;

// Every box the settings keep, in the order of its record. Record 1 columns
// 1-40 hold the printer's name and record 2 ends in CR LF; no box owns them.
constexpr Column kColumns[] = {
    {1, 51, 3, text<F1, &F1::Text1>("Text1"), Format::Day},
    {1, 54, 1, text<F1, &F1::Text2>("Text2"), Format::Set},
    {1, 55, 3, text<F1, &F1::Text3>("Text3"), Format::N},
    {1, 58, 3, text<F1, &F1::Text4>("Text4"), Format::N},
    {1, 61, 1, check<F1, &F1::Check1>("Check1"), Format::C},
    {1, 62, 1, check<F1, &F1::Check2>("Check2"), Format::C},
    {1, 63, 1, text<F1, &F1::Text6>("Text6"), Format::T},
    {1, 64, 1, text<F1, &F1::Text7>("Text7"), Format::Fac},
    {1, 65, 1, check<F1, &F1::Check3>("Check3"), Format::C},
    {1, 66, 1, check<F1, &F1::Check4>("Check4"), Format::C},
    {1, 67, 1, text<F1, &F1::Text11>("Text11"), Format::T},
    {1, 68, 1, text<F1, &F1::Text12>("Text12"), Format::T},
    {1, 69, 1, text<F1, &F1::Text13>("Text13"), Format::T},
    {1, 70, 8, text<F1, &F1::Text14>("Text14"), Format::T},
    {1, 78, 3, text<F1, &F1::Text15>("Text15"), Format::N},
    {1, 81, 3, text<F1, &F1::Text16>("Text16"), Format::N},
    {1, 84, 4, text<F1, &F1::Text17>("Text17"), Format::T},
    {1, 88, 4, text<F1, &F1::Text18>("Text18"), Format::T},
    {1, 92, 3, text<F1, &F1::Text20>("Text20"), Format::N},
    {1, 95, 3, text<F1, &F1::Text21>("Text21"), Format::N},

    {2, 1, 3, text<F5, &F5::Text1>("Text1"), Format::T},
    {2, 4, 3, text<F5, &F5::Text2>("Text2"), Format::T},
    {2, 7, 3, text<F5, &F5::Text4>("Text4"), Format::T},
    {2, 10, 40, text<F5, &F5::Text3>("Text3"), Format::T},
    {2, 51, 2, text<F5, &F5::Text5>("Text5"), Format::T},
    {2, 53, 2, text<F5, &F5::Text6>("Text6"), Format::T},
    {2, 55, 3, text<F5, &F5::Text7>("Text7"), Format::T},
    {2, 58, 1, text<F5, &F5::Text9>("Text9"), Format::T},
    {2, 60, 20, text<F1, &F1::Text19>("Text19"), Format::T},

    {3, 1, 3, text<F7, &F7::Text1>("Text1"), Format::T},
    {3, 4, 3, text<F7, &F7::Text2>("Text2"), Format::T},
    {3, 7, 1, text<F7, &F7::Text3>("Text3"), Format::T},
    {3, 8, 1, text<F7, &F7::Text4>("Text4"), Format::T},
    {3, 9, 1, text<F7, &F7::Text5>("Text5"), Format::T},
    {3, 10, 1, check<F7, &F7::Check1>("Check1"), Format::COne},
    {3, 11, 1, check<F7, &F7::Check2>("Check2"), Format::COne},
    {3, 12, 1, check<F7, &F7::Check3>("Check3"), Format::COne},

    {4, 1, 60, text<F8, &F8::Text3>("Text3"), Format::T},
    {4, 61, 3, text<F8, &F8::Text4>("Text4"), Format::N},
    {4, 64, 3, text<F8, &F8::Text5>("Text5"), Format::N},
    {4, 67, 1, text<F8, &F8::Text6>("Text6"), Format::N},
    {4, 68, 3, text<F8, &F8::Text7>("Text7"), Format::N},
    {4, 71, 3, text<F8, &F8::Text8>("Text8"), Format::N},
    {4, 74, 1, text<F8, &F8::Text9>("Text9"), Format::N},
    {4, 75, 4, text<F8, &F8::Text1>("Text1"), Format::S4},
    {4, 79, 4, text<F8, &F8::Text2>("Text2"), Format::S4},
    {4, 83, 2, text<F8, &F8::Text10>("Text10"), Format::Version},
    {4, 85, 1, check<F8, &F8::Check1>("Check1"), Format::COne},
};

// The stored columns of a row, from its box.
std::string stored(MenuState& st, const Column& c) {
    // A check-box row stores formatC whatever format the row gives.
    if (c.box.value) return formatC(*c.box.value(st.Boxes));
    const std::string& t = *c.box.text(st.Boxes);
    switch (c.format) {
    case Format::N:
    case Format::Day:
    case Format::Set:
        // Example: "12.6" in a width-3 row becomes 13, so the row stores "13" in three columns.
        return formatN(t, c.width);
    case Format::S4:
        return formatS4(t);
    case Format::Version: {
        long ver = boxNumber(t);
        // A version outside 1-99, such as 0 or 100, is stored as "0 ".
        return (ver >= 1 && ver <= 99) ? formatN(t, 2) : std::string("0 ");
    }
    default:
        return formatT(t, c.width);
    }
}

// A row's box from its stored columns, with what the program derives from it.
void readBack(MenuState& st, const Column& c, std::string_view col) {
    // Reading back also sets what the program derives from the boxes: the day's and set's
    // spinners, MenuFac and PrVer.
    Form1Boxes& b = st.Boxes.Form1;
    switch (c.format) {
    case Format::C:
        *c.box.value(st.Boxes) = readCheck(col);
        return;
    case Format::COne:
        *c.box.value(st.Boxes) = readCheckOnlyOne(col);
        return;
    case Format::Day: {
        // Example: a day column "  0" gives 1, so Text1 reads "1" and both day spinners read 1.
        int day = inRangeOrOne(col, 999);
        b.Text1 = std::to_string(day);
        b.UpDown1 = day;
        st.Boxes.Form8.UpDown1 = day;
        return;
    }
    case Format::Set: {
        int set = inRangeOrOne(col, 9);
        b.Text2 = std::to_string(set);
        b.UpDown2 = set;
        return;
    }
    case Format::Fac: {
        long facNo = boxNumber(col);
        // Example: "5" keeps Text7 as stored and sets MenuFac to "5". A blank or "0" empties Text7
        // and falls back to the setup's facility code.
        if (facNo >= 1 && facNo <= 9) {
            b.Text7 = std::string(col);
            st.MenuFac = std::to_string(facNo);
        } else {
            b.Text7.clear();
            st.MenuFac = st.Setup.FacCode;
        }
        return;
    }
    case Format::Version: {
        long ver = boxNumber(col);
        // Example: "07" gives PrVer 7 and a box showing "7". "0 " gives PrVer 0 and a box showing
        // "0".
        st.PrVer = (ver >= 1 && ver <= 99) ? int(ver) : 0;
        *c.box.text(st.Boxes) = std::to_string(st.PrVer);
        return;
    }
    default:
        *c.box.text(st.Boxes) = std::string(col);
        return;
    }
}

void readRecord(MenuState& st, int record, const std::string& r) {
    // The table is walked in order; rows of other records are skipped.
    for (const Column& c : kColumns)
        if (c.record == record) readBack(st, c, field(r, c.column, c.width));
}

void writeRecord(MenuState& st, int record, std::string& r) {
    // Record 1 begins with the printer's name in columns 1-40. The CR LF is written after the
    // boxes, so record 2 always ends in it at columns 99-100.
    if (record == 1) setField(r, 1, 40, printerField(st.PrnName));
    for (const Column& c : kColumns)
        if (c.record == record) setField(r, c.column, c.width, stored(st, c));
    if (record == 2) setField(r, 99, 2, "\r\n");
}

// The flags the program keeps beside the boxes they come from.
void deriveFlags(MenuState& st) {
    // Must follow reading records 1, 2 and 4, since Check3, Check4, Text19 and Form8's Check1 come
    // from them. SigInfo is Text19 without trailing blanks.
    st.FFFlag = st.Boxes.Form1.Check3;
    st.DispFlag = st.Boxes.Form1.Check4;
    st.SigInfo = trimRight(st.Boxes.Form1.Text19);
    st.NonCalc = st.Boxes.Form8.Check1;
}

// Record n with its columns replaced.
template <typename Fill>
void updateRecord(RecordWrites& f, long n, Fill fill) {
    // Read, change, write: columns that no row owns keep what the record already held.
    std::string r = f.read(n);
    fill(r);
    f.write(n, r);
}

SharedSaveOutcome notOpened(const std::string& path) {
    SharedSaveOutcome out;
    out.status = SharedSaveOutcome::Status::Failed;
    out.failure = Result::failure("cannot open " + path);
    return out;
}

}  // namespace

std::string menuSetPath(const MenuState& st) {
    // Example: slot 23 "D:\LTC" with facility code "01" gives "D:\LTC\setup\MenuSet.01".
    return st.Setup.slot(23) + "\\setup\\MenuSet." + st.Setup.FacCode;
}

std::string altmenuPath(const MenuState& st) {
    return st.Setup.slot(23) + "\\setup\\altmenu." + st.Setup.FacCode;
}

long boxNumber(std::string_view text) {
    // Text that reads as no finite number, such as an infinity, gives 0.
    double v = readNumber(text);
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, double(-kBoxLimit), double(kBoxLimit));
    // Example: "12.6" gives 13. "-7" gives -7.
    return roundHalfEven(v);
}

std::string formatN(std::string_view text, int k) {
    return padCut(digitsOf(boxNumber(text)), std::size_t(k));
}

std::string formatT(std::string_view text, int k) { return padCut(text, std::size_t(k)); }

std::string formatS4(std::string_view text) {
    long v = boxNumber(text);
    // Example: 12 gives " 12" and -5 gives "-5", each fitted to four columns.
    return padCut((v < 0 ? "-" : " ") + digitsOf(v), 4);
}

std::string formatC(int value) {
    // Values outside 0-9 are stored as "0".
    if (value < 0 || value > 9) value = 0;
    return std::string(1, char('0' + value));
}

int readCheck(std::string_view column) {
    // Only the first character counts. "2" gives 2, "X" and an empty column give 0.
    if (column.size() != 1) column = column.substr(0, 1);
    if (column == "0" || column == "1" || column == "2") return column[0] - '0';
    return 0;
}

// Only "1" checks; a stored "2" reads as cleared.
int readCheckOnlyOne(std::string_view column) { return column.substr(0, 1) == "1" ? 1 : 0; }

int printerKind(std::string_view deviceName) {
    std::string u = upper(deviceName);
    // LASER is tested first, so "LaserJet" gives 0 and "DeskJet" gives 1. Any other name gives 0.
    if (u.find("LASER") != std::string::npos) return 0;
    return u.find("JET") != std::string::npos ? 1 : 0;
}

void chooseMenuPrinter(MenuState& st, std::string_view storedField) {
    PrinterPick pick = choosePrinter(st.Printers, storedField, st.PrnDefault);
    // Without a pick, PrnIndex and PrnName stay as they were, and getset's fallback decides.
    if (pick.index >= 0) {
        st.PrnIndex = pick.index;
        st.PrnName = st.Printers[std::size_t(pick.index)];
    }
}

std::string getset(MenuState& st, Dialogs& dialogs) {
    // Reset first, so a missing or unreadable file still leaves the kind at 0 and the facility at
    // the setup's code. The returned text is empty when nothing needs reporting.
    st.PrnKind = 0;
    st.MenuFac = st.Setup.FacCode;
    std::string result;
    const std::string path = menuSetPath(st);
    const RecordShape shape{kMenuSetRecordLength, kMenuSetRecords, false};
    std::optional<std::string> bytes;
    // A missing file is no error: the boxes keep what they held, and only the printer steps below
    // run.
    if (fileExists(path)) {
        // Read as the records it holds once in shape: a file of lines ending
        // in LF alone is taken line by line, not across its lines.
        bytes = loadRecordText(path, shape);
        if (!bytes) result = shownText(path) + " cannot be read.";
    }
    if (bytes) {
        // Record n is the slice starting at column (n-1)*length+1 of the loaded bytes.
        auto record = [&](int n) { return field(*bytes, (n - 1) * kMenuSetRecordLength + 1, kMenuSetRecordLength); };
        std::string r1 = record(1);
        readRecord(st, 1, r1);

        std::string r2 = record(2);
        if (field(r2, 99, 2) != "\r\n") {
            // Another tool left the record without its line end: it cannot be
            // trusted, so it starts again blank.
            r2 = std::string(98, ' ') + "\r\n";
            // The repaired record is written and saved before reading goes on. A failed save
            // becomes the returned message, while the blank record is still used for the boxes.
            auto rw = RecordWrites::open(path, shape);
            if (rw) rw->write(2, r2);
            // Not saved with a box that has said why: nothing more to say.
            const SharedSaveOutcome out = rw ? rw->save(dialogs) : notOpened(path);
            if (out.status == SharedSaveOutcome::Status::Failed)
                result = failedSaveText(shownText(path) + " could not be saved.", out.failure);
        }
        readRecord(st, 2, r2);
        readRecord(st, 3, record(3));
        readRecord(st, 4, record(4));
        // The four records as read, record 2 after any repair. putset hands this to the writer so
        // it knows what this station last saw.
        st.MenuSetRead = r1 + r2 + record(3) + record(4);
        deriveFlags(st);

        Form1Boxes& b = st.Boxes.Form1;
        long day = boxNumber(b.Text1);
        // Example: a Text1 of "0" or "1200" becomes day 1 and shows "1". DayText and SetText copy
        // the box text as it then stands.
        if (day < 1 || day > 999) {
            day = 1;
            b.Text1 = "1";
        }
        st.DayNo = int(day);
        st.DayText = b.Text1;
        long set = boxNumber(b.Text2);
        if (set < 1 || set > 9) {
            set = 1;
            b.Text2 = "1";
        }
        st.SetNo = int(set);
        st.SetText = b.Text2;

        chooseMenuPrinter(st, field(r1, 1, 40));
    }
    // With no printer chosen, the default's position is clamped into the list. A default of 5 with
    // three printers picks index 2.
    if (st.PrnIndex < 0 && !st.Printers.empty()) {
        st.PrnIndex = std::clamp(st.PrnDefault, 0, int(st.Printers.size()) - 1);
        st.PrnName = st.Printers[std::size_t(st.PrnIndex)];
    }
    // The name is taken again from the list at the chosen index, and that name decides the printer
    // kind.
    if (st.PrnIndex >= 0 && st.PrnIndex < int(st.Printers.size()))
        st.PrnName = st.Printers[std::size_t(st.PrnIndex)];
    st.Boxes.Form1.Combo1 = st.PrnName;
    st.PrnKind = printerKind(st.PrnName);
    return result;
}

SharedSaveOutcome putset(MenuState& st, Dialogs& dialogs) {
    // All four records in one save: the records another station stored
    // meanwhile are kept where this station changed nothing.
    const std::string path = menuSetPath(st);
    auto file = RecordWrites::open(path, RecordShape{kMenuSetRecordLength, kMenuSetRecords, false}, true);
    if (!file) return notOpened(path);
    std::string stored1;
    // Record 1's stored form is kept so Text3 and Text4 show what was saved. A typed "7.4" shows
    // as "7" in three columns.
    updateRecord(*file, 1, [&](std::string& r) {
        writeRecord(st, 1, r);
        stored1 = r;
    });
    st.Boxes.Form1.Text3 = field(stored1, 55, 3);
    st.Boxes.Form1.Text4 = field(stored1, 58, 3);
    for (int n = 2; n <= 4; ++n) updateRecord(*file, n, [&](std::string& r) { writeRecord(st, n, r); });
    // MenuSetRead is used only at the full four-record size, the size getset or an earlier save
    // leaves.
    if (st.MenuSetRead.size() == std::size_t(kMenuSetRecords * kMenuSetRecordLength))
        for (int n = 1; n <= kMenuSetRecords; ++n)
            file->readAs(n, std::string_view(st.MenuSetRead).substr(std::size_t(n - 1) * kMenuSetRecordLength,
                                                                    kMenuSetRecordLength));
    SharedSaveOutcome out = file->save(dialogs);
    // After a successful save, MenuSetRead holds the records as they now stand, for the next
    // putset.
    if (out) {
        st.MenuSetRead.clear();
        for (int n = 1; n <= kMenuSetRecords; ++n) st.MenuSetRead += file->read(n);
    }

    // Only a Text7 number of 1 or more touches altmenu. Its first digit goes to column 10: 12
    // writes "1".
    long fac = boxNumber(st.Boxes.Form1.Text7);
    if (fac >= 1) {
        auto alt = RecordWrites::open(altmenuPath(st), RecordShape{kAltMenuRecordLength, 1, false}, true);
        SharedSaveOutcome altOut = notOpened(altmenuPath(st));
        if (alt) {
            updateRecord(*alt, 1, [&](std::string& r) { setField(r, 10, 1, digitsOf(fac).substr(0, 1)); });
            altOut = alt->save(dialogs);
        }
        // A failed MenuSet save stays the outcome. The altmenu result replaces only a successful
        // one.
        if (out) out = std::move(altOut);
    }
    return out;
}

// Gives the stored width of a text box found by window and name. Check boxes and unknown boxes
// give 0.
int boxMaxLength(std::string_view form, std::string_view box) {
    for (const Column& c : kColumns)
        if (c.box.text && form == c.box.form && box == c.box.name) return c.width;
    return 0;
}

}  // namespace ltc::menu
