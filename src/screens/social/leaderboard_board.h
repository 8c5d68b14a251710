#pragma once

#include "screens/social/leaderboard_rules.h"

#include "core/day.h"
#include "engine/difficulty.h"
#include "online/social_records.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace online {
class Account;
}
namespace me {
class AvatarImageCache;
}
namespace ui {
class Card;
class Spinner;
class SymbolView;
class ThemedLabel;
} // namespace ui

namespace social {

class CapsuleButton;
class LeaderboardRow;

// What the board area is given by the panel on every change.
struct BoardContent
{
    std::optional<online::Leaderboard> board;
    bool loading = false;
    std::optional<QString> error;
    bool friendsOnly = false;
    engine::Difficulty difficulty = engine::Difficulty::easy;
    core::Day shownDay;
    core::Day today;
    std::optional<QString> username; // the signed-in player's, for marking the own row
};

// The loaded part of the leaderboard panel: over the board, the player's rank card ("#73 of
// 132") or, on today's board without them, the invitation to join it; below, one of the loading
// view, the error card with "Try again", the rows with their caption, or the empty card. A held
// board keeps its rows during a refresh, with a small spinner at the list's corner. The rows are
// made anew only when the board or the signed-in player changes.
class LeaderboardBoard : public QWidget
{
    Q_OBJECT
public:
    // account and cache outlive the board (the rows' avatars fetch photos through them).
    LeaderboardBoard(
        const online::Account &account, me::AvatarImageCache &cache, QWidget *parent = nullptr);

    void setContent(const BoardContent &content);
    const BoardContent &content() const { return m_content; }
    BoardState state() const { return m_state; }

    // The parts, for tests.
    QWidget *boardArea() const { return m_area; }
    QWidget *rankCard() const { return m_rankCard; }
    QString rankLine() const;
    QWidget *cleanBadge() const { return m_clean; }
    QWidget *joinPrompt() const { return m_join; }
    QString joinText() const;
    QWidget *loadingView() const { return m_loading; }
    QWidget *errorCard() const { return m_errorCard; }
    QString errorText() const;
    CapsuleButton *tryAgainButton() const { return m_tryAgain; }
    QWidget *listCard() const;
    ui::Spinner *refreshSpinner() const { return m_refreshSpinner; }
    QString caption() const;
    QWidget *emptyCard() const { return m_empty; }
    QString emptyText() const;
    QList<LeaderboardRow *> rows() const { return m_rows; }
    // The full-width line before an appended own row; null when none is appended.
    QWidget *appendedDivider() const { return m_appendedDivider; }

Q_SIGNALS:
    // A row was tapped: open that player's sheet.
    void playerChosen(const QString &username);
    // "Try again" on the error card.
    void retryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRankCard();
    QWidget *buildJoinPrompt();
    QWidget *buildLoading();
    QWidget *buildErrorCard();
    QWidget *buildList();
    QWidget *buildEmptyCard();
    void showOwnCard();
    void rebuildRows();
    void placeRefreshSpinner();

    const online::Account &m_account;
    me::AvatarImageCache &m_cache;
    BoardContent m_content;
    BoardState m_state = BoardState::empty;
    std::optional<QStringList> m_usernames; // of the entries shown; none without a board
    // What the rows were last made from.
    QList<online::LeaderboardEntry> m_rowsEntries;
    std::optional<online::LeaderboardEntry> m_rowsMe;
    std::optional<QString> m_rowsUsername;
    bool m_rowsMade = false;

    QWidget *m_area; // the state of the board, under the rank card
    QWidget *m_rankCard;
    ui::ThemedLabel *m_rank = nullptr;
    QWidget *m_clean = nullptr;
    ui::ThemedLabel *m_ownTime = nullptr;
    QWidget *m_join;
    ui::ThemedLabel *m_joinLabel = nullptr;
    QWidget *m_loading;
    QWidget *m_errorCard;
    ui::ThemedLabel *m_errorLabel = nullptr;
    CapsuleButton *m_tryAgain = nullptr;
    ui::Card *m_list;
    QWidget *m_rowsHolder = nullptr;
    ui::Spinner *m_refreshSpinner = nullptr;
    ui::ThemedLabel *m_caption;
    QWidget *m_empty;
    ui::ThemedLabel *m_emptyLabel = nullptr;
    QList<LeaderboardRow *> m_rows;
    QPointer<QWidget> m_appendedDivider;
};

} // namespace social
