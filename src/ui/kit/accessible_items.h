#pragma once

#include <QAccessible>
#include <QRectF>
#include <QString>

namespace ui {

// A widget that draws several items of its own (cells of a grid, segments of a picker) and shows
// them to assistive technologies as its accessible children, each with a name, a place, a
// selected state and a press action. The widget's own accessible name names the whole.
class AccessibleItems
{
public:
    virtual ~AccessibleItems() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    virtual QAccessible::Role accessibleItemRole() const = 0;
    virtual int accessibleItemCount() const = 0;
    virtual QString accessibleItemName(int index) const = 0;
    // In the widget's own coordinates.
    virtual QRectF accessibleItemRect(int index) const = 0;
    virtual bool isAccessibleItemSelected(int index) const = 0;
    virtual void pressAccessibleItem(int index) = 0;

    // Makes Qt build the accessible interface of every such widget; safe to call more than once.
    static void install();
};

} // namespace ui
