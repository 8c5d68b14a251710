/*
 * Builds the card when it is presented, not when the presenter is made: the factory reads the name
 * that open() stored, and the handler below forgets that name once presentedChanged reports false.
 */
#include "screens/social/player_sheet_presenter.h"

#include "screens/social/player_sheet.h"

namespace social {

PlayerSheetPresenter::PlayerSheetPresenter(QWidget *host, online::Account &account,
    game::SudokuStore &store, me::AvatarImageCache &cache)
    : ui::SheetPresenter(
          host,
          [this, &account, &store, &cache]() -> QWidget * {
              return new PlayerSheet(m_player.value_or(QString()), account, store, cache);
          },
          PlayerSheet::sheetOptions(), host)
{
    connect(this, &ui::SheetPresenter::presentedChanged, this, [this](bool presented) {
        if (!presented)
            m_player.reset();
    });
}

void PlayerSheetPresenter::open(const QString &username)
{
    if (isPresented())
        return;
    // Stored before presenting, because the factory takes the card's username from here.
    m_player = username;
    setPresented(true);
}

PlayerSheet *PlayerSheetPresenter::playerSheet() const
{
    return sheet() ? qobject_cast<PlayerSheet *>(sheet()->content()) : nullptr;
}

} // namespace social
