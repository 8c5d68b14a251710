/*
 * Centres a heading, with an optional wrapped line beneath it, on a page filled with the theme's
 * background colour.
 */
#include "screens/shell/placeholder_page.h"

#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QPainter>
#include <QVBoxLayout>

namespace shell {

PlaceholderPage::PlaceholderPage(const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the text in
    // the vertical middle.
    layout->addStretch();
    auto *heading = new ui::ThemedLabel(title, ui::TextStyle::title(28), this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    // Without detail no label is added, so neither an empty line nor its spacing pushes the
    // heading up.
    if (!detail.isEmpty()) {
        auto *line = new ui::ThemedLabel(
            detail, ui::TextStyle::ui(14, QFont::Normal, &ui::Palette::inkSoft), this);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    layout->addStretch();
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The theme is looked up at each paint, so a repaint picks up a changed one.
    painter.fillRect(rect(), ui::themeOf(this).palette.background);
}

} // namespace shell
