#pragma once

#include "screens/shell/play_host.h"

#include <QWidget>

namespace ui {
class NavigationStack;
}

namespace shell {

class SudokuRouter;

// A screen's navigation stack bound to its router: the screen at the bottom, one play host per
// route above it. Back (the bar's button or Alt+Left) shortens the router's path.
class PlayStack : public QWidget
{
    Q_OBJECT
public:
    // router outlives the stack; the stack owns root.
    PlayStack(
        QWidget *root, SudokuRouter &router, PlayHostContext context, QWidget *parent = nullptr);

    ui::NavigationStack *navigation() const { return m_navigation; }
    // The host on top; null at the root.
    PlayHost *currentHost() const;

private:
    void follow();

    SudokuRouter &m_router;
    PlayHostContext m_context;
    ui::NavigationStack *m_navigation;
};

} // namespace shell
