/*
 * Turns link text into a tab and an optional daily, and holds one pending daily and one requested
 * tab for the whole process. Parsing leaves the router alone, so a caller must hand the result on
 * itself. The setters store a value before they signal, so a slot that reads the getter already
 * sees the new one.
 */
#include "screens/shell/deep_link_router.h"

#include <QUrl>

namespace shell {

namespace {

// The host as written: after "//", without user information or port, up to the path, query or
// fragment. Empty without an authority.
QString writtenHost(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    QStringView rest = text.mid(colon + 1);
    if (!rest.startsWith(u"//"))
        return {};
    rest = rest.mid(2);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#')
        ++end;
    QStringView authority = rest.left(end);
    // User information goes first, because it may hold a colon of its own: "me:x@daily:80" becomes
    // "daily:80" here and "daily" once the port is cut.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        authority = authority.mid(at + 1);
    if (const qsizetype port = authority.lastIndexOf(u':'); port >= 0)
        authority = authority.left(port);
    return authority.toString();
}

} // namespace

std::optional<DeepLink> DeepLink::parse(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !text.startsWith(QLatin1String("tavo:")))
        return std::nullopt;
    const QString host = writtenHost(text);
    DeepLink link;
    if (host == QLatin1String("daily")) {
        QString path = url.path();
        while (path.startsWith(u'/'))
            path.remove(0, 1);
        while (path.endsWith(u'/'))
            path.chop(1);
        // The path "//x/" is looked up as "x". The tab stays at Today whether or not a difficulty
        // is found.
        link.daily = engine::Difficulty::fromRawValue(path.toStdString());
    } else if (host == QLatin1String("streak")) {
        link.tab = meTab;
    } else if (host == QLatin1String("friends") || host == QLatin1String("leaderboard")) {
        link.tab = friendsTab;
    }
    return link;
}

DeepLinkRouter &DeepLinkRouter::shared()
{
    static DeepLinkRouter router;
    return router;
}

void DeepLinkRouter::setPendingDaily(std::optional<engine::Difficulty> daily)
{
    // Clearing an already empty value is silent too, while clearing a held one does signal.
    if (daily == m_pendingDaily)
        return;
    m_pendingDaily = daily;
    Q_EMIT pendingDailyChanged();
}

void DeepLinkRouter::setRequestedTab(std::optional<int> tab)
{
    if (tab == m_requestedTab)
        return;
    m_requestedTab = tab;
    Q_EMIT requestedTabChanged();
}

} // namespace shell
