#include "platform/gui/WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <optional>
#include <vector>

namespace ltc {

namespace {

// Centres its window at the first show and at the first show after a close.
constexpr const char* kCentreName = "ltc-centre-when-opened";
constexpr const char* kKeeperName = "ltc-keep-place";

class CentreOnOpen : public QObject {
public:
    explicit CentreOnOpen(QWidget& window) : QObject(&window) {
        setObjectName(kCentreName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* window = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Show && !placed_) {
            window->move(centredPlace(*window));
            placed_ = true;
        } else if (e->type() == QEvent::Close) {
            placed_ = false;
        }
        return false;
    }

private:
    bool placed_ = false;
};

// Puts its window back at its place when the window system moves it.
class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QWidget& window) : QObject(&window) {
        setObjectName(kKeeperName);
        window.installEventFilter(this);
    }

    void setPlace(QWidget& window, QPoint place) {
        place_ = place;
        refused_.reset();
        window.move(place);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Move) return false;
        auto* window = static_cast<QWidget*>(watched);
        const QPoint now = window->pos();
        if (now == place_) {
            refused_.reset();
        } else if (refused_ != now && !puttingBackTooOften()) {
            // Once per place the window is moved to: a window manager that
            // puts it back there again keeps it there.
            refused_ = now;
            putBacks_.push_back(std::chrono::steady_clock::now());
            QPointer<QWidget> w(window);
            QTimer::singleShot(0, this, [this, w] {
                if (w && w->pos() != place_) w->move(place_);
            });
        }
        return false;
    }

private:
    // A window manager that answers every put-back with a place of its own
    // (a tiling one) is left to it after a few tries.
    bool puttingBackTooOften() {
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(putBacks_, [now](auto t) { return now - t > std::chrono::seconds(2); });
        return putBacks_.size() >= 3;
    }

    QPoint place_;
    std::optional<QPoint> refused_;
    std::vector<std::chrono::steady_clock::time_point> putBacks_;
};

}  // namespace

QPoint centredPlace(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return window.pos();
    const QRect area = screen->availableGeometry();
    // Before the window was first shown its frame is not known: the frame
    // geometry is then the window's own.
    const QSize size = window.frameGeometry().size();
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

void centreWhenOpened(QWidget& window) {
    if (!window.findChild<QObject*>(kCentreName, Qt::FindDirectChildrenOnly)) new CentreOnOpen(window);
}

void keepPlace(QWidget& window, QPoint place) {
    auto* keeper = static_cast<PlaceKeeper*>(window.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
    if (!keeper) keeper = new PlaceKeeper(window);
    keeper->setPlace(window, place);
}

}  // namespace ltc
