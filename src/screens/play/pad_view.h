#pragma once

#include "screens/play/pad_model.h"

#include <QWidget>

#include <array>

namespace game {
class GameSession;
class SudokuPreferences;
} // namespace game

namespace screens::play {

class AutoNotesButton;
class EraseKey;
class NumberKey;
class PadControl;
class ToolButton;

// The input pad: Undo, Notes and Hint over the nine digit keys and erase, with the "Auto notes"
// switch below. Each click is one call on the session; the keys show how often their digit is
// on the board, whether it is finished and whether it is the selected cell's digit. The host
// disables the whole pad while the game is paused or solved.
class PadView : public QWidget
{
    Q_OBJECT
public:
    // session and prefs are owned by the play screen and outlive the pad.
    PadView(game::GameSession &session, const game::SudokuPreferences &prefs,
        QWidget *parent = nullptr);

    ToolButton *undoTool() const { return m_tools[0]; }
    ToolButton *notesTool() const { return m_tools[1]; }
    ToolButton *hintTool() const { return m_tools[2]; }
    // digit 1-9.
    NumberKey *key(int digit) const { return m_keys[digit - 1]; }
    EraseKey *eraseKey() const { return m_erase; }
    AutoNotesButton *autoNotesButton() const { return m_autoNotes; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh(bool animated);
    PadLayout layout(double width) const;

    game::GameSession &m_session;
    const game::SudokuPreferences &m_prefs;
    std::array<ToolButton *, 3> m_tools {};
    std::array<NumberKey *, 9> m_keys {};
    EraseKey *m_erase = nullptr;
    AutoNotesButton *m_autoNotes = nullptr;
};

} // namespace screens::play
