// The virtual printers: the printer list of STATION_PRINT_TO, one PDF and one
// journal per document, failing printers, and the PDF holding the text.
#include "platform/gui/print/PreviewSurface.h"
#include "platform/gui/print/Printers.h"
#include "platform/print/PrintJournal.h"
#include "platform/gui/print/QtPrintSurface.h"

#include "PictureBytes.h"
#include "support/FixtureStation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ltc {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so journal text is compared exactly as written; a file that
// cannot be opened yields an empty string, because the stream fails and the two iterators meet at
// once.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only bare file names are returned, sorted, so the expected lists do not depend on directory
// iteration order; a folder that does not exist yet gives an empty list instead of letting
// directory_iterator throw.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The shell's exit status tells whether the tool is on PATH (zero means found); the PDF content
// checks use this to skip on machines without poppler.
bool haveTool(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Output of a poppler tool run on the PDF (the path is our own temporary file).
std::string runTool(const char* tool, const fs::path& pdf, const char* tail) {
    // The PDF path is put in single quotes so spaces in the temporary path survive the shell, and
    // stderr is discarded so only the tool's own output is captured.
    std::string cmd = std::string(tool) + " '" + pdf.string() + "' " + tail + " 2>/dev/null";
    std::string out;
    // If popen fails, the result is simply empty, so the later find() checks fail instead of the
    // test crashing.
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        pclose(f);
    }
    return out;
}

// Each test gets a fresh temporary directory that goes away with the fixture; tests that do not
// create the prints subfolder first expect a print to create it.
class VirtualPrinters : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fs::path folder() const { return fs::path(dir.path().toStdString()) / "prints"; }
};

TEST_F(VirtualPrinters, ListComesFromTheEnvironment) {
    struct Case {
        const char* name;
        const char* printers;  // STATION_PRINTERS
        std::vector<std::string> names;
    };
    const Case kCases[] = {
        {"default is one PDF printer", "", {"PDF"}},
        {"named printers in their order", "HP LaserJet 4,PDF,Desk!fail", {"HP LaserJet 4", "PDF", "Desk!fail"}},
        {"empty entries are dropped", ",Kitchen,,", {"Kitchen"}},
    };
    // The ScopedEnv objects are declared inside the loop, so they end with each case and every
    // case sees only its own variables; SCOPED_TRACE labels any failure with the case name.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnv to("STATION_PRINT_TO", folder().string());
        test::ScopedEnv names("STATION_PRINTERS", c.printers);
        Printers p = Printers::fromEnvironment();
        EXPECT_EQ(p.names(), c.names);
        // The first listed name is both the default and the current printer; with ",Kitchen,," the
        // empty entries are dropped, so "Kitchen" is index 0.
        EXPECT_EQ(p.systemDefault(), c.names.front());
        EXPECT_EQ(p.systemDefaultIndex(), 0);
        EXPECT_EQ(p.current(), c.names.front());
        // Once STATION_PRINT_TO is set, every listed printer counts as virtual, "Desk!fail"
        // included.
        for (const auto& n : c.names) EXPECT_TRUE(p.isVirtual(n));
    }
}

TEST_F(VirtualPrinters, ChoosingAPrinterLeavesTheDefault) {
    Printers p = Printers::virtualOnly(folder(), {"Front Desk", "HP LaserJet 4", "PDF"});
    // Choosing a printer moves only the current one: the default stays "Front Desk" at index 0.
    EXPECT_TRUE(p.setCurrent("HP LaserJet 4"));
    EXPECT_EQ(p.current(), "HP LaserJet 4");
    EXPECT_EQ(p.currentIndex(), 1);
    EXPECT_EQ(p.systemDefault(), "Front Desk");
    EXPECT_EQ(p.systemDefaultIndex(), 0);
    // Names are matched exactly: a padded or differently written name is no printer.
    EXPECT_FALSE(p.setCurrent("HP LaserJet 4   "));
    EXPECT_FALSE(p.setCurrent("hp laserjet 4"));
    // Index 3 is one past the last of three names, so it is refused and the current printer stays
    // unchanged.
    EXPECT_FALSE(p.setCurrentIndex(3));
    EXPECT_EQ(p.current(), "HP LaserJet 4");
    EXPECT_TRUE(p.setCurrentIndex(2));
    EXPECT_EQ(p.current(), "PDF");
    EXPECT_EQ(p.surfaceFor("Nowhere"), nullptr);
    EXPECT_NE(p.surfaceForCurrent(), nullptr);
}

// One surface prints two documents in a row: each endDoc closes a document, and the next drawing
// call opens a new one under the next sequence number.
TEST_F(VirtualPrinters, TwoDocumentsGiveTwoPdfsAndTwoJournals) {
    test::ScopedEnv to("STATION_PRINT_TO", folder().string());
    test::ScopedEnv names("STATION_PRINTERS", "PDF");
    Printers printers = Printers::fromEnvironment();
    auto surface = printers.surfaceForCurrent();
    ASSERT_NE(surface, nullptr);
    PrintSurface& PrObj = *surface;

    PrObj.setOrientation(Orientation::Portrait);
    PrObj.setFontName("Times New Roman");
    PrObj.setFontBold(true);
    PrObj.setFontSize(24);
    PrObj.textAt(3000, 100, "Maple Grove Care Center");
    PrObj.setFontSize(12);
    PrObj.setFontBold(false);
    // The two high bytes are passed through raw; the journal records them as escaped text.
    PrObj.textAt(600, 7800, "Offer water with each pass \xC4\xC4");
    PrObj.line(400, 3800, 11100, 3800);
    PrObj.setDrawWidth(20);
    PrObj.setForeColor(Rgb{192, 192, 192});
    PrObj.box(72, 672, 11428, 14328);
    EXPECT_TRUE(PrObj.picture(test::solidPicture("JPG", Qt::blue), 11200, 200, 1600, 350));
    // ASSERT rather than EXPECT, because if the first document fails, the file expectations below
    // are meaningless.
    ASSERT_TRUE(PrObj.endDoc().ok);

    PrObj.setOrientation(Orientation::Landscape);
    PrObj.setFontName("SVGC");
    PrObj.setFontSize(8);
    PrObj.print("");
    PrObj.setTransparentText();
    PrObj.fillBox(400, 600, 15480, 950, Rgb{210, 250, 250});
    PrObj.textAt(10, 150, "Menu Spread Sheet for Menu Day:7");
    ASSERT_TRUE(PrObj.endDoc().ok);

    // Each document becomes a four-digit sequence number, a dash and the printer name, written as
    // a PDF plus a .txt journal.
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"0001-PDF.pdf", "0001-PDF.txt",
                                                             "0002-PDF.pdf", "0002-PDF.txt"}));
    // Each journal line carries the font state in force at the call, even for lines and boxes. The
    // line shows width=1 color=0,0,0 because setDrawWidth and setForeColor come after it; the box
    // after them shows width=20 and 192,192,192.
    EXPECT_EQ(readFile(folder() / "0001-PDF.txt"),
              "text\t3000,100\tTimes New Roman\t24\t1\t0\t0\tMaple Grove Care Center\n"
              "text\t600,7800\tTimes New Roman\t12\t0\t0\t0\tOffer water with each pass \\xC4\\xC4\n"
              "line\t400,3800,11100,3800\tTimes New Roman\t12\t0\t0\t0\twidth=1 color=0,0,0\n"
              "box\t72,672,11428,14328\tTimes New Roman\t12\t0\t0\t0\twidth=20 color=192,192,192\n"
              "picture\t11200,200,1600,350\tTimes New Roman\t12\t0\t0\t0\tdecoded\n");
    // Orientation and font calls write no lines of their own; print("") records a text entry at
    // 0,0 with empty text in the font state set just before it.
    EXPECT_EQ(readFile(folder() / "0002-PDF.txt"),
              "text\t0,0\tSVGC\t8\t0\t0\t0\t\n"
              "fill\t400,600,15480,950\tSVGC\t8\t0\t0\t0\tcolor=210,250,250\n"
              "text\t10,150\tSVGC\t8\t0\t0\t0\tMenu Spread Sheet for Menu Day:7\n");
    // writtenFiles exists only on the concrete QtPrintSurface, so a null dynamic_cast fails the
    // test here.
    auto* qt = dynamic_cast<QtPrintSurface*>(surface.get());
    ASSERT_NE(qt, nullptr);
    EXPECT_EQ(qt->writtenFiles(),
              (std::vector<fs::path>{folder() / "0001-PDF.pdf", folder() / "0002-PDF.pdf"}));

    // Skipping here still leaves every check above counted; only the checks on PDF content need
    // poppler.
    if (!haveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string first = runTool("pdftotext", folder() / "0001-PDF.pdf", "-");
    EXPECT_NE(first.find("Maple Grove Care Center"), std::string::npos) << first;
    // pdftotext prints UTF-8, so the two bytes written above are expected as two U+2500
    // characters.
    EXPECT_NE(first.find("Offer water with each pass \u2500\u2500"), std::string::npos) << first;
    const std::string second = runTool("pdftotext", folder() / "0002-PDF.pdf", "-");
    EXPECT_NE(second.find("Menu Spread Sheet for Menu Day:7"), std::string::npos) << second;
    // The second PDF must not contain the first document's text, which shows each document is its
    // own file.
    EXPECT_EQ(second.find("Maple Grove"), std::string::npos);

    if (haveTool("pdfinfo")) {
        // pdfinfo gives the page size in points: 612 x 792 is an 8.5 x 11 inch letter page at 72
        // points an inch, and the sizes swap for landscape.
        EXPECT_NE(runTool("pdfinfo", folder() / "0001-PDF.pdf", "").find("612 x 792"), std::string::npos);
        EXPECT_NE(runTool("pdfinfo", folder() / "0002-PDF.pdf", "").find("792 x 612"), std::string::npos);
    }
}

// The printable area of a common laser printer: a letter sheet less a
// quarter of an inch on each side.
TEST_F(VirtualPrinters, PageIsALetterSheetWithQuarterInchMargins) {
    // At 1440 twips an inch, 8.5 in = 12240, and less 2 × 360 that gives 11520; 11 in = 15840,
    // less 720, gives 15120. Landscape swaps the two.
    auto s = QtPrintSurface::forPdf(folder(), "PDF");
    EXPECT_NEAR(s->scaleWidth(), 11520, 1);
    EXPECT_NEAR(s->scaleHeight(), 15120, 1);
    s->setOrientation(Orientation::Landscape);
    EXPECT_NEAR(s->scaleWidth(), 15120, 1);
    EXPECT_NEAR(s->scaleHeight(), 11520, 1);
}

TEST_F(VirtualPrinters, DiscardedDocumentLeavesNoFile) {
    auto s = QtPrintSurface::forPdf(folder(), "PDF");
    s->textAt(0, 0, "wrong page");
    // killDoc drops the open document unwritten, so the next document still takes number 0001.
    s->killDoc();
    EXPECT_TRUE(filesIn(folder()).empty());
    s->textAt(0, 0, "right page");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"0001-PDF.pdf", "0001-PDF.txt"}));
    EXPECT_EQ(readFile(folder() / "0001-PDF.txt").find("wrong"), std::string::npos);
}

// The next number is one past the highest four-digit prefix in the folder, whatever the printer or
// extension: 0041 beats 0007, giving 0042. "notes.txt" has no number and is ignored, and files
// already there are left untouched.
TEST_F(VirtualPrinters, SequenceGoesOnFromEarlierRuns) {
    fs::create_directories(folder());
    std::ofstream(folder() / "0041-Kitchen.pdf") << "x";
    std::ofstream(folder() / "0007-PDF.txt") << "x";
    std::ofstream(folder() / "notes.txt") << "x";
    auto s = QtPrintSurface::forPdf(folder(), "PDF");
    s->textAt(0, 0, "x");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_TRUE(fs::exists(folder() / "0042-PDF.pdf"));
    EXPECT_TRUE(fs::exists(folder() / "0042-PDF.txt"));
    EXPECT_EQ(readFile(folder() / "0041-Kitchen.pdf"), "x");
}

TEST_F(VirtualPrinters, ASequenceTakenByAnotherPrintIsNeverTakenAgain) {
    // Another program is printing document 3 to another printer right now.
    fs::create_directories(folder());
    std::ofstream(folder() / "0002-PDF.pdf") << "x";
    // The empty "printing" file marks number 3 as taken, so this print goes past it to 0004 and
    // leaves the marker alone.
    std::ofstream(folder() / "0003-printing") << "";
    auto s = QtPrintSurface::forPdf(folder(), "Kitchen");
    s->textAt(0, 0, "x");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"0002-PDF.pdf", "0003-printing", "0004-Kitchen.pdf",
                                                           "0004-Kitchen.txt"}))
        << "written under its sequence's own name, renamed when whole";
}

// A print killed before its document was whole leaves its numbered file (and
// perhaps its journal's part); the next print that takes a number clears
// those older than ten minutes and leaves a print still under way alone.
TEST_F(VirtualPrinters, UnfinishedDocumentsOfKilledPrintsAreClearedLater) {
    fs::create_directories(folder());
    // Eleven minutes back is past the ten-minute limit for leftovers.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(11);
    for (const char* name : {"0003-printing", "0004-PDF.txt.part", "0002-PDF.pdf", "0007-printing"}) {
        std::ofstream(folder() / name) << "";
        // Every file but 0007-printing is backdated. The old 0003-printing and 0004-PDF.txt.part
        // go, 0002-PDF.pdf stays because it is finished, and the fresh 0007-printing stays and
        // pushes the new number to 0008.
        if (std::string(name) != "0007-printing") fs::last_write_time(folder() / name, old);
    }
    auto s = QtPrintSurface::forPdf(folder(), "PDF");
    s->textAt(0, 0, "x");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_EQ(filesIn(folder()),
              (std::vector<std::string>{"0002-PDF.pdf", "0007-printing", "0008-PDF.pdf", "0008-PDF.txt"}))
        << "old leftovers gone, the finished document and the print under way kept";
}

TEST_F(VirtualPrinters, PrinterNameCannotLeaveTheFolder) {
    // The slashes become underscores in the file name, so "../Kitchen/Upstairs" turns into
    // ".._Kitchen_Upstairs" and both files land directly in the folder; the dots are kept.
    auto s = QtPrintSurface::forPdf(folder(), "../Kitchen/Upstairs");
    s->textAt(0, 0, "x");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_EQ(filesIn(folder()),
              (std::vector<std::string>{"0001-.._Kitchen_Upstairs.pdf", "0001-.._Kitchen_Upstairs.txt"}));
}

TEST_F(VirtualPrinters, WidthsOnThePrinterAgreeWithThePreview) {
    // Measured at 1200 dpi on the printer and at 96 dpi on the preview, a
    // text is the same number of twips wide, so centring and fitting come out
    // alike on paper and on screen.
    auto pdf = QtPrintSurface::forPdf(folder(), "PDF");
    PreviewSurface preview(12240, 15840);
    // The same font settings go through the base interface on both surfaces, so both measure the
    // same font state.
    for (PrintSurface* s : {static_cast<PrintSurface*>(pdf.get()), static_cast<PrintSurface*>(&preview)}) {
        s->setFontName("Times New Roman");
        s->setFontBold(true);
        s->setFontSize(24);
    }
    const double onPaper = pdf->textWidth("Maple Grove Care Center");
    EXPECT_GT(onPaper, 4000);
    EXPECT_LT(onPaper, 7000);
    EXPECT_NEAR(preview.textWidth("Maple Grove Care Center"), onPaper, onPaper * 0.02);
    // Within 30 twips, which is two preview pixels at 15 twips a pixel.
    EXPECT_NEAR(preview.textHeight(""), pdf->textHeight(""), 30);
    // Setting fonts and measuring alone open no document.
    EXPECT_FALSE(pdf->documentOpen());
}

TEST_F(VirtualPrinters, FailingPrinterReportsTheJobAndWritesNothing) {
    // The "!fail" suffix makes a printer that refuses every job.
    Printers p = Printers::virtualOnly(folder(), {"PDF", "Desk!fail"});
    ASSERT_TRUE(p.setCurrent("Desk!fail"));
    auto s = p.surfaceForCurrent();
    s->textAt(0, 0, "sign");
    Result r = s->endDoc();
    EXPECT_FALSE(r.ok);
    // The failure comes back in the Result, with an error text that names the printer.
    EXPECT_NE(r.error.find("Desk!fail"), std::string::npos);
    EXPECT_FALSE(s->documentOpen());
    EXPECT_TRUE(filesIn(folder()).empty());
    // The next document is a new job, refused again.
    s->textAt(0, 0, "again");
    EXPECT_FALSE(s->endDoc().ok);
}

TEST_F(VirtualPrinters, FolderThatCannotBeMadeIsAFailedJob) {
    fs::create_directories(folder());
    // A plain file where a folder must go makes the folder impossible to create.
    std::ofstream(folder() / "file") << "x";
    auto s = QtPrintSurface::forPdf(folder() / "file" / "below", "PDF");
    s->textAt(0, 0, "x");
    const Result r = s->endDoc();
    EXPECT_FALSE(r.ok);
    // The error is the folder path followed by " cannot be written.".
    EXPECT_EQ(r.error, (folder() / "file" / "below").string() + " cannot be written.") << "the print's message shows it";
}

TEST_F(VirtualPrinters, OpenDocumentIsPrintedWhenTheSurfaceGoes) {
    {
        auto s = QtPrintSurface::forPdf(folder(), "PDF");
        s->print("");
        s->textAt(0, 400, "heading only");
    }
    EXPECT_EQ(filesIn(folder()), (std::vector<std::string>{"0001-PDF.pdf", "0001-PDF.txt"}));
}

TEST_F(VirtualPrinters, WithoutPrintToThePdfPrinterComesLastAndWritesToDocuments) {
    // With STATION_PRINT_TO empty, the PDF printer comes last in the list and writes to an
    // "ltc-station-prints" folder under XDG_DOCUMENTS_DIR, here the temporary directory.
    test::ScopedEnv to("STATION_PRINT_TO", "");
    test::ScopedEnv docs("XDG_DOCUMENTS_DIR", dir.path().toStdString());
    Printers p = Printers::fromEnvironment();
    ASSERT_FALSE(p.names().empty());
    EXPECT_EQ(p.names().back(), "PDF");
    EXPECT_TRUE(p.isVirtual("PDF"));
    // Before any choice, the current printer is whatever the default is.
    EXPECT_EQ(p.current(), p.systemDefault());
    ASSERT_TRUE(p.setCurrent("PDF"));
    auto s = p.surfaceForCurrent();
    s->textAt(0, 0, "x");
    ASSERT_TRUE(s->endDoc().ok);
    EXPECT_EQ(filesIn(fs::path(dir.path().toStdString()) / "ltc-station-prints"),
              (std::vector<std::string>{"0001-PDF.pdf", "0001-PDF.txt"}));
}

TEST_F(VirtualPrinters, PrinterThatIsNotInstalledFailsItsJob) {
    // A printer that is not installed fails only at endDoc, with its name in the error.
    auto s = QtPrintSurface::forPrinter("No Such Printer 4711");
    s->textAt(0, 0, "x");
    Result r = s->endDoc();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No Such Printer 4711"), std::string::npos);
}

}  // namespace
}  // namespace ltc
