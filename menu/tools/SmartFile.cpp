#include "menu/tools/SmartFile.h"

#include "menu/core/DayStore.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

namespace {

constexpr int kFirstCaret = 145;    // before column 2 of line 4
constexpr int kScrollLines = 480;   // ten lines

FieldGridRules smartRules() {
    FieldGridRules r;
    r.lineWidth = kSmartLine;
    return r;  // the main grid's mask rule, free lines 1-4 and Tab reach
}

std::size_t lineAt(int line1) { return std::size_t(line1 - 1) * kSmartLine; }

}  // namespace

std::string smartFilePath(const MenuState& st, int n) {
    return st.Setup.slot(6) + "\\smart" + std::to_string(n);
}

int smartNumber(const std::string& text9) {
    const long n = roundHalfEven(readNumber(text9));
    return n >= 1 && n <= 5 ? int(n) : 1;
}

SmartEditor::SmartEditor(MenuState& st, MenuHost& host, SmartState& smart, SmartWindow& window)
    : st_(st), host_(host), smart_(smart), window_(window),
      keys_(window.smartGrid(), smart.SmartText, smart.SmartTemplate, smartRules()) {}

bool SmartEditor::changed() const { return smart_.open && window_.smartGrid().text() != smart_.SmartSaved; }

bool SmartEditor::LoadSm() {
    std::string& text9 = st_.Boxes.Form5.Text9;
    const long asked = roundHalfEven(readNumber(text9));
    const int n = smartNumber(text9);
    if (asked != n) {
        text9 = "1";
        host_.boxesChanged();
    }
    // Edits not yet saved are kept before another load replaces them.
    if (!saveSmart()) return false;
    const std::string path = smartFilePath(st_, n);
    // The grid holds lines 1-525; what stands after them is neither read nor
    // moved, and stays on file.
    std::optional<FileHead> head;
    if (fileExists(path)) head = loadGridText(path, kSmartTemplateLine, kSmartLine);
    if (!head) {
        host_.dialogs().ok(shownText(path) + kSmartNotFoundSuffix);
        return false;
    }
    window_.setSmartCaption("Smart File (" + path + ") for Analyzing Uploaded File");
    FixedEditModel& grid = window_.smartGrid();
    grid.setText(head->bytes);
    smart_.SmartPath = path;
    smart_.SmartText = grid.text();
    smart_.SmartSaved = std::move(head->bytes);
    smart_.open = true;
    const std::string& bytes = smart_.SmartSaved;
    const std::size_t at = lineAt(kSmartTemplateLine);
    smart_.SmartTemplate = at + kSmartLine <= bytes.size() ? bytes.substr(at, kSmartLine) : std::string();
    grid.setSelStart(kFirstCaret);
    return true;
}

bool SmartEditor::saveSmart() {
    if (!changed()) return true;
    return saveGridText(smart_.SmartPath, window_.smartGrid(), smart_.SmartText, smart_.SmartSaved, host_.dialogs(), kSmartTemplateLine, kSmartLine);
}

bool SmartEditor::Command1_Click() {
    if (!saveSmart()) return false;
    window_.hideSmart();
    // A running upload goes on with the keywords as they stood at the close;
    // otherwise the keywords are gone until the next load.
    if (!smart_.runUnderWay) smart_.SmartText.clear();
    smart_.open = false;
    window_.smartGrid().setText({});
    return true;
}

std::string SmartEditor::emptyEntry() const {
    if (!smart_.SmartTemplate.empty()) return smart_.SmartTemplate;
    return std::string(kSmartLine - 2, ' ') + "\r\n";
}

void SmartEditor::showText(int caret) {
    FixedEditModel& grid = window_.smartGrid();
    grid.setFrozen(true);
    grid.setText(smart_.SmartText);
    grid.setSelStart(caret + kScrollLines);
    grid.setSelStart(caret);
    grid.setFrozen(false);
    window_.focusSmartGrid();
}

void SmartEditor::Command2_Click() {
    if (!smart_.open) return;
    FixedEditModel& grid = window_.smartGrid();
    const int c = grid.SelStart();
    const int L = c / kSmartLine + 1;
    if (L > kSmartTemplateLine) return;
    smart_.SmartText = grid.text();
    std::string& t = smart_.SmartText;
    // Only the lines the file has move; a short file is not lengthened.
    const int lines = int(t.size() / kSmartLine);
    if (L > lines) return;
    for (int k = std::min(kSmartTemplateLine - 2, lines - 1); k >= L; --k)
        t.replace(lineAt(k + 1), kSmartLine, t, lineAt(k), kSmartLine);
    t.replace(lineAt(L), kSmartLine, emptyEntry());
    showText(c);
}

void SmartEditor::Command3_Click() {
    if (!smart_.open) return;
    FixedEditModel& grid = window_.smartGrid();
    smart_.SmartText = grid.text();
    std::string& t = smart_.SmartText;
    const int L = grid.SelStart() / kSmartLine + 1;
    const int lines = int(t.size() / kSmartLine);
    const int last = std::min(kSmartTemplateLine, lines);
    if (L > last) return;
    for (int k = L + 1; k <= last; ++k) t.replace(lineAt(k - 1), kSmartLine, t, lineAt(k), kSmartLine);
    t.replace(lineAt(last), kSmartLine, emptyEntry());
    showText(int(lineAt(L)) + 1);
}

void SmartEditor::KeyDown(int& KeyCode, int Shift) {
    keys_.keyDownStarts();
    const bool delKey = KeyCode == vbKeyDelete, insKey = KeyCode == vbKeyInsert;
    if ((delKey || insKey) && Shift == vbShiftMask) {
        KeyCode = 0;
        return;
    }
    if (Shift == vbCtrlMask && (delKey || KeyCode == vbKeyD)) {
        KeyCode = 0;
        Command3_Click();
        return;
    }
    if (Shift == vbCtrlMask && (insKey || KeyCode == vbKeyI)) {
        KeyCode = 0;
        Command2_Click();
        return;
    }
    // No change flag here: a save writes what differs from the file. Esc is
    // left to the grid, which does nothing with it.
    (void)keys_.maskedKeyDown(KeyCode, Shift, st_, host_);
}

void SmartEditor::KeyPress(int& KeyAscii) {
    if (smart_.open) {
        if (KeyAscii == vbKeyBack) keys_.backspace();
        else if (KeyAscii >= 32 && KeyAscii <= 126) keys_.type(static_cast<char>(KeyAscii), st_.InsMode == 1);
    }
    KeyAscii = 0;
}

}  // namespace ltc::menu
