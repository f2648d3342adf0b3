#include "record/core/Sections.h"

#include "record/core/Blocks.h"
#include "record/core/Caret.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

int pos(int line1, int col1) { return int(recordOffset(line1, col1)); }

// A fixed section: first a place some lines off the target, so the target
// comes into view with its neighbours, then the target itself.
void jump(RecordHost& host, int lead, int target) {
    host.setSelStart(lead);
    host.setSelStart(target);
    host.setSelLength(1);
    host.focusEditor();
}

void listJump(RecordState& s, RecordHost& host, long secStart) {
    s.SecStart = secStart;
    Findbl(s, host);
}

}  // namespace

void Command1_Click(RecordState& s, RecordHost& host) {
    host.setSelStart(pos(26, 1));
    host.focusEditor();
    host.setSelStart(pos(28, 2));
    host.setSelLength(1);
    s.CurLine = 28;
    host.setLabel1(lineLabel(28));
}

void Command2_Click(RecordState& s, RecordHost& host) {
    host.setButtonBackColor("Command2", kSectionVisited);
    listJump(s, host, 75);
    host.setSelLength(1);
}

void Command4_Click(RecordState& s, RecordHost& host) {
    host.setButtonBackColor("Command4", kSectionVisited);
    listJump(s, host, 131);
}

void Command5_Click(RecordState& s, RecordHost& host) {
    host.setButtonBackColor("Command5", kSectionVisited);
    listJump(s, host, 266);
    s.LoadState = kCaretPlaced;
}

void Command8_Click(RecordState&, RecordHost& host) { jump(host, pos(272, 2), pos(257, 2)); }

void Command9_Click(RecordState& s, RecordHost& host) {
    host.setSelStart(pos(80, 2));
    // The view pinned on line 42 shows the likes from their heading on; the
    // line label keeps the anchor's line, one above the caret.
    s.CurLine = 49;
    s.RowsAbove = 42;
    setcur(s, host);
    host.setSelStart(pos(50, 2));
    host.setSelLength(1);
}

void Command10_Click(RecordState& s, RecordHost& host) {
    listJump(s, host, 599);
    s.SimShift = 0;
    s.SimKey = 0;
}

void Command17_Click(RecordState& s, RecordHost& host) {
    host.setSelStart(pos(335, 2));
    listJump(s, host, 335);
}

void Command34_Click(RecordState& s, RecordHost& host) {
    s.CurLine = 251;
    s.RowsAbove = 240;
    setcur(s, host);
}

void Command35_Click(RecordState&, RecordHost& host) { jump(host, pos(256, 2), pos(241, 10)); }

void Command36_Click(RecordState&, RecordHost& host) { jump(host, pos(248, 2), pos(233, 50)); }

}  // namespace ltc::record
