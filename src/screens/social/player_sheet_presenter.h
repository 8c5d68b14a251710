#pragma once

#include "ui/kit/sheet.h"

#include <QString>

#include <optional>

class QWidget;

namespace game {
class SudokuStore;
}
namespace me {
class AvatarImageCache;
}
namespace online {
class Account;
}

namespace social {

class PlayerSheet;

// Shows one player's card at a time over a panel: opening another while a card is up does
// nothing. The player is known from open() until the card closes, however it closes.
class PlayerSheetPresenter : public ui::SheetPresenter
{
    Q_OBJECT
public:
    // account, store and cache outlive the presenter (the application's shared objects); host
    // owns it.
    PlayerSheetPresenter(QWidget *host, online::Account &account, game::SudokuStore &store,
        me::AvatarImageCache &cache);

    void open(const QString &username);
    // The player whose card is open.
    const std::optional<QString> &player() const { return m_player; }
    // Null while no card is open.
    PlayerSheet *playerSheet() const;

private:
    std::optional<QString> m_player;
};

} // namespace social
