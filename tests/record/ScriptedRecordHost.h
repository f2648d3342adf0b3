#pragma once
// carebook's host for tests: the editor is a FixedEditModel with the rows of
// the screen mode, boxes are scripted, and what the window would show is
// kept for the test to look at.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record::test {

// Scripted boxes that can act when a box comes up (mend a fault, then answer).
class ActingDialogs : public ScriptedDialogs {
public:
    ActingDialogs() : ScriptedDialogs("carebook") {}
    std::function<void(std::string_view text)> onBox;
    Answer message(BoxKind kind, std::string_view text, std::string_view title = {}) override {
        if (onBox) onBox(text);
        return ScriptedDialogs::message(kind, text, title);
    }
};

class ScriptedRecordHost : public RecordHost {
public:
    explicit ScriptedRecordHost(int rows = 18) { model.setVisibleRows(rows); }

    const std::string& editorText() const override { return model.text(); }
    void setEditorText(std::string text) override {
        model.setText(std::move(text));
        ++textsSet;
    }
    int selStart() const override { return model.SelStart(); }
    void setSelStart(int offset) override { model.setSelStart(offset); }
    void setSelLength(int length) override { model.setSelLength(length); }
    void selectCharacter(int offset) override { model.select(offset, 1); }
    void setSelText(std::string_view bytes) override { model.setSelText(bytes); }
    void overtype(int offset, std::string_view bytes, int next) override { model.replaceAt(offset, bytes, next, 1); }
    int firstVisibleLine() const override { return model.firstVisibleLine(); }
    void setEditorHidden(bool hidden) override { model.setFrozen(hidden); }
    void focusEditor() override { ++focused; }
    void showWindow() override { ++shown; }
    void setCaption(const std::string& c) override { caption = c; }
    std::string windowCaption() const override { return caption; }
    void setLabel1(const std::string& t) override { label1 = t; }
    void setLabel2(const std::string& t) override { label2 = t; }
    bool setPicture(const std::string& path) override {
        picture = path;
        ++picturesSet;
        return true;
    }
    void setButtonBackColor(std::string_view name, Rgb color) override { buttonColors[std::string(name)] = color; }
    Dialogs& dialogs() override { return boxes; }
    DateTime now() override { return clock; }
    // The program really runs; what the window showed while it ran is kept.
    struct ProgramRun {
        std::string program;
        std::string caption;
        int focusedBefore;
        int holdState;
        ChildEnvironment environment;
    };
    int runProgram(const std::string& path, const ChildEnvironment& environment) override {
        runs.push_back({path, caption, focused, state ? state->HoldState : 0, environment});
        return RecordHost::runProgram(path, environment);
    }
    void openDialog(const std::string& name) override { dialogsOpened.push_back(name); }

    FixedEditModel model;
    ActingDialogs boxes;
    DateTime clock{2026, 12, 15, 9, 30, 0};
    std::string caption, label1, label2, picture;
    std::map<std::string, Rgb> buttonColors;  // the colours buttons were given
    int shown = 0, focused = 0, textsSet = 0, picturesSet = 0;
    std::vector<ProgramRun> runs;
    std::vector<std::string> dialogsOpened;
    const RecordState* state = nullptr;  // when set, what the launcher holds is noted at each run
};

}  // namespace ltc::record::test
