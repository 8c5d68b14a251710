#pragma once

#include "game/accomplishments.h"
#include "screens/me/accomplishment_progress.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace ui {
struct Theme;
}

namespace me {

// One accomplishment in a line: its symbol on a disc, the name, three tier pips, what the next
// tier takes with the progress towards it, and a progress bar. With an action it is a button
// (chevron at the end); without one it takes no presses. The progress is worked out when the value
// changes, the layout on every draw.
class AccomplishmentRow : public QAbstractButton
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // value: the measured figure, absent when there is nothing to measure yet.
    AccomplishmentRow(const game::Accomplishment &accomplishment, std::optional<int> value,
        Action onTap = {}, QWidget *parent = nullptr);

    const game::Accomplishment &accomplishment() const { return m_accomplishment; }
    std::optional<int> value() const { return m_value; }
    void setValue(std::optional<int> value);
    const AccomplishmentProgress &progress() const { return m_progress; }
    bool hasAction() const { return bool(m_onTap); }

    // Pip i is lit (in medal colour i) while i is below the tier.
    static bool isPipLit(int index, int tier) { return index < tier; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Geometry;
    Geometry geometry(double width, const ui::Theme &theme) const;
    void updateAccessibility();

    game::Accomplishment m_accomplishment;
    std::optional<int> m_value;
    AccomplishmentProgress m_progress; // of the value
    Action m_onTap;
};

} // namespace me
