#include "platform/gui/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/core/StationPath.h"
#include "support/FixtureStation.h"

namespace ltc {
namespace {

const char kChildVar[] = "LTC_SINGLE_INSTANCE_CHILD";
const QString kProgram = QStringLiteral("ltc-guard-test");

// The second start: this same test program run again with kChildVar set to
// the answer it must get.
TEST(SingleInstanceChild, SecondStart) {
    const char* expect = std::getenv(kChildVar);
    if (!expect) GTEST_SKIP() << "runs only as the second process";
    SingleInstance guard(kProgram);
    EXPECT_EQ(guard.anotherIsRunning(), std::string(expect) == "1");
}

// Starts the second process on a station root and waits for it, keeping this
// process's window answering meanwhile.
int runSecondStart(const QString& stationRoot, bool expectRunning) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVar, expectRunning ? "1" : "0");
    env.insert("STATION_ROOT", stationRoot);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.SecondStart")});
    if (!child.waitForStarted(10000)) return -2;
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        child.waitForFinished(10);
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return -3;
    }
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

TEST(SingleInstance, ASecondStartBringsTheFirstWindowForwardAndEnds) {
    QTemporaryDir root;
    test::ScopedEnv env("STATION_ROOT", root.path().toStdString());
    SingleInstance guard(kProgram);
    ASSERT_FALSE(guard.anotherIsRunning()) << "the first start runs";
    QWidget window;
    window.setWindowTitle("first");
    window.showMinimized();
    guard.setWindow(&window);

    EXPECT_EQ(runSecondStart(root.path(), true), 0);
    EXPECT_EQ(guard.activations(), 1);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized) << "the first window comes back restored";
    EXPECT_TRUE(window.isVisible());
}

TEST(SingleInstance, AnotherStationRootRunsItsOwnCopy) {
    QTemporaryDir rootA, rootB;
    test::ScopedEnv env("STATION_ROOT", rootA.path().toStdString());
    SingleInstance guard(kProgram);
    ASSERT_FALSE(guard.anotherIsRunning());
    EXPECT_NE(SingleInstance::serverName(kProgram), SingleInstance::serverName("other-program"));
    EXPECT_EQ(runSecondStart(rootB.path(), false), 0);
    EXPECT_EQ(guard.activations(), 0);
}

// Unsets a variable for the scope and puts it back after.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        unsetenv(name);
    }
    ~UnsetEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SingleInstance, TheCopyIsKeyedByTheFolderTheFilesComeFrom) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path real = fs::path(dir.path().toStdString()) / "real";
    fs::create_directories(real);
    fs::create_directory_symlink(real, real.parent_path() / "link");
    QString named;
    {
        test::ScopedEnv env("STATION_ROOT", real.string());
        named = SingleInstance::serverName(kProgram);
    }
    {
        test::ScopedEnv env("STATION_ROOT", (real.parent_path() / "link").string());
        EXPECT_EQ(SingleInstance::serverName(kProgram), named) << "a link to the same root";
    }
    // Nothing set, not even HOME: the folder the station's files resolve to.
    UnsetEnv root("STATION_ROOT"), data("XDG_DATA_HOME"), home("HOME");
    const QString fallback = SingleInstance::serverName(kProgram);
    test::ScopedEnv env("STATION_ROOT", fs::absolute(stationRoot()).lexically_normal().string());
    EXPECT_EQ(fallback, SingleInstance::serverName(kProgram));
}

TEST(SingleInstance, TheSocketOfACopyThatEndedDoesNotBlockTheNext) {
    QTemporaryDir root;
    test::ScopedEnv env("STATION_ROOT", root.path().toStdString());
    {
        SingleInstance first(kProgram);
        ASSERT_FALSE(first.anotherIsRunning());
    }
    SingleInstance next(kProgram);
    EXPECT_FALSE(next.anotherIsRunning());
}

}  // namespace
}  // namespace ltc
