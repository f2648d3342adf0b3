#pragma once
// "Assemble Raps": the begin and end RAP numbers and the RAP type, kept in
// getrap, and the two ways of starting the RAP program pelvane through the
// launcher. Modeless over form1.
#include <QWidget>
#include <functional>
#include <span>

#include "platform/gui/FormBuilder.h"
#include "record/core/RecordHost.h"
#include "record/entries/RapSettings.h"

namespace ltc {
class TextBox;
}

namespace ltc::record {

// The table of GetRP's controls, in the window's order.
std::span<const ControlSpec> getRPControls();

class GetRP : public QWidget {
    Q_OBJECT
public:
    GetRP(RecordState& s, RecordHost& host, QWidget* parent);
    ~GetRP() override;

    // Starts the program named by ProgName the launcher's way (lp).
    std::function<void()> lp;

    void GetRap();
    void PutGr();
    void Command1_Click();  // "&Load Rap Program"
    void Command2_Click();  // "&Assemble And Print"
    void Command3_Click();  // "&Cancel"
    TextBox* box(int i) const;

private:
    RapBoxes boxes() const;
    void startRapProgram();

    RecordState& s_;
    RecordHost& host_;
    TextBox* Text1 = nullptr;
    TextBox* Text2 = nullptr;
    TextBox* Text3 = nullptr;
    std::string rapRead_;  // getrap's record as the boxes were filled from it
};

}  // namespace ltc::record
