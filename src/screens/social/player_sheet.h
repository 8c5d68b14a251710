#pragma once

#include "screens/social/social_parts.h"

#include "screens/social/social_rules.h"

#include "core/sticker.h"
#include "online/social_records.h"
#include "ui/kit/sheet.h"

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

class QAction;
class QVBoxLayout;

namespace game {
class SudokuStore;
}
namespace me {
class AvatarImageCache;
class ProfileHeader;
} // namespace me
namespace online {
class Account;
}
namespace ui {
class ActionMenu;
class ConfirmationDialog;
class PressButton;
class ThemedLabel;
} // namespace ui

namespace social {

class CapsuleButton;
class ReportForm;
class SheetBar;
class ThemedLineEdit;

// Another player's card, loaded by username: the profile with the day they joined, their
// statistics and bests, the friend actions that fit how the viewer stands to them, and a menu to
// block or report them. Only the newest load lands: an answer that arrives after a newer load
// started (a reload, or the sheet turned to another player) is dropped. Requests the player
// starts run on after the sheet closes.
class PlayerSheet : public SheetContent
{
    Q_OBJECT
public:
    // account, store and cache outlive the sheet (the application's shared objects); only the
    // store's profile (the viewer's own photo) is read.
    PlayerSheet(const QString &username, online::Account &account, game::SudokuStore &store,
        me::AvatarImageCache &cache, QWidget *parent = nullptr);
    PlayerSheet(const QString &username, online::Account &account, game::SudokuStore &store,
        QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions();

    QString username() const { return m_username; }
    // Shows another player: starts afresh and loads.
    void setUsername(const QString &username);
    const std::optional<online::PlayerPage> &page() const { return m_page; }
    std::optional<QString> loadError() const { return m_loadError; }
    std::optional<QString> note() const { return m_note; }
    QString reason() const { return m_reason; }

    // Loads the page; runs when the sheet first shows, from "Try again" and after each friend
    // or unblock request.
    QCoro::Task<> load();
    // The actions, as their buttons and entries run them.
    void runAction(PlayerAction action);
    void askToRemove();
    void askToBlock();
    void openReport();
    void showSticker(const core::Sticker &sticker);

    // The parts, for the window's keyboard and for tests.
    SheetBar *bar() const { return m_bar; }
    // Null until a page is loaded; hidden for one's own card.
    ui::PressButton *menuButton() const { return m_menuButton; }
    ui::ActionMenu *menu() const { return m_menu; }
    QAction *blockEntry() const { return m_blockEntry; }
    QAction *reportEntry() const { return m_reportEntry; }
    QWidget *loadingView() const { return m_loading; }
    QWidget *errorView() const { return m_error; }
    ui::ThemedLabel *errorLabel() const { return m_errorLabel; }
    CapsuleButton *tryAgainButton() const { return m_tryAgain; }
    QWidget *loadedView() const { return m_loaded; }
    me::ProfileHeader *card() const { return m_card; }
    // Null without statistics.
    QWidget *statistics() const { return m_stats; }
    // The value and label of each statistic tile, in order.
    QList<std::pair<QString, QString>> statisticTexts() const;
    QList<CapsuleButton *> actionButtons() const;
    ui::ThemedLabel *noteLabel() const { return m_noteLabel; }
    // The open remove or block confirmation, null when none is open.
    ui::ConfirmationDialog *confirmation() const;
    ReportForm *reportForm() const;

Q_SIGNALS:
    // A load ended and its outcome landed.
    void loaded();
    // A load ended after a newer one started (or the sheet turned to another player); its
    // outcome was ignored.
    void answerDropped();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildLoading();
    QWidget *buildError();
    QWidget *buildLoaded();
    void showState();
    void showPage();
    void followLocalPhoto();
    void rebuildStatistics();
    void rebuildActions();
    void setNote(const std::optional<QString> &note);
    void relationRequest(QCoro::Task<> request);
    void block();
    void sendReport(const QString &reason);

    QString m_username;
    online::Account &m_account;
    game::SudokuStore &m_store;
    me::AvatarImageCache &m_cache;
    std::optional<online::PlayerPage> m_page;
    std::optional<QString> m_loadError;
    std::optional<QString> m_note;
    QString m_reason;
    quint64 m_loadGeneration = 0; // counts loads; only the latest may land
    bool m_shown = false;

    SheetBar *m_bar;
    ui::PressButton *m_menuButton;
    ui::ActionMenu *m_menu;
    QAction *m_blockEntry;
    QAction *m_reportEntry;
    QWidget *m_loading;
    QWidget *m_error;
    ui::ThemedLabel *m_errorLabel = nullptr;
    CapsuleButton *m_tryAgain = nullptr;
    QWidget *m_loaded;
    me::ProfileHeader *m_card = nullptr;
    QVBoxLayout *m_statsSlot = nullptr;
    QWidget *m_stats = nullptr;
    QVBoxLayout *m_actionsSlot = nullptr;
    QWidget *m_actions = nullptr;
    ui::ThemedLabel *m_noteLabel = nullptr;
    QPointer<ui::ConfirmationDialog> m_confirmation;
    QPointer<ui::Sheet> m_reportSheet;
};

// The report form over the player sheet: "Report " and the name, what reports are for, a field
// for the reason (no limit here; the account sends the first 500 characters), "Cancel" and
// "Send".
class ReportForm : public QWidget
{
    Q_OBJECT
public:
    ReportForm(const QString &username, const QString &reason, QWidget *parent = nullptr);

    static ui::SheetOptions sheetOptions();

    ThemedLineEdit *field() const { return m_field; }
    ui::PressButton *sendButton() const { return m_send; }
    ui::PressButton *cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void reasonChanged(const QString &reason);
    // "Send" with the reason as typed; the form closes itself.
    void sent(const QString &reason);

protected:
    void showEvent(QShowEvent *event) override;

private:
    ThemedLineEdit *m_field;
    ui::PressButton *m_send;
    ui::PressButton *m_cancel;
};

} // namespace social
