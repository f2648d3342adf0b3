#include "menu/core/FieldGrid.h"

#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

FieldGrid::FieldGrid(FixedEditModel& grid, std::string& text, const std::string& mask, FieldGridRules rules)
    : grid_(grid), text_(text), mask_(mask), rules_(rules) {}

// Columns past the mask count as closed, so a search for the end of a field
// always stops at the line end.
bool FieldGrid::maskOpen(int col) const {
    return col >= 1 && col <= static_cast<int>(mask_.size()) && mask_[static_cast<std::size_t>(col - 1)] == ' ';
}

// The first column at or after col that the mask closes (the line's width at
// the latest).
int FieldGrid::fieldEnd(int col) const {
    int f = col;
    while (f < rules_.lineWidth && maskOpen(f)) ++f;
    return f;
}

bool FieldGrid::open(int P) const {
    if (!printableChar(text_[static_cast<std::size_t>(P - 1)])) return false;
    if (!rules_.masked) return true;
    const int line = (P - 1) / rules_.lineWidth + 1;
    const int col = (P - 1) % rules_.lineWidth + 1;
    return line <= rules_.freeLines || maskOpen(col);
}

int FieldGrid::seek(int P, int step) const {
    // The final CR LF is never reached.
    const int L = static_cast<int>(text_.size());
    for (; P >= 1 && P <= L - 2; P += step)
        if (open(P)) return P;
    return 0;
}

void FieldGrid::replaceAt(int offset, const std::string& bytes) {
    if (offset < 0 || offset + static_cast<int>(bytes.size()) > grid_.length()) return;
    grid_.setSelStart(offset);
    grid_.setSelLength(static_cast<int>(bytes.size()));
    grid_.setSelText(bytes);
    text_ = grid_.text();
}

void FieldGrid::backspaceDown() { backspaceFrom_ = grid_.SelStart(); }

bool FieldGrid::type(char key, bool insert) {
    backspaceFrom_ = -1;
    const int P = seek(grid_.SelStart() + 1, 1);
    if (P == 0) return false;
    const std::string typed(1, key);
    if (insert && rules_.masked) {
        const int c = (P - 1) % rules_.lineWidth + 1;
        const int n = fieldEnd(c) - c;
        if (n >= 2) {
            // The rest of the field moves one place right; its last character
            // drops out.
            replaceAt(P - 1, typed + text_.substr(static_cast<std::size_t>(P - 1), static_cast<std::size_t>(n - 1)));
        }
    }
    replaceAt(P - 1, typed);
    grid_.setSelStart(P);
    return true;
}

bool FieldGrid::backspace() {
    // The caret that counts is the one Backspace went down with.
    const int S = backspaceFrom_ >= 0 ? backspaceFrom_ : grid_.SelStart();
    backspaceFrom_ = -1;
    const int P = seek(S - 1, -1);
    if (P == 0) return false;
    grid_.setSelStart(P);
    return true;
}

void FieldGrid::tabRight() {
    const int S = grid_.SelStart();
    for (int p = 1; p <= rules_.tabReach && S + p - 1 < static_cast<int>(text_.size()); ++p) {
        if (text_[static_cast<std::size_t>(S + p - 1)] == kSeparator) {
            // Just before a separator the caret stays where it is.
            if (p >= 2) grid_.setSelStart(S + p);
            return;
        }
    }
}

void FieldGrid::tabLeft() {
    const int S = grid_.SelStart();
    // Offsets S - 2 down to S - backTabReach, never before the text.
    for (int i = S - 2; i >= S - rules_.backTabReach && i >= 0; --i) {
        if (i < static_cast<int>(text_.size()) && text_[static_cast<std::size_t>(i)] == kSeparator) {
            grid_.setSelStart(i + 1);
            return;
        }
    }
}

bool FieldGrid::fieldDelete() {
    const int S = grid_.SelStart();
    const int c = S % rules_.lineWidth;  // characters left of the caret on its line
    if (c == 0) return false;
    const int f = fieldEnd(c);
    if (f - c <= 1) return false;
    const int lineStart = S - c;
    if (lineStart + f - 1 > static_cast<int>(text_.size())) return false;
    // Columns c + 2 .. f - 1 move one place left; a blank enters at the end.
    std::string moved = text_.substr(static_cast<std::size_t>(S + 1), static_cast<std::size_t>(f - c - 2));
    moved += ' ';
    replaceAt(S, moved);
    grid_.setSelStart(S);
    return true;
}

void FieldGrid::toNextLineColumn2() {
    const int line = grid_.SelStart() / rules_.lineWidth + 1;
    grid_.setSelStart(rules_.lineWidth * line + 1);
}

bool FieldGrid::sharedKeyDown(int& KeyCode, int Shift) {
    if (KeyCode == vbKeyBack) {
        backspaceDown();
        KeyCode = vbKeyLeft;
        return true;
    }
    if (KeyCode == vbKeyTab) {
        if (Shift == vbShiftMask) tabLeft();
        else tabRight();
        KeyCode = 0;
        return true;
    }
    return false;
}

FieldGrid::Taken FieldGrid::maskedKeyDown(int& KeyCode, int Shift, MenuState& st, MenuHost& host) {
    if (sharedKeyDown(KeyCode, Shift)) return Taken::Yes;
    if (KeyCode == vbKeyInsert && Shift == 0) {
        toggleInsMode(st, host);
        KeyCode = 0;
        return Taken::Yes;
    }
    if (KeyCode == vbKeyReturn) {
        toNextLineColumn2();
        KeyCode = 0;
        return Taken::NextLine;
    }
    if (KeyCode == vbKeyDelete && Shift == 0) {
        KeyCode = 0;
        return fieldDelete() ? Taken::Edited : Taken::Yes;
    }
    return Taken::No;
}

void toggleInsMode(MenuState& st, MenuHost& host) {
    st.InsMode = st.InsMode == 1 ? 0 : 1;
    std::string& cap = st.Caption;
    if (cap.size() < 7) cap.resize(7, ' ');
    cap.replace(1, 6, st.InsMode == 1 ? "INSERT" : "      ");
    host.captionChanged();
}

std::optional<FileHead> loadGridText(const std::string& path, int lines, int lineWidth) {
    return loadFileHead(path, lines, readLimit(RecordShape{lineWidth, lines, true}));
}

void showText(FixedEditModel& grid, const std::string& text) {
    const int caret = grid.SelStart();
    const int length = grid.SelLength();
    const int first = grid.firstVisibleLine();
    const bool wasFrozen = grid.frozen();
    grid.setFrozen(true);
    grid.setText(text);
    grid.setFirstVisibleLine(first);
    grid.setSelStart(caret);
    grid.setSelLength(length);
    grid.setFrozen(wasFrozen);
}

bool saveGridText(const std::string& path, FixedEditModel& grid, std::string& working, std::string& saved,
                  Dialogs& dialogs, int lines, int lineWidth) {
    const std::string text = grid.text();
    if (text == saved) return true;
    SharedSave save;
    save.stationPath = path;
    save.loaded = saved;
    save.mine = text;
    save.limit = readLimit(RecordShape{lineWidth, lines, true});
    // The grid holds the file's first lines, cut where the load cut them:
    // after its lines or at the read's limit, whichever comes first. The
    // look reads no more than the load did, so whether the file goes on
    // past that is not known from its bytes: what the file holds from there
    // on is kept as it stands at the rename, whatever its length (nothing
    // when the file ends there).
    save.partOf = [lines](std::string bytes) -> std::optional<FilePart> {
        const std::size_t end = endOfLines(bytes, lines);
        bytes.resize(end);
        return FilePart{std::move(bytes), std::uint64_t(end)};
    };
    // A grid never changes the number or the length of its lines, so another
    // station's save of it holds as many lines of the width as this one
    // loaded: a file found cut short, grown or of another line length is no
    // such save and is never merged. A grid that loaded no whole lines of
    // the width (a file never of the format) has no shape to hold it to.
    const std::size_t width = std::size_t(lineWidth);
    if (!saved.empty() && saved.size() % width == 0) {
        const int held = int(saved.size() / width);
        if (checkRecordLines(saved, lineWidth - 2, held) == 0) save.shape = RecordShape{lineWidth, held, true};
    }
    SharedSaveOutcome out = saveShared(save, dialogs);
    if (!out) {
        if (out.status == SharedSaveOutcome::Status::Failed) dialogs.ok(notSavedText(path, out.failure));
        return false;
    }
    if (out.saved != text) {
        showText(grid, out.saved);
        working = out.saved;
    }
    saved = std::move(out.saved);
    return true;
}

}  // namespace ltc::menu
