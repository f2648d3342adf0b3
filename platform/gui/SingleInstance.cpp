#include "platform/gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    if (server_) server_->close();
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

// Asks a running copy to come forward; false when none answers a connect.
bool raiseRunningCopy(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    socket.write(kRaise);
    socket.waitForBytesWritten(kTimeoutMs);
    // Wait for the first copy to acknowledge, so this one ends only once the
    // request has arrived.
    socket.waitForReadyRead(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

}  // namespace

bool SingleInstance::anotherIsRunning() {
    {
        StartLock lock(name_);
        if (raiseRunningCopy(name_)) return true;
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        bool listening = server_->listen(name_);
        if (!listening && server_->serverError() == QAbstractSocket::AddressInUseError) {
            // The connect above failed: a socket left by a copy that died.
            QLocalServer::removeServer(name_);
            listening = server_->listen(name_);
        }
        if (!listening) {
            delete server_;
            server_ = nullptr;
        }
    }
    if (!server_) return false;  // no guard possible; run unguarded rather than not at all
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->readAll().contains("raise")) return;
                s->write("ok\n");
                s->flush();
                bringForward();
            });
        }
    });
    return false;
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
