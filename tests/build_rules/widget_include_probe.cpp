// Built only by the build-rules test: a logic library must not reach the
// window kit, so this include has to fail.
#include <QWidget>

int probe() { return sizeof(QWidget); }
