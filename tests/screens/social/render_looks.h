#pragma once

#include "me/render_looks.h"
#include "render_probes.h"

#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <algorithm>

namespace socialtest {

// The looks the social renders are drawn in: every style in light and night, each with its own
// tint (the Me screen's table).
using testing_me::Look;
inline const auto &looks = testing_me::renderLooks;

// The Friends tab as scope shows it, probed in the scope's look: a sheet over it when one is up,
// else the page (its bare bottom-left corner, the title in ink, the cards in sight, at least
// minLabels labels in their inks). Its short animations end first.
inline QImage probeScreen(ui::ThemeScope &scope, QWidget *page, int minLabels)
{
    EXPECT_EVENTUALLY(tavo_test::atRest(&scope));
    const QImage image = tavo_test::grabSettled(scope);
    if (auto *sheet = scope.findChild<ui::Sheet *>()) {
        tavo_test::expectSheet(image, &scope, sheet, scope.theme(), minLabels);
        return image;
    }
    const auto cards = page->findChildren<ui::Card *>();
    const bool cardInSight = std::any_of(cards.begin(), cards.end(),
        [&](const ui::Card *card) { return card->isVisibleTo(&scope); });
    tavo_test::expectLook(image, &scope, page, scope.theme(), QRect(2, scope.height() - 14, 12, 12),
        minLabels, cardInSight);
    const auto *title = page->findChild<ui::ThemedTitle *>();
    if (!title) {
        ADD_FAILURE() << "the Friends tab has no title";
        return image;
    }
    const QRect titleShown = tavo_test::shownPart(title, &scope);
    if (titleShown.height() > title->height() / 2) { // not scrolled away
        EXPECT_TRUE(
            tavo_test::inked(image, titleShown, scope.theme().palette.ink, "the title", 40));
    }
    return image;
}

} // namespace socialtest
