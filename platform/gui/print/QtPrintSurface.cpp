#include "platform/gui/print/QtPrintSurface.h"

#include "platform/core/RecordFile.h"
#include "platform/print/PageFit.h"
#include "platform/print/PrintJournal.h"
#include "platform/gui/print/CupsQueue.h"
#include "platform/gui/print/SurfacePainting.h"
#include "platform/core/share/AtomicSave.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <QDir>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>
#include <fstream>
#include <system_error>

namespace ltc {

namespace fs = std::filesystem;

// The margin of the virtual printer's sheet on each side, points: a quarter
// of an inch, where most laser printers' printable area begins.
constexpr double kPdfMargin = 18;

// A document is kept as its list of drawing calls and painted on the printer
// when it ends: a discarded document then never reaches the printer, the
// orientation is the one in force when the document opened, and each document
// is exactly one job.
struct QtPrintSurface::Impl {
    std::string name;
    bool pdf = false;
    fs::path folder;
    bool refuse = false;
    std::vector<RecordedCall> calls;
    std::vector<fs::path> written;
    std::unique_ptr<QPrinter> measure;  // an idle printer set up like the documents
    // Jobs of a system printer handed over and not yet seen printed, and the
    // time spent waiting on them: a queue that throws jobs away does so with
    // the first within seconds, and a run of many sheets waits no longer in
    // all than one sheet does.
    std::vector<int> jobs;
    std::chrono::steady_clock::duration followed{};
    // What the printer said of the last job that failed, and the jobs left
    // waiting in the queue of a printer that cannot be reached.
    Refusal refused;
    std::vector<int> waiting;
    // The user left the run's jobs in the queue of a printer that cannot be
    // reached: the ones after go there too, and wait as the first does.
    bool leaveWaiting = false;

    // A failure of the document, with the reason the print's message shows.
    Result fail(std::string why, std::string reason) {
        refused.reason = std::move(reason);
        return Result::failure(std::move(why));
    }

    // Looks at the jobs handed over: a cancelled or aborted one fails, and so
    // does one the server holds because the printer cannot be reached; with
    // wait, the jobs are followed until each is printed or held so, or the
    // time is up.
    Result followJobs(bool wait);

    void configure(QPrinter& printer, Orientation o) const {
        if (pdf) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setFullPage(false);
        } else {
            printer.setPrinterName(QString::fromStdString(name));
        }
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
        // The prints place everything from the printable corner of the
        // sheet: the virtual printer's sheet has the printable area of a
        // common laser printer, so its PDF printed at actual size comes out
        // whole. A printer of the system keeps its own.
        if (pdf)
            printer.setPageMargins(QMarginsF(kPdfMargin, kPdfMargin, kPdfMargin, kPdfMargin), QPageLayout::Point);
        printer.setDocName(QStringLiteral("ltc-station print"));
    }

    QPrinter& measurePrinter() {
        if (!measure) {
            measure = std::make_unique<QPrinter>(QPrinter::HighResolution);
            configure(*measure, Orientation::Portrait);
        }
        return *measure;
    }

    double measureDpi() { return measurePrinter().resolution(); }

    // What the page fit asks of each font, kept for the surface's life: a
    // run's pages use a handful of fonts over and over.
    std::vector<std::pair<FontState, FontReach>> fontReach;
    FontReach reachOf(const FontState& f) {
        for (const auto& [font, reach] : fontReach)
            if (font == f) return reach;
        QPrinter& device = measurePrinter();
        const double dpi = measureDpi();
        fontReach.emplace_back(f, FontReach{surfaceWidestByte(f, &device, dpi), surfaceTextHeight(f, &device, dpi)});
        return fontReach.back().second;
    }
};

namespace {

// How long the jobs of one surface are followed in all after they were
// handed over. A job still waiting then counts as printed.
constexpr auto kFollowTime = std::chrono::seconds(6);
constexpr auto kFollowStep = std::chrono::milliseconds(100);

// The options the job asks the queue for: the paper and orientation the
// pages were drawn for, and the printer's own sides.
std::vector<JobOption> jobOptions(const QPrinter& printer) {
    std::vector<JobOption> o;
    o.push_back({"media", printer.pageLayout().pageSize().key().toStdString()});
    const bool portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: o.push_back({"sides", "one-sided"}); break;
    case QPrinter::DuplexAuto:
        o.push_back({"sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge"});
        break;
    case QPrinter::DuplexLongSide: o.push_back({"sides", "two-sided-long-edge"}); break;
    case QPrinter::DuplexShortSide: o.push_back({"sides", "two-sided-short-edge"}); break;
    }
    if (!portrait) o.push_back({"landscape", ""});
    return o;
}

// The printer name as it may stand in a file name.
std::string fileSafe(const std::string& name) {
    std::string out;
    for (char ch : name) {
        auto b = static_cast<unsigned char>(ch);
        out += (b < 32 || b == 127 || ch == '/' || ch == '\\') ? '_' : ch;
    }
    return out.empty() ? std::string("printer") : out;
}

// A print killed before its document was whole leaves "<digits>-printing"
// (and perhaps its journal's ".txt.part"); once old enough it goes when the
// next print takes its number, as the atomic save clears its temporaries.
bool unfinishedName(std::string_view n) {
    std::size_t i = 0;
    while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
    if (i == 0) return false;
    const std::string_view rest = n.substr(i);
    const std::string_view part = ".txt.part";
    return rest == "-printing" || (rest.size() > part.size() && rest[0] == '-' && rest.ends_with(part));
}

// One look at the folder before each document: the unfinished documents of
// killed prints removed, and the sequence of the next document given, one
// above the highest "<digits>-..." file already there, so documents of
// earlier runs are never overwritten. The names are read as the folder lists
// them, with no path made of each: a year of sheets leaves thousands of files.
long clearAndNumber(const fs::path& folder) {
    long highest = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 1;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n(e->d_name);
        std::size_t i = 0;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
        if (i == 0) continue;
        if (i <= 9 && i < n.size() && n[i] == '-')
            highest = std::max(highest, std::stol(std::string(n.substr(0, i))));
        if (unfinishedName(n) && killedWritersLeftover(::dirfd(dir), e->d_name))
            ::unlinkat(::dirfd(dir), e->d_name, 0);
    }
    ::closedir(dir);
    return highest + 1;
}

std::string sequenceText(long seq) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04ld", seq);
    return buf;
}

}  // namespace

Result QtPrintSurface::Impl::followJobs(bool wait) {
    for (;;) {
        bool unsettled = false;
        std::string unreachable;  // the server's words of the first job held so
        bool held = false;
        for (std::size_t i = 0; i < jobs.size();) {
            std::string says;
            const JobFate fate = jobFate(jobs[i], &says);
            if (fate == JobFate::Refused) {
                jobs.clear();
                return fail("The queue of " + name + " cancelled or aborted the job.",
                            "The printer cancelled the job.");
            }
            // A job left to wait where the user left the run's jobs is no
            // longer followed: nothing can change for it for minutes.
            if (fate == JobFate::Unreachable && leaveWaiting) {
                jobs.erase(jobs.begin() + std::ptrdiff_t(i));
                continue;
            }
            if (fate == JobFate::Unreachable && !held) {
                held = true;
                unreachable = says;
            }
            unsettled = unsettled || fate == JobFate::Waiting;
            // A job the server no longer knows is past telling.
            if (fate == JobFate::Waiting || fate == JobFate::Unreachable) ++i;
            else jobs.erase(jobs.begin() + std::ptrdiff_t(i));
        }
        // The server tries a printer it cannot reach again only minutes
        // later: once the jobs are settled or the time is up, a job held so
        // would come out by surprise much later, or never. The jobs of the
        // run still in the queue go with it or stay with it.
        if (held && (!wait || !unsettled || followed >= kFollowTime)) {
            waiting.swap(jobs);
            jobs.clear();
            Result r = fail("The printer " + name + " cannot be reached: " + unreachable,
                            unreachable.empty() ? "The printer does not answer." : unreachable);
            refused.jobWaiting = true;
            return r;
        }
        if (!wait || !unsettled || followed >= kFollowTime) return Result::success();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kFollowStep);
        followed += std::chrono::steady_clock::now() - start;
    }
}

QtPrintSurface::QtPrintSurface(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}

std::unique_ptr<QtPrintSurface> QtPrintSurface::forPrinter(std::string deviceName) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(deviceName);
    return std::unique_ptr<QtPrintSurface>(new QtPrintSurface(std::move(impl)));
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::forPdf(fs::path folder, std::string printerName,
                                                       bool refuseJobs) {
    auto impl = std::make_unique<Impl>();
    impl->name = std::move(printerName);
    impl->pdf = true;
    impl->folder = std::move(folder);
    impl->refuse = refuseJobs;
    return std::unique_ptr<QtPrintSurface>(new QtPrintSurface(std::move(impl)));
}

QtPrintSurface::~QtPrintSurface() {
    if (documentOpen()) (void)endDoc();
}

const std::string& QtPrintSurface::printerName() const { return d_->name; }
const std::vector<fs::path>& QtPrintSurface::writtenFiles() const { return d_->written; }

double QtPrintSurface::scaleWidth() const {
    QPageLayout layout = d_->measurePrinter().pageLayout();
    layout.setOrientation(documentOrientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    return layout.paintRect(QPageLayout::Point).width() * 20.0;
}

double QtPrintSurface::scaleHeight() const {
    QPageLayout layout = d_->measurePrinter().pageLayout();
    layout.setOrientation(documentOrientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    return layout.paintRect(QPageLayout::Point).height() * 20.0;
}

void QtPrintSurface::openDocument() { d_->calls.clear(); }

Result QtPrintSurface::finishDocument() {
    std::vector<RecordedCall> calls;
    calls.swap(d_->calls);
    d_->refused = {};
    d_->waiting.clear();
    if (d_->refuse) return Result::failure("The printer " + d_->name + " refused the job.");

    QPrinter printer(QPrinter::HighResolution);
    d_->configure(printer, documentOrientation());
    fs::path pdfPath, partPath;
    if (d_->pdf) {
        const Result unwritable = Result::failure(d_->folder.string() + kCannotBeWritten);
        std::error_code ec;
        fs::create_directories(d_->folder, ec);
        if (!fs::is_directory(d_->folder)) return unwritable;
        // The sequence number is taken by creating its file exclusively, so
        // two programs printing at once never take the same one; the document
        // is written under that name and gets its own when it is whole.
        long seq = clearAndNumber(d_->folder);
        for (int tries = 0;; ++tries, ++seq) {
            partPath = d_->folder / (sequenceText(seq) + "-printing");
            const int fd = ::open(partPath.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            if (errno != EEXIST || tries > 1000) return unwritable;
        }
        pdfPath = d_->folder / (sequenceText(seq) + "-" + fileSafe(d_->name) + ".pdf");
        printer.setOutputFileName(QString::fromStdString(partPath.string()));
    } else {
        if (QPrinterInfo::printerInfo(QString::fromStdString(d_->name)).isNull())
            return d_->fail("The printer " + d_->name + " is not installed.", "The printer is not installed.");
        // An earlier sheet of the run that the queue threw away stops the
        // run before more pages go after it.
        if (Result earlier = d_->followJobs(false); !earlier.ok) return earlier;
        // A queue that takes no jobs, or one stopped that would only hold
        // them, gets none: the pages would go nowhere.
        const QueueState queue = queueState(d_->name);
        if (!queue.known)
            return d_->fail("The printer " + d_->name + " is not installed.", "The printer is not installed.");
        if (!queue.accepting)
            return d_->fail("The printer " + d_->name + " does not accept jobs.", "The printer does not accept jobs.");
        // A printer that stopped itself over a job the user left waiting
        // holds the rest of the run with it.
        if (queue.stopped && !d_->leaveWaiting)
            return d_->fail("The printer " + d_->name + " is stopped.", "The printer is stopped.");
    }
    // The pages of a system printer are drawn into a file of their own and
    // handed to the queue here, so the job's number is known and followed.
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/ltc-print-XXXXXX"));
    if (!d_->pdf) {
        if (!spool.open())
            return Result::failure("The print job could not be started on " + d_->name + ".");
        spool.close();
        printer.setOutputFileName(spool.fileName());
    }

    auto dropPart = [&](Result r) {
        if (!partPath.empty()) ::unlink(partPath.c_str());
        return r;
    };
    QPainter painter;
    if (!painter.begin(&printer))
        return dropPart(Result::failure("The print job could not be started on " + d_->name + "."));
    const double dpi = printer.resolution();
    // A page laid out wider or taller than this printer's printable area is
    // drawn smaller to fit it, rather than lose what runs past its edge.
    QPrinter& device = d_->measurePrinter();
    const double deviceDpi = d_->measureDpi();
    const InkMeasure measure{
        [this](const FontState& f) { return d_->reachOf(f); },
        [this](const FontState& f, std::string_view b) { return measureWidth(f, b); },
        [&](const FontState& f, std::string_view b) { return surfaceTextInk(f, b, &device, deviceDpi); }};
    const double scale =
        fitScale(calls, printer.width() * 1440.0 / dpi, printer.height() * 1440.0 / dpi, measure);
    if (scale != 1) painter.scale(scale, scale);
    for (const auto& c : calls) paintCall(painter, c, dpi);
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return dropPart(Result::failure("The printer " + d_->name + " did not take the job."));

    if (!d_->pdf) {
        std::string why;
        const int job = submitJob(d_->name, spool.fileName().toStdString(), printer.docName().toStdString(),
                                  jobOptions(printer), why);
        if (job == 0) return d_->fail("The printer " + d_->name + " refused the job: " + why, why);
        d_->jobs.push_back(job);
        // Where the user left the run's jobs waiting for a printer that
        // cannot be reached, the ones after wait as the first did: the run
        // goes on at once and looks at them as it goes, for one thrown away.
        return d_->followJobs(!d_->leaveWaiting);
    }

    std::error_code ec;
    if (!fs::is_regular_file(partPath, ec) || fs::file_size(partPath, ec) == 0)
        return dropPart(Result::failure(d_->folder.string() + kCannotBeWritten));
    fs::path journalPath = pdfPath;
    journalPath.replace_extension(".txt");
    const fs::path journalPart = journalPath.string() + ".part";
    std::ofstream out(journalPart, std::ios::binary | std::ios::trunc);
    for (const auto& c : calls) out << journalLine(c) << '\n';
    out.close();
    if (!out || std::rename(journalPart.c_str(), journalPath.c_str()) != 0) {
        ::unlink(journalPart.c_str());
        return dropPart(Result::failure(d_->folder.string() + kCannotBeWritten));
    }
    if (std::rename(partPath.c_str(), pdfPath.c_str()) != 0) {
        ::unlink(journalPath.c_str());
        return dropPart(Result::failure(d_->folder.string() + kCannotBeWritten));
    }
    d_->written.push_back(pdfPath);
    return Result::success();
}

void QtPrintSurface::discardDocument() { d_->calls.clear(); }

PrintSurface::Refusal QtPrintSurface::refusal() const { return d_->refused; }

void QtPrintSurface::leaveRunWaiting() {
    d_->leaveWaiting = true;
    d_->waiting.clear();
    d_->refused.jobWaiting = false;
}

bool QtPrintSurface::cancelWaitingJob() {
    bool all = true;
    for (int job : d_->waiting) all = cancelJob(job) && all;
    d_->waiting.clear();
    d_->refused.jobWaiting = false;
    return all;
}

void QtPrintSurface::drawText(double x, double y, std::string_view bytes, const TextFit* fit) {
    d_->calls.push_back(textCall(*this, x, y, bytes, fit));
}

void QtPrintSurface::drawLine(double x1, double y1, double x2, double y2) {
    d_->calls.push_back(surfaceCall(*this, CallKind::Line, x1, y1, x2, y2));
}

void QtPrintSurface::drawBox(double x1, double y1, double x2, double y2) {
    d_->calls.push_back(surfaceCall(*this, CallKind::Box, x1, y1, x2, y2));
}

void QtPrintSurface::drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) {
    auto c = surfaceCall(*this, CallKind::FillBox, x1, y1, x2, y2);
    c.fillColor = color;
    d_->calls.push_back(std::move(c));
}

bool QtPrintSurface::drawPicture(std::string_view fileBytes, double x, double y, double w,
                                 double h) {
    auto c = surfaceCall(*this, CallKind::Picture, x, y, w, h);
    QImage img;
    c.decoded = !fileBytes.empty() &&
                img.loadFromData(reinterpret_cast<const uchar*>(fileBytes.data()),
                                 int(fileBytes.size()));
    if (c.decoded) c.bytes = std::string(fileBytes);
    bool ok = c.decoded;
    d_->calls.push_back(std::move(c));
    return ok;
}

void QtPrintSurface::clearPage() {
    if (documentOpen()) d_->calls.push_back(surfaceCall(*this, CallKind::Clear, 0, 0, 0, 0));
}

double QtPrintSurface::measureWidth(const FontState& font, std::string_view bytes) {
    return surfaceTextWidth(font, bytes, &d_->measurePrinter(), d_->measureDpi());
}

double QtPrintSurface::measureHeight(const FontState& font) {
    return surfaceTextHeight(font, &d_->measurePrinter(), d_->measureDpi());
}

}  // namespace ltc
