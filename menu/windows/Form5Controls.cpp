// The controls of Form5, the upload window: positions and sizes in twips,
// fonts in points, colours as red, green, blue. Each label stands right
// before the first box it names. The category buttons (420 x 300 each) come
// from the placing table of the upload logic.
#include "menu/windows/Form5.h"

namespace ltc::menu {
namespace {

// The background of the day and file labels, given as red, green and blue.
constexpr Rgb LightCyan{128, 255, 255};
// The background of the two facility labels, Label3 and Label5.
constexpr Rgb LightRed{255, 192, 192};
// The background of Command2, which Form5 gives the exit picture.
constexpr Rgb Red{255, 0, 0};
// The font of every row that names one.
constexpr const char* MSS = "MS Sans Serif";

// Rows stop at the last field they need, and the struct's defaults fill the rest; for example,
// Command44 and the run buttons give no font. Text7, Text8 and Text9 are plain text boxes, while
// the other boxes are Overtype. Command44 lies inside Command2: it runs from 7320 to 7455 across
// and from 120 to 315 down, against 6840 to 7680 and 0 to 400.
const ControlSpec kForm5Controls[] = {
    // name        kind                   caption                  x     y     w     h   font  size  bold   back       fore     tool tip
    {"Label1",    Kind::FramedLabel,     "From  File",             0,    0,  960,  285, MSS, 8.25, false, LightCyan},
    {"Text3",     Kind::Overtype,        "",                     960,    0, 3735,  285, MSS, 8.25, false, NoColor, NoColor,
     " c:\\qmt\\revazer\\ is assummed unless path provided.  (Extension Must be Included) "},
    {"Command2",  Kind::GraphicalButton, "",                    6840,    0,  840,  400, MSS, 8.25, false, Red},
    {"Command44", Kind::Button,          "&x",                  7320,  120,  135,  195},
    {"Label2",    Kind::FramedLabel,     "From Begin Menu Days",   0,  360, 1860,  285, MSS, 8.25, false, LightCyan},
    {"Text4",     Kind::Overtype,        "",                    1860,  360,  495,  285, MSS, 8.25, false, NoColor, NoColor,
     " Beginning Menu Day to UpLoad From... IF you are UpLoading Other Active System Menus. "},
    {"Text7",     Kind::TextBox,         "",                    2400,  360,  495,  285},
    {"Label3",    Kind::FramedLabel,     "From Fac #",          3000,  360, 1000,  285, MSS, 8.25, false, LightRed},
    {"Text5",     Kind::Overtype,        "",                    4000,  360,  375,  285},
    {"Label4",    Kind::FramedLabel,     "UpLoad TO Menu Days",    0,  720, 1860,  285, MSS, 8.25, false, LightCyan},
    {"Text1",     Kind::Overtype,        "",                    1860,  720,  495,  285, MSS, 8.25, false, NoColor, NoColor,
     " Beginning Menu Day to UpLoad TO (1-999) "},
    {"Text2",     Kind::Overtype,        "",                    2400,  720,  495,  285, MSS, 8.25, false, NoColor, NoColor,
     " Ending Menu Day to UpLoad TO (1-999) "},
    {"Label5",    Kind::FramedLabel,     "TO Fac #",            3000,  720, 1000,  285, MSS, 8.25, false, LightRed},
    {"Text6",     Kind::Overtype,        "",                    4000,  720,  375,  285},
    {"Command5",  Kind::Button,          "&Next Day",           4560,  480, 1035,  375},
    {"Command1",  Kind::Button,          "&UpLoad Now",         5640,  480, 1155,  375},
    {"Command3",  Kind::Button,          "&Put",                4560,  960,  615,  375},
    {"Command4",  Kind::Button,          "S&Kip",               5220,  960,  600,  375},
    {"Command42", Kind::Button,          "&Back",               5860,  960,  600,  375},
    {"Text8",     Kind::TextBox,         "",                     720, 1080, 3735,  285},
    {"Label6",    Kind::FramedLabel,     "Use Smart File #",    5160, 1440, 1380,  300, MSS, 8.25, false, LightCyan},
    {"Text9",     Kind::TextBox,         "",                    6540, 1440,  375,  300, MSS, 8.25, false, NoColor, NoColor,
     " Smart Files are Lists of Keywords to Search to Determine Menu Category, Meal, or Start of a New Day (#1-5) "},
    {"Command43", Kind::Button,          "&Load",               6960, 1440,  600,  300},
};

}  // namespace

// A span over the static table, valid for as long as the program runs.
std::span<const ControlSpec> form5Controls() { return kForm5Controls; }

}  // namespace ltc::menu
