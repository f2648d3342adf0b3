#pragma once
// The kitchen spread sheet of "&Print": for every day of the print range and
// every set up to "To Set", the lines of the set's day file with the seven
// diet columns side by side in the sheet's fixed-pitch face, optionally house
// items only and optionally with serving size and scoop in front, then the
// facility's special message and the dietitian's signature block. Every page
// is a print document of its own.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "menu/core/ItemList.h"
#include "menu/print/PrintRange.h"
#include "platform/core/Clock.h"

namespace ltc {
class Dialogs;
class PrintSurface;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

inline constexpr const char* kSheetFace = "SVGC";
inline constexpr double kSheetSize = 8;  // points
inline constexpr const char* kPrintingCaption = " Printing ..........";

// The page frame the main window's prints share (twips).
inline constexpr int kPageLeft = 200;
inline constexpr int kPageTop = 400;
inline constexpr int kPageRight = 15140;
inline constexpr int kPageBottom = 11240;  // 8.5 inches less 1000

inline constexpr int kSheetLineWidth = 163;      // characters
inline constexpr int kSheetSizedLineWidth = 164; // with serving size and scoop
inline constexpr int kSheetSetLines = 79;        // a set's lines on one page
// The lowest Y the page counters give a line of a set that began at Y 730: a
// line that would go lower ends the page first.
inline constexpr int kSheetLowestLineY = 11650;

// The portion prefix of each diet column: empty, "(n)" or three blanks.
using PortionPrefixes = std::array<std::string, 7>;

// The prefixes a single rule line sets: "(" and the first digit of each diet
// column's count when it is above 1, else empty.
PortionPrefixes prefixesOf(std::string_view ruleLine);

// The 163-character print line of a record: a single rule line, a double rule
// line, or any other line (items and column headings) with its cells and the
// portion prefixes (none on a "BEV" line).
std::string textSheetLine(std::string_view record, const PortionPrefixes& prefixes);

// Serving size (4 characters) and scoop number (3), blank when unknown.
struct ServingSize {
    std::string size = "    ";
    std::string scoop = "   ";
};

// The scoop for a serving size (compared in upper case) under a category code
// ("CER", "STA", "VEG", "DES", "EGG", "APP" or empty).
std::string scoopFor(std::string_view servingSize, std::string_view categoryCode);

// The regular item lists of a print run, each read once.
class SheetItemLists {
public:
    explicit SheetItemLists(std::string slot6) : slot6_(std::move(slot6)) {}
    // The serving size of the line's diet-column-1 item and its scoop: blank
    // when the category is not a plain name, its list is missing, or the item
    // number lies outside 1-800.
    ServingSize servingSize(std::string_view record);

private:
    const ItemList* list(const std::string& category);
    std::string slot6_;
    std::map<std::string, std::optional<ItemList>> lists_;  // by upper-case category
};

// The 164-character line of "PutScoop Si&zes": the double rule widened, the
// heading's "SvSz Sc#", or the serving size and scoop in characters 2-8.
std::string withServingSize(std::string_view line163, std::string_view record,
                            const ServingSize& serving);

// What the run asks of its window as it goes.
struct TextSheetHooks {
    std::function<void()> perRecord;                         // the window repaints
    std::function<void(const std::string&)> signatureShown;  // Image1 takes the picture
};

// Prints the range on the surface (sheet face, landscape letter), reading the
// day files, spmes and the item lists; the page frame and SigPv are the
// caller's. Each page is handed to the printer as it ends; a job that fails
// shows "Printing failed on <printerName>." once and stops the run (false).
bool printTextSheets(MenuState& st, PrintSurface& surface, const TextSheetRange& range,
                     const DateTime& now, Dialogs& dialogs, std::string_view printerName,
                     const TextSheetHooks& hooks = {});

// The click of "&Print" (Command1): saves, stores and re-reads the boxes,
// takes Text22 as the date after the signature, and unless PrNet1.net stops
// it, prints the text spread sheets of the boxes' range on the program's
// printer with " Printing .........." as the caption (the windows repaint
// once per record), then puts the caption back and loads the main window's
// day again. With "&Display" checked it prints the display menus instead.
// A save that fails stops it before anything else.
void Command1_Click(MenuState& st, MenuHost& host);

}  // namespace ltc::menu
