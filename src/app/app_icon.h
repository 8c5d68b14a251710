#pragma once

#include <QIcon>
#include <QImage>

namespace app {

// The application icon drawn from the brand mark (the dark tile with the initial in tangerine),
// side × side pixels on a transparent ground.
QImage appIconImage(int side);
// The icon at the usual sizes from 16 to 512 pixels.
QIcon appIcon();

} // namespace app
