#include "app/first_launch.h"

#include "core/preferences.h"

#include <QByteArray>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

const QString sizedKey = QStringLiteral("tavo.mac.windowSized");
const QString frameKey = QStringLiteral("tavo.window.frame");

} // namespace

QRect firstLaunchFrame(const QRect &screen)
{
    const int width = std::min(screen.width() - 80, 1180);
    const int height = std::min(screen.height() - 120, 840);
    // Centre in whole points: the bounds' centre is (x + W/2, y + H/2).
    const int left = screen.x() + (screen.width() - width) / 2;
    const int top = screen.y() + (screen.height() - height) / 2;
    return { left, top, width, height };
}

bool sizeWindowOnFirstLaunch(QWidget &window, QSettings &preferences)
{
    if (core::preferenceBool(preferences, sizedKey).value_or(false))
        return false;
    QScreen *screen = window.screen();
    if (!screen)
        return false;
    preferences.setValue(sizedKey, true);
    core::syncPreferences(preferences);
    window.setGeometry(firstLaunchFrame(screen->geometry()));
    return true;
}

void keepWindowFrame(const QWidget &window, QSettings &preferences)
{
    preferences.setValue(frameKey, QString::fromLatin1(window.saveGeometry().toBase64()));
    core::syncPreferences(preferences);
}

bool restoreWindowFrame(QWidget &window, const QSettings &preferences)
{
    const std::optional<QString> stored = core::preferenceString(preferences, frameKey);
    if (!stored)
        return false;
    // Qt checks the frame against the screens there are now and moves it back onto one.
    return window.restoreGeometry(QByteArray::fromBase64(stored->toLatin1()));
}

} // namespace app
