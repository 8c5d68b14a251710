// The sticker book (fresh and nearly complete, under its navigation bar) and the detail sheet of
// a holographic sticker in every style, light and night, each probed for the look's page, cards
// and inks.

#include "render_looks.h"
#include "render_probes.h"
#include "stickers_fixture.h"

#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "ui/controls.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QDir>

namespace {

using namespace testing_me;

class StickersRender : public StickersTest, public testing::WithParamInterface<Look>
{
protected:
    QString fileName(const QString &what) const
    {
        return QStringLiteral("stickers-") + what + u'-' + QString::fromLatin1(GetParam().name);
    }

    // Every sticker but the last two; the newest few still unseen.
    void collectNearlyAll()
    {
        QStringList ids;
        for (const core::Sticker &sticker : core::StickerCatalog::all())
            ids.append(sticker.id);
        ids.removeLast();
        ids.removeAt(5);
        profile.unlock(ids.mid(0, ids.size() - 3), {});
        profile.markSeen();
        profile.unlock(ids.mid(ids.size() - 3), {});
    }

    // The book pushed on a navigation stack in a window of size; detail: a sticker whose sheet
    // shows over it.
    void render(const QString &what, QSize size, std::optional<core::Sticker> detail = {})
    {
        ui::ThemeScope scope(GetParam().theme());
        auto *stack = new ui::NavigationStack(new ui::ThemedBackground,
            [this](const QVariant &) { return new me::StickerBookView(profile, account); });
        stack->setPath({ QStringLiteral("stickers") });
        scope.setContent(stack);
        scope.resize(size);
        scope.show();
        settleLayouts();
        if (detail)
            static_cast<me::StickerBookView *>(stack->currentPage())->setSelected(*detail);
        const QImage image = tavo_test::grabSettled(scope);
        const ui::Theme &theme = scope.theme();
        if (auto *sheet = scope.findChild<ui::Sheet *>()) {
            tavo_test::expectSheet(image, &scope, sheet, theme, 2);
        } else {
            tavo_test::expectLook(image, &scope, stack->currentPage(), theme,
                QRect(2, size.height() - 14, 12, 12), 2, false);
        }
        tavo_test::keepPicture(image, fileName(what));
    }
};

TEST_P(StickersRender, DrawsTheBookFreshAndNearlyComplete)
{
    render(QStringLiteral("book-fresh-880"), QSize(880, 620));
    collectNearlyAll();
    render(QStringLiteral("book-nearly-880"), QSize(880, 620));
    render(QStringLiteral("book-nearly-1280"), QSize(1280, 800));
}

TEST_P(StickersRender, DrawsTheDetailSheets)
{
    const core::Sticker holo = sticker("trophy-holo");
    render(QStringLiteral("detail-holo-locked"), QSize(880, 620), holo);
    collectNearlyAll();
    render(QStringLiteral("detail-holo"), QSize(880, 620), holo);
    profile.update([](core::ProfileLook &look) { look.showcase = { QStringLiteral("grid") }; });
    render(QStringLiteral("detail-starter"), QSize(880, 620), sticker("grid"));
}

INSTANTIATE_TEST_SUITE_P(Looks, StickersRender, testing::ValuesIn(renderLooks),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
