#include "ui/kit/measure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString shortText = QStringLiteral("One line.");
const QString longText = QStringLiteral(
    "A sentence long enough to wrap onto several lines in a column this narrow, and then some.");

// A card as screens build them: the text sits in a column nested in a row, and with inner set,
// inside a widget of its own in that column.
struct Card
{
    explicit Card(const QString &text, bool inner)
    {
        auto *column = new QVBoxLayout(&widget);
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        label = new QLabel(text);
        label->setWordWrap(true);
        if (inner) {
            auto *box = new QWidget;
            auto *boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            boxLayout->addWidget(label);
            texts->addWidget(box);
        } else {
            texts->addWidget(label);
        }
        row->addLayout(texts, 1);
        row->addSpacing(40);
        column->addWidget(new QLabel(QStringLiteral("Title")));
        column->addLayout(row);
    }

    QWidget widget;
    QLabel *label;
};

// Measured straight after its text grows, a card gives the height of a card built with the new
// text: the nested layouts do not answer with the height they measured for the old one.
TEST(HeightForWidthNow, FollowsATextThatHasJustGrown)
{
    for (const bool inner : { false, true }) {
        SCOPED_TRACE(inner ? "in a widget of its own" : "in a nested layout");
        Card card(shortText, inner);
        card.widget.resize(220, 120);
        card.widget.show();
        const int before = ui::heightForWidthNow(&card.widget, 220);
        card.label->setText(longText);

        Card fresh(longText, inner);
        const int wanted = ui::heightForWidthNow(&fresh.widget, 220);
        EXPECT_GT(wanted, before);
        EXPECT_EQ(ui::heightForWidthNow(&card.widget, 220), wanted);

        // And back: a text that shrinks gives its room up.
        card.label->setText(shortText);
        EXPECT_EQ(ui::heightForWidthNow(&card.widget, 220), before);
    }
}

} // namespace
