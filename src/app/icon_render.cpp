// Writes the application icon as <folder>/hicolor/<n>x<n>/apps/tavo.png for each size given.
#include "app/app_icon.h"

#include <QDir>
#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // Status 2 stands for arguments that cannot be used, 1 for a folder or image that could not be
    // written.
    if (arguments.size() < 3)
        return 2;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        // toInt() gives 0 for text that is no number, so the range check refuses that too.
        const int side = arguments[i].toInt();
        if (side <= 0 || side > 1024)
            return 2;
        const QString folder = arguments[1] + QStringLiteral("/hicolor/%1x%1/apps").arg(side);
        if (!QDir().mkpath(folder)
            || !app::appIconImage(side).save(folder + QStringLiteral("/tavo.png")))
            return 1;
    }
    return 0;
}
