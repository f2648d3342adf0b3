// The message of a print the printer did not take: the printer's reason on a
// line of its own, and the question for a job left waiting at a printer that
// cannot be reached.
#include "platform/print/PrintFailure.h"

#include "platform/core/Dialogs.h"
#include "platform/print/RecordingSurface.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

// A printer that refuses every job, saying what it is told to say.
class RefusingPrinter : public RecordingSurface {
public:
    explicit RefusingPrinter(Refusal said) : said_(std::move(said)) { failJobs(true); }
    Refusal refusal() const override { return said_; }
    bool cancelWaitingJob() override {
        ++cancels;
        said_.jobWaiting = false;
        return true;
    }
    void leaveRunWaiting() override { ++leaves; }
    int cancels = 0, leaves = 0;

private:
    Refusal said_;
};

TEST(PrintFailure, TheMessageGivesThePrintersReasonAndAsksAboutAWaitingJob) {
    struct Case {
        const char* name;
        PrintSurface::Refusal said;
        const char* answer;
        BoxKind kind;
        std::string text;
        int cancels;
        bool runGoesOn;  // the rest of the run is printed, waiting in the queue with this job
    };
    const Case cases[] = {
        {"no reason given", {"", false}, "OK", BoxKind::OK, "Printing failed on Ward Printer.", 0, false},
        {"a stopped printer", {"The printer is stopped.", false}, "OK", BoxKind::OK,
         "Printing failed on Ward Printer.\nThe printer is stopped.", 0, false},
        {"the server's words, control bytes blanked", {"Unable to open\tport", false}, "OK", BoxKind::OK,
         "Printing failed on Ward Printer.\nUnable to open port", 0, false},
        {"a job waiting, cancelled", {"Unable to open serial port: No such file or directory", true}, "No",
         BoxKind::YesNo,
         "Printing failed on Ward Printer.\nUnable to open serial port: No such file or directory\n"
         "Leave the job in the queue to print when the printer answers?",
         1, false},
        {"a job waiting, left queued", {"The printer does not answer.", true}, "Yes", BoxKind::YesNo,
         "Printing failed on Ward Printer.\nThe printer does not answer.\n"
         "Leave the job in the queue to print when the printer answers?",
         0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingPrinter printer(c.said);
        ScriptedDialogs dialogs("sipcalc", {c.answer});
        printer.textAt(0, 0, "1500 cc Fluid Restriction");
        EXPECT_EQ(endDocOrReport(&printer, "Ward Printer", dialogs), c.runGoesOn);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, c.kind);
        EXPECT_EQ(dialogs.shown()[0].text, c.text);
        EXPECT_EQ(printer.cancels, c.cancels);
        EXPECT_EQ(printer.leaves, c.runGoesOn ? 1 : 0);
    }
}

}  // namespace
}  // namespace ltc
