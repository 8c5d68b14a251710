#pragma once

#include "core/choices.h"
#include "game/sudoku_preferences.h"

#include <QList>
#include <QWidget>

#include <array>

class QMenu;
class QVBoxLayout;

namespace game {
class SudokuPreferences;
}
namespace ui {
class PressButton;
class SegmentedControl;
class SettingToggle;
class TavoSettings;
class ThemedLabel;
}

namespace today {

// The version shown under About: the application's version, "1.0" when it has none.
QString settingsVersion(const QString &applicationVersion);

// The settings sheet's content: the look (board style tiles drawn in their own themes, the
// appearance, the accent colours), the play preferences and the About block. Every control
// writes its setting at once, and the controls follow changes made elsewhere. The sheet around it
// supplies "Done".
class SudokuSettingsView : public QWidget
{
    Q_OBJECT
public:
    // settings and prefs outlive the view.
    SudokuSettingsView(
        ui::TavoSettings &settings, game::SudokuPreferences &prefs, QWidget *parent = nullptr);

    // The controls, for the window's keyboard and for tests.
    ui::PressButton *styleButton(core::BoardStyle style) const;
    ui::SegmentedControl *appearancePicker() const { return m_appearance; }
    // One button per selectable tint, in their order.
    const QList<ui::PressButton *> &tintButtons() const { return m_tints; }
    // The play switches in their order: timer, mistakes, house, same, tidy notes, fade.
    const std::array<ui::SettingToggle *, 6> &toggles() const { return m_toggles; }
    // The number count choices: remaining, placed, off.
    QMenu *keyCountMenu() const { return m_keyCountMenu; }
    QString keyCountText() const;
    QString tintName() const;
    QString versionText() const;

protected:
    bool event(QEvent *event) override;

private:
    QWidget *buildLook();
    QWidget *buildPlay();
    QWidget *buildAbout();
    void rebuildBrand();
    void syncFromModels();

    ui::TavoSettings &m_settings;
    game::SudokuPreferences &m_prefs;
    QList<ui::PressButton *> m_styles;
    ui::SegmentedControl *m_appearance = nullptr;
    QList<ui::PressButton *> m_tints;
    ui::ThemedLabel *m_tintName = nullptr;
    std::array<ui::SettingToggle *, 6> m_toggles {};
    ui::PressButton *m_keyCount = nullptr;
    QMenu *m_keyCountMenu = nullptr;
    QVBoxLayout *m_brandSlot = nullptr;
    QWidget *m_brandMark = nullptr;
    ui::ThemedLabel *m_version = nullptr;
};

} // namespace today
