#pragma once

#include <QMenu>

namespace ui {

// A pop-up menu of actions that carry a named symbol and may be destructive: a destructive
// entry's text and symbol take the opener's error colour, the others the menu's text colour.
// The parent is the opener, whose theme gives the colours.
class ActionMenu : public QMenu
{
    Q_OBJECT
public:
    explicit ActionMenu(QWidget *parent);

    QAction *addEntry(const QString &symbol, const QString &text, bool destructive = false);
    // The symbol name an entry was added with; empty for another action.
    static QString symbolOf(const QAction *action);
    static bool isDestructive(const QAction *action);

protected:
    bool event(QEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    QColor colorOf(const QAction *action) const;
    void drawIcons();
};

// A menu icon of a named symbol in color, sharp at the ratio of the screen it shows on.
QIcon symbolIcon(const QString &symbol, const QColor &color, double devicePixelRatio);

} // namespace ui
