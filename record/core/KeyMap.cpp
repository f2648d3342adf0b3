#include "record/core/KeyMap.h"

#include "platform/core/VbKeys.h"
#include "record/core/Blocks.h"
#include "record/core/Caption.h"
#include "record/core/Caret.h"
#include "record/core/CompletionTest.h"
#include "record/core/Launcher.h"
#include "record/core/Roster.h"
#include "record/core/Sections.h"

namespace ltc::record {

namespace {

constexpr int kNoShift = 0;
constexpr int kCtrl = vbCtrlMask;
constexpr int kAlt = vbAltMask;
constexpr int kCtrlAlt = vbCtrlMask | vbAltMask;
constexpr int kF1 = 112;
constexpr int kSlashKey = 191;
constexpr int kScratchPadRunning = 144;

// The section entries and calculators, through the table carebook fills.
void PutNour(RecordState& s, RecordHost& h) { run(s.entry.PutNour, s, h); }
void CalcReq(RecordState& s, RecordHost& h) { run(s.entry.CalcReq, s, h); }
void CalcTF(RecordState& s, RecordHost& h) { run(s.entry.CalcTF, s, h); }
void CalcIBW(RecordState& s, RecordHost& h) { run(s.entry.CalcIBW, s, h); }
void Nour12H(RecordState& s, RecordHost& h) { run(s.entry.Nour12H, s, h); }
void Nour13H(RecordState& s, RecordHost& h) { run(s.entry.Nour13H, s, h); }
void PutSkin(RecordState& s, RecordHost& h) { run(s.entry.PutSkin, s, h); }
void putio(RecordState& s, RecordHost& h) { run(s.entry.putio, s, h); }
void VerDiet(RecordState& s, RecordHost& h) { run(s.entry.VerDiet, s, h); }
void VerCog(RecordState& s, RecordHost& h) { run(s.entry.VerCog, s, h); }
void CalcWgt(RecordState& s, RecordHost& h) { run(s.entry.CalcWgt, s, h); }
void FlagLabs(RecordState& s, RecordHost& h) { run(s.entry.FlagLabs, s, h); }
void PutSkc(RecordState& s, RecordHost& h) { run(s.entry.PutSkc, s, h); }
void dupsk(RecordState& s, RecordHost& h) { run(s.entry.dupsk, s, h); }
void RiskButton(RecordState& s, RecordHost& h) { run(s.entry.RiskButton, s, h); }

bool isTypingKey(int KeyCode) {
    return KeyCode == vbKeySpace || (KeyCode >= vbKey0 && KeyCode <= vbKey9) ||
           (KeyCode >= vbKeyA && KeyCode <= vbKeyZ);
}

bool isBlockEnd(long line) {
    return line == 126 || line == 150 || line == 330 || line == 394 || line == 458 || line == 724;
}

// Arrow keys, Enter and Backspace: the step, then on to the next caret stop
// in the same direction.
void caretMove(RecordState& s, RecordHost& host, int& KeyCode, long step) {
    s.CaretPos = host.selStart();
    s.CurLine = s.CaretPos / kLineLength + 1;
    if (s.CaretPos + step > 0) host.setSelStart(int(s.CaretPos + step));
    s.DateOk = step;
    SkipProt(s, host);
    host.selectCharacter(int(s.CaretTo));
    if (s.LoadState == kEnterPressed) {
        host.setEditorHidden(false);
        host.focusEditor();
    }
    if (step > 80 || step < -80) ShowLn(s, host);
    KeyCode = 0;
    s.DateOk = 0;
    s.LoadState = kNothingPending;
}

bool isFieldMarker(const std::string& text, long p) {
    if (p < 0 || p >= long(text.size())) return false;  // past the end: no marker
    const auto c = (unsigned char)text[std::size_t(p)];
    return c >= 128 && c <= 254;
}

// Tab: to the first character after the next field marker up to the start
// of the next line; Shift+Tab: after the previous one, at most 84 back.
void fieldJump(RecordState& s, RecordHost& host, bool forward) {
    const std::string& text = host.editorText();
    const long sel = host.selStart();
    s.DateOk = forward ? 1 : -1;
    long last = -1;
    if (forward) {
        const long end = (sel / kLineLength) * kLineLength + kLineLength;
        for (long p = sel + 1; p <= end; ++p) {
            last = p;
            if (isFieldMarker(text, p)) {
                host.setSelStart(int(p + 1));
                return;
            }
        }
    } else {
        const long end = std::max<long>(sel - 84, 1);
        for (long p = sel - 2; p >= end; --p) {
            last = p;
            if (isFieldMarker(text, p)) {
                host.setSelStart(int(p + 1));
                return;
            }
        }
    }
    if (last < 0) return;
    host.setSelStart(int(last));
    host.setSelLength(1);
}

// Enter on the size lines recalculates the ideal weight and requirements
// and puts the caret back; Up and Down on the IBW line put it three lines
// down or two up, before the arrow's own move. The calculations read the
// caret again, so the caller keeps its own.
void idealWeightStep(RecordState& s, RecordHost& host, long offset) {
    rfline(s, host);
    const long keptSel = s.CaretSel;
    const long keptScroll = s.ScrollOff;
    CalcIBW(s, host);
    CalcReq(s, host);
    s.CaretSel = keptSel + offset;
    s.ScrollOff = keptScroll;
    s.RowsAbove = 0;
    setcur(s, host);
}

}  // namespace

void DietMsg(RecordHost& host) { host.dialogs().message(BoxKind::OK, kDietMessage); }

namespace {

// The rows of the key-down handler, for a key that may be a command. Kept
// out of KeyDown, so a typed character does not pay for setting them up.
[[gnu::noinline]] KeyOutcome commandKeyDown(RecordState& s, RecordHost& host, int& KeyCode, int& Shift) {
    // The line rows test CurLine as last recorded, and as Enter's own rows
    // refresh it on the way down.
    const auto lines = [&s](long a, long b) { return s.CurLine >= a && s.CurLine <= b; };
    const auto onLine = [&s](long n) { return s.CurLine == n; };
    const auto consumed = [&] {
        KeyCode = 0;
        Shift = 0;
        return KeyOutcome::Done;
    };
    const auto consumedCode = [&] {
        KeyCode = 0;
        return KeyOutcome::Done;
    };
    const auto skipKeyUp = [&] { s.LoadState = kCaretPlaced; };
    // The launcher's rows: the key's button or program, then the key consumed.
    const auto launched = [&](std::string_view row) {
        return launch(s, host, row) == LaunchOutcome::End ? KeyOutcome::Quit : KeyOutcome::Done;
    };
    const bool enter = KeyCode == vbKeyReturn;

    if (KeyCode == vbKeyBack && Shift == kNoShift) KeyCode = vbKeyLeft;  // Backspace only moves
    if (KeyCode == vbKeyDelete && Shift != kNoShift && Shift != kCtrl) return consumed();
    if (KeyCode == vbKeyDelete && Shift == kNoShift) {
        DelChr(s, host);
        setcur(s, host);
        skipKeyUp();
        return consumed();
    }
    if (KeyCode == vbKeyInsert && Shift == kNoShift) {
        InsChr(s, host);
        setcur(s, host);
        skipKeyUp();
        return consumed();
    }
    if (KeyCode == vbKeyO && Shift == kCtrlAlt) {
        s.OvType = 0;
        // The marker's place is the caption's first character; on a record
        // open for reading only it stands after the caption's warning, which
        // stays whole.
        std::string caption = host.windowCaption();
        const std::size_t marker =
            s.ReadOnly && caption.rfind(kReadOnlyCaption, 0) == 0 ? std::string_view(kReadOnlyCaption).size() : 0;
        if (caption.size() > marker) {
            caption[marker] = ' ';
            host.setCaption(caption);
        }
    }
    // The last meal row is totalled and dated before the block scrolls it
    // up, so the row keeps what was typed on it.
    if (enter && onLine(724)) run(s.entry.putioInPlace, s, host);
    if (enter && isBlockEnd(s.CurLine)) {
        rfline(s, host);
        ScrollBlk(s, host);
        setcur(s, host);
    }
    if (enter && lines(50, 70)) PutNour(s, host);
    if (enter && lines(15, 26)) {
        CalcReq(s, host);
        CalcTF(s, host);
        // The requirements leave the editor hidden for the tube feeding to
        // show; it must not stay hidden on a station without it.
        host.setEditorHidden(false);
        return consumed();
    }
    if ((KeyCode == vbKey1 || KeyCode == vbKey3) && Shift == kAlt) {
        if (KeyCode == vbKey1) Nour12H(s, host);
        else Nour13H(s, host);
        return consumed();
    }
    if (KeyCode == kSlashKey && Shift == kAlt) {
        const KeyOutcome out = launched("Alt+/");
        consumed();
        return out;
    }
    if (enter && lines(266, 329)) {
        PutSkin(s, host);
        return consumed();
    }
    if (enter && lines(599, 724)) {
        putio(s, host);
        return consumed();
    }
    if (KeyCode == vbKeyZ && Shift == kAlt) {
        const KeyOutcome out = launched("Alt+Z");
        consumed();
        return out;
    }
    if ((KeyCode == vbKeyP || KeyCode == vbKeyC) && Shift == kAlt) {
        const KeyOutcome out = launched("Alt+P");
        consumed();
        return out;
    }
    if (enter && lines(151, 166)) host.setSelStart(host.selStart() - 1);
    else if (enter) s.CurLine = host.selStart() / kLineLength + 1;
    // Ctrl+Left / Ctrl+Right: to the previous or next resident of the unit;
    // the key then goes on to the editor.
    if ((KeyCode == vbKeyLeft || KeyCode == vbKeyRight) && Shift == kCtrl)
        return residentSwitch(s, host, KeyCode == vbKeyLeft ? -1 : 1) == SwitchOutcome::End ? KeyOutcome::Quit
                                                                                             : KeyOutcome::Done;
    if (KeyCode >= kF1 && KeyCode <= kF1 + 11 && Shift == kNoShift) {
        const int n = KeyCode - kF1 + 1;
        KeyOutcome out = KeyOutcome::Done;
        switch (n) {
        case 1: Command1_Click(s, host); break;
        case 2: Command2_Click(s, host); break;
        case 4: Command4_Click(s, host); break;
        case 5: Command5_Click(s, host); break;
        case 6: RiskButton(s, host); break;
        case 8: Command8_Click(s, host); break;
        case 9: Command9_Click(s, host); break;
        case 10: Command10_Click(s, host); break;
        case 11: Command17_Click(s, host); break;
        case 3:
        case 7:
        case 12: out = launched("F" + std::to_string(n)); break;
        default: break;
        }
        if (n != 1 && n != 11) skipKeyUp();
        consumed();
        return out;
    }
    if (KeyCode == vbKeyV && Shift == kCtrl) {
        VerDiet(s, host);
        return consumed();
    }
    if (KeyCode == vbKeyY && Shift == kCtrl) {
        VerCog(s, host);
        return consumed();
    }
    if (KeyCode == vbKeyA && Shift == kAlt) {
        const LaunchOutcome out = Command16_Click(s, host);
        host.focusEditor();
        consumed();
        return out == LaunchOutcome::End ? KeyOutcome::Quit : KeyOutcome::Done;
    }
    if (KeyCode == vbKeyS && Shift == kCtrl) {
        const KeyOutcome out = launched("Ctrl+S");
        consumed();
        return out;
    }
    if (enter && onLine(8)) {
        DietMsg(host);
        return consumedCode();
    }
    if (enter && lines(73, 126)) {
        s.CaretPos = host.selStart();  // the weight entry's caret, 0-based
        CalcWgt(s, host);
        return consumedCode();
    }
    if (enter && lines(131, 150)) {
        rfline(s, host);
        FlagLabs(s, host);
        skipKeyUp();
        return consumedCode();
    }
    if (KeyCode == vbKeyDown && onLine(72)) idealWeightStep(s, host, 3 * kLineLength);
    if (KeyCode == vbKeyUp && onLine(72)) idealWeightStep(s, host, -2 * kLineLength);
    if (enter && (onLine(2) || onLine(71) || onLine(72))) {
        idealWeightStep(s, host, 0);  // the caret stays where it was
        return consumedCode();
    }
    if (KeyCode == kF1 + 4 && Shift == kAlt) {
        const KeyOutcome out = launched("Alt+F5");
        consumedCode();
        return out;
    }
    if (enter) {
        KeyCode = vbKeyDown;
        s.LoadState = kEnterPressed;
    }
    if (KeyCode == vbKeyTab && Shift != vbShiftMask) {
        KeyCode = 0;
        fieldJump(s, host, true);
        return KeyOutcome::Done;
    }
    if (KeyCode == vbKeyTab) {
        KeyCode = 0;
        fieldJump(s, host, false);
        return KeyOutcome::Done;
    }
    if (KeyCode == vbKeyX && Shift == kAlt) {
        KeyCode = 0;
        return KeyOutcome::End;
    }
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        return KeyOutcome::End;
    }
    if (KeyCode == vbKeyDown || KeyCode == vbKeyUp) {
        caretMove(s, host, KeyCode, KeyCode == vbKeyDown ? kLineLength : -kLineLength);
        return KeyOutcome::Done;
    }
    if (KeyCode >= vbKey0 && KeyCode <= vbKey7 && Shift == kCtrlAlt) {
        s.LoadState = kCaretPlaced;
        s.SkcCode = KeyCode - vbKey0;
        PutSkc(s, host);
        s.SkcCode = 0;
        return consumed();
    }
    if (KeyCode == vbKeyRight || KeyCode == vbKeyLeft) {
        caretMove(s, host, KeyCode, KeyCode == vbKeyRight ? 1 : -1);
        return KeyOutcome::Done;
    }
    if ((KeyCode == vbKeyI || KeyCode == vbKeyInsert) && Shift == kCtrl) {
        InsLn(s, host);
        skipKeyUp();
        return consumed();
    }
    if ((KeyCode == vbKeyD || KeyCode == vbKeyDelete) && Shift == kCtrl) {
        DelLn(s, host);
        skipKeyUp();
        return consumed();
    }
    if (KeyCode == vbKeyA && Shift == kCtrl) {  // "CompTest" without its test program
        s.LoadState = kCompletionOnly;
        const LaunchOutcome out = Command16_Click(s, host);
        consumed();
        return out == LaunchOutcome::End ? KeyOutcome::Quit : KeyOutcome::Done;
    }
    if ((KeyCode == vbKeyT || KeyCode == vbKeyW) && Shift == kAlt) {
        const KeyOutcome out = launched(KeyCode == vbKeyT ? "Alt+T" : "Alt+W");
        skipKeyUp();
        consumed();
        return out;
    }
    if ((KeyCode == vbKeyR || KeyCode == kF1 + 6) && Shift == kCtrl) {
        const KeyOutcome out = launched(KeyCode == vbKeyR ? "Ctrl+R" : "Ctrl+F7");
        consumedCode();
        return out;
    }
    if (KeyCode >= kF1 && KeyCode <= kF1 + 9 && Shift == kCtrl) {
        rfline(s, host);
        s.ScrN1 = (KeyCode - kF1 + 1) * kLineLength;
        dupsk(s, host);
        return consumed();
    }
    return KeyOutcome::Done;  // everything else is the editor's own
}

}  // namespace

KeyOutcome KeyDown(RecordState& s, RecordHost& host, int& KeyCode, int& Shift) {
    // A letter, digit or blank, alone or with Shift, is no command of any
    // row: it goes on to the character handler. Most keys of a working day
    // are these, so they are let through before the rows are tried.
    if ((Shift & kCtrlAlt) == 0 && isTypingKey(KeyCode)) return KeyOutcome::Done;
    return commandKeyDown(s, host, KeyCode, Shift);
}

void KeyPress(RecordState& s, RecordHost& host, int& KeyAscii) {
    const int typed = KeyAscii;
    KeyAscii = 0;
    if (s.HoldState == kScratchPadRunning) return;
    if (typed == vbKeyReturn) return;  // Enter was the key-down's
    const std::string& text = host.editorText();
    const bool found = SkipProtFrom(s, text, host.selStart());
    // Only a caret stop takes a character: where the scan found none, the
    // caret moves on but the character is dropped, so no label, box line or
    // line end is ever written over.
    if (typed >= 32 && typed <= 126 && !s.ReadOnly && (found || isCaretStop(text, s.TmplText, s.CaretTo))) {
        // The caret goes on from just after the character; that scan looks
        // only past it, so it is made first and the write and the caret's
        // move are one move of the editor.
        const char c = char(typed);
        const long at = s.CaretTo;
        SkipProtFrom(s, text, at + 1);
        host.overtype(int(at), std::string_view(&c, 1), int(s.CaretTo));
        s.Dirty = 1;
        return;
    }
    host.selectCharacter(int(s.CaretTo));
    SkipProt(s, host);
    host.selectCharacter(int(s.CaretTo));
}

void KeyUp(RecordState& s, RecordHost& host, int KeyCode, int) {
    if (s.HoldState == kScratchPadRunning) return;
    if (s.LoadState == kCaretPlaced) {
        s.LoadState = kNothingPending;
        return;
    }
    if (KeyCode == vbKeyPageUp || KeyCode == vbKeyPageDown) {
        s.CaretTo = host.selStart();
        ShowLn(s, host);
    } else if (KeyCode == vbKeyEnd) {
        host.setSelStart(host.selStart() - 2);  // column 79
    } else if (KeyCode == vbKeyHome) {
        host.setSelStart(host.selStart() + 1);  // column 2
    }
}

}  // namespace ltc::record
