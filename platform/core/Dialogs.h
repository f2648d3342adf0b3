#pragma once
// Message and input boxes. Logic code asks through this interface; the Qt
// implementation shows real boxes, the scripted one answers from a list.
// Texts are file bytes (code page 437), shown as they stand.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

enum class BoxKind { OK, YesNo, YesNoCancel, Input };
enum class Answer { OK, Yes, No, Cancel };

const char* boxKindName(BoxKind kind);
const char* answerName(Answer answer);

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title means the program's name.
    virtual Answer message(BoxKind kind, std::string_view text, std::string_view title = {}) = 0;
    // The same box with the warning (exclamation mark) icon; its log line is
    // the same as message's.
    virtual Answer warning(BoxKind kind, std::string_view text, std::string_view title = {}) {
        return message(kind, text, title);
    }
    // Cancel gives an empty text.
    virtual std::string input(std::string_view prompt, std::string_view title = {},
                              std::string_view defaultText = {}) = 0;

    // A wait for another station that lasts more than a moment, shown while
    // it lasts: a busy pointer and a small window with the text (the file
    // and the station it waits for), whose one button stops the wait.
    // waitGoesOn is asked every little while during the wait (and lets the
    // window answer); false once the user chose to stop waiting. waitEnd
    // takes the window away. No box is ever shown between waitBegin and
    // waitEnd.
    virtual void waitBegin(std::string_view text, std::string_view title = {}) {
        (void)text;
        (void)title;
    }
    virtual bool waitGoesOn() { return true; }
    virtual void waitEnd() {}

    void ok(std::string_view text, std::string_view title = {}) { message(BoxKind::OK, text, title); }
    bool yes(std::string_view text, std::string_view title = {}) {
        return message(BoxKind::YesNo, text, title) == Answer::Yes;
    }
};

// One line of the dialog log: kind, title, text, answer, tab-separated, with
// "\" as "\\", CR as "\r", LF as "\n", tab as "\t".
std::string dialogLogLine(BoxKind kind, std::string_view title, std::string_view text,
                          std::string_view answer);
// The log line of a wait window: kind "Wait", title, text, and the answer
// "Shown" when it comes up.
std::string waitLogLine(std::string_view title, std::string_view text);
// Appends the line (and LF) to the file named by STATION_DIALOG_LOG, when set.
void appendDialogLog(const std::string& line);

// Answers a list of lines: "OK", "Yes", "No", "Cancel" or the text for an input
// box; once the lines run out a box answers OK, No, Cancel or an empty text.
// Every box is remembered (and written to STATION_DIALOG_LOG when set).
class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(std::string programTitle = {}, std::vector<std::string> answers = {});
    // The answers of the file STATION_DIALOG_ANSWERS names, one a line.
    static std::vector<std::string> answersFromFile(const std::string& path);

    Answer message(BoxKind kind, std::string_view text, std::string_view title = {}) override;
    Answer warning(BoxKind kind, std::string_view text, std::string_view title = {}) override;
    std::string input(std::string_view prompt, std::string_view title = {},
                      std::string_view defaultText = {}) override;

    void waitBegin(std::string_view text, std::string_view title = {}) override;
    bool waitGoesOn() override;
    void waitEnd() override;

    void addAnswer(std::string a) { answers_.push_back(std::move(a)); }
    // The wait window's button pressed once it has been asked this many
    // times (the user stops waiting); negative: never pressed.
    void stopWaitingAfter(int polls) { stopAfter_ = polls; }

    // Runs when a scripted answer does not fit the box it is given to (a "Yes"
    // for an OK box, a "Cancel" for a Yes/No box): the script and the program
    // disagree on what is asked. The text names the answer, the box's kind,
    // title and text. The test mains make it a failure of the running test;
    // by default (a program driven through STATION_DIALOG_ANSWERS) it goes to
    // standard error. The box then takes its default answer.
    using MisfitHandler = std::function<void(const std::string&)>;
    static void setMisfitHandler(MisfitHandler handler);

    struct Shown {
        BoxKind kind;
        std::string title;
        std::string text;
        std::string answer;
        bool warning = false;  // shown with the warning icon
    };
    const std::vector<Shown>& shown() const { return shown_; }
    std::vector<std::string> texts() const;  // the texts of the boxes shown, in order
    // The texts of the wait windows shown, in order; whether one is up now.
    const std::vector<std::string>& waits() const { return waits_; }
    bool waiting() const { return waiting_; }

private:
    std::string title(std::string_view t) const;
    std::string programTitle_;
    std::deque<std::string> answers_;
    std::vector<Shown> shown_;
    std::vector<std::string> waits_;
    bool waiting_ = false;
    int polls_ = 0;
    int stopAfter_ = -1;
};

}  // namespace ltc
