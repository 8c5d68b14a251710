#pragma once

#include "today/today_fixture.h"

#include "screens/archive/archive_view.h"
#include "screens/archive/day_cell.h"
#include "ui/theme_scope.h"

#include <QVariantAnimation>

namespace testing_archive {

using namespace testing_today;

// Stops the slide under way in pager at its first frame, 10 ms apart, where reached() holds, so a
// check mid-slide does not depend on which frames a busy machine happens to draw. False when the
// slide ends first.
template <typename Condition> bool holdSlide(QWidget *pager, Condition reached)
{
    auto *slide = pager->findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    if (!slide)
        return false;
    slide->pause();
    for (int time = 0; time < slide->duration(); time += 10) {
        slide->setCurrentTime(time);
        if (reached())
            return true;
    }
    return false;
}

// The Archive screen over the Today tests' store and puzzle supply, in a theme scope of the
// window's minimum size, with the real play screen on its stack.
class ArchiveTest : public TodayTest
{
protected:
    // The supply's generations all finish before the store goes (see TodayTest).
    ~ArchiveTest() override
    {
        if (generations > 0) {
            store.prefetch(firstDay);
            store.prefetch(day);
        }
    }

    static core::Calendar calendar()
    {
        core::Calendar calendar;
        calendar.timeZone = QTimeZone::utc();
        calendar.firstWeekday = 1;
        calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return calendar;
    }

    archive::ArchiveView &show(QSize size = QSize(880, 620))
    {
        if (!view) {
            view = new archive::ArchiveView({ store, quietPlay(), calendar() });
            scope.setContent(view);
        }
        scope.resize(size);
        scope.show();
        return *view;
    }

    // Moves today to another day, as the root view's refresh would.
    void moveToday(const core::Day &to)
    {
        day = to;
        store.refreshDay();
    }

    ui::ThemeScope scope { ui::Theme(
        core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine) };
    archive::ArchiveView *view = nullptr;
};

} // namespace testing_archive
