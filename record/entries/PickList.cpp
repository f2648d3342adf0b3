/*
 * Runs a pick list window over a reference list and a block of slots cut from the record editor's
 * text, shaped by a PickSettings such as the two defined here. Load copies the block out of the
 * editor, reads the list file and highlights a line. Search, the key handlers and the mouse
 * handlers then move a kListHighlight-wide highlight line by line. Place copies the highlighted
 * entry's number, code and text into a slot, and DeleteSlot blanks one. Close splices the block
 * back into the editor's current text only if the block was taken at opening, for the same
 * resident, and the record is writable. Every position is worked out from fixed line lengths, so
 * the list and the block must keep their widths.
 */
#include "record/entries/PickList.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Fields.h"
#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/VbKeys.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

// Diagnoses: two slots on each of the record lines 42-48, the block holding
// the lines whole.
constexpr PickSlotFields kIcd9Slots[] = {
    {1, 2, 4, 7, 8, 16, 26},  {2, 2, 4, 7, 8, 16, 26},  {3, 2, 4, 7, 8, 16, 26},  {4, 2, 4, 7, 8, 16, 26},
    {5, 2, 4, 7, 8, 16, 26},  {6, 2, 4, 7, 8, 16, 26},  {7, 2, 4, 7, 8, 16, 26},  {1, 43, 4, 48, 8, 57, 23},
    {2, 43, 4, 48, 8, 57, 23}, {3, 43, 4, 48, 8, 57, 23}, {4, 43, 4, 48, 8, 57, 23}, {5, 43, 4, 48, 8, 57, 23},
    {6, 43, 4, 48, 8, 57, 23}, {7, 43, 4, 48, 8, 57, 23},
};

// Medications: two slots in columns 43-79 of each of the record lines 65-70;
// the block holds only those columns (block column 1 is record column 43).
constexpr PickSlotFields kMedsSlots[] = {
    {1, 1, 3, 0, 0, 5, 14},  {2, 1, 3, 0, 0, 5, 14},  {3, 1, 3, 0, 0, 5, 14},  {4, 1, 3, 0, 0, 5, 14},
    {5, 1, 3, 0, 0, 5, 14},  {6, 1, 3, 0, 0, 5, 14},  {1, 20, 3, 0, 0, 24, 14}, {2, 20, 3, 0, 0, 24, 14},
    {3, 20, 3, 0, 0, 24, 14}, {4, 20, 3, 0, 0, 24, 14}, {5, 20, 3, 0, 0, 24, 14}, {6, 20, 3, 0, 0, 24, 14},
};

constexpr int kMedsDateLine = 36;  // the medication review date, columns 65-72
constexpr int kMedsDateCol = 65;
constexpr int kScrollAhead = 820;       // ten record lines: the target line scrolls into view with lines below
// This is the same two-step scroll as kScrollAhead, used for the list box: the selection first
// goes 750 characters past the target and then back onto it.
constexpr int kListScrollAhead = 750;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Upper-cases ASCII letters only. Search applies it to both the search text and the list, so
// matching ignores case without depending on locale.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Also true for an empty view, so an empty field counts as blank.
bool allBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Block lines are lineLength bytes including CR LF. Callers read an empty result as "no block".
// For example, with lineLength 82 and line1 3, the line is bytes 164-245.
std::string blockLine(const std::string& block, int lineLength, int line1) {
    const std::size_t start = std::size_t(line1 - 1) * std::size_t(lineLength);
    if (start + std::size_t(lineLength) > block.size()) return {};
    return block.substr(start, std::size_t(lineLength));
}

// There is no bounds check here. Callers pass only a line for which blockLine just returned a
// non-empty result on the same block.
void putBlockLine(std::string& block, int lineLength, int line1, const std::string& line) {
    block.replace(std::size_t(line1 - 1) * std::size_t(lineLength), std::size_t(lineLength), line);
}

}  // namespace

const PickSettings kIcd9Settings = {
    "ICD9",
    " ICD9 Diagnosis Codes - Place Cursor on Diagnosis and Press Enter ",
    "  Diagnosis List",
    "Loading ICD9 File ................",
    "\\ICD911.VKT",
    " Diagnosis List NOT FOUND.",
    44,
    1,
    1,
    false,
    49,
    true,
    42, 7,
    1, 80,
    kIcd9Slots,
    int(std::size(kIcd9Slots)),
    1, 8,
    10, 26,
    "No More Diagnosis Blanks.",
    nullptr,
    " Delete Dx where Cursor Is ?",
    " Delete Dx (Right Click for Quick Delete)",
    43, 45,
    3363,
    false,
    true,
};

const PickSettings kMedsSettings = {
    "Meds",
    " MEDS",
    "  Medications",
    "Loading Meds File ................",
    "\\Meds",
    " Medication List NOT FOUND.",
    82,
    5,
    2,
    true,
    72,
    false,
    65, 6,
    43, 37,
    kMedsSlots,
    int(std::size(kMedsSlots)),
    0, 0,
    6, 14,
    "No More Medication Blanks.",
    "Place Cursor on a Medication Line First.",
    " Delete Med where Cursor Is ?",
    " Delete Medication (Right Click for Quick Delete)",
    21, 22,
    5249,
    true,
    false,
};

// The offset check on the last character of the last line makes the result all or nothing: a
// record too short for it yields an empty string. For Meds, a full block is 6 lines of 37 columns,
// each followed by CR LF, which is 234 bytes.
std::string takeBlock(const PickSettings& set, std::string_view recText) {
    const int last = set.recordFirstLine + set.blockLines - 1;
    if (recordOffset(last, set.recordFirstCol + set.blockWidth - 1) >= long(recText.size())) return {};
    std::string block;
    for (int n = set.recordFirstLine; n <= last; ++n)
        block += recordField(recText, n, set.recordFirstCol, set.blockWidth) + "\r\n";
    return block;
}

// The size check refuses a block whose length changed, so each line can be read from fixed
// offsets. Only blockWidth characters per record line are replaced, so the record's own line ends
// and the columns outside the block stay as they were.
bool spliceBlock(const PickSettings& set, std::string& recText, std::string_view block) {
    const int last = set.recordFirstLine + set.blockLines - 1;
    const int bll = set.blockWidth + 2;
    if (block.size() != std::size_t(set.blockLines) * std::size_t(bll)) return false;
    if (recordOffset(last, set.recordFirstCol + set.blockWidth - 1) >= long(recText.size())) return false;
    for (int n = set.recordFirstLine; n <= last; ++n) {
        const std::size_t from = std::size_t(n - set.recordFirstLine) * std::size_t(bll);
        recText.replace(std::size_t(recordOffset(n, set.recordFirstCol)), std::size_t(set.blockWidth),
                        block.substr(from, std::size_t(set.blockWidth)));
    }
    return true;
}

std::string entryNumber(const PickSettings& set, long line1) {
    const long n = (line1 - set.firstEntryLine) / set.entryStep + 1;
    return padCut(std::to_string(std::labs(n)), std::size_t(set.slotFields[0].numberWidth));
}

// ---- opening and closing ----

void PickList::Load() {
    open_ = true;
    w_.setPickCaption(s_.RoomBed + " " + s_.ResName + " [" + s_.ResId() + "]" + set_.captionTail);
    // The block and its flags are reset before taking it. If taking fails, the block box stays
    // empty and Close writes nothing.
    s_.PickBlock.clear();
    blockTaken_ = false;
    openedFor_.clear();
    // The block comes from the editor only while the resident's record file
    // is there: it is the record the editor shows.
    if (!s_.RecFile.empty() && fileExists(s_.RecFile)) {
        s_.PickBlock = takeBlock(set_, host_.editorText());
        blockTaken_ = !s_.PickBlock.empty();
        // Recording whose record this was lets writesAllowed refuse if another resident is opened
        // before closing.
        if (blockTaken_) openedFor_ = residentKey();
    }
    w_.blockBox().setText(s_.PickBlock);
    w_.showPick();
    w_.showHint(kSearchHint);

    // The caption is saved and restored around the read, so the loading caption shows only while
    // the list file is read.
    s_.SavCap = w_.pickCaption();
    w_.setPickCaption(set_.loadingCaption);
    s_.SearchPos = 1;
    const std::string path = s_.slot(39) + set_.listFile;
    // The entries are found by line offsets: a list whose lines have slipped
    // would place another entry than the one highlighted, so it stays empty.
    const ReferenceList list = readReferenceList(path, set_.listLine, kMostListLines);
    w_.listBox().setText(list.bytes);
    w_.setPickCaption(s_.SavCap);
    w_.showPick();
    // Only one message is shown, checked in this order: a damaged list, an empty list, then no
    // bytes at all (the file's path followed by listMissing).
    if (list.status == ReferenceList::Status::Damaged) host_.dialogs().message(BoxKind::OK, damagedListMessage(path, list));
    else if (list.status == ReferenceList::Status::Empty) host_.dialogs().message(BoxKind::OK, emptyListMessage(path));
    else if (list.bytes.empty()) host_.dialogs().message(BoxKind::OK, shownText(path) + set_.listMissing);

    FixedEditModel& lb = w_.listBox();
    long line = lb.SelStart() / set_.listLine + 1;
    if (line < set_.firstEntryLine) line = set_.firstEntryLine;
    highlightListLine(int(line));
    w_.focusList();
    w_.focusSearch();
}

// Facility, resident id and record file are joined with "|". A change in any of them makes
// writesAllowed refuse.
std::string PickList::residentKey() const { return s_.FacCode() + "|" + s_.ResId() + "|" + s_.RecFile; }

// Refuses silently when no block was taken and silently when the record is read-only. Only a
// change of resident since Load shows a message.
bool PickList::writesAllowed() {
    if (!blockTaken_) return false;
    if (openedFor_ != residentKey()) {
        host_.dialogs().message(BoxKind::OK, kAnotherResident);
        return false;
    }
    return !s_.ReadOnly;
}

void PickList::Close() {
    // A second Close, such as Escape after the window has already closed, does nothing.
    if (!open_) return;
    open_ = false;
    // The block box's text, including edits typed there, is what is written back.
    s_.PickBlock = w_.blockBox().text();
    const bool write = writesAllowed();
    w_.hidePick();
    host_.showWindow();
    host_.focusEditor();
    if (write) {
        // Only the block goes back, into the editor's text as it is now, so
        // what was typed in the main window meanwhile stays.
        std::string text = host_.editorText();
        // A block whose length changed makes spliceBlock return false, and then nothing reaches
        // the editor, including the date stamp.
        if (spliceBlock(set_, text, s_.PickBlock)) {
            if (set_.stampsDate) {
                // Only Meds stamps the date. The station string, padded or cut to 8 characters,
                // overwrites the review date field.
                const long at = recordOffset(kMedsDateLine, kMedsDateCol);
                text.replace(std::size_t(at), 8, padCut(s_.setup.StationStr[1], 8));
            }
            host_.setEditorHidden(true);
            host_.setEditorText(std::move(text));
            host_.setEditorHidden(false);
        }
    }
    s_.PickBlock.clear();
    blockTaken_ = false;
    // The second setSelStart leaves the caret on closingCaret with one character selected.
    host_.setSelStart(set_.closingCaret + kScrollAhead);
    host_.setSelStart(set_.closingCaret);
    host_.setSelLength(1);
    host_.focusEditor();
    s_.LoadState = kCaretPlaced;
}

// ---- the list ----

int PickList::listLineOfCaret() const { return w_.listBox().SelStart() / set_.listLine + 1; }

void PickList::highlightListLine(int line1) {
    FixedEditModel& lb = w_.listBox();
    s_.CurLine = line1;
    lb.setSelStart((line1 - 1) * set_.listLine);
    lb.setSelLength(kListHighlight);
}

// Moves the highlight to the start of whatever line a key or click left the caret on.
void PickList::snapList() { highlightListLine(listLineOfCaret()); }

void PickList::Search() {
    const std::string wanted = upper(w_.searchText());
    // SearchPos is the 1-based list offset at which the next search begins.
    if (s_.SearchPos < 1) s_.SearchPos = 1;
    FixedEditModel& lb = w_.listBox();
    w_.setListVisible(false);
    const std::string& list = lb.text();
    // Returns the match position counted within the text from "from" onward, not within the whole
    // list. An empty search text matches at 1 whenever "from" is inside the list.
    const auto findFrom = [&](long from) -> long {
        if (from - 1 >= long(list.size())) return -1;  // nothing left to search
        const std::string piece = upper(std::string_view(list).substr(std::size_t(from - 1)));
        const auto p = piece.find(wanted);
        return p == std::string::npos ? -1 : long(p) + 1;
    };
    long p = findFrom(s_.SearchPos);
    if (p < 0 && (set_.secondSearchAlways || s_.SearchPos > 10)) {
        s_.SearchPos = 1;
        p = findFrom(1);
    }
    w_.setListVisible(true);
    if (p < 0) {
        if (set_.notFoundShowsTop) {
            w_.focusList();
            lb.setSelStart(kListScrollAhead);
            lb.setSelStart(0);
            lb.setSelLength(kListHighlight);
            w_.focusSearch();
        }
        return;
    }
    // This converts the match back to a list offset. For example, in ICD9 with SearchPos 89 and a
    // match at 5, a = 93, the line is 93/44+1 = 3, start0 is 88, and the next search starts at
    // 88+1+49 = 138.
    const long a = p + s_.SearchPos - 1;
    const long line = a / set_.listLine + 1;
    const long start0 = (line - 1) * set_.listLine;
    s_.SearchPos = start0 + 1 + set_.nextSearchStep;
    w_.focusList();
    lb.setSelStart(int(start0 + kListScrollAhead));
    lb.setSelStart(int(start0));
    lb.setSelLength(kListHighlight);
    w_.focusSearch();
}

// Each handled key has KeyCode zeroed so the box does not act on it too. A first Escape clears a
// non-empty search, and Escape on an empty search closes. F1-F12 place the entry into slots 1-12.
void PickList::SearchKeyDown(int& KeyCode, int) {
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        Search();
    } else if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        if (w_.searchText().empty()) {
            Close();
        } else {
            w_.setSearchText("");
            s_.SearchPos = 1;
        }
    } else if (KeyCode >= vbKeyF1 && KeyCode <= vbKeyF12) {
        const int slot = KeyCode - vbKeyF1 + 1;
        KeyCode = 0;
        PlaceInSlot(slot);
    }
}

// ---- placing and clearing ----

bool PickList::slotBlank(const std::string& block, int slot) const {
    // A slot is blank only when its number, code and text fields are all spaces. A block too short
    // for the slot's line counts as not blank, so an empty block has no blank slot.
    const PickSlotFields& f = set_.slotFields[slot - 1];
    const std::string line = blockLine(block, blockLineLength(), f.line);
    if (line.empty()) return false;
    return allBlank(field(line, f.numberCol, f.numberWidth)) && allBlank(field(line, f.codeCol, f.codeWidth)) &&
           allBlank(field(line, f.textCol, f.textWidth));
}

// Slots are tried in table order. In both tables, the left slot of every line comes before any
// right slot.
int PickList::firstBlankSlot(const std::string& block) const {
    for (int k = 1; k <= set_.slotCount; ++k)
        if (slotBlank(block, k)) return k;
    return 0;
}

void PickList::PlaceInSlot(int slot) {
    s_.PickSlot = slot;
    Place();
}

void PickList::Place() {
    // The block is read again from its box, so edits typed there survive the placement.
    s_.PickBlock = w_.blockBox().text();
    const long line = listLineOfCaret();
    s_.CurLine = line;
    const std::string& list = w_.listBox().text();
    const std::size_t start = std::size_t(line - 1) * std::size_t(set_.listLine);
    // No entry under the caret (an empty or missing list): nothing to place.
    if (start >= list.size()) {
        s_.PickSlot = 0;
        return;
    }
    const std::string entry = list.substr(start, std::size_t(set_.listLine));
    // Meds refuses heading lines before its first entry with a message. ICD9 has no such text and
    // places any line.
    if (set_.headingRefused && line < set_.firstEntryLine) {
        s_.PickSlot = 0;
        host_.dialogs().message(BoxKind::OK, set_.headingRefused);
        return;
    }
    // A slot chosen through PlaceInSlot is used when it lies between 1 and slotCount. Otherwise
    // the first blank slot is used.
    int slot = s_.PickSlot >= 1 && s_.PickSlot <= set_.slotCount ? s_.PickSlot : 0;
    if (slot == 0) {
        slot = firstBlankSlot(s_.PickBlock);
        if (slot == 0) {
            host_.dialogs().message(BoxKind::OK, set_.noBlank);
            return;
        }
    }
    const PickSlotFields& f = set_.slotFields[slot - 1];
    std::string bl = blockLine(s_.PickBlock, blockLineLength(), f.line);
    if (bl.empty()) {  // no block taken at opening: a chosen slot changes nothing
        s_.PickSlot = 0;
        return;
    }
    setField(bl, f.numberCol, f.numberWidth, entryNumber(set_, line));
    if (f.codeWidth > 0) setField(bl, f.codeCol, f.codeWidth, field(entry, set_.codeListCol, set_.codeListWidth));
    setField(bl, f.textCol, f.textWidth, field(entry, set_.textListCol, set_.textListWidth));
    putBlockLine(s_.PickBlock, blockLineLength(), f.line, bl);
    w_.blockBox().setText(s_.PickBlock);
    s_.PickSlot = 0;
    w_.setSearchText("");
    w_.focusSearch();
}

void PickList::DeleteSlot() {
    // A quick delete (LoadState set to kRightButton by QuickDelete) skips the question. Otherwise
    // only a Yes goes on.
    if (s_.LoadState != kRightButton &&
        host_.dialogs().message(BoxKind::YesNoCancel, set_.deleteText, set_.deleteTitle) != Answer::Yes)
        return;
    s_.LoadState = kNothingPending;
    FixedEditModel& bb = w_.blockBox();
    std::string block = bb.text();
    const int pos = bb.SelStart();
    const int line = pos / blockLineLength() + 1;
    const int col = pos % blockLineLength() + 1;
    std::string bl = blockLine(block, blockLineLength(), line);
    if (bl.empty()) return;
    const int half = set_.slotCount / 2;
    int slot = 0;
    // Left slots are numbered by their line and right slots by line plus half, which matches both
    // tables' order.
    if (col <= set_.leftUpTo) slot = line;
    else if (col >= set_.rightFrom) slot = line + half;
    if (slot > 0) {
        const PickSlotFields& f = set_.slotFields[slot - 1];
        setField(bl, f.numberCol, f.numberWidth, "");
        if (f.codeWidth > 0) setField(bl, f.codeCol, f.codeWidth, "");
        setField(bl, f.textCol, f.textWidth, "");
        putBlockLine(block, blockLineLength(), line, bl);
    }
    bb.setText(block);
}

void PickList::QuickDelete() {
    s_.LoadState = kRightButton;
    DeleteSlot();
}

// ---- keys of the list and the block ----

namespace {

// Backspace: one character left, over a line end; nothing is erased.
void stepBack(FixedEditModel& box) {
    const std::string& t = box.text();
    int p = box.SelStart() - 1;
    while (p >= 0 && isLineEnd(t[std::size_t(p)])) --p;
    if (p >= 0) box.setSelStart(p);
}

void tabStep(FixedEditModel& box, int step) {
    // Moves by step characters, kept within the text. Both key handlers use ±22.
    const int p = std::clamp(box.SelStart() + step, 0, box.length());
    box.setSelStart(p);
}

// The start of the line after the caret's, or -1 on the last line.
int nextLineStart(const FixedEditModel& box, int lineLength) {
    // For example, with list lines of 44 and the caret at 100, this is (100/44+1)×44 = 132.
    const int next = (box.SelStart() / lineLength + 1) * lineLength;
    return next < box.length() ? next : -1;
}

}  // namespace

// Handled keys end with KeyCode zeroed. Escape returns right after closing. Other keys return
// untouched for the box, and typed characters go through KeyPress. Delete is swallowed, so the
// text keeps its length.
void PickList::ListKeyDown(int& KeyCode, int Shift) {
    FixedEditModel& lb = w_.listBox();
    switch (KeyCode) {
    case vbKeyBack: stepBack(lb); break;
    case vbKeyTab: tabStep(lb, (Shift & vbShiftMask) ? -22 : 22); break;
    case vbKeyReturn:
    case vbKeyDown: {
        const int next = nextLineStart(lb, set_.listLine);
        // Enter or Down on the last line does nothing.
        if (next >= 0) highlightListLine(next / set_.listLine + 1);
        break;
    }
    case vbKeyDelete: break;
    case vbKeyEscape:
        KeyCode = 0;
        Close();
        return;
    default: return;
    }
    KeyCode = 0;
}

void PickList::ListKeyUp() { snapList(); }

void PickList::ListMouseUp() {
    snapList();
    s_.SearchPos = (s_.CurLine - 1) * set_.listLine + 1;
}

// Works like ListKeyDown, except that Enter and Down select the next line's first character, and
// Escape moves focus to the search box instead of closing.
void PickList::BlockKeyDown(int& KeyCode, int Shift) {
    FixedEditModel& bb = w_.blockBox();
    switch (KeyCode) {
    case vbKeyBack: stepBack(bb); break;
    case vbKeyTab: tabStep(bb, (Shift & vbShiftMask) ? -22 : 22); break;
    case vbKeyReturn:
    case vbKeyDown: {
        const int next = nextLineStart(bb, blockLineLength());
        if (next >= 0) {
            bb.setSelStart(next);
            bb.setSelLength(1);
        }
        break;
    }
    case vbKeyDelete: break;
    case vbKeyEscape: w_.focusSearch(); break;
    default: return;
    }
    KeyCode = 0;
}

namespace {

// The caret rests on characters only: off a line end forward onto the next
// line's first character, or back onto the line's last one.
void restOffLineEnd(FixedEditModel& box, bool forward) {
    // A selection is left as it is.
    if (box.SelLength() > 0) return;
    const std::string& t = box.text();
    int p = box.SelStart();
    // The caret is already on a character.
    if (t.empty() || (p < int(t.size()) && !isLineEnd(t[std::size_t(p)]))) return;
    if (forward) {
        int q = p;
        while (q < int(t.size()) && isLineEnd(t[std::size_t(q)])) ++q;
        if (q < int(t.size())) {
            box.setSelStart(q);
            return;
        }
    }
    while (p > 0 && (p >= int(t.size()) || isLineEnd(t[std::size_t(p)]))) --p;
    box.setSelStart(p);
}

}  // namespace

void PickList::BlockKeyUp(int KeyCode) {
    // Keys that move right or down push the caret forward off a line end. Every other key pulls it
    // back.
    restOffLineEnd(w_.blockBox(), KeyCode == vbKeyRight || KeyCode == vbKeyDown || KeyCode == vbKeyReturn ||
                                      KeyCode == vbKeyTab);
}

void PickList::BlockMouseUp() { restOffLineEnd(w_.blockBox(), false); }

void PickList::BlockGotFocus() {
    if (!set_.blockFocusCaret) return;
    FixedEditModel& bb = w_.blockBox();
    const std::string& block = bb.text();
    const int bll = blockLineLength();
    if (block.size() < std::size_t(set_.blockLines * bll)) return;
    for (int n = 1; n < set_.blockLines; ++n) {
        if (allBlank(field(blockLine(block, bll, n), 16, 10))) {
            bb.setSelStart((n - 1) * bll + 15);
            return;
        }
    }
    bb.setSelStart((set_.blockLines - 2) * bll + 1);
}

void PickList::KeyPress(FixedEditModel& box, int& KeyAscii) {
    const int ch = KeyAscii;
    // KeyAscii is zeroed so the box never inserts anything itself. A printable ASCII character
    // replaces the character at the caret, after skipping any line end, so the text length never
    // changes. Other keys are dropped.
    KeyAscii = 0;
    s_.SimKey = 0;
    if (ch < 32 || ch > 126) return;
    s_.SimShift = 0;
    const std::string& t = box.text();
    int p = box.SelStart();
    while (p < int(t.size()) && isLineEnd(t[std::size_t(p)])) ++p;
    if (p >= int(t.size())) return;  // the end of the text: nothing to type over
    box.setSelStart(p);
    box.setSelLength(1);
    box.setSelText(std::string(1, char(ch)));
}

}  // namespace ltc::record
