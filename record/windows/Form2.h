#pragma once
// "Last Assessment Dates": five plain date boxes over record lines 36 and 37,
// written back into the record editor by "&OK" and by the frame's close
// alike; there is no cancel. Modeless over form1.
#include <QWidget>
#include <span>

#include "platform/gui/FormBuilder.h"
#include "record/entries/LastDates.h"

namespace ltc {
class TextBox;
}

namespace ltc::record {

// The table of Form2's controls, in the window's order.
std::span<const ControlSpec> form2Controls();

class Form2 : public QWidget {
    Q_OBJECT
public:
    Form2(RecordState& s, RecordHost& host, QWidget* parent);
    ~Form2() override;

    // Fills the boxes; the caller has shown the window.
    void loadDt();
    // Writes the boxes back, hides the window and gives the editor the focus.
    void SaveDt();
    TextBox* box(int i) const { return boxes_[std::size_t(i)]; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RecordHost& host_;
    LastDates logic_;
    std::array<TextBox*, kDateBoxes> boxes_{};
};

}  // namespace ltc::record
