// The controls of Form1, the main window: positions and sizes in twips,
// fonts in points, colours as red, green, blue. Each label stands right
// before the box it names, so its access key ("&DAY", "S&Et") lands there.
// The special message Text5 is a multi-line box that Form1 adds itself
// (0,3600, 6375x1095, Thin1 9.75, vertical scroll bar); the grid's size comes
// from the screen mode at start-up. The search box Text8 types over the
// character at its caret from its own key-down, before Enter, Esc or F1 act.
#include <array>
#include <string_view>

#include "menu/windows/Form1.h"

namespace ltc::menu {
namespace {

// Each colour backs specific controls. LightGreen backs the print button, Red backs Command13,
// Yellow backs the day and set boxes, LightCyan backs the labels and check boxes, and Pink backs
// the facility label.
constexpr Rgb LightGreen{128, 255, 128};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb LightCyan{128, 255, 255};
constexpr Rgb Pink{255, 192, 192};
// TNR is the face of the DAY and SEt labels and of the print range boxes Text3, Text4, Text6 and
// Text7. TIF is used only by the day and set boxes Text1 and Text2.
constexpr const char* TNR = "Times New Roman";
constexpr const char* TIF = "Temp Installer Font";

// Positions are in twips, at 1440 to the inch, so the 540 wide print button is 0.375 inch across.
// The grid's 9528x4800 is only its designed size. Command13 and the "&x" button Command3 share the
// origin 8760,0, so the 240x225 button covers the top-left corner of the 780x375 red one. Text6,
// Text11, Text12 and Text13 start with a caption of "2" or "1", which is the box's first text.
// Entries that stop early leave the remaining columns to ControlSpec's own defaults.
const ControlSpec kForm1Controls[] = {
    // name        kind                   caption        x     y     w     h   font   size   bold   back        fore     tool tip
    {"Command1",  Kind::GraphicalButton, "&Print",        0,    0,  540,  330, "cb11", 9.75, false, LightGreen},
    {"Command2",  Kind::Button,          "&MI Lists",  1224,  408,  672,  312, "CB2",  9.75},
    {"Command13", Kind::GraphicalButton, "",           8760,    0,  780,  375, "CB8",  9.75, false, Red},
    {"Command3",  Kind::Button,          "&x",         8760,    0,  240,  225, "CB8", 11.25},
    {"Command4",  Kind::Button,          "&Srch",      1992,  408,  444,  312, "CB2",  9.75},
    {"Command5",  Kind::Button,          "F1=Sp&Read", 4200,  744,  885,  312, "CB8",  9.75},
    {"Command6",  Kind::Button,          "&Copy",         0,  768,  495,  288, "CB2",  9.75},
    {"Command7",  Kind::Button,          "Blan&K Out", 8304,  744,  795,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Blank Out or ERASE the Current Line "},
    {"Command8",  Kind::Button,          "&Index",     6720,  744,  516,  312, "CB8",  9.75},
    {"Command9",  Kind::Button,          "&UpLoad",    7692,  744,  615,  312, "CB8",  9.75},
    {"Command10", Kind::Button,          "Em&ail",        0,  408,  495,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Email Menu Days according to Print Settings "},
    {"Command11", Kind::Button,          "N&utrAn",     528,  408,  672,  312, "CB8",  9.75},
    {"Command12", Kind::Button,          "Pre&View",  11160,  720,  720,  375, "CB8",  9.75},
    {"Command14", Kind::Button,          "&Tmp",       7224,  744,  468,  312, "CB8",  9.75},

    {"Label1",    Kind::CentredLabel,    "&DAY",       4800,    0,  450,  330, TNR,    9.75, true,  LightCyan},
    {"Text1",     Kind::Overtype,        "",           5280,    0,  456,  330, TIF,    9.75, false, Yellow, NoColor,
     " Menu Day Number to View (1-999)  Ctrl - Left & Right Arrow Moves Down and Up One Day "},
    {"UpDown1",   Kind::Spinner,         "",           5760,    0,  240,  375},
    {"Label3",    Kind::CentredLabel,    "S&Et",       6084,    0,  375,  330, TNR,    9,    true,  LightCyan},
    {"Text2",     Kind::Overtype,        "",           6480,    0,  240,  345, TIF,    9.75, false, Yellow, NoColor,
     " Set Number to View (1-9)  Ctrl - Up and Down Arrow Moves Up and Down One Set  "},
    {"UpDown2",   Kind::Spinner,         "",           6720,    0,  240,  375},
    {"Text3",     Kind::Overtype,        "",            552,    0,  420,  330, TNR,    9.75, false, NoColor, NoColor,
     " Beginning Menu Day Number to Print "},
    {"Text4",     Kind::Overtype,        "",            960,    0,  420,  330, TNR,    9.75, false, NoColor, NoColor,
     " Ending Day Number to Print"},
    {"Text6",     Kind::Overtype,        "2",          1380,    0,  375,  330, TNR,    9.75, false, NoColor, NoColor,
     "To Set # (Ending Set # to Print To. (Usually 2-4)"},
    {"Label2",    Kind::CentredLabel,    "Fac #",      8232,  405,  552,  285, "MS Sans Serif", 8.25, true, Pink, NoColor,
     " Facility Number of the Menu to Use ( Usually 1 ) "},
    {"Text7",     Kind::Overtype,        "",           8784,  384,  432,  330, TNR,    9.75, true,  NoColor, NoColor,
     " Facility Number for Alternate Menu -  Usually 1 "},
    {"Text8",     Kind::TextBox,         "",           2460,  408, 1695,  312, "CB10", 9.75, false, NoColor, NoColor,
     " Type in All or Partial Name of a Menu Item to Search the Menu Item List For Spreading Across the Menu "},
    {"Text9",     Kind::TextBox,         "",           2460,  744, 1695,  315, "CB8",  9.75},
    {"Text10",    Kind::TextBox,         "",           9120,  744,  432,  330, "Thin", 9.75, true,  NoColor, NoColor,
     " Line Number of Red Line "},
    {"Label4",    Kind::CentredLabel,    "Start Day/Wk/Diet", 4464, 432, 1248, 255, "CB8", 9.75, false, LightCyan},
    {"Text11",    Kind::Overtype,        "1",          5748,  408,  240,  315, "Thin", 9.75, true,  NoColor, NoColor,
     " Weekday to Start Printing Display Menus 1-Sun 2-Mon 3-Tue 4-Wed  5-Thu 6-Fri 7-Sat) "},
    {"Text12",    Kind::Overtype,        "1",          6000,  408,  240,  312, "Thin", 9.75, true,  NoColor, NoColor,
     " Week Number to Start Printing Display Menus (1-9) "},
    {"Text13",    Kind::Overtype,        "1",          6288,  408,  240,  315, "Thin", 9.75, true,  NoColor, NoColor,
     " Diet Column to Use in Printing Display Menus (1-7) "},
    {"Label5",    Kind::CentredLabel,    "Start Date", 6552,  432,  888,  270, "cb11", 9,    false, LightCyan},
    {"Text14",    Kind::Overtype,        "",           7440,  408,  744,  312, "Thin", 9.75, true,  NoColor, NoColor,
     " Start Date to Print Display Menus "},
    {"Text15",    Kind::Overtype,        "",           5100,  744,  300,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Beginning Line Number to Re-Spread "},
    {"Text16",    Kind::Overtype,        "",           5400,  744,  375,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Ending Line Number to Re-Spread (1-130) "},
    {"Label6",    Kind::CentredLabel,    "Top/Lft",     504,  768,  600,  264, "cb11", 9,    false, LightCyan},
    {"Text17",    Kind::Overtype,        "",           1104,  768,  396,  288, "CB2",  9.75, false, NoColor, NoColor,
     " Top Margin Shift in Twips "},
    {"Text18",    Kind::Overtype,        "",           1500,  768,  408,  264, "CB2",  9.75, false, NoColor, NoColor,
     " Left Margin Shift in Twips "},
    {"Text19",    Kind::Overtype,        "",           9600,  744, 1455,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Dietitian License Number or other Signature Information "},
    {"Text20",    Kind::Overtype,        "",           5760,  744,  495,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Beginning Menu Day Number (1-999) to Re-Spread "},
    {"Text21",    Kind::Overtype,        "",           6252,  744,  495,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Ending Menu Day to Re-Spread (1-999)  (IF BLANK THEN SAME AS BEGIN DAY)"},
    {"Text22",    Kind::Overtype,        "",           9600,  420,  735,  312, "CB8",  9.75, false, NoColor, NoColor,
     " Date to Place in Upper Rt Corner of Menu after Dietitian Signature "},
    {"Check1",    Kind::CheckBox,        "&House",     2532,   48,  675,  288, "CB8",  9.75, false, LightCyan, NoColor,
     " Print House Items  (Starred Items)  ONLY "},
    {"Check2",    Kind::CheckBox,        "PutScoop Si&zes", 3240, 0, 840,  360, "CB2",  9,    false, LightCyan, NoColor,
     "  Print Scoop Sizes on the Spread Sheet "},
    {"Check3",    Kind::CheckBox,        "&FF",        4200,   48,  480,  312, "CB2",  9.75, false, LightCyan, NoColor,
     " Display Finger Foods Version of Menu and Menu Item Lists "},
    {"Check4",    Kind::CheckBox,        "&Display",   1800,   48,  684,  255, "CB2",  9,    false, LightCyan, NoColor,
     " Check to Print Week at a Glance Display Menu "},
    {"Combo1",    Kind::ComboBox,        "Combo1",     7020,    0, 1740,  330, "CB8",  9.75},
    {"Image1",    Kind::Image,           "",           9600,    0, 1920,  384},
    {"RichTextBox1", Kind::Editor,       "",              0, 1080, 9528, 4800, "MonoG", 9,   true},
};

// These 17 boxes are the ones whose text is centred. Text5, Text8, Text9, Text19 and Text22 are
// left out, so form1BoxCentred gives false for them. The array's length must be changed by hand
// whenever a name is added here.
constexpr std::array<std::string_view, 17> kCentred = {
    "Text1", "Text2", "Text3", "Text4", "Text6", "Text7", "Text10", "Text11", "Text12",
    "Text13", "Text14", "Text15", "Text16", "Text17", "Text18", "Text20", "Text21",
};

}  // namespace

// The span covers the whole static table, so callers may keep it for the program's life and walk
// it in the window's order.
std::span<const ControlSpec> form1Controls() { return kForm1Controls; }

// The search is a linear, case-sensitive scan of at most 17 names. "Text1" is found, but "text1"
// and "Text5" both return false.
bool form1BoxCentred(std::string_view name) {
    for (auto n : kCentred)
        if (n == name) return true;
    return false;
}

}  // namespace ltc::menu
