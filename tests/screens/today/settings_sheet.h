#pragma once

#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"

namespace testing_today {

// The sheet's own "Done" at its top; null without a sheet.
inline ui::PressButton *sheetDone(const ui::Sheet *sheet)
{
    if (!sheet)
        return nullptr;
    for (ui::PressButton *button : sheet->findChildren<ui::PressButton *>())
        if (button->accessibleName() == QStringLiteral("Done"))
            return button;
    return nullptr;
}

} // namespace testing_today
