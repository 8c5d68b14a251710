#include "screens/social/player_sheet_presenter.h"

#include "screens/social/player_sheet.h"

#include "social_fixture.h"

#include <QSignalSpy>

namespace {

using social::PlayerSheetPresenter;

class PlayerSheetPresenterTest : public socialtest::SocialFixture
{ };

// One card at a time: a second open() while a card is up keeps the first; once the card closes,
// however it closes, the player is forgotten and the next open() shows that player's card.
TEST_F(PlayerSheetPresenterTest, OneCardAtATimeAndThePlayerLastsUntilItCloses)
{
    auto *host = new QWidget;
    show(host);
    auto *presenter = new PlayerSheetPresenter(host, account, store, cache);
    QSignalSpy changes(presenter, &ui::SheetPresenter::presentedChanged);
    EXPECT_EQ(presenter->playerSheet(), nullptr);

    presenter->open(QStringLiteral("bob"));
    presenter->open(QStringLiteral("cat"));
    ASSERT_NE(presenter->playerSheet(), nullptr);
    EXPECT_EQ(presenter->playerSheet()->username(), QStringLiteral("bob"));
    EXPECT_EQ(presenter->player(), QStringLiteral("bob"));
    EXPECT_EQ(changes.count(), 1);
    social::PlayerSheet *bob = presenter->playerSheet();
    ASSERT_EVENTUALLY(bob->page() || bob->loadError()); // nothing left running at the end

    presenter->sheet()->close(); // as Esc or "Done" would
    EXPECT_FALSE(presenter->isPresented());
    EXPECT_EQ(presenter->player(), std::nullopt);
    EXPECT_EQ(presenter->playerSheet(), nullptr);

    presenter->open(QStringLiteral("cat"));
    ASSERT_NE(presenter->playerSheet(), nullptr);
    EXPECT_EQ(presenter->playerSheet()->username(), QStringLiteral("cat"));
    EXPECT_EQ(changes.count(), 3);
    social::PlayerSheet *cat = presenter->playerSheet();
    ASSERT_EVENTUALLY(cat->page() || cat->loadError());
}

} // namespace
