#include "fluid/windows/Form1Controls.h"

namespace ltc::fluid {

namespace {
constexpr Rgb kGreen = Rgb::fromVb(0x80FF80);
constexpr Rgb kRed = Rgb::fromVb(0x0000FF);
}  // namespace

// The editor's size is set when the worksheet is opened, by screen mode.
const ControlSpec kForm1Controls[] = {
    // name            kind                   caption        x     y     w     h   font               size  bold  back
    {"Command1",     Kind::GraphicalButton, "&Print ",     120,    0, 1050,  345, "Times New Roman", 8.25, true,  kGreen},
    {"Command4",     Kind::Button,          "&ReSet",     1320,    0, 1095,  345, "Times New Roman", 9,    true},
    {"Command2",     Kind::GraphicalButton, "Print &Sign",2640,    0, 1455,  375, "Times New Roman", 9.75, true,  kGreen},
    {"Command6",     Kind::GraphicalButton, "",           6240,    0,  840,  400, "MS Sans Serif",   8.25, false, kRed},
    {"Command3",     Kind::Button,          "&x",         6660,  120,  255,  165, "Times New Roman", 8.25, true},
    {"Combo1",       Kind::ComboBox,        "",            120,  480, 2220,  330, "Mono2",           8.25, false},
    {"RichTextBox1", Kind::Editor,          "",            120, 1080, 9840, 5280, "MonoG",           9,    true},
};

const std::size_t kForm1ControlCount = std::size(kForm1Controls);

}  // namespace ltc::fluid
