#pragma once
// The start-up of mealplot, step by step, as plain logic: the window side
// (single instance, sizes, the printer list, the layout, the grid) sits behind
// MenuHost so the order and its stops can be tested without a window.
#include <string>
#include <vector>

#include "platform/core/Clock.h"

namespace ltc::menu {

struct MenuState;
class MenuHost;

// Which dietitian's signature the day's sheets carry.
struct SignatureChoice {
    std::string SigInit;   // empty when no signature is used today
    int SigOK = 0;         // 1: a picture of SigInit and the time digit exists
    std::string picture;   // station path of that picture, empty when none
};

// The digit taken from the time of day: the seventh character of the clock's
// time text ("h:mm:ss AM"), a non-digit reading as 0.
int timeDigit(const DateTime& now);

// FSig.kpr in slot 23 means "kpr"; otherwise signa.<FacCode> names the
// initials, but only for the day it is dated. The picture is
// <slot 12>\SIG\<initials><digit>.jpg, else .bmp.
SignatureChoice chooseSignature(const std::string& slot23, const std::string& slot12,
                                const std::string& facCode, const DateTime& now);

// The window and grid sizes of a screen mode, in twips.
struct ScreenLayout {
    int windowWidth = 0;   // twips
    int gridWidth = 0;     // twips
    int gridHeight = 0;    // twips
    int text5Top = 0;      // twips
    int text5Width = 0;    // twips
    int text5Height = 0;   // twips
    int GridRows = 0;      // grid lines shown at once
    double gridWidthUnits = 0;  // character cells across (Mupd marks that many less six)
};
// Modes other than 2 and 3 lay out as mode 1.
ScreenLayout layoutFor(int ScrMode);

inline constexpr int kMainWindowX = 60;       // twips
inline constexpr int kMainWindowY = 345;      // twips
inline constexpr int kMainWindowWidth = 15840;   // twips
inline constexpr int kMainWindowHeight = 12240;  // twips
inline constexpr int kGridTop = 1080;         // twips

enum class StartUpOutcome {
    Running,            // the current day is in the grid
    DuplicateInstance,  // another copy came forward; nothing was touched
    NoSetupFile,        // "Cannot Find Setup File" shown
    BrokenSetup,        // a setup file that cannot serve mealplot: its problem shown
    NoDietFile,         // the diet file message shown
    NoTemplate,         // the template message shown
};

// Steps in order: single instance, size, station setup, Text22, signature,
// LineLen, printers, diet file check, layout, the current day. Every stop
// before the grid is loaded has shown its message.
StartUpOutcome runStartUp(MenuState& state, MenuHost& host);

}  // namespace ltc::menu
