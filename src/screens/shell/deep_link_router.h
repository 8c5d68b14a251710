#pragma once

#include "engine/difficulty.h"

#include <QObject>
#include <QString>

#include <optional>

namespace shell {

// The root view's tabs, by index.
enum RootTab : int { todayTab = 0, archiveTab = 1, friendsTab = 2, meTab = 3 };

// What a "tavo://" link asks for: a tab, and for a daily link that names a difficulty, that daily.
struct DeepLink
{
    int tab = todayTab;
    std::optional<engine::Difficulty> daily;

    bool operator==(const DeepLink &) const = default;

    // Absent for text that is no valid URL or whose scheme is not exactly "tavo". Hosts "daily"
    // (path trimmed of "/" read as a difficulty), "streak", "friends" and "leaderboard"; no host
    // or any other host is Today. Comparisons are exact and case-sensitive, so they are made on
    // the text as written (QUrl lowers the case of schemes and hosts).
    static std::optional<DeepLink> parse(const QString &text);
};

// The process-wide holder of a daily asked for by a link (the today screen takes it up and
// clears it) and of a tab another screen asks the root view to select. Writing the value a field
// already holds notifies nobody. Main thread only.
class DeepLinkRouter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static DeepLinkRouter &shared();

    std::optional<engine::Difficulty> pendingDaily() const { return m_pendingDaily; }
    void setPendingDaily(std::optional<engine::Difficulty> daily);
    std::optional<int> requestedTab() const { return m_requestedTab; }
    void setRequestedTab(std::optional<int> tab);

Q_SIGNALS:
    void pendingDailyChanged();
    void requestedTabChanged();

private:
    std::optional<engine::Difficulty> m_pendingDaily;
    std::optional<int> m_requestedTab;
};

} // namespace shell
