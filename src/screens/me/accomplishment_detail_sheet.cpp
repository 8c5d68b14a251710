/*
 * Builds the detail sheet of one accomplishment and keeps it in step with the player's records.
 * The presenting function measures a value from the store, hands it to the sheet and connects the
 * store's change signal to setValue. A changed value makes the sheet rewrite its subtitle and
 * replace its tier rows, while the medal and name above them stay. Each row is fixed once built:
 * it works out its reward, badge and texts in its constructor, so a new standing needs new rows.
 */
#include "screens/me/accomplishment_detail_sheet.h"

#include "game/sudoku_store.h"
#include "screens/me/accomplishment_progress.h"
#include "screens/me/profile_banner_geometry.h"
#include "screens/me/themed_part.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/controls.h"
#include "ui/kit/themed_label.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

// The accomplishment's symbol on a soft accent disc, the same at every tier.
class HeroMedal : public QWidget
{
public:
    explicit HeroMedal(const QString &symbol)
        : m_symbol(symbol)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // The fixed size also sets minimumHeight() to 68, which the sheet's minimumSizeHint reads.
        setFixedSize(68, 68);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Palette &palette = ui::themeOf(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(palette.accent, 0.14));
        painter.drawEllipse(QRectF(rect()));
        ui::Symbols::paint(painter, QRectF(rect()), m_symbol, palette.accent, 28);
    }

private:
    QString m_symbol;
};

// "Tier 2 · Silver" in the tier's medal colour, with a check once reached.
class TierLabelLine : public ThemedPart
{
public:
    TierLabelLine(int tier, bool reached)
        : m_tier(tier)
        , m_reached(reached)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The check is only painted, so the accessible name has to say in words that the tier is
        // reached.
        setAccessibleName(tierLabel(tier) + (reached ? QStringLiteral(", reached") : QString()));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font(ui::themeOf(this)));
        const double text = metrics.horizontalAdvance(tierLabel(m_tier));
        // The width is the text, a gap of 6 and a check of 13. Room for the check is kept even
        // when the tier isn't reached, and the height is at least 15 so that the check fits beside
        // a small font. paintEvent uses the same 6 and 13, so change them together.
        return QSize(
            int(std::ceil(text + 6 + 13)), int(std::ceil(std::max(metrics.height(), 15.0))));
    }

protected:
    static QFont font(const ui::Theme &theme) { return theme.uiFont(12, QFont::Bold); }

    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont f = font(theme);
        painter.setFont(f);
        // Tiers count from 1 but the medal colours from 0, so tier 2 asks for colour 1.
        painter.setPen(medalColor(m_tier - 1));
        const QString text = tierLabel(m_tier);
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (m_reached) {
            const double x = QFontMetricsF(f).horizontalAdvance(text) + 6;
            ui::Symbols::paint(painter, QRectF(x, (height() - 13) / 2.0, 13, 13),
                u"checkmark.circle.fill", theme.palette.accent, 13);
        }
    }

private:
    int m_tier;
    bool m_reached;
};

ui::ThemedLabel *label(const QString &text, const ui::TextStyle &style, Qt::Alignment alignment)
{
    auto *label = new ui::ThemedLabel(text, style);
    label->setAlignment(alignment);
    // Wrapping lets a long name or goal run onto further lines instead of forcing the sheet wider.
    label->setWordWrap(true);
    return label;
}

} // namespace

TitleBadge::TitleBadge(const QString &titleName, bool reached, QWidget *parent)
    : QWidget(parent)
    , m_reached(reached)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(52, 52);
    // The title's name isn't drawn on the badge, which shows only a symbol and "TITLE"; it is kept
    // here for accessibility.
    setAccessibleName(QStringLiteral("Title ") + titleName);
}

void TitleBadge::paintEvent(QPaintEvent *)
{
    const ui::Theme &theme = ui::themeOf(this);
    const ui::Palette &palette = theme.palette;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_reached ? faded(palette.accent, 0.14) : palette.background);
    painter.drawRoundedRect(QRectF(rect()), 14, 14);

    const QColor ink = m_reached ? palette.accent : palette.inkFaint;
    const QFont caption = theme.uiFont(9, QFont::Bold);
    const double captionHeight = QFontMetricsF(caption).height();
    // Centres the 18 high symbol, a gap of 2 and the caption as one block. With a caption 12 high,
    // top is (52 - 32) / 2 = 10, so the symbol spans 10 to 28 and the caption 30 to 42.
    const double top = (height() - (18 + 2 + captionHeight)) / 2;
    ui::Symbols::paint(painter, QRectF(0, top, width(), 18),
        m_reached ? u"text.badge.star" : u"lock.fill", ink, 18);
    painter.setFont(caption);
    painter.setPen(ink);
    painter.drawText(
        QRectF(0, top + 20, width(), captionHeight), Qt::AlignCenter, QStringLiteral("TITLE"));
}

TierRow::TierRow(
    const game::Accomplishment &accomplishment, int tier, bool reached, QWidget *parent)
    : QWidget(parent)
    , m_tier(tier)
    , m_reached(reached)
{
    const TierReward reward = TierReward::of(accomplishment, tier);
    m_rewardLine = reward.line();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new ui::Card(14);
    outer->addWidget(card);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    card->contentLayout()->addLayout(row);
    // A sticker takes precedence over a title. With neither, m_badge stays null and the texts have
    // the card to themselves.
    if (reward.sticker)
        m_badge = new ui::StickerView(*reward.sticker, 52, !reached, true);
    else if (reward.titleName)
        m_badge = new TitleBadge(*reward.titleName, reached);
    if (m_badge)
        row->addWidget(m_badge, 0, Qt::AlignVCenter);

    using ui::TextStyle;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(new TierLabelLine(tier, reached));
    // tier counts from 1 and tiers is indexed from 0, so tier 1 reads the threshold at index 0.
    const int threshold = accomplishment.tiers.value(tier - 1);
    texts->addWidget(
        label(accomplishment.detail(threshold), TextStyle::ui(15, QFont::DemiBold), Qt::AlignLeft));
    texts->addWidget(label(
        m_rewardLine, TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft), Qt::AlignLeft));
    row->addLayout(texts, 1);
}

AccomplishmentDetailSheet::AccomplishmentDetailSheet(
    const game::Accomplishment &accomplishment, std::optional<int> value, QWidget *parent)
    : QWidget(parent)
    , m_accomplishment(accomplishment)
    , m_value(value)
{
    setObjectName(QStringLiteral("accomplishmentDetail.") + accomplishment.id);
    using ui::TextStyle;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addSpacing(8);
    m_hero = new HeroMedal(accomplishment.symbol);
    column->addWidget(m_hero, 0, Qt::AlignHCenter);

    auto *names = new QVBoxLayout;
    // Kept because minimumSizeHint asks this layout for the height of the name block.
    m_names = names;
    names->setSpacing(4);
    names->addWidget(label(accomplishment.name, TextStyle::ui(22, QFont::Bold), Qt::AlignHCenter));
    // Starts empty; rebuildTiers at the end of the constructor fills it in.
    m_subtitle = label(
        QString(), TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft), Qt::AlignHCenter);
    names->addWidget(m_subtitle);
    column->addLayout(names);

    m_tiers = new QVBoxLayout;
    m_tiers->setSpacing(10);
    column->addLayout(m_tiers);
    // Takes up spare height, so the tiers stay directly under the names when the sheet is tall.
    column->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(today::themedScrollPage(content, true));
    // Has to come after m_subtitle and m_tiers are set, since it writes to both.
    rebuildTiers();
}

void AccomplishmentDetailSheet::setValue(std::optional<int> value)
{
    // An absent value equals only another absent one, so going from absent to 0 still rebuilds. An
    // unchanged value keeps the present rows, which matters because the store's signal can arrive
    // without this figure having moved.
    if (value == m_value)
        return;
    m_value = value;
    rebuildTiers();
}

QString AccomplishmentDetailSheet::subtitle() const
{
    return sheetSubtitle(m_accomplishment, m_value);
}

// Deletes the rows at once, and deleting a widget also takes it out of m_tiers. Pointers got
// earlier from tierRows() or a row's badge() are therefore invalid after a call that changes the
// value.
void AccomplishmentDetailSheet::rebuildTiers()
{
    m_subtitle->setText(subtitle());
    qDeleteAll(m_rows);
    m_rows.clear();
    const int tier = m_accomplishment.tier(m_value);
    for (int n = 1; n <= m_accomplishment.tiers.size(); ++n) {
        // Reaching a tier includes those below it: at tier 2, rows 1 and 2 are reached and row 3
        // is not.
        auto *row = new TierRow(m_accomplishment, n, tier >= n);
        m_tiers->addWidget(row);
        m_rows.append(row);
    }
}

// At its smaller height the sheet shows at least the medal, the name block and the first tier,
// with the column's margins above and below.
QSize AccomplishmentDetailSheet::minimumSizeHint() const
{
    // Repeats the constructor's margins and spacings by hand, so a change there needs one here.
    // With names 50 high and a first row of 80, this gives 20 + 8 + 68 + 18 + 50 = 164, then 18 +
    // 80 more for 262, and 282 with the bottom margin.
    int height = 20 + 8 + m_hero->minimumHeight() + 18 + m_names->sizeHint().height();
    if (!m_rows.isEmpty())
        height += 18 + m_rows.first()->sizeHint().height();
    return { QWidget::minimumSizeHint().width(), height + 20 };
}

ui::SheetOptions AccomplishmentDetailSheet::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::medium;
    options.offersLarge = true;
    options.showsDone = true;
    return options;
}

ui::Sheet *presentAccomplishmentDetail(
    QWidget *host, game::SudokuStore &store, const game::Accomplishment &accomplishment)
{
    // Holds its own copy of the accomplishment, since it runs again long after the caller's
    // reference may have gone. The store is held by reference and is asked for a new summary at
    // each call.
    const auto measure = [&store, accomplishment] {
        return game::Accomplishments::value(accomplishment, store.summary());
    };
    auto *sheet = new AccomplishmentDetailSheet(accomplishment, measure());
    // With the sheet as context object, the connection ends when the sheet is destroyed, so the
    // captured pointer isn't used after that.
    QObject::connect(&store, &game::SudokuStore::recordsChanged, sheet,
        [sheet, measure] { sheet->setValue(measure()); });
    return ui::Sheet::present(host, sheet, AccomplishmentDetailSheet::sheetOptions());
}

} // namespace me
