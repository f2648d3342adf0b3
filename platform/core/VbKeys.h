/*
 * Only constants, with no logic. The shift and button values are single bits, meant to be added
 * and then tested with &, so Ctrl with Shift arrives as 3. The key codes are compared whole with
 * ==, and the codes for letters and digits equal their ASCII upper-case characters, so 'A' ==
 * vbKeyA.
 */
#pragma once
// The key codes, shift masks and mouse buttons that the windows' handlers
// receive, numbered as the desktop's virtual keys so a handler reads like the
// key map it implements (Backspace handed on as Left is KeyCode = vbKeyLeft).
namespace ltc {

// Shift state: the sum of these.
inline constexpr int vbShiftMask = 1;
// Each mask is its own bit, so any sum decodes uniquely: Shift+Ctrl+Alt is 7, and (Shift &
// vbCtrlMask) != 0 tests Ctrl whatever else is held.
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Mouse buttons.
inline constexpr int vbLeftButton = 1;
// Like the shift masks, the buttons are distinct bits, so a sum of them can be tested one button
// at a time with &.
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// These low codes match the ASCII control characters: Backspace 8, Tab 9, Return 13 (carriage
// return), Escape 27, Space 32.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyClear = 12;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;  // Alt
inline constexpr int vbKeyPause = 19;
inline constexpr int vbKeyCapital = 20;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
// The arrows run in the order Left, Up, Right, Down as 37 to 40, so a check for any arrow can be a
// range test from vbKeyLeft to vbKeyDown.
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyPrint = 42;
inline constexpr int vbKeySnapshot = 44;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyHelp = 47;

// Digits and letters are their upper-case character codes.
inline constexpr int vbKey0 = 48;
inline constexpr int vbKey1 = 49;
inline constexpr int vbKey2 = 50;
inline constexpr int vbKey3 = 51;
inline constexpr int vbKey4 = 52;
inline constexpr int vbKey5 = 53;
inline constexpr int vbKey6 = 54;
inline constexpr int vbKey7 = 55;
inline constexpr int vbKey8 = 56;
inline constexpr int vbKey9 = 57;
// Letters are consecutive, so vbKeyA + k is the k-th letter counted from zero: vbKeyA + 25 = 90 =
// vbKeyZ.
inline constexpr int vbKeyA = 65;
inline constexpr int vbKeyB = 66;
inline constexpr int vbKeyC = 67;
inline constexpr int vbKeyD = 68;
inline constexpr int vbKeyE = 69;
inline constexpr int vbKeyF = 70;
inline constexpr int vbKeyG = 71;
inline constexpr int vbKeyH = 72;
inline constexpr int vbKeyI = 73;
inline constexpr int vbKeyJ = 74;
inline constexpr int vbKeyK = 75;
inline constexpr int vbKeyL = 76;
inline constexpr int vbKeyM = 77;
inline constexpr int vbKeyN = 78;
inline constexpr int vbKeyO = 79;
inline constexpr int vbKeyP = 80;
inline constexpr int vbKeyQ = 81;
inline constexpr int vbKeyR = 82;
inline constexpr int vbKeyS = 83;
inline constexpr int vbKeyT = 84;
inline constexpr int vbKeyU = 85;
inline constexpr int vbKeyV = 86;
inline constexpr int vbKeyW = 87;
inline constexpr int vbKeyX = 88;
inline constexpr int vbKeyY = 89;
inline constexpr int vbKeyZ = 90;

// Keypad.
inline constexpr int vbKeyNumpad0 = 96;
// Keypad digits lie 48 above the digits of the top row (vbKeyNumpad7 = 103 = vbKey7 + 48), so a
// handler that accepts both must test both ranges.
inline constexpr int vbKeyNumpad1 = 97;
inline constexpr int vbKeyNumpad2 = 98;
inline constexpr int vbKeyNumpad3 = 99;
inline constexpr int vbKeyNumpad4 = 100;
inline constexpr int vbKeyNumpad5 = 101;
inline constexpr int vbKeyNumpad6 = 102;
inline constexpr int vbKeyNumpad7 = 103;
inline constexpr int vbKeyNumpad8 = 104;
inline constexpr int vbKeyNumpad9 = 105;
inline constexpr int vbKeyMultiply = 106;
inline constexpr int vbKeyAdd = 107;
inline constexpr int vbKeySeparator = 108;
inline constexpr int vbKeySubtract = 109;
inline constexpr int vbKeyDecimal = 110;
inline constexpr int vbKeyDivide = 111;

// The function keys are consecutive: vbKeyF1 + 11 = 123 = vbKeyF12.
inline constexpr int vbKeyF1 = 112;
inline constexpr int vbKeyF2 = 113;
inline constexpr int vbKeyF3 = 114;
inline constexpr int vbKeyF4 = 115;
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF6 = 117;
inline constexpr int vbKeyF7 = 118;
inline constexpr int vbKeyF8 = 119;
inline constexpr int vbKeyF9 = 120;
inline constexpr int vbKeyF10 = 121;
inline constexpr int vbKeyF11 = 122;
inline constexpr int vbKeyF12 = 123;

inline constexpr int vbKeyNumlock = 144;
inline constexpr int vbKeyScrollLock = 145;

// Punctuation keys of a US keyboard.
inline constexpr int vbKeySemicolon = 186;  // ; :
inline constexpr int vbKeyEquals = 187;     // = +
inline constexpr int vbKeyComma = 188;      // , <
inline constexpr int vbKeyMinus = 189;      // - _
inline constexpr int vbKeyPeriod = 190;     // . >
inline constexpr int vbKeySlash = 191;      // / ?
inline constexpr int vbKeyBackquote = 192;  // ` ~
// No codes between 192 and 219 are defined here, so the punctuation codes must not be treated as
// one unbroken range.
inline constexpr int vbKeyLeftBracket = 219;
inline constexpr int vbKeyBackslash = 220;
inline constexpr int vbKeyRightBracket = 221;
inline constexpr int vbKeyQuote = 222;

}  // namespace ltc
