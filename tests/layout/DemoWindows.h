#pragma once
// Every window of the three programs as the demo station opens it, in one of
// the station's screen modes: mealplot's main window, preview and tool
// windows, carebook's record window (with its food categories shown) and its
// dialogs, sipcalc's worksheet window. Each is shown and handed to the
// caller in turn; the programs end when the walk is done.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "FixtureStation.h"

namespace ltc::test {

// A copy of the demo station with its screen mode (setup record 200, column
// 9) set, on the day its dietitian's signature is dated, with a folder for
// the prints.
struct DemoStation {
    FixtureStation st;
    ScopedEnv now;
    std::filesystem::path prints;
    explicit DemoStation(int scrMode);
};

struct DemoWindow {
    std::string program;  // "mealplot", "carebook", "sipcalc"
    std::string name;     // the window's name ("Form1", "ICD9", ...)
    QWidget* window;
};

// The programs whose windows forEachDemoWindow opens.
inline constexpr const char* kDemoPrograms[] = {"mealplot", "carebook", "sipcalc"};

// Lays a copy of the demo station with the screen mode given (1-3), opens
// every window of the program and calls visit for each, shown.
void forEachDemoWindow(const std::string& program, int scrMode, const std::function<void(const DemoWindow&)>& visit);

}  // namespace ltc::test
