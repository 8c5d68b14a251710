#include "screens/social/friends_panel.h"

#include "screens/social/pill.h"

#include "social_fixture.h"

#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

using social::FriendsPanel;
using social::PersonRow;

// The search's waits run only when the test says so.
class HeldSchedule
{
public:
    social::Schedule schedule()
    {
        return [this](int, QObject *context, std::function<void()> action) {
            m_waiting.push_back({ QPointer<QObject>(context), std::move(action) });
        };
    }
    void runAll()
    {
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto &[context, action] : waiting)
            if (context)
                action();
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

class FriendSearchRowsTest : public socialtest::SocialFixture
{
protected:
    FriendsPanel *makePanel()
    {
        auto *panel = new FriendsPanel(account, store, cache, 0, held.schedule());
        show(panel);
        EXPECT_EVENTUALLY(panel->isLoaded());
        return panel;
    }
    void type(FriendsPanel *panel, const QString &text)
    {
        QTest::keyClicks(panel->searchCard()->field(), text);
    }
    void answer(FriendsPanel *panel)
    {
        held.runAll();
        ASSERT_EVENTUALLY(!panel->search().isSearching());
    }
    static QList<QPointer<PersonRow>> rows(const FriendsPanel *panel)
    {
        QList<QPointer<PersonRow>> shown;
        for (PersonRow *row : panel->resultsSection()->rows())
            shown.append(row);
        return shown;
    }

    HeldSchedule held;
};

// Keystrokes that leave a player among the results keep that player's row (and its avatar); a
// row is built again only for a player who is new, or whose relation changed.
TEST_F(FriendSearchRowsTest, TypingKeepsTheRowsOfPlayersWhoStay)
{
    signInAnn();
    for (const char *name : { "bob", "bobby", "rob" })
        service.addUser(QString::fromLatin1(name));
    FriendsPanel *panel = makePanel();
    type(panel, QStringLiteral("bo"));
    answer(panel);
    const QList<QPointer<PersonRow>> first = rows(panel);
    ASSERT_EQ(first.size(), 2);
    EXPECT_TRUE(first[0]->hasSeparator());

    type(panel, QStringLiteral("b")); // waiting: the last results stay as they are
    EXPECT_EQ(rows(panel), first);
    answer(panel);
    EXPECT_EQ(rows(panel), first);

    type(panel, QStringLiteral("b")); // "bobb": only bobby is left, now the section's last row
    answer(panel);
    const QList<QPointer<PersonRow>> second = rows(panel);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0], first[1]);
    EXPECT_FALSE(second[0]->hasSeparator());
    ASSERT_EVENTUALLY(first[0].isNull()); // bob's row is gone

    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    panel->addFriend(QStringLiteral("bobby"));
    ASSERT_EVENTUALLY(loaded.count() == 1);
    const QList<QPointer<PersonRow>> third = rows(panel);
    ASSERT_EQ(third.size(), 1);
    EXPECT_NE(third[0], second[0]); // requested now: its button changed
    EXPECT_EQ(qobject_cast<social::PillButton *>(third[0]->trailing())->title(),
        QStringLiteral("Cancel"));
}

} // namespace
