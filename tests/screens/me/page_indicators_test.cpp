// The sticker book, the profile editor, the accomplishment sheet and the settings sheet say that
// more lies below: a themed scroll indicator shows along their right edge exactly while their
// content is taller than the page, drawn in the look's faint ink, and goes once a taller window
// lets it all fit.

#include "render_looks.h"
#include "indicator_probe.h"
#include "stickers_fixture.h"

#include "core/preferences.h"
#include "game/accomplishments.h"
#include "game/sudoku_preferences.h"
#include "screens/me/accomplishment_detail_sheet.h"
#include "screens/me/avatar_image_cache.h"
#include "screens/me/profile_editor.h"
#include "screens/today/sudoku_settings_view.h"
#include "ui/kit/scroll_indicator.h"
#include "ui/kit/sheet.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using namespace testing_me;

class PageIndicators;

// A page of the Me screen, opened over (or as) the window's content; gives the widget the page
// lies in.
struct PageCase
{
    const char *name;
    QWidget *(PageIndicators::*open)();

    friend void PrintTo(const PageCase &page, std::ostream *out) { *out << page.name; }
};

class PageIndicators : public StickersTest, public testing::WithParamInterface<PageCase>
{
public:
    QWidget *stickerBook() { return asContent(new me::StickerBookView(profile, account)); }
    QWidget *profileEditor()
    {
        return me::presentProfileEditor(asContent(new QWidget), profile, account, avatars);
    }
    QWidget *accomplishmentSheet()
    {
        return ui::Sheet::present(asContent(new QWidget),
            new me::AccomplishmentDetailSheet(game::Accomplishments::all().value(0), std::nullopt),
            me::AccomplishmentDetailSheet::sheetOptions());
    }
    // As the root view, the today screen and the play screen present it.
    QWidget *settingsSheet()
    {
        return ui::Sheet::present(
            asContent(new QWidget), new today::SudokuSettingsView(settings, prefs));
    }

protected:
    QWidget *open(QSize window)
    {
        scope.resize(window);
        scope.show();
        QWidget *page = (this->*GetParam().open)();
        settleLayouts();
        return page;
    }
    QWidget *asContent(QWidget *page)
    {
        scope.setContent(page);
        return page;
    }

    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::TavoSettings settings { core::openPreferences(
        dir.filePath(QStringLiteral("settings.json"))) };
    game::SudokuPreferences prefs { core::openPreferences(
        dir.filePath(QStringLiteral("prefs.json"))) };
    ui::ThemeScope scope { ui::Theme(core::BoardStyle::book, ui::Tone::night, core::Tint::mint) };
};

TEST_P(PageIndicators, ShowsExactlyWhileThePageOverflows)
{
    QWidget *page = open(QSize(880, 620));
    const QList<ui::ScrollIndicator *> indicators = page->findChildren<ui::ScrollIndicator *>();
    ASSERT_EQ(indicators.size(), 1);
    ui::ScrollIndicator *indicator = indicators.first();
    const auto *area = qobject_cast<QScrollArea *>(indicator->parentWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar *bar = area->verticalScrollBar();

    // The smallest window cuts every one of the three pages off.
    ASSERT_EVENTUALLY(bar->maximum() > 0 && indicator->isVisibleTo(page));
    EXPECT_TRUE(tavo_test::showsThumb(scope, indicator));
    EXPECT_LT(indicator->thumbRect().height(), indicator->height());
    // It lies along the page's right edge.
    const QWidget *view = area->viewport();
    EXPECT_EQ(indicator->geometry().right(), view->geometry().right());

    // Tall enough for all of it: nothing to scroll, nothing shown; shorter again, it returns.
    scope.resize(1920, 4000);
    EXPECT_EVENTUALLY(bar->maximum() == 0 && !indicator->isVisibleTo(page));
    scope.resize(880, 620);
    EXPECT_EVENTUALLY(bar->maximum() > 0 && indicator->isVisibleTo(page));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageIndicators,
    testing::Values(PageCase { "sticker_book", &PageIndicators::stickerBook },
        PageCase { "profile_editor", &PageIndicators::profileEditor },
        PageCase { "accomplishment_sheet", &PageIndicators::accomplishmentSheet },
        PageCase { "settings_sheet", &PageIndicators::settingsSheet }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
