#include "screens/shell/play_stack.h"

#include "screens/shell/sudoku_router.h"

#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/navigation_stack.h"

#include <QApplication>
#include <QVBoxLayout>

namespace shell {

PlayStack::PlayStack(QWidget *root, SudokuRouter &router, PlayHostContext context, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_context(std::move(context))
{
    m_context.router = &m_router;
    // Routes travel through the stack as their ids, so a page is kept exactly while its id is.
    m_navigation = new ui::NavigationStack(
        root,
        [this](const QVariant &route) -> QWidget * {
            return new PlayHost(route.toString(), m_context);
        },
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigation);
    connect(&m_router, &SudokuRouter::pathChanged, this, &PlayStack::follow);
    connect(&m_router, &SudokuRouter::failed, this, &PlayStack::tell);
    connect(m_navigation, &ui::NavigationStack::pathChanged, this, [this](const QVariantList &ids) {
        QList<PlayRoute> path;
        for (const QVariant &id : ids)
            path.append(PlayRoute { id.toString() });
        m_router.setPath(path);
    });
    follow();
}

PlayHost *PlayStack::currentHost() const
{
    return qobject_cast<PlayHost *>(m_navigation->currentPage());
}

ui::ConfirmationDialog *PlayStack::notice() const
{
    return m_notice;
}

void PlayStack::tell(const QString &message)
{
    // One notice at a time: a second failure while it shows says nothing new.
    if (m_notice && !m_notice->isClosing())
        return;
    QPointer<QWidget> focus = QApplication::focusWidget();
    m_notice = ui::ConfirmationDialog::tell(this, message);
    // The keys go back where they were, to the play screen when it asked.
    connect(m_notice, &ui::Overlay::closed, this, [focus] {
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    });
}

void PlayStack::follow()
{
    QVariantList ids;
    for (const PlayRoute &route : m_router.path())
        ids.append(route.id);
    m_navigation->setPath(ids);
}

} // namespace shell
