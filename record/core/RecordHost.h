#pragma once
// How carebook's logic reaches its main window: the record editor (text,
// caret, first visible line, hiding), caption, labels, picture, focus, the
// boxes, the clock and the program's end. form1 implements it; tests script it.
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Colour.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"

namespace ltc::record {

class RecordHost {
public:
    virtual ~RecordHost() = default;

    // ---- RichTextBox1 ----
    virtual const std::string& editorText() const = 0;
    // Replaces the whole text; the caret goes to the top.
    virtual void setEditorText(std::string text) = 0;
    virtual int selStart() const = 0;
    // Moves the caret, scrolling by whole lines only as far as needed.
    virtual void setSelStart(int offset) = 0;
    virtual void setSelLength(int length) = 0;
    // The caret as a one-character selection at offset: setSelStart, then
    // setSelLength 1, in one move of the editor (each key makes two).
    virtual void selectCharacter(int offset) {
        setSelStart(offset);
        setSelLength(1);
    }
    // Replaces the selected bytes (typing, Insert and Delete inside a field
    // give as many bytes as they select); the caret goes after them.
    virtual void setSelText(std::string_view bytes) = 0;
    // selectCharacter(offset), setSelText(bytes), then selectCharacter(next)
    // in one move of the editor: a typed character written over the one at
    // offset, and the caret on the next stop.
    virtual void overtype(int offset, std::string_view bytes, int next) {
        selectCharacter(offset);
        setSelText(bytes);
        selectCharacter(next);
    }
    virtual int firstVisibleLine() const = 0;  // 0-based
    // "Hidden": the editor paints nothing new until shown again.
    virtual void setEditorHidden(bool hidden) = 0;
    virtual void focusEditor() = 0;

    // ---- the window ----
    virtual void showWindow() = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual std::string windowCaption() const = 0;
    virtual void setLabel1(const std::string& text) = 0;
    virtual void setLabel2(const std::string& text) = 0;
    // The resident's picture from the station path, or none for an empty path.
    // False when the file cannot be shown as a picture (then none shows).
    virtual bool setPicture(const std::string& stationPath) = 0;
    // The window and the editor laid out for the station's screen mode, as
    // every reading of the station setup leaves them.
    virtual void layOutWindow() {}

    // A button of the window takes another back colour (the visited sections,
    // the stamps done); it keeps it for the rest of the run.
    virtual void setButtonBackColor(std::string_view name, Rgb color) { (void)name, (void)color; }

    virtual Dialogs& dialogs() = 0;
    virtual DateTime now() = 0;

    // ---- the launcher ----
    // Starts the program (a station path) with the variables of environment
    // set for it, and waits for it to end; the window neither repaints nor
    // takes input meanwhile. The exit code, -1 when it could not start.
    virtual int runProgram(const std::string& stationPath, const ChildEnvironment& environment) {
        return ExecCmd(stationPath, std::nullopt, environment);
    }
    // One of carebook's own dialogs by name ("Meds", "ICD9", "Form2", "GetRP"):
    // made visible and shown, given the focus, its lists or settings loaded.
    virtual void openDialog(const std::string& /*name*/) {}
};

}  // namespace ltc::record
