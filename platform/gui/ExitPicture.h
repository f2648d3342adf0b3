#pragma once
// The picture of the red exit buttons of every window: a white cross.
#include <QIcon>

namespace ltc {

QIcon exitPicture();

}  // namespace ltc
