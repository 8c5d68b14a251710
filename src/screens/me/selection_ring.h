#pragma once

#include "ui/kit/animation.h"
#include "ui/kit/press_button.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace me {

// A choice of the profile editor's grids that eases into and out of its selected look. It is
// checked exactly while selected; level() is how far it is drawn as selected, from 0 (not at all)
// to 1, and follows a change along the curve given with it (at once without one).
class SelectionCell : public ui::ChoiceButton
{
    Q_OBJECT
public:
    explicit SelectionCell(const ui::PressStyle &style, QWidget *parent = nullptr);

    // 0…1; a spring may carry it a hair past its end for a moment, never past 0 or 1 here.
    double level() const;
    void setSelected(bool selected, const std::optional<ui::Curve> &curve);

private:
    double m_level = 0;
};

// The place of a pinned sticker in the showcase (1, 2 or 3) on an accent disc, 18 points across.
// A first place grows in, a dropped one shrinks and fades away, and a new place rolls up over the
// old one, along the curve given with the change (at once without one).
class ShowcaseBadge : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 18;

    explicit ShowcaseBadge(QWidget *parent);

    // The place shown at rest; 0 while the sticker is not pinned.
    int place() const { return m_place; }
    void setPlace(int place, const std::optional<ui::Curve> &curve);

    // How far the badge has grown in: 0 gone, 1 full.
    double presence() const { return m_presence; }
    // How far the current place has replaced the one before it: 1 at rest.
    double roll() const { return m_roll; }

    // A number drawn on the disc: how opaque (0…1, before the badge's own presence) and how far
    // below the middle it rides (points, negative above).
    struct Face
    {
        int number;
        double opacity;
        double offset;
    };
    // What the disc shows now: one place at rest, the old and the new one mid-roll, nothing while
    // the sticker has never been pinned.
    QList<Face> faces() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawFace(QPainter &painter, const Face &face) const;

    int m_place = 0;
    int m_shown = 0; // the number drawn at rest: the place, or the last one while fading away
    int m_previous = 0; // the number rolling out
    double m_presence = 0;
    double m_roll = 1;
};

} // namespace me
