#pragma once
// Where the windows stand on the screen.
//
// A window its program opens centred on the screen stands there when it is
// first shown, and again when shown after its frame closed it (as a window
// made anew); hidden by its own buttons and shown again, it keeps the place
// the user left it at.
//
// A window the user may not move keeps its place as far as the window system
// lets it: the place is asked for at once, and whenever the window system
// moves the window elsewhere (the user dragging its title bar), it is put
// back. X window managers honour the place asked for, the fixed size and the
// frame buttons the window's flags leave out, but they let any window be
// dragged; a window manager that insists on a place of its own is given it
// after a try or two, so the two never take turns.
#include <QPoint>
#include <QWidget>

namespace ltc {

// The place, on the window's screen, at which the whole window (its frame
// too, when the window system has told it) stands in the middle.
QPoint centredPlace(const QWidget& window);

// The window opens centred on the screen (see above).
void centreWhenOpened(QWidget& window);

// The window's frame stands at place (pixels from the screen's top left) and
// goes back there when moved. Called again, it takes the new place.
void keepPlace(QWidget& window, QPoint place);

}  // namespace ltc
