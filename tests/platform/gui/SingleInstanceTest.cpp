#include "platform/gui/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <cstring>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/StationPath.h"
#include "support/FixtureStation.h"

namespace ltc {
namespace {

const char kChildVar[] = "LTC_SINGLE_INSTANCE_CHILD";
const QString kProgram = QStringLiteral("ltc-guard-test");

// The second start: this same test program run again with kChildVar naming
// a file, into which it writes what its guard found. The parent reads that
// mark, so a child that ran no test (gtest ends with 0 then too) cannot pass.
TEST(SingleInstanceChild, SecondStart) {
    const char* mark = std::getenv(kChildVar);
    if (!mark) GTEST_SKIP() << "runs only as the second process";
    SingleInstance guard(kProgram);
    const bool another = guard.anotherIsRunning();
    std::ofstream(mark, std::ios::binary) << (another ? "another copy answered" : "no other copy");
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

struct SecondStart {
    int exitCode = 0;
    std::string mark;  // what the child's guard found; empty when it never got there
};

// Starts the second process on a station root and waits for it, keeping this
// process's window answering meanwhile; extra variables go to its
// environment.
SecondStart runSecondStart(const QString& stationRoot, const std::vector<std::pair<QString, QString>>& extra = {}) {
    QTemporaryDir markDir;
    const QString markPath = markDir.filePath(QStringLiteral("mark"));
    SecondStart result;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVar, markPath);
    env.insert("STATION_ROOT", stationRoot);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const auto& [name, value] : extra) env.insert(name, value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.SecondStart")});
    if (!child.waitForStarted(10000)) return {-2, {}};
    QElapsedTimer timer;
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        child.waitForFinished(10);
    }
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        return {-3, {}};
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    QFile mark(markPath);
    if (mark.open(QIODevice::ReadOnly)) result.mark = mark.readAll().toStdString();
    return result;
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

    const SecondStart second = runSecondStart(root.path());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.mark, "another copy answered");
    EXPECT_EQ(guard.activations(), 1);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized) << "the first window comes back restored";
    EXPECT_TRUE(window.isVisible());
}

// The second copy may be given another temporary folder (each session of a
// station its own): the guard lives in the user's runtime folder, else in a
// folder of the station root, so the two copies still meet.
TEST(SingleInstance, ACopyWithAnotherTemporaryFolderStillFindsTheFirst) {
    struct Case {
        const char* name;
        bool runtimeFolder;
    };
    const Case kCases[] = {{"the user's runtime folder", true}, {"no runtime folder: the station root's", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root, tmpA, tmpB, runtime;
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        test::ScopedEnv env("STATION_ROOT", root.path().toStdString());
        test::ScopedEnv tmp("TMPDIR", tmpA.path().toStdString());
        std::optional<test::ScopedEnv> xdg;
        std::optional<UnsetEnv> noXdg;
        if (c.runtimeFolder) xdg.emplace("XDG_RUNTIME_DIR", runtime.path().toStdString());
        else noXdg.emplace("XDG_RUNTIME_DIR");
        SingleInstance guard(kProgram);
        ASSERT_FALSE(guard.anotherIsRunning());
        const QString name = SingleInstance::serverName(kProgram);
        EXPECT_TRUE(name.startsWith(c.runtimeFolder ? runtime.path() + "/" : QDir(root.path()).canonicalPath() + "/"))
            << name.toStdString();
        EXPECT_FALSE(name.startsWith(tmpA.path())) << name.toStdString();

        std::vector<std::pair<QString, QString>> extra = {{"TMPDIR", tmpB.path()}};
        if (c.runtimeFolder) extra.emplace_back("XDG_RUNTIME_DIR", runtime.path());
        const SecondStart second = runSecondStart(root.path(), extra);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.mark, "another copy answered");
        EXPECT_EQ(guard.activations(), 1);
    }
}

TEST(SingleInstance, AnotherStationRootRunsItsOwnCopy) {
    QTemporaryDir rootA, rootB;
    test::ScopedEnv env("STATION_ROOT", rootA.path().toStdString());
    SingleInstance guard(kProgram);
    ASSERT_FALSE(guard.anotherIsRunning());
    EXPECT_NE(SingleInstance::serverName(kProgram), SingleInstance::serverName("other-program"));
    const SecondStart second = runSecondStart(rootB.path());
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.mark, "no other copy");
    EXPECT_EQ(guard.activations(), 0);
}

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

// The socket is the user's alone; a knock from any local socket client is
// answered; the file goes with the copy.
TEST(SingleInstance, TheSocketIsTheUsersAloneAnswersAKnockAndGoesWithTheCopy) {
    QTemporaryDir root;
    test::ScopedEnv env("STATION_ROOT", root.path().toStdString());
    const QString name = SingleInstance::serverName(kProgram);
    const QByteArray path = QFile::encodeName(name);
    {
        SingleInstance guard(kProgram);
        ASSERT_FALSE(guard.anotherIsRunning());
        struct stat st {};
        ASSERT_EQ(::lstat(path.constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(QDir(QFileInfo(name).path()).entryList({"*.new*"}, QDir::System | QDir::Files), QStringList());

        QLocalSocket knock;
        knock.connectToServer(name);
        ASSERT_TRUE(knock.waitForConnected(2000));
        knock.write("raise\n");
        QByteArray answer;
        QElapsedTimer timer;
        timer.start();
        while (!answer.contains('\n') && timer.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            knock.waitForReadyRead(10);
            answer += knock.readAll();
        }
        EXPECT_EQ(answer, "ok\n");
        EXPECT_EQ(guard.activations(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(name)) << "the socket file goes with the copy";
}

// A copy that was killed leaves its socket file behind, with nobody
// listening on it: the next start must take the name over and listen.
TEST(SingleInstance, TheSocketLeftByACopyThatDiedIsTakenOver) {
    QTemporaryDir root;
    test::ScopedEnv env("STATION_ROOT", root.path().toStdString());
    const QString name = SingleInstance::serverName(kProgram);
    const QByteArray path = QFile::encodeName(name);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(path.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0) << std::strerror(errno);
    ::close(fd);  // the socket file stays, as after a crash
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    SingleInstance next(kProgram);
    EXPECT_FALSE(next.anotherIsRunning());
    QLocalSocket later;
    later.connectToServer(name);
    EXPECT_TRUE(later.waitForConnected(2000)) << "the next copy listens on the name";
}

}  // namespace
}  // namespace ltc
