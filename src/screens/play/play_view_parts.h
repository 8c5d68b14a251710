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

// The running clock: redrawn once a second from the session's elapsed time, nothing else.
class ClockLabel : public QWidget
{
public:
    using Now = std::function<QDateTime()>;
    // session outlives the label. size in points, colour role ink.
    ClockLabel(const game::GameSession &session, double size, Now now, QWidget *parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const game::GameSession &m_session;
    double m_size;
    Now m_now;
    QTimer *m_timer;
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
