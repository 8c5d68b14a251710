#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tavo_test {

// Every test program draws offscreen, whatever display the caller has: no window shows on the
// player's screen, and no window manager takes focus or activation away mid-test. The desktop's
// own theme, style and scaling are left out too, so a run looks the same from any terminal. The X
// server test starts the real program on a server of its own.
inline void useOffscreenPlatform()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *name : { "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR",
             "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
             "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY" })
        qunsetenv(name);
    // A test that draws as on a denser screen runs a child of its own program with this set: the
    // child's screen then has that device pixel ratio.
    const QByteArray scale = qgetenv("TAVO_TEST_SCALE_FACTOR");
    if (!scale.isEmpty())
        qputenv("QT_SCALE_FACTOR", scale);
}

} // namespace tavo_test
