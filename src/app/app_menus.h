#pragma once

#include "app/menu_model.h"

#include <QMap>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QAction;
class QMenuBar;
class QWidget;

namespace app {

// The window's menu bar: built once from menuModel(), brought up to date whenever the menu
// system asks, focus moves or a menu opens, and running each command on the play screen or the
// root view on show in the window.
class AppMenus : public QObject
{
    Q_OBJECT
public:
    // window owns bar; both outlive the menus. support: the page "Tavo Support" opens.
    AppMenus(QWidget &window, QMenuBar &bar, QUrl support, QObject *parent = nullptr);

    // Re-reads the targets on show and applies the model's titles, states and check marks.
    void revalidate();
    QAction *action(MenuCommand command) const { return m_actions.value(command); }
    // Runs a command as its menu item would; does nothing when it has no target or the window
    // is covered.
    void run(MenuCommand command, bool checked = false);
    // Whether a sheet, question or modal dialog covers the window.
    bool isCovered() const;

Q_SIGNALS:
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After Escape closes a menu the bar keeps the keyboard; it goes back where it was.
    void focusChanged(QWidget *old, QWidget *now);

    QWidget &m_window;
    QMenuBar &m_bar;
    QUrl m_support;
    QMap<MenuCommand, QAction *> m_actions;
    // Gathers the focus changes of one pass of the event loop into one revalidation.
    QTimer m_focusMoved;
    // Set while one of the bar's menus closes, until control is back in the event loop.
    bool m_menuClosing = false;
};

} // namespace app
