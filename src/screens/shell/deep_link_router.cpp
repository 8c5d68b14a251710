#include "screens/shell/deep_link_router.h"

namespace shell {

std::optional<DeepLink> DeepLink::parse(const QUrl &url)
{
    if (url.scheme() != QLatin1String("tavo"))
        return std::nullopt;
    const QString host = url.host();
    DeepLink link;
    if (host == QLatin1String("daily")) {
        QString path = url.path();
        while (path.startsWith(u'/'))
            path.remove(0, 1);
        while (path.endsWith(u'/'))
            path.chop(1);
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
