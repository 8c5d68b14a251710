/*
 * Presents the board to assistive technologies as a table of cells. install registers the factory
 * with Qt, which then gets a BoardAccessible for a BoardView. That object creates a cell interface
 * when it is first asked for and remembers its id in m_cells. Cells keep only a guarded pointer to
 * the board and their index, so each answer is read from the board's current state.
 */
#include "screens/play/board_accessible.h"

#include "screens/play/board_view.h"

#include <QAccessibleActionInterface>

namespace screens::play {

namespace {

// One cell: no object of its own, so the board owns it and removes it with itself.
class CellAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CellAccessible(BoardView *board, int index)
        : m_board(board)
        , m_index(index)
    { }

    // The QPointer turns null when the board is destroyed; the other methods that use the board
    // check it too and then answer with empty values.
    bool isValid() const override { return !m_board.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_board && m_board->window() ? m_board->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_board ? QAccessible::queryAccessibleInterface(m_board.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !m_board)
            return {};
        return cellAccessibleName(m_index, m_board->state().cells[m_index]);
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_board)
            return {};
        // Goes from cell to widget to screen coordinates. With a square 360 wide at (20, 0), a
        // cell is 40 wide and index 10 (row 1, column 1) starts at (60, 40) in the widget before
        // mapToGlobal.
        const QRectF board = m_board->square();
        const QRectF cell = cellRect(m_index, board.width() / 9).translated(board.topLeft());
        return QRect(m_board->mapToGlobal(cell.topLeft().toPoint()), cell.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = m_board && m_board->state().cells[m_index].isSelected;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the action interface is a second base class, so its address differs
        // from that of this, and a void pointer can't correct for that later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && m_board)
            m_board->selectCell(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<BoardView> m_board;
    int m_index;
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    // Returning null for other objects lets Qt go on to other factories.
    if (auto *board = qobject_cast<BoardView *>(object))
        return new BoardAccessible(board);
    return nullptr;
}

} // namespace

BoardAccessible::BoardAccessible(BoardView *board)
    : QAccessibleWidget(board, QAccessible::Table, QStringLiteral("Sudoku grid"))
{
}

BoardAccessible::~BoardAccessible()
{
    // An id of 0 marks a cell nobody asked for. The rest must be deleted by hand, because a cell
    // has no QObject whose destruction would make Qt drop it.
    for (QAccessible::Id id : m_cells) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

BoardView *BoardAccessible::board() const
{
    return static_cast<BoardView *>(widget());
}

QAccessibleInterface *BoardAccessible::child(int index) const
{
    if (index < 0 || index >= 81)
        return nullptr;
    // Registering hands the interface to Qt's cache, which owns it from then on. Asking for the
    // same index again gives the same pointer, which indexOfChild relies on when it compares.
    if (m_cells[index] == 0)
        m_cells[index] = QAccessible::registerAccessibleInterface(new CellAccessible(board(), index));
    return QAccessible::accessibleInterface(m_cells[index]);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (int i = 0; i < 81; ++i) {
        // Cells not created yet are skipped, so a search doesn't create any.
        if (m_cells[i] != 0 && QAccessible::accessibleInterface(m_cells[i]) == child)
            return i;
    }
    return -1;
}

QAccessibleInterface *BoardAccessible::childAt(int x, int y) const
{
    const QPointF local = board()->mapFromGlobal(QPoint(x, y));
    const QRectF square = board()->square();
    if (!square.contains(local))
        return nullptr;
    // A point in the margin around the square was already turned away. One exactly on the right or
    // bottom edge passes contains, but cellAt finds column or row 9 there and returns nothing.
    const auto cell = cellAt(local - square.topLeft(), square.width() / 9);
    return cell ? child(*cell) : nullptr;
}

void BoardAccessible::install()
{
    // The static's initialiser runs once, so repeated calls don't add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace screens::play
