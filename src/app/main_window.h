#pragma once

#include <QMainWindow>

namespace shell {
class SudokuRootView;
class TavoRoot;
} // namespace shell
namespace ui {
class SystemColorScheme;
class SystemReduceMotion;
class TavoSettings;
class ThemeHost;
} // namespace ui

namespace app {

class AppMenus;

// The one window: the theme host around the root view, the menu bar, at least 880 × 620.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr QSize minimumFrame { 880, 620 };

    // root: the window's content (the window owns it). settings outlives the window. portal: the
    // bus name of the desktop portal whose colour scheme and reduce motion the window follows
    // (tests name a fake of their own); the desktop's when empty.
    MainWindow(shell::TavoRoot *root, ui::TavoSettings &settings, QWidget *parent = nullptr,
        const QString &portal = QString());

    shell::TavoRoot *root() const { return m_root; }
    // The game's root view; null when the library shows.
    shell::SudokuRootView *rootView() const;
    AppMenus &menus() const { return *m_menus; }

    // Brings the window forward, then follows link when it is not empty.
    void activate(const QString &link);

private:
    shell::TavoRoot *m_root;
    ui::SystemColorScheme *m_scheme;
    ui::SystemReduceMotion *m_motion;
    ui::ThemeHost *m_host;
    AppMenus *m_menus;
};

} // namespace app
