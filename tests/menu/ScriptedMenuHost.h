#pragma once
// The one scripted window for the menu tests and the benchmarks: it holds the
// grid's model and scripted dialogs, answers the start-up's questions as the
// test sets them and records every call the logic makes, in order.
#include <optional>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu::test {
using namespace ltc::test;

struct ScriptedMenuHost : MenuHost {
    FixedEditModel model;
    ScriptedDialogs dlg{"Menu Planning Program"};

    // What the start-up is told.
    bool duplicate = false;
    std::vector<std::string> printers;
    int defaultPrinter = 0;
    std::optional<DateTime> clock;  // the station's clock when empty

    // What the logic did, in order: "caption", "boxes", "showMainWindow",
    // "focusGrid", "instance", "size WxH", "Text22", "signature", "printers",
    // "Combo1", "layout", "quit <code>". With a state to watch, a caption is
    // recorded as "caption <text>".
    std::vector<std::string> calls;
    const MenuState* watched = nullptr;
    ScreenLayout layout;
    std::string text22, picture = "unset";
    std::vector<std::string> listed;
    int focused = 0;
    int quitCode = -1;

    ScriptedMenuHost() = default;
    explicit ScriptedMenuHost(const MenuState& st) : watched(&st) {}
    // Dialogs of this program title answering these, in order.
    explicit ScriptedMenuHost(std::string programTitle, std::vector<std::string> answers = {},
                              const MenuState* st = nullptr)
        : dlg(std::move(programTitle), std::move(answers)), watched(st) {}

    // The calls named name (or beginning with "name ").
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls)
            if (c == name || c.rfind(name + " ", 0) == 0) ++n;
        return n;
    }
    // The calls without the ones the window only shows.
    std::vector<std::string> without(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            bool drop = false;
            for (const char* n : names)
                if (c == n || c.rfind(std::string(n) + " ", 0) == 0) drop = true;
            if (!drop) out.push_back(c);
        }
        return out;
    }

    FixedEditModel& grid() override { return model; }
    Dialogs& dialogs() override { return dlg; }
    void captionChanged() override { calls.push_back(watched ? "caption " + watched->Caption : "caption"); }
    void boxesChanged() override { calls.push_back("boxes"); }
    void showMainWindow() override { calls.push_back("showMainWindow"); }
    void focusGrid() override {
        calls.push_back("focusGrid");
        ++focused;
    }
    void openPreview() override { calls.push_back("openPreview"); }
    bool forwardToRunningInstance() override {
        calls.push_back("instance");
        return duplicate;
    }
    void sizeWindow(int w, int h) override { calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
    void setText22(const std::string& t) override {
        calls.push_back("Text22");
        text22 = t;
    }
    void showSignature(const std::string& p) override {
        calls.push_back("signature");
        picture = p;
    }
    std::vector<std::string> printerNames() override {
        calls.push_back("printers");
        return printers;
    }
    int defaultPrinterIndex() override { return defaultPrinter; }
    void fillPrinterList(const std::vector<std::string>& n) override {
        calls.push_back("Combo1");
        listed = n;
    }
    void layOut(const ScreenLayout& l) override {
        calls.push_back("layout");
        layout = l;
    }
    DateTime now() override { return clock ? *clock : clockNow(); }
    void quit(int code) override {
        calls.push_back("quit " + std::to_string(code));
        quitCode = code;
    }
};

}  // namespace ltc::menu::test
