#include "ui/fonts.h"

#include "ui/theme.h"

#include <QFile>
#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace ui {

namespace {

// Digit faces first, then the interface, serif, monospaced and symbol faces.
const char *const fontFiles[] = {
    "InterDisplay-Regular.otf",
    "InterDisplay-Medium.otf",
    "InterDisplay-SemiBold.otf",
    "Inter-Medium.otf",
    "LibreBaskerville-Regular.ttf",
    "LibreBaskerville-Medium.ttf",
    "LibreBaskerville-SemiBold.ttf",
    "LibreBaskerville-Bold.ttf",
    "Inter-Regular.otf",
    "Inter-SemiBold.otf",
    "Inter-Bold.otf",
    "Inter-ExtraBold.otf",
    "DejaVuSansMono.ttf",
    "DejaVuSansMono-Bold.ttf",
    "MaterialIcons-Regular.ttf",
};

QMutex registrationLock;
bool registered = false;
int registeredFiles = 0;

// The resource folder holding the fonts: its top level first, then its "Fonts" subfolder.
QString locate(const QString &file)
{
    for (const QString &folder : { QStringLiteral(":/tavo/"), QStringLiteral(":/tavo/Fonts/") }) {
        const QString path = folder + file;
        if (QFile::exists(path))
            return path;
    }
    return {};
}

} // namespace

namespace Fonts {

void registerAll()
{
    const QMutexLocker locker(&registrationLock);
    if (registered)
        return;
    registered = true; // a file that fails is not tried again
    for (const char *file : fontFiles) {
        const QString path = locate(QString::fromLatin1(file));
        if (!path.isEmpty() && QFontDatabase::addApplicationFont(path) >= 0)
            ++registeredFiles;
    }
}

int registeredCount()
{
    const QMutexLocker locker(&registrationLock);
    return registeredFiles;
}

QString interfaceFamily()
{
    return QStringLiteral("Inter");
}

QString monospaceFamily()
{
    return QStringLiteral("DejaVu Sans Mono");
}

QString serifFamily()
{
    return QStringLiteral("Libre Baskerville");
}

QString symbolFamily()
{
    return QStringLiteral("Material Icons");
}

} // namespace Fonts

QFont fontAt(const QString &family, double size, QFont::Weight weight)
{
    Fonts::registerAll();
    QFont font(family);
    // A family that did not register falls back to a platform face of the same kind.
    if (family == Fonts::monospaceFamily())
        font.setStyleHint(QFont::Monospace);
    else if (family == Fonts::serifFamily())
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    // Sizes are logical pixels; Qt's point is 4/3 of one on the desktop.
    font.setPointSizeF(size * 0.75);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace ui
