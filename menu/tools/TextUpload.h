#pragma once
// The upload window's logic (Form5): menus brought in from outside, in one of
// two modes its boxes choose.
//
// - Copy mode copies another installation's day files, numbered by facility,
//   into this station's menu days.
// - Text mode reads a plain text menu (the upload file, records of 80
//   characters and CR LF; any other file is first rewritten in that shape)
//   line by line. The keywords of a smart file classify each line: it is
//   placed into an item field of the main window's day, dropped, or taken as
//   the start of the next day. A line no keyword places waits until the user
//   places it with a category button or "&Put", skips it or steps back.
//
// The text run is a plain state machine (classifying, waiting, ended) that
// the window's buttons drive: while a line waits the run has returned, so
// every window stays usable, and the next decision carries the run on.
//
// An uploaded line is menu text typed by someone else: every byte of it
// outside 32-126 becomes a blank before it is shown or placed, so no line end,
// control, separator or rule byte ever reaches a menu line.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc::menu {

class SmartEditor;
struct SmartState;

inline constexpr const char* kForm5Caption = "UpLoad and Convert Menus from Text Files              ";
inline constexpr const char* kBeginToDayMessage = " Beginning Menu Day to UpLoad TO ..... Must be Specified.";
inline constexpr const char* kEndToDayMessage = " Ending Menu Day to UpLoad TO ..... Must be Specified.";
inline constexpr const char* kUploadNotFoundSuffix = " Menu UpLoad File NOT FOUND. ";
inline constexpr int kUploadRecord = 82;  // 80 characters and CR LF
inline constexpr long kUploadMaxRecords = 32000;

// ---- the upload file ----
// Text3 upper-cased and cut before its first blank; below the menu data
// folder (slot 6) unless its characters 2-3 are ":\". No extension is added.
std::string uploadPath(const MenuState& st, std::string_view text3);
inline constexpr const char* kUploadTooLargeSuffix =
    " makes more than 32000 lines, more than an upload reads. It was not changed.";

// A text of any shape rewritten as records of 80 characters and CR LF: read
// as comma-delimited fields (a field in double quotes keeps its commas, the
// quotes dropped; blanks before a field skipped), each field of 3 characters
// or more, without up to two trailing control characters or blanks, padded
// or cut to 80.
std::string normalizeUpload(std::string_view bytes);

// The same, fed piece by piece (a field may run on from one piece into the
// next) in bounded memory: no more of a field is held than its record takes.
// With maxRecords, a text that makes more records stops there (tooMany).
class UploadNormalizer {
public:
    explicit UploadNormalizer(long maxRecords = 0) : maxRecords_(maxRecords) {}
    void feed(std::string_view piece);
    // The end of the text: its last field, when it has one.
    void finish();
    const std::string& records() const { return out_; }
    bool tooMany() const { return tooMany_; }

private:
    enum class State { FieldStart, Plain, Quoted, AfterQuote };
    static constexpr std::size_t kKeptHead = 84;  // a longer field is cut at 80 whatever its end
    void take(char c);
    void endField();

    long maxRecords_ = 0;
    long records_ = 0;
    bool tooMany_ = false;
    State state_ = State::FieldStart;
    std::string head_;       // the field's first characters
    std::size_t length_ = 0; // the field's length
    char last_ = 0, beforeLast_ = 0;
    std::string out_;
};
// Record n (1-based) of the upload text: its 80 characters with every byte
// outside 32-126 as a blank; nothing when the record is not whole or its
// characters 81-82 are not CR LF (the end of the upload).
std::optional<std::string> uploadRecord(std::string_view text, long n);
// Bytes outside 32-126 as blanks.
std::string typableText(std::string_view text);

// ---- classification ----
struct Classification {
    enum Kind {
        NotHandled,  // the line waits for the user
        Dropped,     // "SKIP", or "NEXT" in the first 20 records
        NextDay,     // "NEXT" from record 21 on
        Place,       // placed into lines first..last (prefix before the text)
    } kind = NotHandled;
    int first = 0, last = 0;
    std::string prefix;
};
// One upload line against the keyword entries 4-525 of a smart file's text,
// in order, for the record number, the menu line last filled and its meal.
Classification classifyLine(std::string_view line, std::string_view smartText, long upRec, int upLine,
                            std::string_view upMeal);

// ---- placing ----
// The category buttons of Form5, each a fixed line range of the menu day.
struct CategoryButton {
    const char* name;
    const char* caption;
    int first, last;
    const char* prefix;  // nullptr: PutPrefix is not touched
    int left, top;       // twips
};
std::span<const CategoryButton> categoryButtons();

// Form5's Command3_Click: PutText (or, when empty, Form5.Text8) placed, after
// PutPrefix, into columns 19-43 of the first free line (columns 19-33 blank)
// of PutFirst..PutLast (the caret line when PutFirst is outside 1-128) of the
// main window's grid; no line past 130 is looked at. The caret goes to the
// item text of the line below (two below when that is a rule line). Sets
// UpLine, UpMeal, UpState = 1 and Dirty = 1 when a line was filled; the
// pending range, text and prefix are cleared in every case. True when filled.
bool placeUploadLine(MenuState& st, MenuHost& host);

// ---- the window ----
// What the run asks of Form5 itself.
class UploadWindow {
public:
    virtual ~UploadWindow() = default;
    virtual std::string caption() = 0;
    // Shown at once: a copy run paints it once per pair.
    virtual void setCaption(const std::string& caption) = 0;
    virtual void hideUpload() {}
    virtual void focusUpload() {}
    // Form5.Text8 was written.
    virtual void text8Changed() {}
};

class TextUpload {
public:
    enum class Phase { Idle, Classifying, Waiting };

    TextUpload(MenuState& st, MenuHost& host, UploadWindow& window, SmartEditor& smart, SmartState& smartState);

    // "&UpLoad" of the main window: UpState and UpClosed 0.
    void opened();
    // "&UpLoad Now": the smart file loaded, the boxes stored and checked,
    // then the copy or the text run. Does nothing while a run is under way.
    void Command1_Click();
    // "&Next Day" (and a "NEXT" keyword): the day saved, the next one loaded;
    // past DayTo the run ends after the current line.
    void Command5_Click();
    // "&Put": places the waiting line (or Text8) by the pending range.
    void Command3_Click();
    // A category button: its range (and prefix), then the placement.
    void categoryClick(const CategoryButton& button);
    // "S&Kip": the waiting line is dropped.
    void Command4_Click();
    // "&Back": the run goes on with the line before the waiting one.
    void Command42_Click();
    // The red button, "&x" and the window's close box: UpClosed = 2, the
    // boxes stored, the window hidden; a waiting run ends.
    void Command2_Click();

    Phase phase() const { return phase_; }

    // Records handled between two paints of the windows while classifying.
    int paintEvery = 256;

private:
    void copyMode(int fromFirst, int fromLast, int fromFac, int toFac, const std::string& path);
    void textMode(const std::string& path);
    // Classifies records until one waits or the upload ends.
    void classifyOn();
    // The waiting line was decided: the run goes on.
    void decided();
    void endRun();

    MenuState& st_;
    MenuHost& host_;
    UploadWindow& window_;
    SmartEditor& smart_;
    SmartState& smartState_;
    Phase phase_ = Phase::Idle;
    std::string text_;  // the upload file's records
    std::string savedCaption_;  // Form5's caption while a copy shows its progress
};

}  // namespace ltc::menu
