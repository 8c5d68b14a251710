#pragma once

#include "game/hint.h"

#include "core/choices.h"

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace game {
class GameSession;
}

namespace ui {
class PressButton;
class SymbolView;
class ThemedLabel;
} // namespace ui

namespace screens::play {

class HintProgress;

// The card shown while the session holds a hint: its title and progress, the sentence, what a
// step removes, and buttons to go back a step, move the hint on and close it. It keeps no state
// of its own: it draws the hint it was last given and follows the session's hint while one shows.
class HintBanner : public QWidget
{
    Q_OBJECT
public:
    // session is owned by the play screen and outlives the banner.
    HintBanner(const game::Hint &hint, game::GameSession &session, QWidget *parent = nullptr);

    void setHint(const game::Hint &hint);
    const game::Hint &hint() const { return m_hint; }

    QString title() const;
    QString sentence() const;
    // Empty when no summary line shows.
    QString summary() const;
    QString primaryText() const;
    bool showsBackButton() const;
    ui::PressButton *primaryButton() const { return m_primary; }
    ui::PressButton *backButton() const { return m_back; }
    ui::PressButton *closeButton() const { return m_close; }
    HintProgress *progress() const { return m_progress; }

    // Whether the buttons sit under the sentence (a narrow banner) rather than beside it.
    bool isButtonRowUnderText() const;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // Card corner radius, points.
    static double cornerRadius(core::BoardStyle style);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    static constexpr int margins = 14; // left and right of the card
    static constexpr int narrowestText = 240; // the sentence's least width beside the buttons

    void refresh();
    void sizePrimary();
    // Puts the buttons beside the sentence or under it for a banner width.
    void arrangeFor(int width) const;

    game::Hint m_hint;
    game::GameSession &m_session;
    ui::SymbolView *m_icon;
    ui::ThemedLabel *m_title;
    HintProgress *m_progress;
    ui::ThemedLabel *m_sentence;
    ui::ThemedLabel *m_summary;
    ui::PressButton *m_close;
    ui::PressButton *m_back;
    QBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    ui::PressButton *m_primary;
};

// The dots and counter of a hint of several steps.
class HintProgress : public QWidget
{
    Q_OBJECT
public:
    explicit HintProgress(QWidget *parent = nullptr);

    // dots: 0 for none; counter: empty hides the whole progress.
    void setProgress(int dots, int current, const QString &counter);
    int dots() const { return m_dots; }
    QString counter() const { return m_counter; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_dots = 0;
    int m_current = 0;
    QString m_counter;
};

} // namespace screens::play
