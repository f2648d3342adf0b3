#include "record/entries/Nourishment.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Fields.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

constexpr int kFirst = 50, kLast = 70, kLastStamped = 63;

// The item groups: first line and line count of each.
struct Group {
    int first, count;
};
constexpr Group kBlockB{50, 6}, kBlockL{58, 6}, kBlockS{65, 6};
constexpr Group kSlot1{50, 3}, kSlot2{54, 2}, kSlot3{57, 3}, kSlotH{61, 3};

// A block moves columns 1-33, a slot columns 43-72, line for line; a
// shorter group takes the first lines of the longer.
void copyGroup(std::string& text, Group from, Group to, int col1, int width) {
    // Copies only as many lines as the shorter group holds: copySlot into kSlot2 takes min(3, 2) =
    // 2 lines, 50 and 51 into 54 and 55.
    for (int k = 0; k < std::min(from.count, to.count); ++k)
        setRecordField(text, to.first + k, col1, width, recordField(text, from.first + k, col1, width));
}
void copyBlock(std::string& text, Group from, Group to) { copyGroup(text, from, to, 1, 33); }
void copySlot(std::string& text, Group to) { copyGroup(text, kSlot1, to, 43, 30); }

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string upper(std::string t) {
    for (char& c : t) c = char(std::toupper((unsigned char)c));
    return t;
}

// The line a bracket number names, 0 when it names none of 50-70.
int namedLine(const std::string& twoChars) {
    const long n = readLeadingDigits(twoChars);
    return n >= 1 && n <= kLast - 49 ? int(49 + n) : 0;
}

// Columns from col1 of an 80-character line, cut at its end.
std::string after(const std::string& line, std::size_t p1, std::size_t n) {
    // p1 is a 0-based index; a start past the line's end gives an empty string rather than
    // throwing.
    return p1 < line.size() ? line.substr(p1, n) : std::string();
}

void leftCommand(std::string& text, int i) {
    std::string line = recordField(text, i, 1, kLineWidth);
    const auto at = line.find(']');
    // A ']' from column 33 on, or any '[' on the line, means no left command.
    if (at == std::string::npos || at + 1 > 32 || line.find('[') != std::string::npos) return;
    const std::string word = upper(after(line, at + 1, 3));
    const auto erase = [&] {
        // Blanks the ']' and the three characters after it.
        line.replace(at, 4, "    ");
        setRecordField(text, i, 1, kLineWidth, line);
    };
    if (word == "BLS") {
        // Erasing comes before copying, so when the command stands on a line of the source block,
        // the copies do not carry the command text.
        erase();
        copyBlock(text, kBlockB, kBlockL);
        copyBlock(text, kBlockB, kBlockS);
    } else if (word == "LS ") {
        erase();
        copyBlock(text, kBlockL, kBlockS);
    } else if (word == "SL ") {
        erase();
        copyBlock(text, kBlockS, kBlockL);
    } else if (const int from = namedLine(after(line, at + 1, 2))) {
        // A number copies columns 2-32 of the named line onto this one; column 1 and the date
        // columns are left as they stand.
        setRecordField(text, i, 2, 32, recordField(text, from, 2, 32));
    }
}

void rightCommand(std::string& text, int i) {
    std::string line = recordField(text, i, 1, kLineWidth);
    // The right half's command is looked for from column 42 on; any '[' there cancels it.
    const auto at = line.find(']', 41);
    if (at == std::string::npos || line.find('[', 41) != std::string::npos) return;
    const std::string word = upper(after(line, at + 1, 4));
    struct Copy {
        const char* word;
        bool two, three, h;
    };
    static const Copy kCopies[] = {{"12  ", true, false, false}, {"13  ", false, true, false},
                                   {"12H ", true, false, true},  {"13H ", false, true, true},
                                   {"123H", true, true, true},   {"1H  ", false, false, true}};
    for (const Copy& c : kCopies) {
        if (word != c.word) continue;
        // Blanks the ']' and its four-character word before the slot copies, for the same reason
        // as on the left.
        line.replace(at, 5, "     ");
        setRecordField(text, i, 1, kLineWidth, line);
        if (c.two) copySlot(text, kSlot2);
        if (c.three) copySlot(text, kSlot3);
        if (c.h) copySlot(text, kSlotH);
        return;
    }
    if (const int from = namedLine(after(line, at + 1, 2)))
        setRecordField(text, i, 43, 30, recordField(text, from, 43, 30));
}

// An item's date: cleared with its item, written once for a new one.
void stamp(std::string& text, int i, int itemCol, int itemWidth, int dateCol, const std::string& date) {
    // An item that has been cleared loses its date. A date already written is never overwritten,
    // so each item keeps the date of the first Enter after it was typed.
    if (blank(recordField(text, i, itemCol, itemWidth))) setRecordField(text, i, dateCol, 7, "");
    else if (blank(recordField(text, i, dateCol, 7))) setRecordField(text, i, dateCol, 7, date);
}

bool wholeRecord(const std::string& text) { return long(text.size()) >= kRecordBytes; }

void modeCopy(std::string& text, const std::string& mode) {
    if (mode == "BLS") {
        copyBlock(text, kBlockB, kBlockL);
        copyBlock(text, kBlockB, kBlockS);
    } else if (mode == "LS") {
        copyBlock(text, kBlockL, kBlockS);
    } else if (mode == "12H") {
        copySlot(text, kSlot2);
        copySlot(text, kSlotH);
    } else if (mode == "13H") {
        copySlot(text, kSlot3);
        copySlot(text, kSlotH);
    } else if (mode == "1H") {
        copySlot(text, kSlotH);
    }
}

}  // namespace

std::string compactDate(const DateTime& t) {
    // Dropping the first character of "mm-dd-yy" leaves seven characters, the width of the date
    // fields at 35 and 73. For months 10-12 the remaining month digit becomes O, N or D, so month
    // 11 starts with "N".
    std::string d = dateMmDdYy(t).substr(1);
    if (t.month >= 10 && t.month <= 12) d[0] = "OND"[t.month - 10];
    return d;
}

void PutNour(RecordState& s, RecordHost& host) {
    rfline(s, host);
    s.RecText = host.editorText();
    const std::string before = s.RecText;
    // Nothing is copied or stamped in a read-only record or in a text shorter than a full record.
    const bool canWrite = !s.ReadOnly && wholeRecord(s.RecText);
    if (!s.NourMode.empty()) {
        if (canWrite) modeCopy(s.RecText, s.NourMode);
        if (s.RecText != before) s.Dirty = 1;
        // The mode path returns before the text goes back into the editor; nourButton writes
        // RecText back itself.
        return;
    }
    if (canWrite) {
        const std::string date = compactDate(host.now());
        for (int i = kFirst; i <= kLast; ++i) {
            leftCommand(s.RecText, i);
            rightCommand(s.RecText, i);
        }
        for (int i = kFirst; i <= kLastStamped; ++i) {
            stamp(s.RecText, i, 2, 32, 35, date);
            stamp(s.RecText, i, 43, 26, 73, date);
        }
    }
    // A stamp or copy is an entry: it must reach the file on its own.
    if (s.RecText != before) s.Dirty = 1;
    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    // Moving first to CaretSel plus ScrollOff (taken as no less than 0, and at most the record's
    // last byte) and then back to CaretSel scrolls the caret line into view.
    host.setSelStart(int(std::min<long>(s.CaretSel + std::max<long>(s.ScrollOff, 0), kRecordBytes - 1)));
    host.setSelStart(int(s.CaretSel));
    host.focusEditor();
    host.setSelLength(1);
}

// The caret is kept before PutNour runs. NourMode is cleared at the end, so the next Enter goes
// through the command and stamp path.
void nourButton(RecordState& s, RecordHost& host, const char* mode) {
    s.NourMode = mode;
    const int kept = host.selStart();
    PutNour(s, host);
    host.setEditorHidden(true);
    host.setEditorText(s.RecText);
    host.setEditorHidden(false);
    s.LoadState = kCaretPlaced;
    // Twenty lines further down first, so the lines below come into view.
    host.setSelStart(int(std::min<long>(kept + 1640, kRecordBytes - 1)));
    host.setSelStart(kept);
    host.focusEditor();
    s.NourMode.clear();
}

// "SL" is reachable only through a typed "]SL" command; no button maps to it.
void Command43_Click(RecordState& s, RecordHost& host) { nourButton(s, host, "BLS"); }
void Command44_Click(RecordState& s, RecordHost& host) { nourButton(s, host, "LS"); }
void Command45_Click(RecordState& s, RecordHost& host) { nourButton(s, host, "12H"); }
void Command46_Click(RecordState& s, RecordHost& host) { nourButton(s, host, "13H"); }
void Command47_Click(RecordState& s, RecordHost& host) { nourButton(s, host, "1H"); }
void Nour12H(RecordState& s, RecordHost& host) { Command45_Click(s, host); }
void Nour13H(RecordState& s, RecordHost& host) { Command46_Click(s, host); }

}  // namespace ltc::record
