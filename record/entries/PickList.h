#pragma once
// The diagnosis and medication pick lists: a searchable reference list, a
// block of the record's slots, placing a list entry into the next blank slot
// or a chosen one, clearing a slot, and closing, which puts the block back
// into the record editor. Both windows run this one logic; what differs
// between them is their PickSettings. The list and the block are fixed-form
// boxes without a mask that type in overtype and never change their length.
#include <string>
#include <string_view>

#include "platform/core/FixedEditModel.h"
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// One slot's fields, in 1-based columns of its block line; a width of 0
// means the slot has no such field.
struct PickSlotFields {
    int line;  // block line, 1-based
    int numberCol, numberWidth;
    int codeCol, codeWidth;
    int textCol, textWidth;
};

// The most list lines read: far beyond a facility's lists, far short of
// whatever a broken file may hold.
inline constexpr int kMostListLines = 30000;

struct PickSettings {
    const char* windowName;        // "ICD9", "Meds"
    const char* designCaption;
    const char* captionTail;       // after "<room> <name> [<id>]"
    const char* loadingCaption;
    const char* listFile;          // in folder slot 39
    const char* listMissing;       // after the list's path
    int listLine;                  // bytes of a list line with its CR LF
    int firstEntryLine;            // the list's first entry line (1-based)
    int entryStep;                 // list lines per entry
    bool secondSearchAlways;       // from the top whenever the first search found nothing
    int nextSearchStep;            // from the found line's first character
    bool notFoundShowsTop;         // nothing found: line 1 highlighted
    int recordFirstLine, blockLines;
    int recordFirstCol, blockWidth;  // block column 1 is this record column
    const PickSlotFields* slotFields;
    int slotCount;
    int codeListCol, codeListWidth;  // list columns of the code (width 0: none)
    int textListCol, textListWidth;  // list columns of the description or name
    const char* noBlank;
    const char* headingRefused;    // nullptr: every line may be placed
    const char* deleteText;
    const char* deleteTitle;
    int leftUpTo;                  // delete: a caret column up to this clears the left slot
    int rightFrom;                 // from this the right slot; between them nothing
    int closingCaret;              // 0-based offset in the record editor
    bool stampsDate;               // closing dates the review: line 36, columns 65-72
    bool blockFocusCaret;          // the block's got-focus caret placement
};

extern const PickSettings kIcd9Settings;
extern const PickSettings kMedsSettings;

inline constexpr const char* kAnotherResident = "Another resident is open now; nothing was written to the Bedfolio.";
inline constexpr const char* kSearchHint = "Press Enter to Start Search.";
inline constexpr int kListHighlight = 40;  // characters highlighted in the list

// What the pick list's window does for the logic.
class PickWindow {
public:
    virtual ~PickWindow() = default;
    virtual FixedEditModel& listBox() = 0;   // RichTextBox3
    virtual FixedEditModel& blockBox() = 0;  // RichTextBox2
    virtual std::string searchText() const = 0;  // Text1
    virtual void setSearchText(const std::string& text) = 0;
    virtual void setPickCaption(const std::string& caption) = 0;
    virtual std::string pickCaption() const = 0;
    virtual void showHint(const std::string& hint) = 0;
    virtual void showPick() = 0;
    virtual void hidePick() = 0;
    virtual void setListVisible(bool visible) = 0;
    virtual void focusList() = 0;
    virtual void focusSearch() = 0;
    virtual void focusBlock() = 0;
};

class PickList {
public:
    PickList(const PickSettings& settings, RecordState& s, RecordHost& host, PickWindow& w)
        : set_(settings), s_(s), host_(host), w_(w) {}

    const PickSettings& settings() const { return set_; }

    // LoadICD9 / LoadMeds: the caption, the block from the editor, the list.
    void Load();
    // Command1_Click: the block back into the editor and the window hidden.
    void Close();
    // Command2_Click: the entry at the list caret into PickSlot, or into the
    // first blank slot when PickSlot is 0.
    void Place();
    // A slot button or F-key.
    void PlaceInSlot(int slot);
    // "&Delete": clears the slot at the block caret (asks first unless
    // LoadState asks for a quick delete).
    void DeleteSlot();
    // A right-button release in the block: clears without asking.
    void QuickDelete();

    // Enter in the search box.
    void Search();
    void SearchKeyDown(int& KeyCode, int Shift);

    void ListKeyDown(int& KeyCode, int Shift);
    void ListKeyUp();
    void ListMouseUp();
    void BlockKeyDown(int& KeyCode, int Shift);
    void BlockKeyUp(int KeyCode);
    void BlockMouseUp();
    void BlockGotFocus();
    // Overtype in either box.
    void KeyPress(FixedEditModel& box, int& KeyAscii);

    // The block's slot k as it stands (number, code and text joined).
    bool slotBlank(const std::string& block, int slot) const;
    bool blockTaken() const { return blockTaken_; }
    bool isOpen() const { return open_; }

private:
    int blockLineLength() const { return set_.blockWidth + 2; }
    int listLineOfCaret() const;
    void highlightListLine(int line1);
    void snapList();
    int firstBlankSlot(const std::string& block) const;
    bool writesAllowed();
    std::string residentKey() const;

    const PickSettings& set_;
    RecordState& s_;
    RecordHost& host_;
    PickWindow& w_;
    bool open_ = false;
    bool blockTaken_ = false;
    std::string openedFor_;  // the record file of the resident the block was taken from
};

// The block of a record text: the settings' record lines and columns, each
// line followed by CR LF; empty when the text does not reach the last line.
std::string takeBlock(const PickSettings& set, std::string_view recText);
// The block's lines written back over their record columns (line ends not
// copied); false (text unchanged) when the text does not hold the lines.
bool spliceBlock(const PickSettings& set, std::string& recText, std::string_view block);
// The entry number of list line L as the number field shows it.
std::string entryNumber(const PickSettings& set, long line1);

}  // namespace ltc::record
