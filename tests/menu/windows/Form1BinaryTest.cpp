// The built program on a station that cannot serve it: each start-up error
// ends mealplot after its one message, before it writes any file; and a
// second copy on the same station ends at once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "MenuTestStation.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::kProgSlot;

const QString kProgram = QStringLiteral(LTC_BIN_DIR "/mealplot");

std::string readHost(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    std::string log;
};

QProcessEnvironment environmentFor(const test::FixtureStation& fs, const std::filesystem::path& log) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STATION_ROOT", QString::fromStdString(fs.root().string()));
    env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString((fs.root() / "answers").string()));
    env.insert("STATION_DIALOG_LOG", QString::fromStdString(log.string()));
    env.insert("STATION_PRINT_TO", QString::fromStdString((fs.root() / "prints").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

ProgramRun runMealplot(const test::FixtureStation& fs, int waitMs = 20000) {
    const auto log = fs.root() / "dialogs.log";
    std::ofstream(fs.root() / "answers") << "OK\n";
    QProcess p;
    p.setProcessEnvironment(environmentFor(fs, log));
    p.start(kProgram, {});
    ProgramRun r;
    r.finished = p.waitForStarted() && p.waitForFinished(waitMs);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    r.log = readHost(log);
    return r;
}

// Every file under the station, so a test can tell nothing was written.
std::vector<std::string> filesOf(const test::FixtureStation& fs) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(fs.root() / "c"))
        if (e.is_regular_file()) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MealplotProgram, StartUpErrorsEndAfterTheirMessage) {
    struct Case { const char* name; bool setup, diet, templ; std::string text; };
    const Case kCases[] = {
        {"no setup file", false, true, true, "Cannot Find Setup File"},
        {"no diet file", true, false, true, "c:\\\\qmt\\\\ref\\\\Diet1  Diet File NOT FOUND."},
        {"no template", true, true, false, "c:\\\\qmt\\\\menu\\\\smenu1\\\\stemp1.1 NOT FOUND"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation fs;
        if (c.setup) fs.write(test::kSetupPath, test::setupFile(2));
        if (c.diet) fs.write(test::kRefSlot + "\\Diet4", "");
        if (c.templ) fs.write(kMenuSlot + "\\stemp1.4", test::menuTemplate());
        fs.write(kMenuSlot + "\\smenu4\\.keep", "");
        fs.write(kProgSlot + "\\setup\\.keep", "");
        const auto before = filesOf(fs);
        const ProgramRun r = runMealplot(fs);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.log, "OK\tmealplot\t" + c.text + "\tOK\n");
        EXPECT_EQ(filesOf(fs), before);
    }
}

TEST(MealplotProgram, ASecondCopyEndsWithoutTouchingAFile) {
    test::MenuStation station;
    const auto& fs = station.fs;
    std::ofstream(fs.root() / "answers") << "";
    QProcess first;
    first.setProcessEnvironment(environmentFor(fs, fs.root() / "first.log"));
    first.start(kProgram, {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy is up once it has made the day it shows and stored the
    // boxes as its preview opened (a loaded machine may take a while).
    const auto day1 = fs.hostPath(kMenuSlot + "\\smenu4\\M1T1.4");
    const auto menuSet = fs.hostPath(kProgSlot + "\\setup\\MenuSet.4");
    for (int i = 0; i < 1200 && !(std::filesystem::exists(day1) && std::filesystem::exists(menuSet)); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(std::filesystem::exists(day1));
    QThread::msleep(200);
    std::filesystem::remove(day1);
    const auto before = filesOf(fs);

    QProcess second;
    second.setProcessEnvironment(environmentFor(fs, fs.root() / "second.log"));
    second.start(kProgram, {});
    const bool ended = second.waitForStarted() && second.waitForFinished(20000);
    first.kill();
    first.waitForFinished();
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(fs.root() / "second.log"));
    EXPECT_EQ(filesOf(fs), before);
}

TEST(MealplotProgram, OfTwoCopiesStartedTogetherExactlyOneRuns) {
    constexpr int kPairs = 20;
    std::vector<std::unique_ptr<test::MenuStation>> stations;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < kPairs; ++i) {
        stations.push_back(std::make_unique<test::MenuStation>());
        std::ofstream(stations.back()->fs.root() / "answers") << "";
    }
    // Both copies of each pair at the same moment, every pair at once.
    for (int i = 0; i < kPairs; ++i)
        for (int k = 0; k < 2; ++k) {
            auto p = std::make_unique<QProcess>();
            const auto& fs = stations[std::size_t(i)]->fs;
            p->setProcessEnvironment(environmentFor(fs, fs.root() / ("copy" + std::to_string(k) + ".log")));
            copies.push_back(std::move(p));
        }
    for (auto& p : copies) p->start(kProgram, {});
    for (auto& p : copies) ASSERT_TRUE(p->waitForStarted());

    // The copy that does not run ends by itself; wait until one of each pair has.
    auto endedOf = [&](int i) {
        int ended = 0;
        for (int k = 0; k < 2; ++k) {
            QProcess& p = *copies[std::size_t(2 * i + k)];
            p.waitForFinished(0);
            if (p.state() == QProcess::NotRunning) ++ended;
        }
        return ended;
    };
    for (int waited = 0; waited < 60000; waited += 100) {
        bool all = true;
        for (int i = 0; i < kPairs; ++i) all = all && endedOf(i) >= 1;
        if (all) break;
        QThread::msleep(100);
    }
    QThread::msleep(500);  // a second copy that wrongly runs would still be up now
    for (int i = 0; i < kPairs; ++i) {
        SCOPED_TRACE("pair " + std::to_string(i + 1));
        EXPECT_EQ(endedOf(i), 1) << "exactly one copy of the pair runs";
        for (int k = 0; k < 2; ++k) {
            QProcess& p = *copies[std::size_t(2 * i + k)];
            if (p.state() == QProcess::NotRunning) {
                EXPECT_EQ(p.exitCode(), 0);
            }
        }
    }
    for (auto& p : copies) {
        if (p->state() != QProcess::NotRunning) p->kill();
        p->waitForFinished();
    }
    copies.clear();
    while (!stations.empty()) stations.pop_back();  // each puts STATION_ROOT back in turn
}

}  // namespace
}  // namespace ltc::menu
