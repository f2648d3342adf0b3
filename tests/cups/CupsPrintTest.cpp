// The worksheet page and the bedside sign printed through a CUPS server of
// the test's own: cupsd with its configuration, spool and a local socket in a
// temporary folder (named to the print code through CUPS_SERVER, so no system
// print server is ever asked), one cups-pdf queue whose PDFs land in that
// folder, and five queues where a print goes nowhere: one that rejects jobs,
// one stopped, one whose jobs are aborted (its serial port is not there), and
// two whose printer cannot be reached (the same port under the server's own
// error policy, retry-job: the job is held, to be tried again minutes later;
// and under stop-printer: the queue stops and the job stays pending).
// Where cupsd cannot start the tests skip with the reason, or fail with it
// when STATION_REQUIRE_CUPS=1 (CI sets it).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SheetFixtures.h"
#include "fluid/ScriptedFluidHost.h"
#include "fluid/FluidFixture.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "menu/print/TextSheet.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/print/QtPrintSurface.h"

extern char** environ;

namespace ltc::fluid {
namespace {

namespace fs = std::filesystem;

constexpr const char* kQueue = "LtcPdf";
constexpr const char* kRejecting = "LtcRejecting";
constexpr const char* kStopped = "LtcStopped";
constexpr const char* kAborting = "LtcAborting";
constexpr const char* kUnreachable = "LtcUnreachable";
constexpr const char* kStopsItself = "LtcStopsItself";
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kSerialBackend = "/usr/lib/cups/backend/serial";
constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program of this machine with arguments and waits; its output goes
// to a file so a failure can say what it printed.
int run(const std::vector<std::string>& args, const fs::path& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The private server: started once for the program, stopped at its end.
class PrivateCups {
public:
    static PrivateCups& instance() {
        static PrivateCups cups;
        return cups;
    }
    // Empty when the server runs with the queue in place; else why not.
    const std::string& failure() const { return failure_; }
    const fs::path& outFolder() const { return out_; }
    const fs::path& folder() const { return dir_; }

    ~PrivateCups() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!backendConf_.empty()) fs::remove(backendConf_, ec);
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

private:
    PrivateCups() { failure_ = start(); }

    std::string start() {
        if (geteuid() != 0) return "the cups-pdf backend runs only under a cupsd started as root";
        for (const char* p : {kCupsd, kBackend, kSerialBackend, kPpd})
            if (!fs::exists(p)) return std::string(p) + " is missing (packages cups, printer-driver-cups-pdf)";
        if (!fs::is_directory("/etc/cups")) return "/etc/cups is missing";

        char tmpl[] = "/tmp/ltc-cups-XXXXXX";
        if (!mkdtemp(tmpl)) return "no temporary folder";
        dir_ = tmpl;
        // The backend's filters run as lp: the folders they pass through must
        // be open to it.
        chmod(dir_.c_str(), 0755);
        for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log", "out"}) fs::create_directory(dir_ / sub);
        for (const char* sub : {"spool", "tmp"}) chmod((dir_ / sub).c_str(), 01777);
        chmod((dir_ / "out").c_str(), 0755);
        out_ = dir_ / "out";
        const fs::path socket = dir_ / "cups.sock";

        // The error policy as Debian's server ships it: a job whose printer
        // cannot be reached is held and tried again every 300 s.
        writeFile(dir_ / "conf/cupsd.conf",
                  "Listen " + socket.string() + "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                  "ErrorPolicy retry-job\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n");
        writeFile(dir_ / "conf/cups-files.conf",
                  "ServerRoot " + (dir_ / "conf").string() + "\nRequestRoot " + (dir_ / "spool").string() +
                      "\nTempDir " + (dir_ / "tmp").string() + "\nCacheDir " + (dir_ / "cache").string() +
                      "\nStateDir " + (dir_ / "state").string() + "\nAccessLog " + (dir_ / "log/access_log").string() +
                      "\nErrorLog " + (dir_ / "log/error_log").string() + "\nPageLog " +
                      (dir_ / "log/page_log").string() + "\nSystemGroup root\n");
        // cups-pdf reads its settings only from /etc/cups: a file of this
        // run's own, named by the device URI cups-pdf:/<tag>.
        const std::string tag = "ltctest" + std::to_string(getpid());
        backendConf_ = "/etc/cups/cups-pdf-" + tag + ".conf";
        writeFile(backendConf_, "Out " + out_.string() + "\nAnonDirName " + out_.string() + "\nLabel 1\n");

        const std::string conf = (dir_ / "conf/cupsd.conf").string();
        const std::string files = (dir_ / "conf/cups-files.conf").string();
        std::vector<std::string> args{kCupsd, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kCupsd, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
            return "cupsd cannot be started";
        }
        setenv("CUPS_SERVER", socket.c_str(), 1);

        const fs::path said = dir_ / "said.txt";
        bool up = false;
        for (int i = 0; i < 100 && !up; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            up = fs::exists(socket) && run({"lpstat", "-r"}, said) == 0;
        }
        if (!up) return "cupsd did not answer on " + socket.string() + ": " + readFile(dir_ / "log/error_log");
        // The queue turns the print's PDF into PostScript with cairo: the other
        // converters drop the fonts' character map, and the words of the PDF
        // that comes out could not be read back.
        if (run({"lpadmin", "-p", kQueue, "-E", "-v", "cups-pdf:/" + tag, "-P", kPpd, "-o", "pdftops-renderer-default=pdftocairo"}, said) != 0)
            return "lpadmin could not add the queue: " + readFile(said);
        // The same printer behind a queue that rejects jobs and one stopped.
        for (const auto& [queue, command] : {std::pair{kRejecting, "cupsreject"}, std::pair{kStopped, "cupsdisable"}}) {
            if (run({"lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/" + tag, "-P", kPpd}, said) != 0 ||
                run({command, queue}, said) != 0)
                return std::string("could not set up ") + queue + ": " + readFile(said);
        }
        // A printer on a serial port that is not there: its backend fails at
        // once, and the queue aborts the job rather than stop itself.
        if (run({"lpadmin", "-p", kAborting, "-E", "-v", "serial:/dev/ltc-no-port-" + tag, "-m", "raw", "-o",
                 "printer-error-policy=abort-job"},
                said) != 0)
            return std::string("could not set up ") + kAborting + ": " + readFile(said);
        // The same port under the server's error policy: the job is held.
        if (run({"lpadmin", "-p", kUnreachable, "-E", "-v", "serial:/dev/ltc-no-port-" + tag, "-m", "raw"}, said) != 0)
            return std::string("could not set up ") + kUnreachable + ": " + readFile(said);
        // And under the policy that stops the printer: the job stays pending.
        if (run({"lpadmin", "-p", kStopsItself, "-E", "-v", "serial:/dev/ltc-no-port-" + tag, "-m", "raw", "-o",
                 "printer-error-policy=stop-printer"},
                said) != 0)
            return std::string("could not set up ") + kStopsItself + ": " + readFile(said);
        return {};
    }

    std::string failure_;
    fs::path dir_, out_, backendConf_;
    pid_t pid_ = 0;
};

// The PDFs the queue has written, waited for: a job goes through the filters
// and ghostscript after the print code has handed it over.
std::vector<fs::path> waitForPdfs(const fs::path& folder, std::size_t count) {
    std::vector<fs::path> found;
    for (int i = 0; i < 300; ++i) {
        found.clear();
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == ".pdf") found.push_back(e.path());
        if (found.size() >= count) {
            // cups-pdf renames into place when ghostscript has finished.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return found;
}

class CupsPrint : public ::testing::Test {
protected:
    void SetUp() override {
        auto& cups = PrivateCups::instance();
        if (!cups.failure().empty()) {
            const char* require = std::getenv("STATION_REQUIRE_CUPS");
            if (require && std::string(require) == "1") FAIL() << "CUPS printing cannot run: " << cups.failure();
            GTEST_SKIP() << "CUPS printing cannot run: " << cups.failure();
        }
        for (const auto& e : fs::directory_iterator(cups.outFolder())) fs::remove(e.path());
        test::layStation(st);
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
        host.title = s.Caption;
        host.deviceName = kQueue;
        host.printer = [] { return QtPrintSurface::forPrinter(kQueue); };
    }

    // The one PDF the print made: one page, not blank, its words.
    std::string printedText() {
        const auto& cups = PrivateCups::instance();
        const auto pdfs = waitForPdfs(cups.outFolder(), 1);
        EXPECT_EQ(pdfs.size(), 1u) << readFile(cups.folder() / "log/error_log");
        if (pdfs.size() != 1) return {};
        const fs::path info = cups.folder() / "pdfinfo.txt";
        EXPECT_EQ(run({"pdfinfo", pdfs[0].string()}, info), 0);
        EXPECT_NE(readFile(info).find("Pages:           1\n"), std::string::npos) << readFile(info);
        const fs::path text = cups.folder() / "pdftotext.txt";
        EXPECT_EQ(run({"pdftotext", "-layout", pdfs[0].string(), text.string()}, cups.folder() / "said.txt"), 0);
        const std::string words = readFile(text);
        EXPECT_NE(words.find_first_not_of(" \f\r\n\t"), std::string::npos) << "the page is blank";
        return words;
    }

    test::FixtureStation st;
    FluidState s;
    test::ScriptedFluidHost host;
};

TEST_F(CupsPrint, WorksheetPageComesOutWithItsHeadline) {
    EXPECT_FALSE(printWorksheet(s, host));
    EXPECT_TRUE(host.boxes.shown().empty());
    const std::string words = printedText();
    EXPECT_NE(words.find("Fluid Restriction Worksheet for"), std::string::npos) << words;
}

TEST_F(CupsPrint, BedsideSignComesOutWithTheFacility) {
    EXPECT_FALSE(printSignRun(s, host));
    EXPECT_TRUE(host.boxes.shown().empty());
    const std::string words = printedText();
    EXPECT_NE(words.find("Maple Grove Care Center"), std::string::npos) << words;
}

// mealplot's kitchen sheets of two days: one job each, followed one after
// the other, each a letter page whose lines run along its long edge.
TEST_F(CupsPrint, KitchenSheetsComeOutOneJobADay) {
    menu::MenuState menuState = menu::test::sheetState();
    for (int day = 1; day <= 2; ++day)
        st.write(menu::test::dayPath("4", day, 1), menu::test::dayText(menu::test::items(3)));
    ScriptedDialogs kitchen("mealplot");
    auto surface = QtPrintSurface::forPrinter(kQueue);
    EXPECT_TRUE(menu::printTextSheets(menuState, *surface, {1, 2, 1, false, false}, DateTime{2026, 12, 1, 9, 41, 37},
                                      kitchen, kQueue));
    surface.reset();
    EXPECT_TRUE(kitchen.texts().empty());
    const auto& cups = PrivateCups::instance();
    const auto pdfs = waitForPdfs(cups.outFolder(), 2);
    ASSERT_EQ(pdfs.size(), 2u) << readFile(cups.folder() / "log/error_log");
    std::string words;
    for (const auto& pdf : pdfs) {
        SCOPED_TRACE(pdf.string());
        const fs::path info = cups.folder() / "pdfinfo.txt";
        EXPECT_EQ(run({"pdfinfo", pdf.string()}, info), 0);
        EXPECT_NE(readFile(info).find("Pages:           1\n"), std::string::npos) << readFile(info);
        EXPECT_NE(readFile(info).find("Page size:       612 x 792 pts (letter)"), std::string::npos) << readFile(info);
        const fs::path text = cups.folder() / "pdftotext.txt";
        EXPECT_EQ(run({"pdftotext", "-layout", pdf.string(), text.string()}, cups.folder() / "said.txt"), 0);
        words += readFile(text);
    }
    for (const char* day : {"Menu Day:1     Set:1", "Menu Day:2     Set:1"})
        EXPECT_NE(words.find(std::string("Maple Grove Menu Spread Sheet for ") + day), std::string::npos) << words;
}

// What lpstat says of a queue's jobs ("not-completed" or "completed").
std::string jobsOf(const char* queue, const char* which) {
    const fs::path said = PrivateCups::instance().folder() / "jobs.txt";
    run({"lpstat", "-W", which, "-o", queue}, said);
    return readFile(said);
}

std::size_t lineCount(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

// The kitchen sheets of three days, printed on the queue; the boxes shown.
// The run stops at a sheet that fails, unless it goes on as asked to.
std::vector<ScriptedDialogs::Shown> kitchenRun(test::FixtureStation& st, const char* queue,
                                               std::vector<std::string> answers = {}, bool goesOn = false) {
    menu::MenuState menuState = menu::test::sheetState();
    for (int day = 1; day <= 3; ++day)
        st.write(menu::test::dayPath("4", day, 1), menu::test::dayText(menu::test::items(3)));
    ScriptedDialogs kitchen("mealplot", std::move(answers));
    auto surface = QtPrintSurface::forPrinter(queue);
    EXPECT_EQ(menu::printTextSheets(menuState, *surface, {1, 3, 1, false, false}, DateTime{2026, 12, 1, 9, 41, 37},
                                    kitchen, queue),
              goesOn);
    return kitchen.shown();
}

// sipcalc's sign and mealplot's kitchen sheets of three days on a queue
// where the pages go nowhere: each print run tells it once, with the reason,
// and the sheets stop at the first. A printer that cannot be reached asks
// whether its job is to stay in the queue; unanswered, it goes.
TEST_F(CupsPrint, APrintTheQueueThrowsAwayIsToldOncePerRun) {
    struct Case {
        const char* name;
        const char* queue;
        std::string told;
        BoxKind kind;
        std::size_t jobsEnded;  // jobs the server took and then aborted, or that were cancelled
    };
    const Case cases[] = {
        {"a queue that rejects jobs", kRejecting, "Printing failed on LtcRejecting.\nThe printer does not accept jobs.",
         BoxKind::OK, 0},
        {"a stopped queue", kStopped, "Printing failed on LtcStopped.\nThe printer is stopped.", BoxKind::OK, 0},
        {"a queue that aborts its jobs", kAborting, "Printing failed on LtcAborting.\nThe printer cancelled the job.",
         BoxKind::OK, 2},
        {"a printer that cannot be reached", kUnreachable,
         "Printing failed on LtcUnreachable.\nUnable to open serial port: No such file or directory\n"
         "Leave the job in the queue to print when the printer answers?",
         BoxKind::YesNo, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);

        test::ScriptedFluidHost sign;
        sign.title = s.Caption;
        sign.deviceName = c.queue;
        sign.printer = [&] { return QtPrintSurface::forPrinter(c.queue); };
        EXPECT_FALSE(printSignRun(s, sign));
        ASSERT_EQ(sign.boxes.shown().size(), 1u) << jobsOf(c.queue, "not-completed");
        EXPECT_EQ(sign.boxes.shown()[0].text, c.told);
        EXPECT_EQ(sign.boxes.shown()[0].kind, c.kind);
        EXPECT_EQ(sign.captions.back(), s.Caption);

        const auto kitchen = kitchenRun(st, c.queue);
        ASSERT_EQ(kitchen.size(), 1u) << jobsOf(c.queue, "not-completed");
        EXPECT_EQ(kitchen[0].text, c.told);
        EXPECT_EQ(kitchen[0].kind, c.kind);

        // Nothing waits in the queue to come out later, and of the kitchen
        // run only its first sheet was handed over.
        EXPECT_EQ(jobsOf(c.queue, "not-completed"), "");
        EXPECT_EQ(lineCount(jobsOf(c.queue, "completed")), c.jobsEnded) << jobsOf(c.queue, "completed");
    }
    bool printed = false;
    for (const auto& e : fs::directory_iterator(PrivateCups::instance().outFolder()))
        printed = printed || e.path().extension() == ".pdf";
    EXPECT_FALSE(printed);
}

// A printer that cannot be reached and whose queue then stops itself leaves
// the job pending behind it: told as one that cannot be reached, and the
// job goes; the next run finds the queue stopped.
TEST_F(CupsPrint, APrinterThatStopsItselfIsToldAsOneThatCannotBeReached) {
    test::ScriptedFluidHost sign;
    sign.title = s.Caption;
    sign.deviceName = kStopsItself;
    sign.printer = [] { return QtPrintSurface::forPrinter(kStopsItself); };
    EXPECT_FALSE(printSignRun(s, sign));
    ASSERT_EQ(sign.boxes.shown().size(), 1u) << jobsOf(kStopsItself, "not-completed");
    EXPECT_EQ(sign.boxes.shown()[0].text,
              "Printing failed on LtcStopsItself.\nUnable to open serial port: No such file or directory\n"
              "Leave the job in the queue to print when the printer answers?");
    EXPECT_EQ(sign.boxes.shown()[0].kind, BoxKind::YesNo);
    EXPECT_EQ(jobsOf(kStopsItself, "not-completed"), "");

    const auto kitchen = kitchenRun(st, kStopsItself);
    ASSERT_EQ(kitchen.size(), 1u);
    EXPECT_EQ(kitchen[0].text, "Printing failed on LtcStopsItself.\nThe printer is stopped.");
    EXPECT_EQ(jobsOf(kStopsItself, "not-completed"), "");
    EXPECT_EQ(lineCount(jobsOf(kStopsItself, "completed")), 1u) << jobsOf(kStopsItself, "completed");
}

// Told that the printer cannot be reached, the nurse may leave the job in
// the queue: the sign stays there, and so does the whole kitchen run, its
// sheets after the first sent to wait with it, asked about once. So under
// either policy: the server holding the jobs, or the printer stopping itself
// over the first (its queue then keeps the rest pending behind it).
TEST_F(CupsPrint, JobsForAPrinterThatCannotBeReachedStayQueuedWhenAskedTo) {
    const fs::path said = PrivateCups::instance().folder() / "said.txt";
    // The queue empty and taking jobs, for each run and for the other tests.
    auto clear = [&](const char* queue) {
        EXPECT_EQ(run({"cancel", "-a", queue}, said), 0) << readFile(said);
        EXPECT_EQ(run({"cupsenable", queue}, said), 0) << readFile(said);
        EXPECT_EQ(jobsOf(queue, "not-completed"), "");
    };
    for (const char* queue : {kUnreachable, kStopsItself}) {
        SCOPED_TRACE(queue);
        clear(queue);
        test::ScriptedFluidHost sign({"Yes"});
        sign.title = s.Caption;
        sign.deviceName = queue;
        sign.printer = [queue] { return QtPrintSurface::forPrinter(queue); };
        EXPECT_FALSE(printSignRun(s, sign));
        ASSERT_EQ(sign.boxes.shown().size(), 1u);
        EXPECT_EQ(sign.boxes.shown()[0].kind, BoxKind::YesNo);
        EXPECT_EQ(lineCount(jobsOf(queue, "not-completed")), 1u) << jobsOf(queue, "not-completed");
        clear(queue);

        const auto kitchen = kitchenRun(st, queue, {"Yes"}, true);
        ASSERT_EQ(kitchen.size(), 1u);
        EXPECT_EQ(kitchen[0].kind, BoxKind::YesNo);
        EXPECT_EQ(lineCount(jobsOf(queue, "not-completed")), 3u) << jobsOf(queue, "not-completed");
        clear(queue);
    }
}

}  // namespace
}  // namespace ltc::fluid
