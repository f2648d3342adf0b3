#include "platform/gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/StationPath.h"

namespace ltc {

namespace {
constexpr int kTimeoutMs = 1500;
const char kRaise[] = "raise\n";

// The station root the files are read from, links resolved when it exists,
// so two spellings of one root share one copy of the program.
QString stationRootKey() {
    const QString root = QFile::decodeName(ltc::stationRoot().c_str());
    const QString canonical = QDir(root).canonicalPath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(root).absolutePath()) : canonical;
}

// A folder of this user's alone: made when missing, and taken only when it is
// a real folder (not a link) that the user owns and no one else may enter.
bool ownFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Where the sockets and start locks of the station's programs live: the
// user's runtime folder, else a folder of the station root kept for the user.
// Never the temporary folder, which each program may be given another one of.
// Only when neither can be had (no station root) the temporary folder serves.
QString runtimeFolder() {
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(QFile::decodeName(xdg)).isDir()) return QFile::decodeName(xdg);
    const QString folder = stationRootKey() + QStringLiteral("/.run-%1").arg(::getuid());
    if (ownFolder(QFile::encodeName(folder))) return folder;
    return QDir::tempPath();
}
}  // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : QObject(parent), name_(serverName(programName)) {}

SingleInstance::~SingleInstance() {
    if (server_ < 0) return;
    delete waiting_;
    ::close(server_);
    // The name goes with this copy, unless a later one has taken it over.
    struct stat st {};
    const QByteArray path = QFile::encodeName(name_);
    if (::lstat(path.constData(), &st) == 0 && st.st_ino == serverFile_) ::unlink(path.constData());
}

QString SingleInstance::serverName(const QString& programName) {
    // One copy per program, user and station root; the root is hashed so the
    // name stays short and free of slashes.
    const QByteArray root = stationRootKey().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(root, QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("ltc-%1-%2-%3").arg(programName).arg(getuid()).arg(QString::fromLatin1(hash));
    QString folder = runtimeFolder();
    // A socket's path has room for about a hundred bytes.
    if (QFile::encodeName(folder + QLatin1Char('/') + name).size() > 100) folder = QDir::tempPath();
    return folder + QLatin1Char('/') + name;
}

namespace {

// Copies of a program that start at the same moment take turns: each looks
// for a running copy and, finding none, starts listening, under one lock per
// socket name. A socket that answers no connect under that lock belongs to no
// living copy.
class StartLock {
public:
    explicit StartLock(const QString& name) {
        const QByteArray path = QFile::encodeName(name + ".lock");
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~StartLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;

private:
    int fd_ = -1;
};

// The socket's address; false when the path does not fit one.
bool addressOf(const QByteArray& path, sockaddr_un& addr) {
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

// A stream socket whose blocking calls give up after the timeout.
int timedSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval timeout{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return fd;
}

// Asks a running copy to come forward; false when none answers a connect.
bool raiseRunningCopy(const QString& name) {
    sockaddr_un addr;
    if (!addressOf(QFile::encodeName(name), addr)) return false;
    const int fd = timedSocket();
    if (fd < 0) return false;
    int rc;
    while ((rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    (void)!::send(fd, kRaise, sizeof kRaise - 1, MSG_NOSIGNAL);
    // Wait for the first copy to acknowledge, so this one ends only once the
    // request has arrived.
    std::string answer;
    char buf[16];
    while (answer.find('\n') == std::string::npos) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buf, std::size_t(n));
    }
    ::close(fd);
    return true;
}

// One later start's request, read as it arrives; the connection ends once
// it has been answered or has closed.
class Request : public QObject {
public:
    Request(int fd, QObject* parent, std::function<void()> raise)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), raise_(std::move(raise)) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Request::readable);
    }
    ~Request() override { ::close(fd_); }

private:
    void readable() {
        char buf[64];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) break;
            // A request is a few bytes; more is no request of ours.
            if (received_.size() < 64) received_.append(buf, std::min<std::size_t>(std::size_t(n), 64));
            if (received_.find("raise") == std::string::npos) continue;
            (void)!::send(fd_, "ok\n", 3, MSG_NOSIGNAL);
            raise_();
            break;
        }
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> raise_;
    std::string received_;
};

}  // namespace

bool SingleInstance::anotherIsRunning() {
    {
        StartLock lock(name_);
        if (raiseRunningCopy(name_)) return true;
        // No guard possible: run unguarded rather than not at all.
        if (!listen()) return false;
    }
    waiting_ = new QSocketNotifier(server_, QSocketNotifier::Read, this);
    connect(waiting_, &QSocketNotifier::activated, this, &SingleInstance::acceptWaiting);
    return false;
}

bool SingleInstance::listen() {
    const QByteArray path = QFile::encodeName(name_);
    // Bound under a name of its own, made the user's alone, then put in
    // place: no other user can reach it in between. A file left at the name
    // by a copy that died (no copy answered the connect above) is replaced.
    const QByteArray fresh = path + ".new" + QByteArray::number(::getpid());
    sockaddr_un addr;
    if (!addressOf(fresh, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ::unlink(fresh.constData());
    struct stat st {};
    const bool placed = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
                        ::chmod(fresh.constData(), 0600) == 0 && ::listen(fd, 16) == 0 &&
                        ::rename(fresh.constData(), path.constData()) == 0 && ::lstat(path.constData(), &st) == 0;
    if (!placed) {
        ::unlink(fresh.constData());
        ::close(fd);
        return false;
    }
    server_ = fd;
    serverFile_ = st.st_ino;
    return true;
}

void SingleInstance::acceptWaiting() {
    for (;;) {
        const int fd = ::accept4(server_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;  // none waiting (or none to be had now)
        }
        new Request(fd, this, [this] { bringForward(); });
    }
}

void SingleInstance::bringForward() {
    ++activations_;
    if (window_) {
        window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window_->show();
        window_->raise();
        window_->activateWindow();
    }
    emit activated();
}

}  // namespace ltc
