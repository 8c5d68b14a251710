#pragma once

#include <QString>
#include <QUrl>

namespace online {

// A page of the product's web site, path empty (the site itself) or starting with "/" ("/privacy/",
// "/terms/", "/support/").
QUrl sitePage(const QString &path);

} // namespace online
