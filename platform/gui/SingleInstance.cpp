#include "platform/gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    return QStringLiteral("ltc-%1-%2-%3").arg(programName).arg(getuid()).arg(QString::fromLatin1(hash));
}

namespace {

// Copies of a program that start at the same moment take turns: each looks
// for a running copy and, finding none, starts listening, under one lock per
// socket name. A socket that answers no connect under that lock belongs to no
// living copy.
class StartLock {
public:
    explicit StartLock(const QString& name) {
        const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + name + ".lock");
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
