#pragma once

#include "screens/shell/play_host.h"

#include <QPointer>
#include <QWidget>

namespace ui {
class ConfirmationDialog;
class NavigationStack;
} // namespace ui

namespace shell {

class SudokuRouter;

// A screen's navigation stack bound to its router: the screen at the bottom, one play host per
// route above it. Back (the bar's button or Alt+Left) shortens the router's path. A game the
// router could not make is told in a notice over the window.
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
    // The notice on a game that could not be made, while it shows.
    ui::ConfirmationDialog *notice() const;

private:
    void follow();
    void tell(const QString &message);

    SudokuRouter &m_router;
    PlayHostContext m_context;
    ui::NavigationStack *m_navigation;
    QPointer<ui::ConfirmationDialog> m_notice;
};

} // namespace shell
