#pragma once

#include "screens/social/player_search.h"

#include "ui/controls.h"

#include <QString>

#include <optional>

namespace ui {
class PressButton;
class ThemedLabel;
} // namespace ui

namespace social {

// The friends panel's empty state: no friends yet, how to find some, and while there is a
// username the handle buttons: "Copy @ann" puts "ann" on the clipboard and reads "Copied @ann"
// for 1.6 s after each copy (every copy runs its own timer, which later copies do not extend);
// the share button puts the invitation text on the clipboard and says so for 2.6 s.
class InvitationCard : public ui::Card
{
    Q_OBJECT
public:
    static constexpr int copiedMs = 1600;
    static constexpr int sharedNoteMs = 2600;

    // An empty schedule means timerSchedule().
    explicit InvitationCard(Schedule schedule = {}, QWidget *parent = nullptr);

    // Absent hides the handle buttons.
    void setUsername(const std::optional<QString> &username);
    std::optional<QString> username() const { return m_username; }

    void copyHandle();
    void shareInvitation();
    bool isCopied() const { return m_copied; }

    // Null without a username.
    ui::PressButton *copyButton() const { return m_copy; }
    ui::PressButton *shareButton() const { return m_share; }
    QString copyTitle() const;
    ui::ThemedLabel *sharedNote() const { return m_sharedNote; }

private:
    void rebuildButtons();
    void setCopied(bool copied);

    Schedule m_schedule;
    std::optional<QString> m_username;
    bool m_copied = false;
    quint64 m_shares = 0; // counts shares; the note hides after the latest one's time
    QWidget *m_buttons = nullptr;
    ui::PressButton *m_copy = nullptr;
    ui::PressButton *m_share = nullptr;
    ui::ThemedLabel *m_sharedNote;
};

} // namespace social
