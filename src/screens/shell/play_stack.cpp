#include "screens/shell/play_stack.h"

#include "screens/shell/sudoku_router.h"

#include "ui/kit/navigation_stack.h"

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

void PlayStack::follow()
{
    QVariantList ids;
    for (const PlayRoute &route : m_router.path())
        ids.append(route.id);
    m_navigation->setPath(ids);
}

} // namespace shell
