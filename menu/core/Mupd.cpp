#include "menu/core/Mupd.h"

#include <cmath>
#include <string>

namespace ltc::menu {

namespace {
constexpr int kGridLine = 226;  // a menu line with its CR LF
}  // namespace

void rfline(MenuState& st, const FixedEditModel& grid) {
    long firstVis = long(grid.firstVisibleLine()) + 1;
    long rowsBelow = long(st.GridRows) + firstVis - long(grid.SelStart()) / kGridLine - 1;
    // The caret line sits in the last three rows or below the window: bring
    // it up to row 9 instead of keeping a row that would scroll again at once.
    if (rowsBelow < 4) rowsBelow = st.GridRows - 8;
    st.ScrollOfs = (rowsBelow - 1) * kGridLine;
}

void Mupd(MenuState& st, MenuHost& host) {
    FixedEditModel& grid = host.grid();
    grid.setFrozen(true);
    rfline(st, grid);
    int w = int(std::lround(st.GridWidthUnits - 6));
    int a = grid.SelStart();
    int line = a / kGridLine + 1;
    st.Boxes.Form1.Text10 = std::to_string(line);
    host.boxesChanged();
    int start = kGridLine * (line - 1) + 1;
    if (st.MarkPos != 0) {
        grid.setSelStart(st.MarkPos);
        grid.setSelLength(w + 1);
        grid.setSelColor(vbBlack);
        grid.setSelUnderline(false);
    } else {
        st.MarkPos = start;
    }
    grid.setSelStart(start);
    grid.setSelLength(w + 1);
    grid.setSelColor(vbRed);
    grid.setSelUnderline(true);
    grid.setSelStart(int(a + st.ScrollOfs));
    grid.setSelStart(a);
    grid.setFrozen(false);
    host.focusGrid();
    st.MarkPos = start;
}

}  // namespace ltc::menu
