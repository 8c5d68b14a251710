#pragma once

#include "screens/shell/play_menu.h"
#include "screens/shell/root_refresh.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace core {
class ProfileStore;
}
namespace online {
class Account;
}
namespace ui {
class SheetPresenter;
class TabView;
} // namespace ui

namespace shell {

class TimeChangeMonitor;

// What the game's root view is built from.
struct RootContext
{
    // The page of a tab (0 Today, 1 Archive, 2 Friends, 3 Me); null gives a plain placeholder.
    std::function<QWidget *(int tab)> makePage;
    // The settings sheet's content; null gives a plain placeholder.
    std::function<QWidget *()> makeSettings;
    RootRefresh::Hooks refresh;
    // Whose unseen stickers the Me badge counts; may be null. Outlives the view.
    core::ProfileStore *profile = nullptr;
    // Whose incoming friend requests the Friends badge counts; may be null. Outlives the view.
    online::Account *account = nullptr;
};

// The game's root screen: the tabs Today, Archive, Friends and Me with their badges, the
// refreshes, the handling of deep links and tab requests, and the settings sheet.
class SudokuRootView : public QWidget, public SettingsMenuTarget
{
    Q_OBJECT
public:
    explicit SudokuRootView(RootContext context, QWidget *parent = nullptr);

    int tab() const;
    void setTab(int tab);
    ui::TabView *tabView() const { return m_tabs; }
    RootRefresh &refresh() { return *m_refresh; }
    TimeChangeMonitor &timeChanges() { return *m_timeChanges; }

    // Follows a link opened in the application; links of other schemes are ignored.
    void openLink(const QString &link);
    // The Friends badge: pending incoming friend requests (none at 0).
    void setIncomingRequests(int count);

    void showSettings() override;
    bool isShowingSettings() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateMeBadge();
    void takeRequestedTab();

    RootContext m_context;
    ui::TabView *m_tabs;
    RootRefresh *m_refresh;
    TimeChangeMonitor *m_timeChanges;
    ui::SheetPresenter *m_settings;
};

} // namespace shell
