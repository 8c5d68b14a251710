/*
 * Passes clicks to the session and shows the session's state on the controls. A click only calls
 * the session; the faces change when a signal from the session or the preferences runs refresh,
 * which builds them all again from the current values. Geometry takes a separate path: the size
 * hints and resizeEvent share one layout calculation, so the height the pad asks for agrees with
 * the places it gives out.
 */
#include "screens/play/pad_view.h"

#include "screens/play/pad_controls.h"

#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "ui/kit/animation.h"

#include <cmath>

namespace screens::play {

PadView::PadView(game::GameSession &session, const game::SudokuPreferences &prefs, QWidget *parent)
    : QWidget(parent)
    , m_session(session) // owned by the play screen; outlives the pad
    , m_prefs(prefs)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The controls are children of the pad, so Qt deletes them with it. They have to exist before
    // the first refresh or layout, both of which use them without a null check.
    for (auto &tool : m_tools)
        tool = new ToolButton(this);
    for (int digit = 1; digit <= 9; ++digit)
        m_keys[digit - 1] = new NumberKey(digit, this);
    m_erase = new EraseKey(this);
    m_autoNotes = new AutoNotesButton(this);

    using S = game::GameSession;
    connect(undoTool(), &QAbstractButton::clicked, this, [this] { m_session.undo(); });
    connect(notesTool(), &QAbstractButton::clicked, this, [this] { m_session.toggleMode(); });
    connect(hintTool(), &QAbstractButton::clicked, this, [this] { m_session.requestHint(); });
    for (int digit = 1; digit <= 9; ++digit)
        connect(key(digit), &QAbstractButton::clicked, this, [this, digit] { m_session.enter(digit); });
    connect(m_erase, &QAbstractButton::clicked, this, [this] { m_session.erase(); });
    // The new value is the opposite of the game's own flag, not of what the button shows, so the
    // session stays the one source of the state.
    connect(m_autoNotes, &QAbstractButton::clicked, this,
        [this] { m_session.setAutoNotes(!m_session.game().autoNotes); });

    const auto changed = [this] { refresh(true); };
    connect(&m_session, &S::gameChanged, this, changed);
    connect(&m_session, &S::cellsChanged, this, changed);
    connect(&m_session, &S::selectionChanged, this, changed);
    connect(&m_session, &S::undoRedoChanged, this, changed);
    connect(&m_session, &S::autoNotesChanged, this, changed);
    connect(&m_session, &S::modeChanged, this, changed);
    connect(&m_session, &S::hintChanged, this, changed);
    connect(&m_session, &S::pausedChanged, this, changed);
    connect(&m_prefs, &game::SudokuPreferences::keyCountChanged, this, changed);
    connect(&m_prefs, &game::SudokuPreferences::dimFinishedDigitsChanged, this, changed);
    // The first fill shows the current state at once; there is no earlier face to animate from.
    refresh(false);
}

void PadView::refresh(bool animated)
{
    const game::SavedGame &game = m_session.game();
    const bool pencil = m_session.mode() == game::InputMode::pencil;
    const auto faces = toolFaces(m_session.canUndo(), pencil, m_session.hint().has_value());
    for (int i = 0; i < 3; ++i)
        m_tools[i]->setFace(faces[i], animated);

    // While paused the board is hidden, and the keys keep its secrets: no counts, no finished
    // digits, no selected cell's digit.
    const bool concealed = m_session.isPaused();
    // One pass over the cells for the counts; the finished set only while dimming is on.
    const std::array<int, 10> counts = game.digitCounts();
    const std::set<int> finished
        = m_prefs.dimFinishedDigits() && !concealed ? m_session.finishedDigits() : std::set<int> {};
    const std::optional<int> focus = concealed ? std::nullopt : m_session.focusDigit();
    for (int digit = 1; digit <= 9; ++digit) {
        KeyFace face;
        face.digit = digit;
        // The counts are indexed by the digit itself, which is why the array has ten slots and
        // slot 0 is not read here.
        face.placed = concealed ? 0 : counts[digit];
        face.countMode = m_prefs.keyCount();
        face.isPencil = pencil;
        face.isFinished = finished.contains(digit);
        // An empty optional equals no digit, so without a focus digit, or while concealed, no key
        // is marked.
        face.isFocus = focus == digit;
        face.isConcealed = concealed;
        key(digit)->setFace(face, animated);
    }
    m_autoNotes->setOn(game.autoNotes, animated);
}

PadLayout PadView::layout(double width) const
{
    return padLayout(width, m_autoNotes->sizeHint());
}

QSize PadView::sizeHint() const
{
    return { 340, heightForWidth(340) };
}

QSize PadView::minimumSizeHint() const
{
    return { 240, heightForWidth(240) };
}

int PadView::heightForWidth(int width) const
{
    // Rounded up so that a fractional height does not cut off the bottom of the switch.
    return int(std::ceil(layout(width).height));
}

void PadView::resizeEvent(QResizeEvent *)
{
    const PadLayout places = layout(width());
    const auto place = [](QWidget *widget, const QRectF &rect) {
        // The rectangle grows outwards to whole pixels, so neighbours can share a column: at width
        // 340 the first tool ends at 113.33, which becomes 114, while the second starts at 113.
        widget->setGeometry(rect.toAlignedRect());
    };
    for (int i = 0; i < 3; ++i)
        place(m_tools[i], places.tools[i]);
    for (int i = 0; i < 9; ++i)
        place(m_keys[i], places.keys[i]);
    // Slot 9, the tenth place, completes the second key row after the digits 6 to 9.
    place(m_erase, places.keys[9]);
    place(m_autoNotes, places.autoNotes);
}

} // namespace screens::play
