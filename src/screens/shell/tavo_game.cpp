/*
 * Builds the window's content from the list of games, and the Sudoku root view from a stored
 * context.
 */
#include "screens/shell/tavo_game.h"

#include "screens/shell/library_view.h"

#include <QVBoxLayout>

namespace shell {

SudokuModule::SudokuModule(RootContext context)
    : m_context(std::move(context))
{ }

QWidget *SudokuModule::makeRootView() const
{
    // The context is copied, not moved, so a further call can build another view from it.
    return new SudokuRootView(m_context);
}

TavoRoot::TavoRoot(const GameList &games, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (games.size() == 1) {
        m_gameRoot = games.first()->makeRootView();
        layout->addWidget(m_gameRoot);
    } else {
        layout->addWidget(new LibraryView(games, this));
    }
}

} // namespace shell
