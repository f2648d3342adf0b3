#pragma once
// The surface of a real print: a QPrinter in high resolution, origin at the
// top-left corner of the printable area, one print job per document.
//
// The document opens at its first output and collects the drawing; the job
// is started and painted when the document ends, so endDoc() reports a
// printer that cannot start the job as well as one that refuses it, and a
// discarded document never reaches the printer. Text widths are measured on a
// printer set up exactly like the one that prints.
//
// Two kinds of target:
// - a printer of the system (CUPS), by its device name. Before a job is
//   handed over the queue is asked whether it takes jobs and is not stopped;
//   afterwards the surface's jobs are followed for a few seconds in all, and
//   one the server cancels or aborts fails its endDoc() (or, found later,
//   the next document's). So does one the server holds because the printer
//   cannot be reached (its device could not be opened, the printer stopped
//   itself): refusal() then gives the server's words and says the job waits
//   in the queue, and cancelWaitingJob() takes it out, or leaveRunWaiting()
//   leaves it and the surface's later jobs there to wait with it (a stopped
//   queue then takes them too). A job that fails at the printer after that
//   is not seen;
// - a virtual printer: every document becomes a PDF file
//   <folder>/<4-digit sequence>-<printer>.pdf on a letter page with the
//   margins of a common laser printer (a quarter of an inch each side), with
//   a journal <same>.txt beside it (see PrintJournal.h). The
//   sequence goes on from the highest one already in the folder. A virtual
//   printer told to fail refuses every job: nothing is written and endDoc()
//   reports the failure.
//
// On either, a page laid out wider or taller than the printable area is
// drawn smaller to fit it (PageFit.h), so nothing of it is lost past the
// edge; the journal keeps the print's own coordinates.
#include "platform/print/PrintSurface.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ltc {

class QtPrintSurface : public PrintSurface {
public:
    // A printer of the system.
    static std::unique_ptr<QtPrintSurface> forPrinter(std::string deviceName);
    // A virtual printer writing into folder; refuseJobs makes every job fail.
    static std::unique_ptr<QtPrintSurface> forPdf(std::filesystem::path folder,
                                                  std::string printerName,
                                                  bool refuseJobs = false);
    // A document left open is handed to the printer, as the printer object of
    // the system does when a program ends with a page still pending.
    ~QtPrintSurface() override;

    const std::string& printerName() const;
    // The PDF files written so far by this surface (virtual printers only),
    // in order; each has its journal beside it with the extension .txt.
    const std::vector<std::filesystem::path>& writtenFiles() const;

    double scaleWidth() const override;
    double scaleHeight() const override;

    Refusal refusal() const override;
    bool cancelWaitingJob() override;
    void leaveRunWaiting() override;

protected:
    void openDocument() override;
    Result finishDocument() override;
    void discardDocument() override;
    void drawText(double x, double y, std::string_view bytes, const TextFit* fit) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) override;
    bool drawPicture(std::string_view fileBytes, double x, double y, double w, double h) override;
    void clearPage() override;
    double measureWidth(const FontState& font, std::string_view bytes) override;
    double measureHeight(const FontState& font) override;

private:
    struct Impl;
    explicit QtPrintSurface(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

}  // namespace ltc
