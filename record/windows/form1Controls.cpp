/*
 * Lays out form1 as a fixed table of ControlSpec rows, one per control: its name, kind, caption,
 * place and size in twips, font, boldness and, on some rows, colours and a tooltip text. Six rows
 * of launch buttons fill the top of the window, each row 390 twips below the last, and the editor
 * starts at 2400, below the sixth row's bottom edge at 2325. The header exports the table with its
 * row count.
 */
#include "record/windows/form1Controls.h"

namespace ltc::record {

namespace {
// Each colour is a single hex value in the form Rgb::fromVb reads; in this table a colour other
// than NoColor is only ever given as the back of a GraphicalButton row.
constexpr Rgb kOrange = Rgb::fromVb(0x0080FF);
constexpr Rgb kGreen = Rgb::fromVb(0x80FF80);
// Only the exit button Command11 takes this colour.
constexpr Rgb kRed = Rgb::fromVb(0x0000FF);
// The starting back of "Check&\MDS"; the start-up sets the MDS button's colour afterwards.
constexpr Rgb kWhite = Rgb::fromVb(0xFFFFFF);
}  // namespace

// Places in twips; the start-up's controls and "N&0 Cats" at their design
// places (character cells of 120 x 240 twips). The other buttons stand in
// rows above the editor, clear of one another: "N&0 Cats" (2040,480) takes
// the middle of the second and third rows' third and fourth places, so
// "Fac Ac&Quired" ends the first row and "&4-Catheter" and "&5-Restraint"
// end the second.
const ControlSpec kForm1Controls[] = {
    // name            kind                   caption         x     y     w     h   font              size  bold  back
    {"RichTextBox1", Kind::Editor,          "",              0, 2400, 9960, 5760, "MonoG",          12,   true},
    {"Label1",       Kind::Label,           "",           9360,    0,  276,  240, "MS Sans Serif",  8.25, true},
    {"Label2",       Kind::Label,           "",           9720, 2040, 2175,  255, "MS Sans Serif",  8.25, false},
    {"Image1",       Kind::Image,           "",           9720,    0, 2175, 1935},
    {"Command27",    Kind::Button,          "&1",          120, 6600,  255,  255, "MS Sans Serif",  8.25, true},
    {"Command28",    Kind::Button,          "&2",          480, 6600,  255,  255, "MS Sans Serif",  8.25, true},
    {"Command29",    Kind::Button,          "&3",          840, 6600,  255,  255, "MS Sans Serif",  8.25, true},
    {"Command49",    Kind::GraphicalButton, "Check&\\MDS", 7440, 1920,  975,  375, "MS Sans Serif",  8.25, true,  kWhite},
    {"Command11",    Kind::GraphicalButton, "",           8676, 1920,  816,  375, "MS Sans Serif",  8.25, false, kRed},
    {"Command52",    Kind::Button,          "&x",         8880, 2040,  255,  225, "MS Sans Serif",  8.25, true},
    {"Command33",    Kind::Button,          "N&0 Cats",   2040,  480,  975,  375, "MS Sans Serif",  8.25, true, NoColor, NoColor,
     " Mark Which Categories of Foods This Resident Does Not Like "},
    {"Command42", Kind::Button, "UnD&o", 0, 0, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command1", Kind::Button, "F1=CpSch", 925, 0, 900, 375, "MS Sans Serif", 8.25, true, NoColor, NoColor,
     " Jump to Resident's Care Plan Schedule Section of Bedfolio "},
    {"Command2", Kind::GraphicalButton, "F2=Wgts", 1850, 0, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command3", Kind::Button, "F3=Admit", 2775, 0, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command4", Kind::GraphicalButton, "F4=Labs", 3700, 0, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command5", Kind::GraphicalButton, "F5=Skin", 4625, 0, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command8", Kind::Button, "F8=Restrv", 5550, 0, 900, 375, "MS Sans Serif", 8.25, true, NoColor, NoColor,
     " Input or Edit Resident's Restorative Program Enrollment "},
    {"Command9", Kind::Button, "F9=Likes", 6475, 0, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command10", Kind::Button, "F10=Meals", 0, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command17", Kind::Button, "F11=Vital", 925, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command34", Kind::Button, "Fac Ac&Quired", 7400, 0, 900, 375, "MS Sans Serif", 8.25, true, NoColor, NoColor,
     " Jump to Section of Bedfolio to Enroll as Facility Acquired Decub and/or Preventative Measures "},
    {"Command35", Kind::Button, "&4-Catheter", 7400, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command36", Kind::Button, "&5-Restraint", 8325, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command18", Kind::Button, "F12=PrCp", 3700, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command19", Kind::Button, "ST&/OT/Hsp", 4625, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command20", Kind::Button, "&8-RAPs", 5550, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command21", Kind::Button, "&TubeFdng", 6475, 390, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command23", Kind::Button, "AmpIB&WR", 0, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command24", Kind::Button, "&ResetTP", 925, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command25", Kind::Button, "Make &CP Sched", 3700, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command26", Kind::Button, "Qk Tol&/Nur", 4625, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command30", Kind::Button, "Fluid R&es", 5550, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command31", Kind::Button, "TF P&Lan", 6475, 780, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command32", Kind::Button, "&9-Restore", 0, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command48", Kind::Button, "Adapti&ve Eq", 925, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command53", Kind::Button, "&Fax", 1850, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command54", Kind::Button, "Care &Plan", 2775, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command37", Kind::Button, "Section &K", 3700, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command38", Kind::Button, "Addendum&,", 4625, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command39", Kind::Button, "I/O Rec&;", 5550, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command40", Kind::Button, "E&-Mail", 6475, 1170, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command43", Kind::Button, "&BLS", 0, 1560, 440, 375, "MS Sans Serif", 8.25, true},
    {"Command44", Kind::Button, "L&S", 460, 1560, 440, 375, "MS Sans Serif", 8.25, true},
    {"Command45", Kind::Button, "&12h", 925, 1560, 290, 375, "MS Sans Serif", 8.25, true},
    {"Command46", Kind::Button, "1&3h", 1230, 1560, 290, 375, "MS Sans Serif", 8.25, true},
    {"Command47", Kind::Button, "1&h", 1535, 1560, 290, 375, "MS Sans Serif", 8.25, true},
    {"Command6", Kind::GraphicalButton, "F6=Risk", 1850, 1560, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command7", Kind::Button, "F7=Comnt", 2775, 1560, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command12", Kind::Button, "&Meds", 3700, 1560, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command13", Kind::Button, "D&iagnosis", 4625, 1560, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command14", Kind::GraphicalButton, "Verify Diet", 5550, 1560, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command15", Kind::GraphicalButton, "Verify Cog/Fed", 6475, 1560, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command16", Kind::GraphicalButton, "CompTest", 0, 1950, 900, 375, "MS Sans Serif", 8.25, true, kOrange},
    {"Command22", Kind::Button, "Assesme&nt", 925, 1950, 900, 375, "MS Sans Serif", 8.25, true},
    {"Command50", Kind::GraphicalButton, "Ctrl-Insert", 1850, 1950, 900, 375, "MS Sans Serif", 8.25, true, kGreen},
    {"Command51", Kind::GraphicalButton, "Ctrl-Delete", 2775, 1950, 900, 375, "MS Sans Serif", 8.25, true, kGreen},
};

// std::size takes the count from the array itself, so adding or removing a row in kForm1Controls
// updates the exported count with no second edit. For example, Command3 sits at 2775 = 3 × 925,
// because each place in a row is a 900-twip button plus a 25-twip gap. The rows fall at y = 0,
// 390, 780, 1170, 1560 and 1950, since each is 375 twips high with a 15-twip gap. In the fifth row
// "&BLS" and "L&S" (440 each) and the three 290-twip hour buttons split the first two places: 925
// + 3 × 290 + 2 × 15 ends at 1825, like a 900-wide button. Rows that stop early (Image1, the
// editor) leave their remaining ControlSpec members to their defaults. On rows with a tooltip,
// NoColor fills both colour fields so that the text lands in the tooltip's place.
const std::size_t kForm1ControlCount = std::size(kForm1Controls);

}  // namespace ltc::record
