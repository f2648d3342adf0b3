#include "menu/core/MenuSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/PrinterChoice.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::menu {

namespace {

constexpr long kBoxLimit = 32767;  // the stations keep box numbers as 16-bit integers

std::string digitsOf(long v) { return std::to_string(v < 0 ? -v : v); }

// A number 1..max from a stored column, else 1.
int inRangeOrOne(std::string_view column, int max) {
    long v = boxNumber(column);
    return (v >= 1 && v <= max) ? int(v) : 1;
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

void readRecord1(MenuState& st, const std::string& r) {
    Form1Boxes& b = st.Boxes.Form1;
    int day = inRangeOrOne(field(r, 51, 3), 999);
    b.Text1 = std::to_string(day);
    b.UpDown1 = day;
    st.Boxes.Form8.UpDown1 = day;
    int set = inRangeOrOne(field(r, 54, 1), 9);
    b.Text2 = std::to_string(set);
    b.UpDown2 = set;
    b.Text3 = field(r, 55, 3);
    b.Text4 = field(r, 58, 3);
    b.Check1 = readCheck(field(r, 61, 1));
    b.Check2 = readCheck(field(r, 62, 1));
    b.Text6 = field(r, 63, 1);
    std::string fac = field(r, 64, 1);
    long facNo = boxNumber(fac);
    if (facNo >= 1 && facNo <= 9) {
        b.Text7 = fac;
        st.MenuFac = std::to_string(facNo);
    } else {
        b.Text7.clear();
        st.MenuFac = st.Setup.FacCode;
    }
    b.Check3 = readCheck(field(r, 65, 1));
    st.FFFlag = b.Check3;
    b.Check4 = readCheck(field(r, 66, 1));
    st.DispFlag = b.Check4;
    b.Text11 = field(r, 67, 1);
    b.Text12 = field(r, 68, 1);
    b.Text13 = field(r, 69, 1);
    b.Text14 = field(r, 70, 8);
    b.Text15 = field(r, 78, 3);
    b.Text16 = field(r, 81, 3);
    b.Text17 = field(r, 84, 4);
    b.Text18 = field(r, 88, 4);
    b.Text20 = field(r, 92, 3);
    b.Text21 = field(r, 95, 3);
}

void readRecord2(MenuState& st, const std::string& r) {
    Form5Boxes& u = st.Boxes.Form5;
    u.Text1 = field(r, 1, 3);
    u.Text2 = field(r, 4, 3);
    u.Text4 = field(r, 7, 3);
    u.Text3 = field(r, 10, 40);
    u.Text5 = field(r, 51, 2);
    u.Text6 = field(r, 53, 2);
    u.Text7 = field(r, 55, 3);
    u.Text9 = field(r, 58, 1);
    st.Boxes.Form1.Text19 = field(r, 60, 20);
    st.SigInfo = trimRight(st.Boxes.Form1.Text19);
}

void readRecord3(MenuState& st, const std::string& r) {
    Form7Boxes& e = st.Boxes.Form7;
    e.Text1 = field(r, 1, 3);
    e.Text2 = field(r, 4, 3);
    e.Text3 = field(r, 7, 1);
    e.Text4 = field(r, 8, 1);
    e.Text5 = field(r, 9, 1);
    e.Check1 = readCheckOnlyOne(field(r, 10, 1));
    e.Check2 = readCheckOnlyOne(field(r, 11, 1));
    e.Check3 = readCheckOnlyOne(field(r, 12, 1));
}

void readRecord4(MenuState& st, const std::string& r) {
    Form8Boxes& p = st.Boxes.Form8;
    p.Text3 = field(r, 1, 60);
    p.Text4 = field(r, 61, 3);
    p.Text5 = field(r, 64, 3);
    p.Text6 = field(r, 67, 1);
    p.Text7 = field(r, 68, 3);
    p.Text8 = field(r, 71, 3);
    p.Text9 = field(r, 74, 1);
    p.Text1 = field(r, 75, 4);
    p.Text2 = field(r, 79, 4);
    long ver = boxNumber(field(r, 83, 2));
    st.PrVer = (ver >= 1 && ver <= 99) ? int(ver) : 0;
    p.Text10 = std::to_string(st.PrVer);
    p.Check1 = readCheckOnlyOne(field(r, 85, 1));
    st.NonCalc = p.Check1;
}

void writeRecord1(const MenuState& st, std::string& r) {
    const Form1Boxes& b = st.Boxes.Form1;
    setField(r, 1, 40, printerField(st.PrnName));
    setField(r, 51, 3, formatN(b.Text1, 3));
    setField(r, 54, 1, formatN(b.Text2, 1));
    setField(r, 55, 3, formatN(b.Text3, 3));
    setField(r, 58, 3, formatN(b.Text4, 3));
    setField(r, 61, 1, formatC(b.Check1));
    setField(r, 62, 1, formatC(b.Check2));
    setField(r, 63, 1, formatT(b.Text6, 1));
    setField(r, 64, 1, formatT(b.Text7, 1));
    setField(r, 65, 1, formatC(b.Check3));
    setField(r, 66, 1, formatC(b.Check4));
    setField(r, 67, 1, formatT(b.Text11, 1));
    setField(r, 68, 1, formatT(b.Text12, 1));
    setField(r, 69, 1, formatT(b.Text13, 1));
    setField(r, 70, 8, formatT(b.Text14, 8));
    setField(r, 78, 3, formatN(b.Text15, 3));
    setField(r, 81, 3, formatN(b.Text16, 3));
    setField(r, 84, 4, formatT(b.Text17, 4));
    setField(r, 88, 4, formatT(b.Text18, 4));
    setField(r, 92, 3, formatN(b.Text20, 3));
    setField(r, 95, 3, formatN(b.Text21, 3));
}

void writeRecord2(const MenuState& st, std::string& r) {
    const Form5Boxes& u = st.Boxes.Form5;
    setField(r, 1, 3, formatT(u.Text1, 3));
    setField(r, 4, 3, formatT(u.Text2, 3));
    setField(r, 7, 3, formatT(u.Text4, 3));
    setField(r, 10, 40, formatT(u.Text3, 40));
    setField(r, 51, 2, formatT(u.Text5, 2));
    setField(r, 53, 2, formatT(u.Text6, 2));
    setField(r, 55, 3, formatT(u.Text7, 3));
    setField(r, 58, 1, formatT(u.Text9, 1));
    setField(r, 60, 20, formatT(st.Boxes.Form1.Text19, 20));
    setField(r, 99, 2, "\r\n");
}

void writeRecord3(const MenuState& st, std::string& r) {
    const Form7Boxes& e = st.Boxes.Form7;
    setField(r, 1, 3, formatT(e.Text1, 3));
    setField(r, 4, 3, formatT(e.Text2, 3));
    setField(r, 7, 1, formatT(e.Text3, 1));
    setField(r, 8, 1, formatT(e.Text4, 1));
    setField(r, 9, 1, formatT(e.Text5, 1));
    setField(r, 10, 1, formatC(e.Check1));
    setField(r, 11, 1, formatC(e.Check2));
    setField(r, 12, 1, formatC(e.Check3));
}

void writeRecord4(const MenuState& st, std::string& r) {
    const Form8Boxes& p = st.Boxes.Form8;
    setField(r, 1, 60, formatT(p.Text3, 60));
    setField(r, 61, 3, formatN(p.Text4, 3));
    setField(r, 64, 3, formatN(p.Text5, 3));
    setField(r, 67, 1, formatN(p.Text6, 1));
    setField(r, 68, 3, formatN(p.Text7, 3));
    setField(r, 71, 3, formatN(p.Text8, 3));
    setField(r, 74, 1, formatN(p.Text9, 1));
    setField(r, 75, 4, formatS4(p.Text1));
    setField(r, 79, 4, formatS4(p.Text2));
    long ver = boxNumber(p.Text10);
    setField(r, 83, 2, (ver >= 1 && ver <= 99) ? formatN(p.Text10, 2) : std::string("0 "));
    setField(r, 85, 1, formatC(p.Check1));
}

// Record n with its columns replaced; a failed write is remembered.
template <typename Fill>
void updateRecord(RecordFile& f, long n, Fill fill, Result& result) {
    std::string r = f.read(n);
    r.resize(kMenuSetRecordLength, ' ');
    fill(r);
    Result w = f.write(n, r);
    if (!w && result) result = w;
}

}  // namespace

std::string menuSetPath(const MenuState& st) {
    return st.Setup.slot(23) + "\\setup\\MenuSet." + st.Setup.FacCode;
}

std::string altmenuPath(const MenuState& st) {
    return st.Setup.slot(23) + "\\setup\\altmenu." + st.Setup.FacCode;
}

long boxNumber(std::string_view text) {
    double v = readNumber(text);
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, double(-kBoxLimit), double(kBoxLimit));
    return roundHalfEven(v);
}

std::string formatN(std::string_view text, int k) {
    return padCut(digitsOf(boxNumber(text)), std::size_t(k));
}

std::string formatT(std::string_view text, int k) { return padCut(text, std::size_t(k)); }

std::string formatS4(std::string_view text) {
    long v = boxNumber(text);
    return padCut((v < 0 ? "-" : " ") + digitsOf(v), 4);
}

std::string formatC(int value) {
    if (value < 0 || value > 9) value = 0;
    return std::string(1, char('0' + value));
}

int readCheck(std::string_view column) {
    if (column.size() != 1) column = column.substr(0, 1);
    if (column == "0" || column == "1" || column == "2") return column[0] - '0';
    return 0;
}

int readCheckOnlyOne(std::string_view column) { return column.substr(0, 1) == "1" ? 1 : 0; }

int printerKind(std::string_view deviceName) {
    std::string u = upper(deviceName);
    if (u.find("LASER") != std::string::npos) return 0;
    return u.find("JET") != std::string::npos ? 1 : 0;
}

void chooseMenuPrinter(MenuState& st, std::string_view storedField) {
    PrinterPick pick = choosePrinter(st.Printers, storedField, st.PrnDefault);
    if (pick.index >= 0) {
        st.PrnIndex = pick.index;
        st.PrnName = st.Printers[std::size_t(pick.index)];
    }
}

void getset(MenuState& st) {
    st.PrnKind = 0;
    st.MenuFac = st.Setup.FacCode;
    const std::string path = menuSetPath(st);
    if (auto file = RecordFile::openRead(path, kMenuSetRecordLength)) {
        std::string r1 = file->read(1);
        readRecord1(st, r1);

        std::string r2 = file->read(2);
        if (field(r2, 99, 2) != "\r\n") {
            // Another tool left the record without its line end: it cannot be
            // trusted, so it starts again blank.
            r2 = std::string(98, ' ') + "\r\n";
            if (auto rw = RecordFile::openReadWrite(path, kMenuSetRecordLength)) (void)rw->write(2, r2);
        }
        readRecord2(st, r2);
        readRecord3(st, file->read(3));
        readRecord4(st, file->read(4));

        Form1Boxes& b = st.Boxes.Form1;
        long day = boxNumber(b.Text1);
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
    if (st.PrnIndex < 0 && !st.Printers.empty()) {
        st.PrnIndex = std::clamp(st.PrnDefault, 0, int(st.Printers.size()) - 1);
        st.PrnName = st.Printers[std::size_t(st.PrnIndex)];
    }
    if (st.PrnIndex >= 0 && st.PrnIndex < int(st.Printers.size()))
        st.PrnName = st.Printers[std::size_t(st.PrnIndex)];
    st.Boxes.Form1.Combo1 = st.PrnName;
    st.PrnKind = printerKind(st.PrnName);
}

Result putset(MenuState& st) {
    auto file = RecordFile::openReadWrite(menuSetPath(st), kMenuSetRecordLength, true);
    if (!file) return Result::failure("cannot open " + menuSetPath(st));
    Result result = Result::success();
    std::string stored1;
    updateRecord(*file, 1, [&](std::string& r) {
        writeRecord1(st, r);
        stored1 = r;
    }, result);
    st.Boxes.Form1.Text3 = field(stored1, 55, 3);
    st.Boxes.Form1.Text4 = field(stored1, 58, 3);
    updateRecord(*file, 2, [&](std::string& r) { writeRecord2(st, r); }, result);
    updateRecord(*file, 3, [&](std::string& r) { writeRecord3(st, r); }, result);
    updateRecord(*file, 4, [&](std::string& r) { writeRecord4(st, r); }, result);

    long fac = boxNumber(st.Boxes.Form1.Text7);
    if (fac >= 1) {
        auto alt = RecordFile::openReadWrite(altmenuPath(st), kAltMenuRecordLength, true);
        if (!alt) {
            if (result) result = Result::failure("cannot open " + altmenuPath(st));
        } else {
            std::string r = alt->read(1);
            r.resize(kAltMenuRecordLength, ' ');
            setField(r, 10, 1, digitsOf(fac).substr(0, 1));
            Result w = alt->write(1, r);
            if (!w && result) result = w;
        }
    }
    return result;
}

int boxMaxLength(std::string_view form, std::string_view box) {
    struct Width {
        const char* form;
        const char* box;
        int width;
    };
    static const Width kWidths[] = {
        {"Form1", "Text1", 3},  {"Form1", "Text2", 1},  {"Form1", "Text3", 3},
        {"Form1", "Text4", 3},  {"Form1", "Text6", 1},  {"Form1", "Text7", 1},
        {"Form1", "Text11", 1}, {"Form1", "Text12", 1}, {"Form1", "Text13", 1},
        {"Form1", "Text14", 8}, {"Form1", "Text15", 3}, {"Form1", "Text16", 3},
        {"Form1", "Text17", 4}, {"Form1", "Text18", 4}, {"Form1", "Text19", 20},
        {"Form1", "Text20", 3}, {"Form1", "Text21", 3},
        {"Form5", "Text1", 3},  {"Form5", "Text2", 3},  {"Form5", "Text4", 3},
        {"Form5", "Text3", 40}, {"Form5", "Text5", 2},  {"Form5", "Text6", 2},
        {"Form5", "Text7", 3},  {"Form5", "Text9", 1},
        {"Form7", "Text1", 3},  {"Form7", "Text2", 3},  {"Form7", "Text3", 1},
        {"Form7", "Text4", 1},  {"Form7", "Text5", 1},
        {"Form8", "Text3", 60}, {"Form8", "Text4", 3},  {"Form8", "Text5", 3},
        {"Form8", "Text6", 1},  {"Form8", "Text7", 3},  {"Form8", "Text8", 3},
        {"Form8", "Text9", 1},  {"Form8", "Text1", 4},  {"Form8", "Text2", 4},
        {"Form8", "Text10", 2},
    };
    for (const Width& w : kWidths)
        if (form == w.form && box == w.box) return w.width;
    return 0;
}

}  // namespace ltc::menu
