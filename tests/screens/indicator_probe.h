#pragma once

#include "render_probes.h"

#include "ui/kit/scroll_indicator.h"
#include "ui/theme_scope.h"

#include <QImage>
#include <QRect>

namespace tavo_test {

// Whether the indicator's thumb is drawn in the scope's faint ink on a settled grab of the scope.
inline ::testing::AssertionResult showsThumb(ui::ThemeScope &scope, ui::ScrollIndicator *indicator)
{
    const QImage image = grabSettled(scope);
    const QRect thumb
        = indicator->thumbRect().toRect().translated(indicator->mapTo(&scope, QPoint(0, 0)));
    if (thumb.isEmpty())
        return ::testing::AssertionFailure() << "the thumb has no room";
    return shows(
        image, thumb.adjusted(1, 2, -1, -2), scope.theme().palette.inkFaint, "the thumb", 0.8, 12);
}

} // namespace tavo_test
