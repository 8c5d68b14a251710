#pragma once

#include "engine/difficulty.h"
#include "game/sudoku_store.h"
#include "ui/kit/accessible_items.h"
#include "ui/kit/animation.h"
#include "ui/theme.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace today {

// The easy / medium / hard control: three equal segments on a capsule, each with its title and
// the status mark of its puzzle, and an accent thumb behind the chosen one that springs to a newly
// chosen segment. The caller owns the choice; the picker reports the player's changes. Assistive
// technologies see the segments as its children, the chosen one selected.
class DifficultyPicker : public QWidget, public ui::AccessibleItems
{
    Q_OBJECT
public:
    using StatusFunction = std::function<game::PuzzleStatus(engine::Difficulty)>;

    explicit DifficultyPicker(StatusFunction status, QWidget *parent = nullptr);

    engine::Difficulty selected() const { return m_selected; }
    // Moves the thumb at once (no animation); emits selectedChanged on a change.
    void setSelected(engine::Difficulty difficulty);
    // What the player does: nothing for the chosen segment, else the thumb springs over (0.32 s,
    // damping 0.82) and selectedChanged is emitted.
    void choose(engine::Difficulty difficulty);

    // Call just before what the status function gives changes (the leaderboard shows another
    // day): each segment's mark fades from the one drawn now to its new one along curve (a ring
    // moves on to its new progress instead), both before the title, which takes its new place
    // at once. Without it the marks change at once.
    void easeMarks(const ui::Curve &curve);
    bool isEasingMarks() const { return m_markRun != nullptr; }

    // The segment of index (0 easy … 2 hard) in the picker's coordinates.
    QRectF segmentRect(int index) const;
    std::optional<engine::Difficulty> segmentAt(QPointF point) const;
    // Where the title of index is drawn, and the room before it that its mark takes.
    QRectF titleRect(int index) const;
    QRectF markRoom(int index) const;
    // Where the thumb is drawn at this moment.
    QRectF thumbRect() const;
    bool isMoving() const { return m_move != nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QAccessible::Role accessibleItemRole() const override { return QAccessible::PageTab; }
    int accessibleItemCount() const override { return 3; }
    QString accessibleItemName(int index) const override;
    QRectF accessibleItemRect(int index) const override { return segmentRect(index); }
    bool isAccessibleItemSelected(int index) const override;
    void pressAccessibleItem(int index) override;

Q_SIGNALS:
    void selectedChanged(engine::Difficulty difficulty);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintSegment(QPainter &painter, int index, const ui::Theme &theme) const;
    game::PuzzleStatus statusOf(int index) const;

    StatusFunction m_status;
    engine::Difficulty m_selected = engine::Difficulty::easy;
    QRectF m_thumbFrom;
    double m_thumbProgress = 1; // 0 at m_thumbFrom, 1 at the chosen segment
    std::optional<int> m_pressed;
    QPointer<QVariantAnimation> m_move;
    // A mark drawn at an opacity.
    struct MarkLook
    {
        game::PuzzleStatus status;
        double opacity = 1;
    };
    // The marks segment index draws now, bottom first.
    QList<MarkLook> marksShown(int index) const;
    // While the marks ease: what each segment showed when the ease began (two marks still
    // fading over each other when it turned to another day midway), and how far on (1 at rest).
    std::array<QList<MarkLook>, 3> m_marksFrom;
    double m_markProgress = 1;
    QPointer<QVariantAnimation> m_markRun;
};

} // namespace today
