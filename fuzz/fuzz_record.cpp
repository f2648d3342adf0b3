// Any bytes as the resident's stored record on the demo station (as they
// are, or laid out as 831 lines of 80 so the keys get a record to work on):
// the station set up, LoadRec, a short script of the record editor's keys
// through its key map (typing, Back, Delete, Tab, Enter on the entry lines,
// the arrows, the line keys, the section F-keys, the stamps, the skin
// copies, clicks) with the entries carebook installs, then the save (Esc's
// or the closing one) and a second load. A record refused as damaged, or
// held by another station, opens for reading only and writes nothing; a
// loaded record reaches the editor as the file holds it; the editor keeps
// 831 lines of 82 with CR LF after every key; the record, the roster and the
// summary keep their formats at every write, and after a save the roster
// and the summary hold what the record does; the reload after a save gives
// the editor what was saved, and saving it again writes the same files; an
// unchanged record leaves the station as it was. The record's shape check, its caption and the save's normalisation
// also run on the bytes alone.
// fuzz also: record/core/*.cpp record/entries/*.cpp
// fuzz max_len: 68400
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzRecord.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordLock.h"
#include "platform/core/VbKeys.h"
#include "record/core/Caption.h"
#include "record/core/Caret.h"
#include "record/core/KeyMap.h"
#include "record/core/Roster.h"

using namespace ltc;
using namespace ltc::record;
using ltc::fuzz::check;
using ltc::fuzz::kRecordFile;
using ltc::fuzz::linesOfShape;

namespace {

const std::string kRoster = "c/qmt/roster/sfl1.4";
const std::string kSummary = "c/qmt/resdata/data4/10234N.N4";
const std::string kCondensed = "c/qmt/ref/ctempl.4";
// The demo setup puts resident 10234 at position 3 of unit 1's roster.
constexpr int kRosterPosition = 3;
constexpr std::size_t kScriptBytes = 48;
constexpr int kF1 = 112;

// What the rules compare with: the fixture's roster and condensed template,
// and the record bytes of this input.
std::string gRoster, gCondensed, gInput;
// What the editor holds of the input (its first 831 lines), and what the file
// holds after them, which stays in the file on every save.
std::string gShown, gRest;

// Ends in Esc: F2 to the first free weight line, a weight and Enter; F4 to
// the labs, a value and Enter; Tab, the arrows, Delete, Back, Insert, a
// click, Page Up, Home, Ctrl+D; Enter, F9.
const std::string kSeedScript = [] {
    const unsigned char steps[] = {
        7, 1,  0, '1', 0, '5', 0, '0', 4, 0, 7, 2,  0, '4', 0, '2', 4, 0,  3, 0, 3, 1,  5, 0,
        5, 3, 2,  0,   1, 0,   6, 1,   8, 9, 0, 'X', 9, 0,   9, 3,  11, 0, 4, 0, 7, 6, 10, 0};
    return std::string(1, '\0') + std::string(reinterpret_cast<const char*>(steps), sizeof steps);
}();

// The record: 831 lines of 80 and CR LF, and what stood after them in the
// stored record kept as it was.
bool recordShape(const std::string& bytes) {
    const std::string fault = ltc::fuzz::recordShapeFault(bytes);
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz: the record is out of shape: %s\n", fault.c_str());
        return false;
    }
    const std::size_t whole = std::size_t(kRecordBytes);
    return gInput.size() >= whole && bytes.compare(whole, std::string::npos, gInput, whole) == 0;
}

// The roster: as many records of 122 as it had, line ends only at their
// ends; only the resident's own record changes, and only in the status and
// alert fields (columns 8, 81-86, 88-90, 92-94, 96-98).
bool rosterShape(const std::string& bytes) {
    if (bytes.size() != gRoster.size() || !ltc::fuzz::settingsOfShape(bytes, kRosterRecordLength)) return false;
    const std::size_t own = std::size_t(kRosterPosition - 1) * kRosterRecordLength;
    auto written = [](std::size_t col0) {
        const std::size_t c = col0 + 1;
        return c == 8 || (c >= 81 && c <= 86) || (c >= 88 && c <= 90) || (c >= 92 && c <= 94) || (c >= 96 && c <= 98);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == gRoster[i]) continue;
        if (i >= own && i < own + kRosterRecordLength && written(i - own)) continue;
        std::fprintf(stderr, "fuzz: roster byte %zu changed outside the resident's fields\n", i);
        return false;
    }
    return true;
}

// The summary: the condensed template's lines of 82 with CR LF, the lines
// no record line goes to as the template has them.
bool summaryShape(const std::string& bytes) {
    const std::size_t lines = gCondensed.size() / std::size_t(kLineLength);
    if (!linesOfShape(bytes, std::size_t(kLineLength), lines)) return false;
    auto fromRecord = [](std::size_t n) {
        return (n >= 2 && n <= 8) || (n >= 10 && n <= 43) || (n >= 46 && n <= 55) || (n >= 58 && n <= 60) ||
               (n >= 63 && n <= 65) || (n >= 68 && n <= 74);
    };
    for (std::size_t n = 1; n <= lines; ++n) {
        const std::size_t at = (n - 1) * std::size_t(kLineLength);
        if (!fromRecord(n) && bytes.compare(at, std::size_t(kLineLength), gCondensed, at, std::size_t(kLineLength)) != 0) {
            std::fprintf(stderr, "fuzz: summary line %zu is not the template's\n", n);
            return false;
        }
    }
    return true;
}

bool carebookShape(const std::string& rel, const std::string& bytes) {
    if (rel == kRecordFile) return recordShape(bytes);
    if (rel == kRoster) return rosterShape(bytes);
    if (rel == kSummary) return summaryShape(bytes);
    std::fprintf(stderr, "fuzz: carebook wrote %s\n", rel.c_str());
    return false;
}

// The checks of the bytes alone, as the loader and the save see them.
void checkBytes(const std::string& bytes, const ShapeFault& fault) {
    check(bool(fault) == !ltc::fuzz::recordShapeFault(bytes).empty(), "the shape check and the lines disagree");
    if (!fault) check(bytes.size() >= std::size_t(kRecordBytes));
    if (fault.kind == ShapeFault::EndsEarly) check(bytes.size() == std::size_t(fault.line) * kLineLength);
    if (fault.kind == ShapeFault::BadLine)
        check(fault.line >= 1 && fault.line <= kLineCount && bytes.size() > std::size_t(fault.line - 1) * kLineLength);
    check(templateShapeOk(bytes) == (!fault && bytes.size() == std::size_t(kRecordBytes)), "the template check");

    RecordState s;
    s.setup.ResId = "10234";
    s.OvType = bytes.size() % 2;
    s.ReadOnly = bytes.size() % 3 == 0;
    const std::string caption = captionFor(s, bytes);
    check(caption.size() < 400);
    check(s.RoomBed.size() <= 6 && s.ResName.size() <= 25);

    // The same bytes as record and as template, and the first half as template.
    std::string rec = bytes;
    normaliseEntryLines(rec, bytes);
    check(rec.size() == bytes.size());
    normaliseEntryLines(rec, bytes.substr(0, bytes.size() / 2));
    check(rec.size() == bytes.size());
}

// The editor after a key: a record in shape keeps its 831 lines (what
// followed them stays in the file); a damaged one keeps its length.
void checkEditor(const std::string& text, bool damaged) {
    if (damaged) {
        check(text.size() == gShown.size(), "a key changed the damaged record's length");
        return;
    }
    check(text.size() == gShown.size(), "a key changed the record's length");
    check(ltc::fuzz::recordShapeFault(text).empty(), "a key broke the record's lines");
}

// What a window's editor does itself with a key the key map hands on.
void editorOwnKey(test::ScriptedRecordHost& host, int code) {
    FixedEditModel& m = host.model;
    const int caret = m.caret();
    const int line = m.lineOf(caret);
    switch (code) {
    case vbKeyHome: m.setSelStart(m.lineStart(line)); break;
    case vbKeyEnd: m.setSelStart(m.lineStart(line) + m.lineContentLength(line)); break;
    case vbKeyPageUp: m.setSelStart(m.lineStart(std::max(0, line - 18))); break;
    case vbKeyPageDown: m.setSelStart(m.lineStart(std::min(m.lineCount() - 1, line + 18))); break;
    default: break;
    }
}

const std::vector<std::string> kFiles = ltc::fuzz::recordFiles({
    kCondensed, kRoster, "c/qmt/respics/10234.jpg",
    // What the entries read: lab ranges, tube-feeding formulas (the demo
    // setup's ideal-weight method reads no chart).
    "c/qmt/ref/nlab.4", "c/qmt/ref/drovik",
});

ltc::fuzz::StationWatch& watch() {
    static ltc::fuzz::StationWatch w(ltc::fuzz::station(), kFiles);
    return w;
}

// Whether the station may hold more than the fixture and the record laid
// into it: after a run that could write (the next one puts every file back
// first); a run on a record open for reading only is checked to write nothing.
bool gTouched = true;

// The full check of the station's writes, when a quick look shows a change.
void checkChanges(const ltc::fuzz::ShapeRule& rule) {
    if (!watch().changed()) return;
    gTouched = true;
    ltc::fuzz::station().checkWrites(rule);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station(kFiles);
    gRoster = station.get(kRoster);
    gCondensed = station.get(kCondensed);
    ltc::fuzz::writeSeeds("record", kSeedScript, station.get(kRecordFile));
    // The same keys on a record another station holds, and on the bytes laid
    // out as a record, saved a second time.
    ltc::fuzz::writeSeeds("held", std::string(1, '\1') + kSeedScript.substr(1), station.get(kRecordFile));
    ltc::fuzz::writeSeeds("laid", std::string(1, '\6') + kSeedScript.substr(1), station.get(kRecordFile));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    // A run on a record open for reading only left the station as it was put back.
    if (gTouched) station.restore();
    gTouched = false;
    ltc::fuzz::Choices in(data, size);
    const int flags = in.byte();
    const std::string script = in.take(kScriptBytes);
    gInput = in.rest();
    // Bytes laid out as 831 lines of 80 and CR LF, so mutations that move a
    // line end still give a record to work on.
    if (flags & 2) gInput = shapeRecords(gInput, RecordShape{kLineLength, kLineCount, true});
    const ShapeFault fault = checkRecordShape(gInput);
    checkBytes(gInput, fault);
    station.put(kRecordFile, gInput);
    gShown = gInput.substr(0, std::size_t(kRecordBytes));
    gRest = gInput.size() > gShown.size() ? gInput.substr(gShown.size()) : std::string();
    station.settle();
    watch().changed();

    // Another station that has the record open.
    RecordLock other;
    if (flags & 1) check(other.acquire("c:\\qmt\\resdata\\data4\\10234.~4") == RecordLock::Outcome::Held, "no lock");

    const bool damaged = bool(fault);
    ltc::fuzz::RecordSession session;
    session.installEntries();
    RecordState& s = session.s;
    test::ScriptedRecordHost& host = session.host;
    session.openDemo();
    check(s.setup.RosRec == kRosterPosition, "the demo setup's roster position moved");
    check(host.editorText() == gShown, "the record did not reach the editor as the file holds it");
    check(s.ReadOnly == (damaged || (flags & 1)), "the record did not open for reading only as it should");
    checkChanges(carebookShape);
    if (!s.ReadOnly) gTouched = true;
    // Whatever opens for reading only writes nothing from here on.
    const ltc::fuzz::ShapeRule rule =
        s.ReadOnly ? ltc::fuzz::nothingWritten("a record open for reading only") : ltc::fuzz::ShapeRule(carebookShape);

    bool ended = false;
    SaveOutcome saved = SaveOutcome::NotChanged;
    auto save = [&] {
        const int dirty = s.Dirty;
        saved = SaveRec(s, host);
        if (s.ReadOnly) check(saved == SaveOutcome::ReadOnly || dirty != 1, "a read-only record was saved");
        else if (dirty == 1) check(saved == SaveOutcome::Saved, "the record's own save was refused");
        else check(saved == SaveOutcome::NotChanged, "an unchanged record was saved");
        checkChanges(rule);
    };
    auto key = [&](int code, int shift, int ascii) {
        int k = code, sh = shift;
        const KeyOutcome out = KeyDown(s, host, k, sh);
        check(out != KeyOutcome::Quit, "a key of the record's own ended the program");
        if (out == KeyOutcome::End) {
            save();
            ended = true;
            return;
        }
        if (k != 0) editorOwnKey(host, k);
        if (ascii >= 0) {
            int a = ascii;
            KeyPress(s, host, a);
        }
        KeyUp(s, host, code, shift);
    };
    // The F-keys whose commands stay in the record: the section jumps and the risk assessment.
    static const int kSectionKeys[] = {1, 2, 4, 5, 6, 8, 9, 10, 11};
    for (std::size_t i = 0; i + 1 < script.size() && !ended; i += 2) {
        const int op = static_cast<unsigned char>(script[i]) % 15;
        const int arg = static_cast<unsigned char>(script[i + 1]);
        switch (op) {
        case 0: {  // a character typed
            const int c = arg >= 32 && arg <= 126 ? arg : 32 + arg % 95;
            const int code = (c >= 'a' && c <= 'z') ? c - 32 : ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c : 0;
            key(code ? code : vbKeySpace, 0, c);
            break;
        }
        case 1: key(vbKeyBack, 0, 8); break;
        case 2: key(vbKeyDelete, arg % 3 == 1 ? vbCtrlMask : 0, -1); break;
        case 3: key(vbKeyTab, arg & 1 ? vbShiftMask : 0, 9); break;
        case 4: key(vbKeyReturn, 0, 13); break;
        case 5: key(vbKeyLeft + arg % 4, 0, -1); break;
        case 6: key(arg & 1 ? vbKeyInsert : vbKeyDelete, arg & 2 ? vbCtrlMask : 0, -1); break;
        case 7: key(kF1 - 1 + kSectionKeys[arg % std::size(kSectionKeys)], 0, -1); break;
        case 8: {  // a click anywhere in the text
            host.setSelStart(int((std::size_t(arg) * 331 + i * 1013) % (gInput.size() + 1)));
            RichTextBox1_Click(s, host);
            break;
        }
        case 9: key(vbKeyPageUp + arg % 4, 0, -1); break;
        case 10: key(arg & 1 ? vbKeyX : vbKeyEscape, arg & 1 ? vbAltMask : 0, arg & 1 ? -1 : 27); break;
        case 11: key(arg & 1 ? vbKeyI : vbKeyD, vbCtrlMask, -1); break;  // the line keys
        case 12: key(arg & 1 ? vbKeyV : vbKeyY, vbCtrlMask, -1); break;  // the stamps
        case 13:
            if (arg & 1) key(arg & 2 ? vbKey3 : vbKey1, vbAltMask, -1);  // the nourishment times
            else key(vbKey0 + (arg >> 1) % 8, vbCtrlMask | vbAltMask, -1);  // a coded skin entry
            break;
        case 14: key(kF1 + arg % 10, vbCtrlMask, -1); break;  // skin lines copied down
        }
        checkEditor(host.editorText(), damaged);
        checkChanges(rule);
    }
    if (!ended) save();  // the window's close saves as Esc does
    checkEditor(host.editorText(), damaged);

    if (saved == SaveOutcome::NotChanged) {
        // Nothing marked the record changed: the station is as it was.
        check(station.get(kRecordFile) == gInput, "an unchanged record was written");
        check(station.get(kRoster) == gRoster, "the roster was written for an unchanged record");
        check(!std::filesystem::exists(station.host(kSummary)), "a summary was written for an unchanged record");
    }
    if (saved == SaveOutcome::Saved) {
        // The save's text is the file's, its status and alerts are the
        // roster's, its header the summary's; the next load gives it back.
        const std::string savedText = host.editorText();
        check(station.get(kRecordFile) == savedText + (savedText.size() == gShown.size() ? gRest : std::string()),
              "the file is not what the editor saved, followed by what stood past its lines");
        const std::string roster = station.get(kRoster);
        const std::size_t own = std::size_t(kRosterPosition - 1) * kRosterRecordLength;
        const std::size_t line4 = std::size_t(recordOffset(4, 1));
        const struct { std::size_t recordCol, rosterCol, width; } fields[] = {
            {43, 88, 3}, {49, 92, 3}, {55, 96, 3}, {63, 8, 1}, {65, 81, 6}};
        for (const auto& f : fields)
            check(roster.compare(own + f.rosterCol - 1, f.width, savedText, line4 + f.recordCol - 1, f.width) == 0,
                  "the roster did not take the saved record's status and alerts");
        const std::string summary = station.get(kSummary);
        check(summary.compare(std::size_t(kLineLength), 7 * std::size_t(kLineLength), savedText, std::size_t(kLineLength),
                              7 * std::size_t(kLineLength)) == 0,
              "the summary's header is not the saved record's");
        s.LoadState = kLoadFromDisk;
        check(LoadRec(s, host) == LoadOutcome::Done, "the saved record does not load");
        check(host.editorText() == savedText, "the reload did not give back what was saved");
        check(!s.ReadOnly, "this station's own record reloaded for reading only");
        checkChanges(rule);
    }
    if (saved == SaveOutcome::Saved && (flags & 4)) {
        // Saved once more as it stands (a caller that must save marks it
        // changed): over the summary the first save made, and to the same bytes.
        const std::string savedText = host.editorText(), summary = station.get(kSummary), roster = station.get(kRoster);
        s.Dirty = 1;
        check(SaveRec(s, host) == SaveOutcome::Saved, "the reloaded record could not be saved again");
        checkChanges(rule);
        check(station.get(kRecordFile) == savedText, "saving a saved record changed it");
        check(station.get(kSummary) == summary, "the summary rebuilt from the same record differs");
        check(station.get(kRoster) == roster, "the roster rebuilt from the same record differs");
    }
    if (s.ReadOnly) {
        check(station.get(kRecordFile) == gInput, "a record open for reading only changed on disk");
        check(station.get(kRoster) == gRoster, "a record open for reading only changed the roster");
        check(!std::filesystem::exists(station.host(kSummary)), "a record open for reading only made a summary");
    }
    return 0;
}
