// The controls of Form7, the e-mail pages window: positions and sizes in
// twips, fonts in points, colours as red, green, blue. Each label stands
// right before the first box it names, so its access key lands there. The
// boxes centre their text and select one character after every change.
#include "menu/windows/Form7.h"

namespace ltc::menu {
namespace {

constexpr Rgb LightYellow{255, 255, 192};
constexpr Rgb Red{255, 0, 0};
constexpr const char* MSS = "MS Sans Serif";

const ControlSpec kForm7Controls[] = {
    // name       kind                   caption                    x     y     w     h   font  size  bold   back
    {"Label1",   Kind::CentredLabel,    "&Days",                  240,  240,  615,  375, MSS,  9.75, true,  LightYellow},
    {"Text1",    Kind::TextBox,         "",                       960,  240,  495,  375},
    {"Text2",    Kind::TextBox,         "",                      1560,  240,  495,  375},
    {"Label2",   Kind::CentredLabel,    "&Sets",                 2400,  240,  615,  375, MSS,  9.75, true,  LightYellow},
    {"Text3",    Kind::TextBox,         "",                      3120,  240,  375,  375},
    {"Text4",    Kind::TextBox,         "",                      3600,  240,  375,  375},
    {"Label3",   Kind::CentredLabel,    "C&olumn",               4320,  240,  975,  375, MSS,  9.75, true,  LightYellow},
    {"Text5",    Kind::TextBox,         "",                      5400,  240,  375,  375},
    {"Check1",   Kind::CheckBox,        "&Menu",                  240,  720, 1815,  255, MSS,  8.25, false, LightYellow},
    {"Check2",   Kind::CheckBox,        "&Nutritional Analysis",  240, 1080, 1815,  255, MSS,  8.25, false, LightYellow},
    {"Check3",   Kind::CheckBox,        "Nut. Anal. S&ummary",    240, 1440, 1815,  255, MSS,  8.25, false, LightYellow},
    {"Command1", Kind::Button,          "&Create Email",         2520,  840, 1815,  495, MSS,  9.75, true},
    {"Command2", Kind::GraphicalButton, "",                      4920,  840,  840,  400, MSS,  9.75, true,  Red},
    {"Command3", Kind::Button,          "&x",                    5280,  960,  135,  195},
};

}  // namespace

std::span<const ControlSpec> form7Controls() { return kForm7Controls; }

}  // namespace ltc::menu
