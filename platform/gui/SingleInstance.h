#pragma once
// One running copy per program, user and station root: a second start asks
// the first to bring its window forward, restored, and ends before it
// touches any file. Copies given different temporary folders still meet.
//
//   SingleInstance guard("mealplot");
//   if (guard.anotherIsRunning()) return 0;   // the first one came forward
//   Form1 w; guard.setWindow(&w); w.show();
#include <QObject>
#include <QPointer>
#include <QString>
#include <sys/types.h>

class QSocketNotifier;
class QWidget;

namespace ltc {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& programName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy answered (it has been asked to come forward);
    // otherwise this copy now listens for later starts.
    bool anotherIsRunning();
    // The window that comes forward when a later copy starts.
    void setWindow(QWidget* window) { window_ = window; }
    // The local socket's path: in the user's runtime folder (XDG_RUNTIME_DIR,
    // else a folder of the station root kept for the user), named by the
    // program, the user and the station root.
    static QString serverName(const QString& programName);
    // How many later starts this copy has answered.
    int activations() const { return activations_; }

signals:
    void activated();

private:
    bool listen();
    void acceptWaiting();
    void bringForward();
    QString name_;
    // The listening socket (a plain local socket: the start pays for no
    // network library) and the file it is bound to.
    int server_ = -1;
    ino_t serverFile_ = 0;
    QSocketNotifier* waiting_ = nullptr;
    QPointer<QWidget> window_;
    int activations_ = 0;
};

}  // namespace ltc
