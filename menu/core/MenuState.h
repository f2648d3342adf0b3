#pragma once
// The program-wide values of mealplot: one instance, owned by the program and
// handed by reference to the logic and the windows. No logic lives here.
#include <cstdint>
#include <string>
#include <vector>

#include "common/StationSetup.h"

namespace ltc::menu {

// The boxes of the four windows whose contents MenuSet keeps (plus the other
// boxes of the main window that the logic fills). A window binds its controls
// to these texts: it writes a control's text here whenever it changes, and
// takes the texts back whenever the logic calls MenuHost::boxesChanged
// (after every getset).
// Check boxes hold 0 clear, 1 checked, 2 grey; spinners hold their value.
struct Form1Boxes {
    std::string Text1 = "1";   // menu day to view
    std::string Text2 = "1";   // set to view
    std::string Text3, Text4;  // first and last day to print
    std::string Text5;         // the special message (lines joined with CR LF)
    std::string Text6 = "2";   // last set to print
    std::string Text7;         // "Fac #": digit of the alternate menu facility
    std::string Text8, Text9;  // search text and search hit
    std::string Text10;        // line number of the caret line
    std::string Text11 = "1", Text12 = "1", Text13 = "1";  // display menus weekday, week, diet
    std::string Text14;        // display menus start date
    std::string Text15, Text16;  // first and last line to re-spread
    std::string Text17, Text18;  // display-menu shifts (twips)
    std::string Text19;        // signature text
    std::string Text20, Text21;  // first and last day to re-spread
    std::string Text22;        // date after the dietitian's signature
    int Check1 = 0;            // "&House"
    int Check2 = 0;            // "PutScoop Si&zes"
    int Check3 = 0;            // "&FF"
    int Check4 = 0;            // "&Display"
    int UpDown1 = 1;           // day spinner
    int UpDown2 = 1;           // set spinner
    std::string Combo1;        // device name of the program's printer
};

struct Form5Boxes {            // text menu upload
    std::string Text1, Text2;  // first and last day to upload to
    std::string Text3;         // "From  File"
    std::string Text4;         // first day to upload from
    std::string Text5;         // "From Fac #"
    std::string Text6;         // "TO Fac #"
    std::string Text7;         // last day to upload from
    std::string Text9;         // smart file number
    std::string Text8;         // the upload line waiting for a decision (not stored)
};

struct Form7Boxes {            // e-mail pages
    std::string Text1, Text2;  // first and last day
    std::string Text3, Text4;  // first and last set
    std::string Text5;         // "C&olumn"
    int Check1 = 0;            // "&Menu"
    int Check2 = 0;            // "&Nutritional Analysis"
    int Check3 = 0;            // "Nut. Anal. S&ummary"
};

struct Form8Boxes {            // preview
    std::string Text1, Text2;  // left and top margin (twips, signed)
    std::string Text3;         // "Menu Title"
    std::string Text4;         // menu day to display
    std::string Text5;         // start day for week and weekday
    std::string Text6;         // weekday to start
    std::string Text7, Text8;  // first and last day to print
    std::string Text9;         // last set to print
    std::string Text10;        // "&Ver"
    int Check1 = 0;            // "Portions on Non-Calc Diets"
    int UpDown1 = 1;           // day spinner
};

struct SettingsBoxes {
    Form1Boxes Form1;
    Form5Boxes Form5;
    Form7Boxes Form7;
    Form8Boxes Form8;
};

struct MenuState {
    // Station setup (setfac). FacCode, FacName, FolderTab, StationStr and
    // ScrMode are read from here: Setup.FacCode, Setup.slot(6), Setup.ScrMode.
    StationSetup Setup;

    SettingsBoxes Boxes;

    // Current day and set, as the main window's boxes name them.
    int DayNo = 1;
    std::string DayText = "1";
    int SetNo = 1;
    std::string SetText = "1";
    // Day and set texts of the day the grid holds (loadfil only); empty until
    // the first day has loaded.
    std::string GridDay, GridSet;
    // Menu facility and finger-foods version of the day the grid holds
    // (loadfil only), so a failed load can put the boxes back on that day.
    std::string GridFac;
    int GridFF = 0;
    std::string GridText7;

    std::string MenuFac;       // FacCode, or the digit 1-9 of Text7
    int Dirty = 0;             // grid text changed since the last save
    int FFFlag = 0;            // finger-foods version (Check3)
    int DispFlag = 0;          // print the display menus (Check4)

    std::string MenuText;      // working copy of the grid text
    std::string DayFile;       // station path of the day in the grid
    std::string TmpFile;       // its template
    std::string FieldMask;     // template line 6 with columns 6-13 blanked (226 chars)
    std::string MsgPath;       // special message file; empty when it was missing
    std::uint64_t MsgEnd = 0;  // where its 10 records end in the file (the rest stays on save)
    // The day file's text and the message as last loaded or saved, so a save
    // writes only what really changed.
    std::string SavedText;
    std::string SavedMsg;

    int LineLen = 226;
    int LineCount = 130;
    int GridRows = 26;         // grid lines shown at once: 26, 34 or 50 by ScrMode
    double GridWidthUnits = 79.4;  // grid width in character cells (layout)
    long ScrollOfs = 0;        // characters; 2260 until rfline computes one
    int MarkPos = 0;           // offset of the line marked red; 0 before the first mark

    int InsMode = 0;           // grid: 0 overtype, 1 insert
    std::string MlFile;        // item list path (item search)
    int ItemNo = 0;
    int SrchReset = 0;

    std::string Caption = "Menu Planning Program";  // Form1's caption
    std::string SavCap;

    // Printers: device names in the system's order (start-up), the start-up
    // default's position, and the program's printer.
    std::vector<std::string> Printers;
    int PrnDefault = 0;
    int PrnIndex = -1;         // position in Printers of the program's printer
    std::string PrnName;
    int PrnKind = 0;           // 1 when the name holds "JET", 0 when "LASER"
    // MenuSet's four records as the boxes were last read from or stored to
    // it: a box still as it was there is no change of this station's, and a
    // store leaves what another station stored there meanwhile.
    std::string MenuSetRead;

    int NetPrn = 0;            // PrNet1.net exists: "&Print" prints nothing
    int SigOK = 0;
    std::string SigInit;
    std::string SigInfo;       // Text19 right-trimmed
    std::string SigPicture;    // station path of the picture shown in Image1

    int PvMode = 1;
    // The preview's day, its week number and weekday name, and its day file.
    int PvDay = 0;
    int PvWeek = 0;
    std::string PvDayName;
    int NonCalc = 0;
    int PrVer = 0;
    int DayFrom = 0, DayTo = 0, SetTo = 0;
    // The page frame of the main window's prints (twips) and the signature
    // placement: 1 the drawing placement, any other value the text placement.
    int PgLeft = 0, PgTop = 0, PgRight = 0, PgBottom = 0;
    int SigPv = 0;
    std::string PvFile;        // the day file a printout or the preview reads
    int SwitchMode = 0;
    int UpState = 0;
    int UpClosed = 0;
    std::string AltName;

    // The text menu upload and its line placing: the record being classified,
    // the menu line and meal last filled, and the placement pending.
    long UpRec = 0;
    int UpLine = 4;
    std::string UpMeal = "B";
    int PutFirst = 0, PutLast = 0;
    std::string PutPrefix, PutText;
};

}  // namespace ltc::menu
