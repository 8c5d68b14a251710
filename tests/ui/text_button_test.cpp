#include "ui/kit/text_button.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The size a fitted button takes in theme: its text in the theme's font plus the padding.
QSize fitted(const ui::Theme &theme, const QString &text, double size, QSizeF padding)
{
    const QFontMetricsF metrics(theme.uiFont(size, QFont::DemiBold));
    return QSize(int(std::ceil(metrics.horizontalAdvance(text) + padding.width())),
        int(std::ceil(metrics.height() + padding.height())));
}

// A fitted button measures its text in the theme around it, and again when that theme changes
// (the pixel style's monospaced face and the larger text sizes are wider); a button given a size
// keeps it whatever the theme.
TEST(TextButton, AFittedButtonFollowsItsThemesFont)
{
    const ui::Theme clean(core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine);
    const ui::Theme pixel = ui::Theme(core::BoardStyle::pixel, ui::Tone::night, core::Tint::iris)
                                .scaled(ui::TextSize::accessibility1);
    ui::ThemeScope scope(clean);
    auto *content = new QWidget;
    scope.setContent(content);
    const QString text = QStringLiteral("Back to today");
    auto *fit = new ui::TextButton(text, 11, QFont::DemiBold, ui::PressStyle::press(0.97), content);
    fit->fitText(QSizeF(8, 4));
    auto *fixed = new ui::TextButton(
        QStringLiteral("Done"), 15, QFont::DemiBold, ui::PressStyle::press(0.95), content);
    fixed->setPreferredSize(QSize(64, 36));

    EXPECT_EQ(fit->accessibleName(), text);
    EXPECT_EQ(fit->sizeHint(), fitted(clean, text, 11, QSizeF(8, 4)));
    scope.setTheme(pixel);
    EXPECT_EQ(fit->sizeHint(), fitted(pixel, text, 11, QSizeF(8, 4)));
    EXPECT_GT(fit->sizeHint().width(), fitted(clean, text, 11, QSizeF(8, 4)).width());
    EXPECT_EQ(fixed->sizeHint(), QSize(64, 36));
}

// The text is drawn in the theme's accent and nothing else, centred in the button.
TEST(TextButton, DrawsItsTextCentredInTheAccent)
{
    const ui::Theme theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean);
    ui::ThemeScope scope(theme);
    auto *button = new ui::TextButton(QStringLiteral("Retry"), 13, QFont::DemiBold);
    button->setPreferredSize(QSize(80, 30));
    scope.setContent(button);
    scope.resize(80, 30);
    scope.show();
    QApplication::processEvents();

    QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // no window background
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            if (pixel.alpha() > 200) { // an edge pixel's colour carries rounding
                const QColor accent = theme.palette.accent;
                ASSERT_NEAR(pixel.red(), accent.red(), 8) << x << "," << y;
                ASSERT_NEAR(pixel.green(), accent.green(), 8) << x << "," << y;
                ASSERT_NEAR(pixel.blue(), accent.blue(), 8) << x << "," << y;
            }
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 2);
    EXPECT_NEAR((top + bottom) / 2.0, image.height() / 2.0, 3);
}

} // namespace
