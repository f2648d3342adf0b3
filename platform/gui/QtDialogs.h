#pragma once
// Message and input boxes shown with Qt. While STATION_DIALOG_ANSWERS names a
// file no box is shown: each takes the next line of that file (OK, No,
// Cancel or an empty text when they run out). Every box, shown or scripted,
// appends its line to the file STATION_DIALOG_LOG names.
#include <QPointer>
#include <memory>
#include <string>

#include "platform/core/Dialogs.h"

class QDialog;
class QWidget;

namespace ltc {

class QtDialogs : public Dialogs {
public:
    // programTitle is the title of a box given none (default: the
    // application's name).
    explicit QtDialogs(QWidget* parent = nullptr, std::string programTitle = {});
    ~QtDialogs() override;

    Answer message(BoxKind kind, std::string_view text, std::string_view title = {}) override;
    Answer warning(BoxKind kind, std::string_view text, std::string_view title = {}) override;
    std::string input(std::string_view prompt, std::string_view title = {},
                      std::string_view defaultText = {}) override;

    // The wait window: a small window that keeps the rest of the program
    // from input while it stands, with a busy pointer and "Stop Waiting".
    void waitBegin(std::string_view text, std::string_view title = {}) override;
    bool waitGoesOn() override;
    void waitEnd() override;

    void setParent(QWidget* parent) { parent_ = parent; }
    bool scripted() const { return scripted_ != nullptr; }

private:
    std::string titleFor(std::string_view title) const;
    Answer show(BoxKind kind, std::string_view text, std::string_view title, bool warning);
    QPointer<QWidget> parent_;
    std::string programTitle_;
    static std::shared_ptr<ScriptedDialogs> scriptedAnswers();
    std::shared_ptr<ScriptedDialogs> scripted_;
    std::unique_ptr<QDialog> wait_;
    bool stopWaiting_ = false;
};

}  // namespace ltc
