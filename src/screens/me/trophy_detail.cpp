/*
 * Builds the page for one trophy and keeps its earned date current while its sheet is open.
 * presentTrophyDetail looks the date up in the store, hands it to a new TrophyDetail, and repeats
 * the lookup whenever the store reports a change. Medal, date line and line visibility are all set
 * through setEarned, so they can't disagree.
 */
#include "screens/me/trophy_detail.h"

#include "game/sudoku_store.h"
#include "screens/me/me_texts.h"
#include "screens/me/medallion.h"
#include "ui/kit/themed_label.h"

#include <QVBoxLayout>

namespace me {

namespace {

// The store's map has entries for earned trophies, so an id that isn't found means locked rather
// than an error.
std::optional<QDateTime> earnedDate(const game::SudokuStore &store, const QString &id)
{
    const auto found = store.trophies().constFind(id);
    return found == store.trophies().cend() ? std::nullopt : std::optional(*found);
}

ui::ThemedLabel *centred(const QString &text, const ui::TextStyle &style)
{
    auto *label = new ui::ThemedLabel(text, style);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString earnedText(const QDateTime &earned, const QLocale &locale)
{
    return QStringLiteral("Earned ") + abbreviatedDate(earned, locale);
}

TrophyDetail::TrophyDetail(
    const game::Trophy &trophy, std::optional<QDateTime> earned, QWidget *parent)
    : QWidget(parent) // the sheet's panel draws the page behind it
    , m_trophy(trophy)
    , m_earned(std::move(earned))
    , m_medallion(new Medallion(trophy.symbol, m_earned.has_value(), 84))
{
    setObjectName(QStringLiteral("trophyDetail.") + trophy.id);
    using ui::TextStyle;
    auto *column = new QVBoxLayout(this);
    // The medallion's frame keeps room for its shadow, which stands in for part of the padding.
    column->setContentsMargins(24, 24 + 8 - 11, 24, 24);
    column->setSpacing(14);
    column->addWidget(m_medallion, 0, Qt::AlignHCenter);
    column->addWidget(centred(trophy.name, TextStyle::ui(22, QFont::DemiBold)));
    column->addWidget(
        centred(trophy.detail, TextStyle::ui(15, QFont::Medium, &ui::Palette::inkSoft)));
    // Created empty because setEarned, called last in the constructor, fills and shows or hides
    // it; it has to exist by then.
    m_earnedLabel = centred(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::accent));
    column->addWidget(m_earnedLabel);
    column->addStretch(1);
    setEarned(m_earned);
}

void TrophyDetail::setEarned(std::optional<QDateTime> earned)
{
    m_earned = std::move(earned);
    m_medallion->setEarned(m_earned.has_value());
    m_earnedLabel->setText(earnedLine());
    // A hidden widget takes no room in the layout, so a locked trophy leaves no gap where the date
    // would be.
    m_earnedLabel->setVisible(m_earned.has_value());
}

QString TrophyDetail::earnedLine() const
{
    return m_earned ? earnedText(*m_earned) : QString();
}

ui::SheetOptions TrophyDetail::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::fixed;
    options.fixedHeight = 300;
    options.cornerRadius = 28; // the kit squares it in the pixel style
    // The kit's "Done" stays: on a desktop it is how a pointer closes a sheet.
    options.showsDone = true;
    return options;
}

ui::Sheet *presentTrophyDetail(QWidget *host, game::SudokuStore &store, const game::Trophy &trophy)
{
    auto *detail = new TrophyDetail(trophy, earnedDate(store, trophy.id));
    // With detail as the context object, the connection ends when the page is destroyed. The id is
    // read from the page's own copy of the trophy, since the trophy reference may be gone by then.
    QObject::connect(&store, &game::SudokuStore::trophiesChanged, detail,
        [detail, &store] { detail->setEarned(earnedDate(store, detail->trophy().id)); });
    return ui::Sheet::present(host, detail, TrophyDetail::sheetOptions());
}

} // namespace me
