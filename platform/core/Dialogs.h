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

    void ok(std::string_view text, std::string_view title = {}) { message(BoxKind::OK, text, title); }
    bool yes(std::string_view text, std::string_view title = {}) {
        return message(BoxKind::YesNo, text, title) == Answer::Yes;
    }
};

// One line of the dialog log: kind, title, text, answer, tab-separated, with
// "\" as "\\", CR as "\r", LF as "\n", tab as "\t".
std::string dialogLogLine(BoxKind kind, std::string_view title, std::string_view text,
                          std::string_view answer);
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

    void addAnswer(std::string a) { answers_.push_back(std::move(a)); }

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

private:
    std::string title(std::string_view t) const;
    std::string programTitle_;
    std::deque<std::string> answers_;
    std::vector<Shown> shown_;
};

}  // namespace ltc
