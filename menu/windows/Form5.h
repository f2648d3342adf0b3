#pragma once
// The upload window: its controls from its table (the 36 category buttons
// from the placing table), its boxes bound to the upload's settings boxes,
// and every button handed to the upload run.
#include <QWidget>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "menu/tools/TextUpload.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {

class Form6;

// The window's controls; the category buttons are added from categoryButtons().
std::span<const ControlSpec> form5Controls();

class Form5 : public QWidget, public UploadWindow {
    Q_OBJECT
public:
    // smart is the smart file window whose LoadSm the run and "&Load" call.
    Form5(MenuState& st, MenuHost& host, Form6& smart, SmartState& smartState, QWidget* parent);
    ~Form5() override;

    TextUpload& upload() { return *upload_; }
    // "&UpLoad" of the main window: the window shown, focus on Text3.
    void showUpload();
    // The settings boxes into the controls (after getset).
    void boxesToControls();

    // UploadWindow
    std::string caption() override;
    void setCaption(const std::string& caption) override;
    void hideUpload() override { hide(); }
    void focusUpload() override;
    void text8Changed() override { boxesToControls(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void bindBoxes();
    void wireEvents();

    MenuState& state_;
    MenuHost& host_;
    Form6& smart_;
    std::unique_ptr<TextUpload> upload_;
    std::vector<std::pair<TextBox*, std::string Form5Boxes::*>> textBoxes_;
    bool fillingControls_ = false;
};

}  // namespace ltc::menu
