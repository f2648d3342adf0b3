#include "platform/gui/ExitPicture.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace ltc {

// Drawn rather than taken from an icon theme, whose lookup would slow every start.
QIcon exitPicture() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawLine(3, 3, 13, 13);
    p.drawLine(13, 3, 3, 13);
    return QIcon(pixmap);
}

}  // namespace ltc
