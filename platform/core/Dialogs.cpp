/*
 * Names dialog kinds and answers, writes every shown dialog as one tab-separated line to the file
 * named by STATION_DIALOG_LOG, and answers message, input and wait boxes from a script without
 * showing them. Each message takes the next scripted answer, or a default when the script is
 * empty. An answer that does not fit the box goes to one shared misfit handler, or to stderr when
 * none is set. Every box is kept in shown_ and logged.
 */
#include "platform/core/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ltc {

const char* boxKindName(BoxKind kind) {
    switch (kind) {
    case BoxKind::OK: return "OK";
    case BoxKind::YesNo: return "YesNo";
    case BoxKind::YesNoCancel: return "YesNoCancel";
    case BoxKind::Input: return "Input";
    }
    // A value outside the enum falls back to "OK".
    return "OK";
}

const char* answerName(Answer answer) {
    switch (answer) {
    case Answer::OK: return "OK";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Cancel: return "Cancel";
    }
    return "OK";
}

namespace {

// Backslash is escaped first, so an escaped line break or tab cannot be misread; the result keeps
// each log entry on one line with exactly its tab separators.
std::string escaped(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string dialogLogLine(BoxKind kind, std::string_view title, std::string_view text, std::string_view answer) {
    return std::string(boxKindName(kind)) + '\t' + escaped(title) + '\t' + escaped(text) + '\t' + escaped(answer);
}

std::string waitLogLine(std::string_view title, std::string_view text) {
    return "Wait\t" + escaped(title) + '\t' + escaped(text) + "\tShown";
}

// Logging stays off unless the variable names a file; each line reopens the file and appends to
// it.
void appendDialogLog(const std::string& line) {
    const char* path = std::getenv("STATION_DIALOG_LOG");
    if (!path || !*path) return;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << line << '\n';
}

namespace {
// One handler shared by every ScriptedDialogs; left empty, misfits are written to stderr.
ScriptedDialogs::MisfitHandler& misfitHandler() {
    static ScriptedDialogs::MisfitHandler handler;
    return handler;
}
}  // namespace

void ScriptedDialogs::setMisfitHandler(MisfitHandler handler) { misfitHandler() = std::move(handler); }

ScriptedDialogs::ScriptedDialogs(std::string programTitle, std::vector<std::string> answers)
    : programTitle_(std::move(programTitle)), answers_(answers.begin(), answers.end()) {}

std::vector<std::string> ScriptedDialogs::answersFromFile(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string ScriptedDialogs::title(std::string_view t) const {
    return t.empty() ? programTitle_ : std::string(t);
}

Answer ScriptedDialogs::message(BoxKind kind, std::string_view text, std::string_view t) {
    if (waiting_) {
        const std::string what = "the box \"" + std::string(text) + "\" comes while a wait window is up";
        if (misfitHandler()) misfitHandler()(what);
        else std::fprintf(stderr, "%s\n", what.c_str());
    }
    // Defaults with no fitting script answer: OK for an OK box, No for Yes/No, Cancel for the
    // others.
    Answer a = kind == BoxKind::OK ? Answer::OK : kind == BoxKind::YesNo ? Answer::No : Answer::Cancel;
    if (!answers_.empty()) {
        std::string next = answers_.front();
        // The answer is used up even when it does not fit, so later boxes stay in step with the
        // script.
        answers_.pop_front();
        if (next == "OK" && kind == BoxKind::OK) a = Answer::OK;
        else if (next == "Yes" && kind != BoxKind::OK) a = Answer::Yes;
        else if (next == "No" && kind != BoxKind::OK) a = Answer::No;
        else if (next == "Cancel" && kind == BoxKind::YesNoCancel) a = Answer::Cancel;
        else {
            const std::string what = "the scripted answer \"" + next + "\" does not fit the " +
                                     boxKindName(kind) + " box \"" + title(t) + "\": " + std::string(text);
            if (misfitHandler()) misfitHandler()(what);
            else std::fprintf(stderr, "%s\n", what.c_str());
        }
    }
    shown_.push_back({kind, title(t), std::string(text), answerName(a)});
    appendDialogLog(dialogLogLine(kind, title(t), text, answerName(a)));
    return a;
}

Answer ScriptedDialogs::warning(BoxKind kind, std::string_view text, std::string_view t) {
    Answer a = message(kind, text, t);
    // Marks the entry message() just recorded.
    shown_.back().warning = true;
    return a;
}

std::string ScriptedDialogs::input(std::string_view prompt, std::string_view t, std::string_view) {
    std::string typed;
    if (!answers_.empty()) {
        typed = answers_.front();
        answers_.pop_front();
        // A scripted "Cancel" returns empty text, as does an empty script.
        if (typed == "Cancel") typed.clear();
    }
    shown_.push_back({BoxKind::Input, title(t), std::string(prompt), typed});
    appendDialogLog(dialogLogLine(BoxKind::Input, title(t), prompt, typed));
    return typed;
}

void ScriptedDialogs::waitBegin(std::string_view text, std::string_view t) {
    waits_.emplace_back(text);
    waiting_ = true;
    polls_ = 0;
    appendDialogLog(waitLogLine(title(t), text));
}

bool ScriptedDialogs::waitGoesOn() {
    ++polls_;
    // A negative stopAfter_ never stops the wait. With stopAfter_ 2, the first poll returns true
    // and the second returns false.
    return stopAfter_ < 0 || polls_ < stopAfter_;
}

void ScriptedDialogs::waitEnd() { waiting_ = false; }

std::vector<std::string> ScriptedDialogs::texts() const {
    std::vector<std::string> out;
    for (const auto& s : shown_) out.push_back(s.text);
    return out;
}

}  // namespace ltc
