/*
 * Turns the worksheet editor's key events into caret moves and in-place overwrites, so the form's
 * text never grows or shrinks. hydKeyDown consumes navigation keys by zeroing KeyCode, and
 * hydKeyPress places each typed character through hydEditable. SelStart is a 0-based caret, so the
 * character right of caret c is the 1-based character c+1.
 */
#include "fluid/HydEditor.h"

#include "platform/core/VbKeys.h"

namespace ltc::fluid {

namespace {

constexpr unsigned char kFieldSeparator = 179;
constexpr int kFreeLines = 4;
constexpr int kTabWindow = 82;
constexpr int kBackTabWindow = 133;
constexpr int kWorksheetLines = 77;

unsigned char charAt(const FluidState& s, int p) {  // p 1-based
    return static_cast<unsigned char>(s.HydText[static_cast<std::size_t>(p - 1)]);
}

}  // namespace

bool hydEditable(const FluidState& s, int p) {
    if (p < 1 || p > static_cast<int>(s.HydText.size())) return false;
    const unsigned char ch = charAt(s, p);
    if (ch < 32 || ch > 127) return false;
    const int lineIndex = p / s.LineLen;
    const int col = p - s.LineLen * lineIndex;
    if (lineIndex < kFreeLines) return true;
    return col >= 1 && col <= static_cast<int>(s.HydMask.size()) &&
           s.HydMask[static_cast<std::size_t>(col - 1)] == ' ';
}

HydKey hydKeyDown(FixedEditModel& m, const FluidState& s, int& KeyCode, int Shift) {
    const int c = m.SelStart();
    const int n = static_cast<int>(s.HydText.size());
    switch (KeyCode) {
    case vbKeyBack:
        KeyCode = vbKeyLeft;
        break;
    case vbKeyTab:
        KeyCode = 0;
        if (Shift == vbShiftMask) {
            // Starting at c-1 skips a separator directly left of the caret, so each Shift+Tab
            // moves back one field and leaves the caret just right of the separator found.
            for (int k = c - 1; k >= 1 && k >= c - kBackTabWindow; --k) {
                if (charAt(s, k) == kFieldSeparator) {
                    m.setSelStart(k);
                    break;
                }
            }
        } else {
            for (int p = 1; p <= kTabWindow && c + p <= n; ++p) {
                if (charAt(s, c + p) == kFieldSeparator) {
                    // A separator directly right of the caret (p 1) leaves the caret where it is.
                    if (p >= 2) m.setSelStart(c + p);
                    break;
                }
            }
        }
        break;
    case vbKeyReturn: {
        KeyCode = 0;
        const int nextLine = c / s.LineLen + 1;
        // The last line has no next line; the caret stays.
        if (nextLine < kWorksheetLines) m.setSelStart(nextLine * s.LineLen + 1);
        break;
    }
    case vbKeyDelete:
        KeyCode = 0;
        break;
    case vbKeyEscape:
        KeyCode = 0;
        return HydKey::SaveAndEnd;
    default:
        break;
    }
    return HydKey::Handled;
}

void hydKeyPress(FixedEditModel& m, FluidState& s, int& KeyAscii) {
    const int k = KeyAscii;
    KeyAscii = 0;
    if ((k < 32 && k != vbKeyBack) || k > 126) return;
    const int c = m.SelStart();
    const int n = static_cast<int>(s.HydText.size());
    const int step = k == vbKeyBack ? -1 : 1;
    // p stops at n-2, so the text's last two characters are never written.
    for (int p = k == vbKeyBack ? c - 1 : c + 1; p >= 1 && p <= n - 2; p += step) {
        if (!hydEditable(s, p)) continue;
        if (k != vbKeyBack) {
            s.HydText[static_cast<std::size_t>(p - 1)] = static_cast<char>(k);
            m.setSelStart(p - 1);
            m.setSelLength(1);
            m.setSelText(std::string(1, static_cast<char>(k)));
        }
        m.setSelStart(p);
        return;
    }
}

void placeCaretAfterLoad(FixedEditModel& m, int lineLen) {
    m.setSelStart(lineLen * 60 + 1);
    m.setSelLength(1);
    m.setSelStart(lineLen * 48 + 11);
}

}  // namespace ltc::fluid
