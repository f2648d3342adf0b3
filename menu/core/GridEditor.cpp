#include "menu/core/GridEditor.h"

#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/MenuState.h"
#include "menu/core/Mupd.h"
#include "menu/core/Navigation.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

namespace {

constexpr int kLine = kMenuLineLength;
constexpr int kTabReach = 133;       // characters Tab looks ahead for a separator
constexpr int kBackTabReach = 134;   // characters Shift+Tab looks back

bool printable(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126;
}

// The mask's character at 1-based column col; columns past the mask count as
// closed, so a search for the end of a field always stops at the line end.
bool maskOpen(const std::string& mask, int col) {
    return col >= 1 && col <= static_cast<int>(mask.size()) && mask[static_cast<std::size_t>(col - 1)] == ' ';
}

// The first column at or after col that the mask closes (226 at the latest).
int fieldEnd(const std::string& mask, int col) {
    int f = col;
    while (f < kLine && maskOpen(mask, f)) ++f;
    return f;
}

}  // namespace

// ---- the key map ----

GridEditor::GridEditor(MenuState& state, MenuHost& host)
    : state_(state), grid_(host.grid()), host_(host) {}

void GridEditor::replaceAt(int offset, const std::string& bytes) {
    // Same-length replacements only, inside the text: the grid keeps its
    // 130 lines of 226 characters whatever happens.
    if (offset < 0 || offset + static_cast<int>(bytes.size()) > grid_.length()) return;
    grid_.setSelStart(offset);
    grid_.setSelLength(static_cast<int>(bytes.size()));
    grid_.setSelText(bytes);
    state_.MenuText = grid_.text();
}

void GridEditor::KeyDown(int& KeyCode, int Shift) {
    backspaceFrom_ = -1;
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown) {
        state_.SrchReset = 1;
        state_.Boxes.Form1.Text8.clear();
        state_.Boxes.Form1.Text9.clear();
        host_.boxesChanged();
    }
    if (KeyCode == vbKeyDelete && Shift != 0) {
        KeyCode = 0;
        return;
    }
    if (Shift == vbCtrlMask) {
        int step = 0;
        bool isDay = false;
        if (KeyCode == vbKeyLeft) step = -1, isDay = true;
        else if (KeyCode == vbKeyRight) step = 1, isDay = true;
        else if (KeyCode == vbKeyUp) step = -1;
        else if (KeyCode == vbKeyDown) step = 1;
        if (step != 0) {
            // A day that could not be saved is kept rather than lost; at a
            // bound the widget moves by words.
            const GridStep r = isDay ? gridDayStepped(state_, host_, step) : gridSetStepped(state_, host_, step);
            if (r != GridStep::AtBound) KeyCode = 0;
            return;
        }
    }
    if (KeyCode == vbKeyBack) {
        backspaceFrom_ = grid_.SelStart();
        KeyCode = vbKeyLeft;
        return;
    }
    if (KeyCode == vbKeyTab) {
        if (Shift == vbShiftMask) fieldJumpLeft();
        else fieldJumpRight();
        KeyCode = 0;
        return;
    }
    if (KeyCode == vbKeyInsert && Shift == 0) {
        toggleInsert();
        KeyCode = 0;
        return;
    }
    if (KeyCode == vbKeyReturn) {
        const int line = grid_.SelStart() / kLine + 1;
        grid_.setSelStart(kLine * line + 1);
        Mupd(state_, host_);
        KeyCode = 0;
        return;
    }
    if (KeyCode == vbKeyDelete && Shift == 0) {
        fieldDelete();
        KeyCode = 0;
        return;
    }
    if (KeyCode == vbKeyF1 && Shift == 0) {
        KeyCode = 0;
        Respread(state_, host_);
        return;
    }
}

void GridEditor::toggleInsert() {
    state_.InsMode = state_.InsMode == 1 ? 0 : 1;
    std::string& cap = state_.Caption;
    if (cap.size() < 7) cap.resize(7, ' ');
    cap.replace(1, 6, state_.InsMode == 1 ? "INSERT" : "      ");
    host_.captionChanged();
}

void GridEditor::fieldJumpRight() {
    const std::string& t = state_.MenuText;
    const int S = grid_.SelStart();
    for (int p = 1; p <= kTabReach && S + p - 1 < static_cast<int>(t.size()); ++p) {
        if (t[static_cast<std::size_t>(S + p - 1)] == kSeparator) {
            // Just before a separator the caret stays where it is.
            if (p >= 2) grid_.setSelStart(S + p);
            return;
        }
    }
}

void GridEditor::fieldJumpLeft() {
    const std::string& t = state_.MenuText;
    const int S = grid_.SelStart();
    // Offsets S - 2 down to S - 134: the second to the 134th character left.
    for (int i = S - 2; i >= S - kBackTabReach && i >= 0; --i) {
        if (i < static_cast<int>(t.size()) && t[static_cast<std::size_t>(i)] == kSeparator) {
            grid_.setSelStart(i + 1);
            return;
        }
    }
}

void GridEditor::fieldDelete() {
    const std::string& mask = state_.FieldMask;
    const int S = grid_.SelStart();
    const int c = S % kLine;  // characters left of the caret on its line
    if (c == 0) return;
    const int f = fieldEnd(mask, c);
    if (f - c <= 1) return;
    const int lineStart = S - c;
    if (lineStart + f - 1 > static_cast<int>(state_.MenuText.size())) return;
    // Columns c + 2 .. f - 1 move one place left; a blank enters at the end.
    std::string moved = state_.MenuText.substr(static_cast<std::size_t>(S + 1), static_cast<std::size_t>(f - c - 2));
    moved += ' ';
    replaceAt(S, moved);
    grid_.setSelStart(S);
    state_.Dirty = 1;
}

void GridEditor::KeyPress(int& KeyAscii) {
    const bool back = KeyAscii == vbKeyBack;
    if (!back && (KeyAscii < 32 || KeyAscii > 126)) {
        KeyAscii = 0;
        return;
    }
    state_.Dirty = 1;
    const std::string& t = state_.MenuText;
    const std::string& mask = state_.FieldMask;
    const int L = static_cast<int>(t.size());
    // The caret that counts for Backspace is the one it went down with.
    const int S = back && backspaceFrom_ >= 0 ? backspaceFrom_ : grid_.SelStart();
    backspaceFrom_ = -1;
    int P = back ? S - 1 : S + 1;  // 1-based text position
    const int step = back ? -1 : 1;
    bool found = false;
    while (P >= 1 && P <= L - 2) {
        const int line = (P - 1) / kLine + 1;
        const int col = (P - 1) % kLine + 1;
        if (printable(t[static_cast<std::size_t>(P - 1)]) && (line <= 4 || maskOpen(mask, col))) {
            found = true;
            break;
        }
        P += step;
    }
    if (!found) {
        KeyAscii = 0;
        return;
    }
    if (!back) {
        const std::string typed(1, static_cast<char>(KeyAscii));
        const int c = (P - 1) % kLine + 1;
        if (state_.InsMode == 1) {
            const int n = fieldEnd(mask, c) - c;
            if (n >= 2) {
                // The rest of the field moves one place right; its last
                // character drops out.
                std::string shifted = typed + t.substr(static_cast<std::size_t>(P - 1), static_cast<std::size_t>(n - 1));
                replaceAt(P - 1, shifted);
            }
        }
        replaceAt(P - 1, typed);
    }
    grid_.setSelStart(P);
    KeyAscii = 0;
}

void GridEditor::KeyUp(int KeyCode, int /*Shift*/) {
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown || KeyCode == vbKeyReturn) Mupd(state_, host_);
}

void GridEditor::MouseUp(int /*Button*/, int /*Shift*/) { Mupd(state_, host_); }

}  // namespace ltc::menu
