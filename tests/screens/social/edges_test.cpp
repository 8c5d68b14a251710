// The player sheet's menu, the blocked accounts sheet's height, a new account's photo version and
// the leaderboard's loads at a refresh of the Friends tab.

#include "leaderboard_fixture.h"
#include "render_looks.h"

#include "screens/social/blocked_accounts_sheet.h"
#include "screens/social/player_sheet.h"
#include "screens/social/sign_in_flow.h"

#include "ui/kit/action_menu.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"

#include <QAction>
#include <QSignalSpy>

namespace {

using socialtest::requestLog;

// Pixels of image inside rect within a small distance of color.
int pixelsNear(const QImage &image, const QRect &rect, const QColor &color)
{
    // Rect is in image pixels and must lie inside the image: QImage::pixelColor gives an invalid
    // colour outside it, whose channels read as 0, so it would count as black.
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance is the sum of the three channel differences, alpha left out: a pixel 13
            // off in each channel (39) counts, one 14 off in each (42) does not. The comparison
            // adds 0 or 1.
            count += std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < 40;
        }
    return count;
}

class SocialEdges : public socialtest::LeaderboardFixture
{
};

TEST_F(SocialEdges, ThePlayerMenuShowsItsSymbolsAndBlockInTheErrorColour)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    auto *sheet = new social::PlayerSheet(QStringLiteral("bob"), account, store, cache);
    show(sheet);
    // The sheet's page arrives through the event loop, so the entries are read only once it is
    // there.
    ASSERT_EVENTUALLY(sheet->page().has_value());

    QAction *block = sheet->blockEntry();
    QAction *report = sheet->reportEntry();
    EXPECT_EQ(block->text(), QStringLiteral("Block bob"));
    EXPECT_EQ(ui::ActionMenu::symbolOf(block), QStringLiteral("hand.raised"));
    EXPECT_EQ(ui::ActionMenu::symbolOf(report), QStringLiteral("exclamationmark.bubble"));
    EXPECT_TRUE(ui::ActionMenu::isDestructive(block));
    EXPECT_FALSE(ui::ActionMenu::isDestructive(report));

    // In every look: Block's symbol and text in the error colour, Report's in the menu's ink,
    // and each entry with its symbol at the leading edge, before its text.
    ui::ActionMenu *menu = sheet->menu();
    // One sheet and one menu serve every look, so each theme change has to reach a menu that is
    // already built.
    for (const socialtest::Look &look : socialtest::looks) {
        SCOPED_TRACE(look.name);
        scope.setTheme(look.theme());
        sheet->menuButton()->click();
        ASSERT_EVENTUALLY(menu->isVisible());
        EXPECT_EQ(menu->actions(), (QList<QAction *> { block, report }));
        const QImage image = menu->grab().toImage();
        // Both colours are read after setTheme, since they belong to the look of this round.
        const QColor error = ui::themeOf(sheet).palette.error;
        const QColor ink = menu->palette().color(QPalette::WindowText);
        // Action geometry is in logical points, the grabbed image in device pixels: at a ratio of
        // 2, a row at (0, 30) of 200 by 30 becomes (0, 60) of 400 by 60.
        const auto at = [&](QAction *action) {
            const qreal ratio = image.devicePixelRatio();
            const QRect geometry = menu->actionGeometry(action);
            return QRect((geometry.topLeft() * ratio), geometry.size() * ratio);
        };
        EXPECT_GT(pixelsNear(image, at(block), error), 20);
        // No ink at all in Block's row means that neither its symbol nor its text kept the
        // ordinary colour; the count above rules out an empty row.
        EXPECT_EQ(pixelsNear(image, at(block), ink), 0);
        EXPECT_EQ(pixelsNear(image, at(report), error), 0);
        for (QAction *action : { block, report }) {
            const QRect row = at(action);
            // A square as wide as the row is high, from its left end: the place of the symbol.
            const QRect leading(row.left(), row.top(), row.height(), row.height());
            const QColor color = action == block ? error : ink;
            EXPECT_GT(pixelsNear(image, leading, color), 10) << action->text().toStdString();
        }
        menu->close();
        // Without this wait, the next round's wait for a visible menu could pass on the one still
        // closing.
        ASSERT_EVENTUALLY(!menu->isVisible());
    }
}

TEST_F(SocialEdges, TheBlockedAccountsSheetOpensAtHalfTheWindow)
{
    signInAnn();
    // Two window heights, so that no fixed panel height passes: the halves are 310 and 540.
    for (const QSize size : { QSize(880, 620), QSize(1920, 1080) }) {
        auto *host = new QWidget;
        show(host);
        scope.resize(size);
        ui::Sheet *sheet = ui::Sheet::present(host, new social::BlockedAccountsSheet(account),
            social::BlockedAccountsSheet::sheetOptions());
        // The sheet itself covers the whole window; only its panel is half as high.
        ASSERT_EVENTUALLY(sheet->isVisible() && sheet->size() == size);
        EXPECT_NEAR(sheet->panelGeometry().height(), size.height() / 2, 1) << size.height();
        sheet->close();
    }
}

TEST_F(SocialEdges, ANewAccountDropsTheEarlierAccountsPhotoVersion)
{
    // The device still carries the photo version of an account deleted before, and no photo.
    store.profile().update(
        [](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("7"); });
    // With no photo stored, the version is the only trace of the earlier account.
    ASSERT_FALSE(store.profile().localAvatarData().has_value());

    fake::await(social::signInAndReconcile(account, store.profile(), store, true,
        QStringLiteral("newcomer"), QStringLiteral("password1")));
    ASSERT_TRUE(account.isSignedIn());
    EXPECT_EQ(store.profile().look().avatarImageVersion, std::nullopt);
    // Kept so on disk too: the next start asks for no photo either.
    core::ProfileStore reread(dir.filePath(QStringLiteral("storage")));
    // A second store reads the folder afresh, so a version cleared only in memory would still show
    // here as 7.
    EXPECT_EQ(reread.look().avatarImageVersion, std::nullopt);
}

TEST_F(SocialEdges, OneRefreshOfTheFriendsTabLoadsTheBoardOnce)
{
    signInAnn();
    game::SudokuStore &boards = boardStore();
    auto *view = new social::SocialView(account, boards, cache);
    // Set before the view is shown, and blind to the section asked for: whichever it is, the panel
    // is a leaderboard.
    view->setPanelFactory([this, &boards](social::SocialView::Section, social::SocialView &host) {
        return social::LeaderboardPanel::forView(host, account, boards);
    });
    show(view);
    auto *panel = qobject_cast<social::LeaderboardPanel *>(view->panel());
    ASSERT_NE(panel, nullptr);
    // Counts over the whole log, which is not cleared in between: 1 after opening, 2 after the
    // refresh.
    const auto boardRequests
        = [this] { return requestLog(service).filter(QStringLiteral("GET leaderboards/")).size(); };
    ASSERT_EVENTUALLY(!panel->isLoading() && boardRequests() == 1);

    // Made after the first load has ended, so it counts only loads that follow.
    QSignalSpy loaded(panel, &social::LeaderboardPanel::loaded);
    const int syncs = boards.syncRevision();
    fake::await(view->refresh());
    // The refresh and the moved revision are two reasons to load; unless the revision moves, the
    // test would not show that they share one load.
    ASSERT_GT(boards.syncRevision(), syncs); // the synchronisation moved the key too
    ASSERT_EVENTUALLY(loaded.count() == 1 && !panel->isLoading());
    // One request from opening plus one from the refresh; a third would mean that each reason
    // loaded the board by itself.
    EXPECT_EQ(boardRequests(), 2) << requestLog(service).join(u", ").toStdString();
}

} // namespace
