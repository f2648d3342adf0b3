// The controls of Form3, the copy window: positions and sizes in twips,
// fonts in points. The labels stand right before the boxes they name, so the
// access key of "&TO Day:" lands in Text5. The presets put lunch as 48-78 and
// supper as 88-118, not as the caption's 48-81 and 85-121.
#include "menu/windows/Form3.h"

namespace ltc::menu {
namespace {

// The background of Label1 to Label6, given as red, green and blue.
constexpr Rgb LightCyan{128, 255, 255};
// The background of Command11, the graphical button that Form3 fills with the exit picture.
constexpr Rgb Red{255, 0, 0};
// The font of the labels and of the two large run buttons.
constexpr const char* TNR = "Times New Roman";
// The font of the small preset buttons and of the exit buttons.
constexpr const char* SansSerif = "MS Sans Serif";

// Each row gives name, kind, caption, position and size in twips, then font, size, bold, back
// colour, fore colour and tool tip; a row that stops early leaves the rest of its fields to the
// struct's defaults. Only the FROM line presets have access keys, so Alt+B, Alt+L, Alt+S and Alt+A
// reach Command1 to Command4. Command12 lies inside Command11: it runs from 6240 to 6375 across
// and from 3720 to 3915 down, against 6000 to 6840 and 3600 to 4040. The column and set boxes are
// 255 twips wide, against 495 for the day and line boxes.
const ControlSpec kForm3Controls[] = {
    // name        kind                   caption        x     y     w     h   font   size   bold   back       fore     tool tip
    {"Label1",    Kind::Label,           "From Day:",   360,  360,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text1",     Kind::Overtype,        "",           1440,  360,  495,  285, "CB8",  9.75},
    {"Text2",     Kind::Overtype,        "",           2040,  360,  495,  285, "CB8",  9.75, false, NoColor, NoColor,
     " FROM End Day = FROM Begin Day if Blank "},
    {"Label2",    Kind::Label,           "From Line:", 3720,  360,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text3",     Kind::Overtype,        "",           4800,  360,  495,  285, "CB8",  9.75},
    {"Text4",     Kind::Overtype,        "",           5400,  360,  495,  285, "CB8",  9.75, false, NoColor, NoColor,
     "End Line = Begin Line if Blank"},
    {"Command1",  Kind::Button,          "&Brk",       6000,  360,  375,  255, SansSerif, 8.25, false, NoColor, NoColor,
     " Put Breakfast Line Numbers in From Line Boxes "},
    {"Command2",  Kind::Button,          "&Lch",       6480,  360,  375,  255, SansSerif, 8.25, false, NoColor, NoColor,
     " Put Lunch Line Numbers in From Line Boxes"},
    {"Command3",  Kind::Button,          "&Sup",       6960,  360,  375,  255, SansSerif, 8.25, false, NoColor, NoColor,
     " Put Supper Line Numbers in From Line Boxes"},
    {"Command4",  Kind::Button,          "&ALL",       7440,  360,  375,  255, SansSerif, 8.25, false, NoColor, NoColor,
     " Put 1-129 or Line Numbers to Copy ALL lines of the Menu Day "},
    {"Label3",    Kind::Label,           "Column:",     360,  840,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text9",     Kind::Overtype,        "",           1440,  840,  255,  285, "CB8",  9.75, false, NoColor, NoColor,
     " Beginning and Ending Columns to Copy "},
    {"Text10",    Kind::Overtype,        "",           1800,  840,  255,  285, "CB8",  9.75},
    {"Label4",    Kind::Label,           "Set:",        360, 1320,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text11",    Kind::Overtype,        "",           1440, 1320,  255,  285, "CB8",  9.75, false, NoColor, NoColor,
     " Beginning and Ending Sets to Copy "},
    {"Text12",    Kind::Overtype,        "",           1800, 1320,  255,  285, "CB8",  9.75},
    {"Label5",    Kind::Label,           "&TO Day:",    360, 2520,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text5",     Kind::Overtype,        "",           1440, 2520,  495,  285, "CB8",  9.75},
    {"Text6",     Kind::Overtype,        "",           2040, 2520,  495,  285, "CB8",  9.75, false, NoColor, NoColor,
     "TO End Day = Begin TO Day if Blank"},
    {"Label6",    Kind::Label,           "TO Line:",   3720, 2520,  975,  255, TNR,    9.75, true,  LightCyan},
    {"Text7",     Kind::Overtype,        "",           4800, 2520,  495,  285, "CB8",  9.75, false, NoColor, NoColor,
     " TO Begin Line = FROM Begin Line if Blank "},
    {"Text8",     Kind::Overtype,        "",           5400, 2520,  495,  285, "CB8",  9.75, false, NoColor, NoColor,
     " TO End Line =  FROM End Line if Blank"},
    {"Command5",  Kind::Button,          "Brk",        6000, 2520,  375,  255, SansSerif, 8.25},
    {"Command6",  Kind::Button,          "Lch",        6480, 2520,  375,  255, SansSerif, 8.25},
    {"Command7",  Kind::Button,          "Sup",        6960, 2520,  375,  255, SansSerif, 8.25},
    {"Command8",  Kind::Button,          "ALL",        7440, 2520,  375,  255, SansSerif, 8.25},
    {"Command9",  Kind::Button,          "&Copy Now",  1440, 3600, 1575,  615, TNR,   12,    true},
    {"Command10", Kind::Button,          "S&Witch Now", 3720, 3600, 1575, 615, TNR,   12,    true},
    {"Command11", Kind::GraphicalButton, "",           6000, 3600,  840,  440, SansSerif, 8.25, false, Red},
    {"Command12", Kind::Button,          "&x",         6240, 3720,  135,  195, SansSerif, 8.25},
};

}  // namespace

// The span covers the static array, so it stays valid for the whole run of the program.
std::span<const ControlSpec> form3Controls() { return kForm3Controls; }

}  // namespace ltc::menu
