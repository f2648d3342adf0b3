#pragma once
// The worksheet program's window as the tests script it: an editor model
// without a view, the captions as they come and go, scripted boxes, a
// recording printer whose documents stay after the print is done, and a
// clock that stands still.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fluid/FluidHost.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::fluid::test {

// A recording surface that hands its documents to a list when the print
// drops it, so a test can read what a print run drew.
template <class Surface>
class KeptSurface : public Surface {
public:
    template <class... Args>
    explicit KeptSurface(std::vector<RecordedDocument>& sink, Args&&... args)
        : Surface(std::forward<Args>(args)...), sink_(sink) {}
    ~KeptSurface() override { sink_.insert(sink_.end(), this->documents().begin(), this->documents().end()); }

private:
    std::vector<RecordedDocument>& sink_;
};

class ScriptedFluidHost : public FluidHost {
public:
    explicit ScriptedFluidHost(std::vector<std::string> answers = {}) : boxes("sipcalc", std::move(answers)) {}

    FixedEditModel& editor() override { return model; }
    void layoutEditor(const EditorLayout& layout) override {
        layouts.push_back(layout);
        if (layout.rows > 0) model.setVisibleRows(layout.rows);
    }
    void focusEditor() override { ++focused; }
    std::string caption() const override { return title; }
    void setCaption(const std::string& caption) override {
        title = caption;
        captions.push_back(caption);
    }
    Dialogs& dialogs() override { return boxes; }
    std::unique_ptr<PrintSurface> printerSurface() override { return printer ? printer() : nullptr; }
    std::string printerName() const override { return deviceName; }
    void repaintWhilePrinting() override { ++repaints; }
    DateTime now() const override { return clock; }

    // A surface of the given recording kind whose documents land in printed.
    template <class Surface = RecordingSurface, class... Args>
    std::unique_ptr<KeptSurface<Surface>> recording(Args&&... args) {
        return std::make_unique<KeptSurface<Surface>>(printed, std::forward<Args>(args)...);
    }

    ScriptedDialogs boxes;
    FixedEditModel model;
    std::string title;
    std::vector<std::string> captions;  // every caption set, in order
    std::vector<EditorLayout> layouts;
    int focused = 0;
    int repaints = 0;
    DateTime clock;

    // The current printer: a recording one named "PDF" unless a test sets
    // another (or none: printer returning nullptr).
    std::string deviceName = "PDF";
    std::function<std::unique_ptr<PrintSurface>()> printer = [this] { return recording(); };
    std::vector<RecordedDocument> printed;  // the documents of every print, in order
};

}  // namespace ltc::fluid::test
