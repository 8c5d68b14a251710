#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace game {
class GameSession;
class SudokuPreferences;
} // namespace game

namespace ui {
class ThemedLabel;
}

namespace screens::play {

// The running clock: redrawn from the session's elapsed time as each second turns, and only
// while the session's clock runs and the label is shown; its spoken name follows its text.
class ClockLabel : public QWidget
{
public:
    using Now = std::function<QDateTime()>;
    // session outlives the label. size in points, colour role ink.
    ClockLabel(const game::GameSession &session, double size, Now now, QWidget *parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;
    // Whether a tick is due: the clock runs and the label is shown.
    bool isTicking() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Takes the time now: repaints when the text changed and waits for the next second.
    void tick();

    const game::GameSession &m_session;
    double m_size;
    Now m_now;
    QTimer *m_timer;
    QString m_text;
};

// Difficulty, header line and large clock of the regular layouts.
class TitleBlock : public QWidget
{
public:
    TitleBlock(const game::GameSession &session, const game::SudokuPreferences &prefs,
        ClockLabel::Now now, QWidget *parent = nullptr);
    QString headerText() const;
    ClockLabel *clock() const { return m_clock; }
    void refresh();

private:
    const game::GameSession &m_session;
    const game::SudokuPreferences &m_prefs;
    ui::ThemedLabel *m_header;
    ClockLabel *m_clock;
};

// The capsule at the top edge that says the grid is full but wrong.
class NotQuiteBanner : public QWidget
{
public:
    explicit NotQuiteBanner(QWidget *parent = nullptr);
    static QString text();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace screens::play
