/*
 * Translates Qt keyboard and mouse events into the codes of VbKeys: a key code, a shift mask, the
 * typed character and a mouse button. vbKeyCode goes by which key was struck, so shifted symbols
 * of a US keyboard come back as their unshifted key. vbKeyAscii gives the typed character in code
 * page 437, or -1 when the keystroke types nothing. Each function stands alone and keeps no state.
 */
#include "platform/gui/VbKeyEvents.h"

#include <QKeyEvent>

#include "platform/core/CodePage.h"
#include "platform/core/VbKeys.h"

namespace ltc {

int vbKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    // Qt's letter, digit and function keys are contiguous, so an offset is added to the base code;
    // e.g. Key_C is 2 past Key_A and gives vbKeyA + 2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The keypad flag sends keypad digits to the numpad range instead of the main row.
        if (event.modifiers() & Qt::KeypadModifier) return vbKeyNumpad0 + (key - Qt::Key_0);
        return vbKey0 + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Print: return vbKeySnapshot;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Help: return vbKeyHelp;
    case Qt::Key_NumLock: return vbKeyNumlock;
    case Qt::Key_ScrollLock: return vbKeyScrollLock;
    case Qt::Key_Asterisk: return vbKeyMultiply;
    // A plain plus maps to vbKeyEquals, the key it shares on a US keyboard; only the keypad flag
    // gives vbKeyAdd, and the same rule holds for minus, period and slash below.
    case Qt::Key_Plus:
        return (event.modifiers() & Qt::KeypadModifier) ? vbKeyAdd : vbKeyEquals;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return (event.modifiers() & Qt::KeypadModifier) ? vbKeySubtract : vbKeyMinus;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return (event.modifiers() & Qt::KeypadModifier) ? vbKeyDecimal : vbKeyPeriod;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return (event.modifiers() & Qt::KeypadModifier) ? vbKeyDivide : vbKeySlash;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return vbKeySemicolon;
    case Qt::Key_Equal: return vbKeyEquals;
    case Qt::Key_Comma:
    case Qt::Key_Less: return vbKeyComma;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return vbKeyBackquote;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return vbKeyLeftBracket;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return vbKeyBackslash;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return vbKeyRightBracket;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return vbKeyQuote;
    // Shifted digits of a US keyboard arrive as their symbols.
    case Qt::Key_Exclam: return vbKey1;
    case Qt::Key_At: return vbKey2;
    case Qt::Key_NumberSign: return vbKey3;
    case Qt::Key_Dollar: return vbKey4;
    case Qt::Key_Percent: return vbKey5;
    case Qt::Key_AsciiCircum: return vbKey6;
    case Qt::Key_Ampersand: return vbKey7;
    case Qt::Key_ParenLeft: return vbKey9;
    case Qt::Key_ParenRight: return vbKey0;
    // Any key not listed gives 0.
    default: return 0;
    }
}

// Only Shift, Control and Alt are reported; the keypad and meta flags are dropped.
int vbShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int vbKeyAscii(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Any Alt combination types no character.
    if (mods & Qt::AltModifier) return -1;
    const int key = event.key();
    // These keys give their control codes before the Control check, so Ctrl+Return still gives 13.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    if (mods & Qt::ControlModifier) {
        // Ctrl with a letter gives control codes 1 to 26, e.g. Ctrl+C gives 3; any other Ctrl
        // combination gives -1.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return 1 + (key - Qt::Key_A);
        return -1;
    }
    const QString text = event.text();
    if (text.isEmpty()) return -1;
    // Only the first code point of the event's text counts.
    const char32_t ch = text.toUcs4().value(0);
    if (ch == 127) return -1;  // Delete types nothing
    // Other control characters below 32 pass through unchanged; anything else is converted with
    // unicodeToCp437.
    if (ch < 32) return int(ch);
    return unicodeToCp437(ch);
}

// Any other button gives 0.
int vbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    default: return 0;
    }
}

}  // namespace ltc
