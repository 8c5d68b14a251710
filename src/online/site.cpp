/*
 * Appends the path unchanged to the site's fixed https origin.
 */
#include "online/site.h"

namespace online {

QUrl sitePage(const QString &path)
{
    return QUrl(QStringLiteral("https://tavo.app") + path);
}

} // namespace online
