#pragma once
// Qt key and mouse events translated to the codes the windows' handlers take
// (platform/core/VbKeys.h): key code, shift state 1 Shift + 2 Ctrl + 4 Alt,
// the typed character as a code page 437 byte, the mouse button.
#include <Qt>

class QKeyEvent;

namespace ltc {

// The VB key code of a key, 0 when it has none.
int vbKeyCode(const QKeyEvent& event);
int vbShiftState(Qt::KeyboardModifiers modifiers);
// The character the key types (KeyAscii): Enter 13, Tab 9, Esc 27,
// Backspace 8, Ctrl+letter 1-26, otherwise the code page 437 byte of the
// typed character; -1 when the key types nothing (Alt held, arrows, F-keys,
// a character code page 437 lacks).
int vbKeyAscii(const QKeyEvent& event);
int vbButton(Qt::MouseButton button);

}  // namespace ltc
