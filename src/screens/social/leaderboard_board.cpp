/*
 * Shows one leaderboard with the player's own standing above it, and swaps between loading, error,
 * rows and empty views. The constructor builds the views once; after that setContent is the single
 * way in, deriving a state from the content and setting visibility and texts from it. The rows are
 * the exception: they are made anew when the entries, the own entry or the username differ from
 * those last built. Clicks leave as signals, retryRequested and playerChosen, so loading and
 * navigation happen elsewhere. The text getters read the labels, which may hold text while their
 * view is hidden.
 */
#include "screens/social/leaderboard_board.h"

#include "screens/social/fade_through.h"
#include "screens/social/leaderboard_row.h"
#include "screens/social/social_parts.h"

#include "ui/controls.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/themed_label.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace social {

namespace {

using ui::TextStyle;

// "Clean" beside the sparkles on a faint accent capsule.
class CleanBadge : public QWidget
{
public:
    // The capsule is painted, so the word is given as accessible name too.
    CleanBadge()
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(QStringLiteral("Clean"));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // Symbol 12, gap 4, the word, and 8 at either side. A word 34 wide gives 66: the symbol
        // spans 8 to 20 and the word 24 to 58, matching the offsets in paintEvent.
        return QSize(int(std::ceil(12 + 4 + metrics.horizontalAdvance(text()) + 16)),
            int(std::ceil(metrics.height() + 8)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor wash = theme.palette.accent;
        // Scaling the accent's own alpha keeps a translucent accent fainter still; an opaque one
        // ends at 0.14.
        wash.setAlphaF(float(wash.alphaF() * 0.14));
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        const double radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        const QRectF inner = QRectF(rect()).adjusted(8, 4, -8, -4);
        ui::Symbols::paint(painter, QRectF(inner.left(), inner.center().y() - 6, 12, 12),
            u"sparkles", theme.palette.accent, 12);
        painter.setFont(font());
        painter.setPen(theme.palette.accent);
        painter.drawText(inner.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    static QString text() { return QStringLiteral("Clean"); }
    // This hides QWidget::font within the class, so measuring and drawing share the theme's font,
    // looked up anew at each call.
    QFont font() const { return ui::themeOf(this).uiFont(12, QFont::DemiBold); }
};

// A column of centred parts, in a card or not, as wide as the panel and at least minimumHeight.
QVBoxLayout *centredColumn(QWidget *holder, int spacing)
{
    // A card already has a layout, and Qt refuses a second one on the same widget, so the existing
    // one is reused. A plain widget gets a new one.
    auto *layout = qobject_cast<QVBoxLayout *>(holder->layout());
    if (!layout)
        layout = new QVBoxLayout(holder);
    layout->setAlignment(Qt::AlignVCenter); // texts take the full width and centre their lines
    layout->setSpacing(spacing);
    return layout;
}

// The label starts empty; setContent fills it through the member that keeps it.
ui::ThemedLabel *centredText(const TextStyle &style)
{
    auto *label = new ui::ThemedLabel(QString(), style);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

// The parts have to exist before the closing setContent call, which touches nearly all of them.
// The account and the cache are handed on to the rows.
LeaderboardBoard::LeaderboardBoard(
    const online::Account &account, me::AvatarImageCache &cache, QWidget *parent)
    : QWidget(parent)
    , m_account(account)
    , m_cache(cache)
{
    m_rankCard = buildRankCard();
    m_join = buildJoinPrompt();
    m_loading = buildLoading();
    m_errorCard = buildErrorCard();
    // The cast holds because buildList returns the ui::Card it makes; the card type is needed
    // later to reach contentLayout.
    m_list = static_cast<ui::Card *>(buildList());
    m_caption
        = new ui::ThemedLabel(QString(), TextStyle::ui(12, QFont::Medium, &ui::Palette::inkSoft));
    m_caption->setContentsMargins(4, 0, 0, 0);
    m_empty = buildEmptyCard();
    m_area = new QWidget;
    m_area->setObjectName(QStringLiteral("boardArea"));
    m_area->setAttribute(Qt::WA_TranslucentBackground);
    auto *area = new QVBoxLayout(m_area);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(14);
    // The views share one column, and since hidden widgets take no room in a layout, the visible
    // one moves to the top of the area. The caption goes with the list.
    for (QWidget *part : { m_loading, m_errorCard, static_cast<QWidget *>(m_list),
             static_cast<QWidget *>(m_caption), m_empty })
        area->addWidget(part);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(m_rankCard);
    layout->addWidget(m_join);
    layout->addWidget(m_area);
    layout->addStretch(1); // room held for a board fading out stays empty
    // Empty content puts the widget in a defined state before the first real board arrives.
    setContent({});
}

QWidget *LeaderboardBoard::buildRankCard()
{
    auto *card = new ui::Card(14);
    card->setObjectName(QStringLiteral("rankCard"));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(new ui::ThemedLabel(QStringLiteral("YOUR RANK"),
        TextStyle::ui(10, QFont::Bold, &ui::Palette::accent).tracked(1)));
    m_rank = new ui::ThemedLabel(QString(), TextStyle::ui(16, QFont::Bold));
    text->addWidget(m_rank);
    row->addLayout(text);
    row->addStretch(1);
    m_clean = new CleanBadge;
    row->addWidget(m_clean, 0, Qt::AlignVCenter);
    row->addSpacing(-4); // 8 between the badge and the time
    m_ownTime = new ui::ThemedLabel(QString(), TextStyle::clock(18, QFont::DemiBold));
    row->addWidget(m_ownTime, 0, Qt::AlignVCenter);
    // Without an alignment the row fills the card, so the stretch can push the badge and the time
    // to the far end.
    card->contentLayout()->setAlignment(Qt::Alignment());
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget *LeaderboardBoard::buildJoinPrompt()
{
    auto *card = new ui::Card(13);
    card->setObjectName(QStringLiteral("joinPrompt"));
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new ui::SymbolView(QStringLiteral("trophy"), 16, &ui::Palette::accent), 0,
        Qt::AlignVCenter);
    m_joinLabel
        = new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
    // The prompt wraps and takes the row's remaining width, so a long text grows the card
    // downwards.
    m_joinLabel->setWordWrap(true);
    row->addWidget(m_joinLabel, 1);
    card->contentLayout()->setAlignment(Qt::Alignment());
    card->contentLayout()->addLayout(row);
    return card;
}

QWidget *LeaderboardBoard::buildLoading()
{
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("loading"));
    // The minimum heights of the loading, error and empty views keep the area from collapsing to a
    // thin strip when one replaces another.
    loading->setMinimumHeight(150);
    QVBoxLayout *layout = centredColumn(loading, 10);
    layout->addWidget(new ui::Spinner(22), 0, Qt::AlignHCenter);
    auto *label = new ui::ThemedLabel(QString::fromUtf16(u"Loading times\u2026"),
        TextStyle::ui(13, QFont::Medium, &ui::Palette::inkFaint));
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return loading;
}

QWidget *LeaderboardBoard::buildErrorCard()
{
    auto *card = new ui::Card(20);
    card->setObjectName(QStringLiteral("errorCard"));
    card->setMinimumHeight(160);
    QVBoxLayout *layout = centredColumn(card, 12);
    layout->addWidget(new ui::SymbolView(QStringLiteral("wifi.slash"), 28, &ui::Palette::inkFaint),
        0, Qt::AlignHCenter);
    m_errorLabel = centredText(TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    layout->addWidget(m_errorLabel);
    m_tryAgain = makeTryAgainButton();
    layout->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    // The board loads nothing itself; the click is passed on for the owner to act upon.
    connect(m_tryAgain, &QAbstractButton::clicked, this, &LeaderboardBoard::retryRequested);
    return card;
}

QWidget *LeaderboardBoard::buildList()
{
    auto *card = new ui::Card(6);
    card->setObjectName(QStringLiteral("list"));
    card->contentLayout()->setAlignment(Qt::Alignment());
    card->contentLayout()->setSpacing(0);
    // The spinner of a refresh floats over the card's top trailing corner.
    m_refreshSpinner = new ui::Spinner(16.5, card);
    m_refreshSpinner->hide();
    // The spinner is in no layout, so the card's resizes are watched to keep it in its corner.
    card->installEventFilter(this);
    return card;
}

QWidget *LeaderboardBoard::buildEmptyCard()
{
    auto *card = new ui::Card(20);
    card->setObjectName(QStringLiteral("empty"));
    card->setMinimumHeight(150);
    QVBoxLayout *layout = centredColumn(card, 10);
    layout->addWidget(
        new ui::SymbolView(QStringLiteral("flag.checkered"), 28, &ui::Palette::inkFaint), 0,
        Qt::AlignHCenter);
    m_emptyLabel = centredText(TextStyle::ui(14, QFont::Medium, &ui::Palette::inkSoft));
    layout->addWidget(m_emptyLabel);
    return card;
}

// Order matters: the fade is started while the old content is still in place, then the content is
// stored, and the views are set from it last.
void LeaderboardBoard::setContent(const BoardContent &content)
{
    // The names decide whether the board counts as another one. The same players in the same order
    // with new times change in place, without a fade.
    const std::optional<QStringList> usernames = entryUsernames(content.board);
    // Another list of players eases in, with its rank card, once the old board has faded out:
    // the loading view never shows through the rank card or the rows that go or come.
    if (usernames != m_usernames)
        fadeThrough(this, ui::Ease::easeOut(0.2));
    m_usernames = usernames;
    m_content = content;
    m_state = boardState(content.loading, content.error.has_value(), content.board);
    showOwnCard();
    m_loading->setVisible(m_state == BoardState::loading);
    m_errorCard->setVisible(m_state == BoardState::error);
    m_errorLabel->setText(content.error.value_or(QString()));
    const bool rows = m_state == BoardState::rows;
    // Rows are built while this state holds and before the list is shown; rebuildRows reads the
    // board without checking that there is one.
    if (rows)
        rebuildRows();
    m_list->setVisible(rows);
    m_caption->setVisible(rows);
    m_caption->setText(content.board ? playersCaption(content.board->total) : QString());
    // Loading while rows are shown is a refresh: the old rows stay and the small spinner marks it,
    // in place of the loading view.
    m_refreshSpinner->setVisible(rows && content.loading);
    placeRefreshSpinner();
    m_empty->setVisible(m_state == BoardState::empty);
    m_emptyLabel->setText(emptyBoardText(content.friendsOnly));
}

void LeaderboardBoard::showOwnCard()
{
    const std::optional<online::Leaderboard> &board = m_content.board;
    const bool ranked = board && board->me;
    m_rankCard->setVisible(ranked);
    // An unranked player is invited to join on today's board alone; on another day neither card
    // shows. A ranked player gets the rank card instead, so the two are not seen together.
    m_join->setVisible(board && !ranked && m_content.shownDay == m_content.today);
    // The own entry may be absent, so it is read inside this check. Otherwise the labels keep
    // their last values behind the hidden card.
    if (ranked) {
        m_rank->setText(rankText(board->me->rank, board->total));
        m_clean->setVisible(board->me->mistakes == 0);
        m_ownTime->setText(timeText(board->me->seconds));
    }
    m_joinLabel->setText(joinPromptText(m_content.difficulty));
}

// Needs a board in m_content, which the rows state stands for in setContent.
void LeaderboardBoard::rebuildRows()
{
    const online::Leaderboard &board = *m_content.board;
    // An unchanged refresh keeps its row widgets. The username counts because it affects which row
    // is marked as the player's own. m_rowsMade covers the first call, when an empty board would
    // equal the empty remembered values.
    if (m_rowsMade && m_rowsEntries == board.entries && m_rowsMe == board.me
        && m_rowsUsername == m_content.username)
        return;
    m_rowsMade = true;
    m_rowsEntries = board.entries;
    m_rowsMe = board.me;
    m_rowsUsername = m_content.username;
    // One holder for all rows, so a rebuild is one delete and one layout pass.
    delete m_rowsHolder;
    // The holder owned these rows, so the list has to be emptied before new pointers go in.
    m_rows.clear();
    m_rowsHolder = new QWidget;
    auto *column = new QVBoxLayout(m_rowsHolder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const BoardRow &row : boardRows(board, m_content.username)) {
        // The row added after the regular entries is set apart by a divider above it, which is
        // remembered in m_appendedDivider.
        if (row.appended) {
            auto *line = new RowDivider(0, 1);
            m_appendedDivider = line;
            column->addWidget(line);
        }
        auto *view = new LeaderboardRow(row.entry, row.isMe, m_account, m_cache);
        // A copy for the click handler, which runs long after this loop's row is gone.
        const QString username = row.entry.username;
        connect(view, &QAbstractButton::clicked, this,
            [this, username] { Q_EMIT playerChosen(username); });
        column->addWidget(view);
        m_rows.append(view);
        if (row.dividerBelow)
            column->addWidget(new RowDivider(60, 0.5));
    }
    m_list->contentLayout()->addWidget(m_rowsHolder);
    // Every rank fits its place, and the avatars stay in one column.
    double rankWidth = 0;
    // Two passes, because the widest rank is known once all rows have been asked. Needs of 18, 24
    // and 31 give every row 31; an empty list leaves 0 and sets nothing.
    for (const LeaderboardRow *row : std::as_const(m_rows))
        rankWidth = std::max(rankWidth, row->neededRankWidth());
    for (LeaderboardRow *row : std::as_const(m_rows))
        row->setRankWidth(rankWidth);
    // The new holder is a later child of the card and would be stacked above the spinner.
    m_refreshSpinner->raise();
}

void LeaderboardBoard::placeRefreshSpinner()
{
    // Both offsets are 12 from the card's edges. In a card 360 wide, a spinner 17 wide starts at
    // 331 and ends at 348.
    const QSize size = m_refreshSpinner->sizeHint();
    m_refreshSpinner->setGeometry(
        m_list->width() - 12 - size.width(), 12, size.width(), size.height());
    m_refreshSpinner->raise();
}

bool LeaderboardBoard::eventFilter(QObject *watched, QEvent *event)
{
    // Moving the spinner does not resize the card, so this cannot loop. The event is passed on,
    // and the card still handles its own resize.
    if (watched == m_list && event->type() == QEvent::Resize)
        placeRefreshSpinner();
    return QWidget::eventFilter(watched, event);
}

QWidget *LeaderboardBoard::listCard() const
{
    return m_list;
}

QString LeaderboardBoard::rankLine() const
{
    // This is the last rank shown; it stays after a board without an own entry, so check the rank
    // card's visibility as well.
    return m_rank->text();
}

QString LeaderboardBoard::joinText() const
{
    // The text follows the content's difficulty on every setContent, even while the prompt is
    // hidden.
    return m_joinLabel->text();
}

QString LeaderboardBoard::errorText() const
{
    return m_errorLabel->text();
}

QString LeaderboardBoard::caption() const
{
    // Empty while the content has no board.
    return m_caption->text();
}

QString LeaderboardBoard::emptyText() const
{
    return m_emptyLabel->text();
}

} // namespace social
