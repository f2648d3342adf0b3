/*
 * Shows message, warning and input boxes and a wait window with Qt, or, when
 * STATION_DIALOG_ANSWERS is set, hands every call to one shared ScriptedDialogs with the title
 * already resolved. Each public method first checks scripted_; when it is set, no Qt window is
 * made. A shown box is modal to parent_, its pressed button is mapped to an Answer, and a line is
 * appended to the dialog log. The wait window lives in wait_ from waitBegin to waitEnd, and
 * waitGoesOn pumps events so that its Stop Waiting button can set stopWaiting_.
 */
#include "platform/gui/QtDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>

#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"

namespace ltc {

QtDialogs::QtDialogs(QWidget* parent, std::string programTitle)
    : parent_(parent), programTitle_(std::move(programTitle)) {
    if (programTitle_.empty())
        programTitle_ = QCoreApplication::applicationName().toStdString();
    // A test drives the program from outside: no box is shown, each takes
    // the next scripted answer (the scripted boxes write the log themselves).
    scripted_ = scriptedAnswers();
}

// One list of answers for the whole run, however many windows ask.
std::shared_ptr<ScriptedDialogs> QtDialogs::scriptedAnswers() {
    // The static pair caches one ScriptedDialogs per answers path, so every QtDialogs built while
    // the variable names the same file draws from one answer queue; a different path builds a
    // fresh queue, and an unset or empty variable gives nullptr, meaning real boxes.
    static std::shared_ptr<ScriptedDialogs> shared;
    static std::string sharedPath;
    const char* answers = std::getenv("STATION_DIALOG_ANSWERS");
    if (!answers || !*answers) return nullptr;
    if (!shared || sharedPath != answers) {
        sharedPath = answers;
        shared = std::make_shared<ScriptedDialogs>(std::string(),
                                                   ScriptedDialogs::answersFromFile(sharedPath));
    }
    return shared;
}

QtDialogs::~QtDialogs() { waitEnd(); }

void QtDialogs::waitBegin(std::string_view text, std::string_view title) {
    if (scripted_) {
        scripted_->waitBegin(text, titleFor(title));
        return;
    }
    // Closing any earlier wait window first keeps one window at a time and keeps each
    // setOverrideCursor matched by exactly one restoreOverrideCursor.
    waitEnd();
    const std::string t = titleFor(title);
    stopWaiting_ = false;
    wait_ = std::make_unique<QDialog>(parent_);
    wait_->setWindowTitle(bytesToQString(t));
    // The rest of the program takes no keys while the save waits: the
    // window only answers its button.
    wait_->setWindowModality(Qt::ApplicationModal);
    // With no close button, the window goes only through Stop Waiting, which merely sets a flag,
    // or through waitEnd.
    wait_->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(wait_.get());
    auto* label = new QLabel(bytesToQString(text), wait_.get());
    label->setWordWrap(true);
    label->setMinimumWidth(360);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* stop = new QPushButton(QStringLiteral("Stop Waiting"), wait_.get());
    // The lambda only sets a flag; the caller sees it on its next waitGoesOn call, and the
    // connection ends when wait_ destroys the dialog.
    QObject::connect(stop, &QPushButton::clicked, wait_.get(), [this] { stopWaiting_ = true; });
    row->addWidget(stop);
    layout->addLayout(row);
    wait_->show();
    wait_->raise();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Pumping events here lets the window and the busy pointer appear before the caller's long
    // work starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    appendDialogLog(waitLogLine(t, text));
}

bool QtDialogs::waitGoesOn() {
    if (scripted_) return scripted_->waitGoesOn();
    // With no wait window standing, the caller's loop is told to go on.
    if (!wait_) return true;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    return !stopWaiting_;
}

void QtDialogs::waitEnd() {
    if (scripted_) {
        scripted_->waitEnd();
        return;
    }
    if (!wait_) return;
    wait_->hide();
    wait_.reset();
    QApplication::restoreOverrideCursor();
    // Lets the screen catch up after the window is gone, without dispatching user input from
    // inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string QtDialogs::titleFor(std::string_view title) const {
    return title.empty() ? programTitle_ : std::string(title);
}

Answer QtDialogs::message(BoxKind kind, std::string_view text, std::string_view title) {
    return show(kind, text, title, false);
}

Answer QtDialogs::warning(BoxKind kind, std::string_view text, std::string_view title) {
    return show(kind, text, title, true);
}

Answer QtDialogs::show(BoxKind kind, std::string_view text, std::string_view title, bool warning) {
    if (scripted_)
        return warning ? scripted_->warning(kind, text, titleFor(title)) : scripted_->message(kind, text, titleFor(title));
    const std::string t = titleFor(title);
    QMessageBox box(parent_);
    if (warning) box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(bytesToQString(t));
    box.setText(bytesToQString(text));
    // An OK box, and any kind not handled below, gets the single OK button.
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton def = QMessageBox::Ok;
    QMessageBox::StandardButton esc = QMessageBox::Ok;
    switch (kind) {
    case BoxKind::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        def = QMessageBox::Yes;
        esc = QMessageBox::No;
        break;
    case BoxKind::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        def = QMessageBox::Yes;
        esc = QMessageBox::Cancel;
        break;
    default: break;
    }
    box.setStandardButtons(buttons);
    box.setDefaultButton(def);
    box.setEscapeButton(esc);
    const int pressed = box.exec();
    Answer answer = Answer::OK;
    // OK and Input boxes always answer OK; for the others, closing by Escape or any button but Yes
    // or No gives No for YesNo and Cancel for YesNoCancel, e.g. Escape on YesNoCancel gives
    // Answer::Cancel.
    if (kind != BoxKind::OK && kind != BoxKind::Input) {
        if (pressed == QMessageBox::Yes) answer = Answer::Yes;
        else if (pressed == QMessageBox::No) answer = Answer::No;
        else answer = kind == BoxKind::YesNo ? Answer::No : Answer::Cancel;
    }
    appendDialogLog(dialogLogLine(kind, t, text, answerName(answer)));
    return answer;
}

std::string QtDialogs::input(std::string_view prompt, std::string_view title,
                             std::string_view defaultText) {
    if (scripted_) return scripted_->input(prompt, titleFor(title), defaultText);
    const std::string t = titleFor(title);
    QInputDialog dlg(parent_);
    dlg.setWindowTitle(bytesToQString(t));
    dlg.setLabelText(bytesToQString(prompt));
    dlg.setTextValue(bytesToQString(defaultText));
    std::string answer;
    // A cancelled dialog gives the empty string, the same as an accepted empty text.
    if (dlg.exec() == QDialog::Accepted) answer = qstringToBytes(dlg.textValue());
    appendDialogLog(dialogLogLine(BoxKind::Input, t, prompt, answer));
    return answer;
}

}  // namespace ltc
