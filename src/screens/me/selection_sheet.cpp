/*
 * Keeps at most one sheet open and uses m_sheet to tell a sheet the player closed from one closed
 * or replaced by code.
 */
#include "screens/me/selection_sheet.h"

#include "ui/kit/sheet.h"

namespace me {

SelectionSheet::SelectionSheet(QObject *parent)
    : QObject(parent)
{ }

void SelectionSheet::show(const std::function<ui::Sheet *()> &present)
{
    close();
    ui::Sheet *sheet = present();
    m_sheet = sheet;
    connect(sheet, &ui::Overlay::closed, this, [this, sheet] {
        if (m_sheet != sheet)
            return; // closed on purpose, or replaced
        m_sheet = nullptr;
        Q_EMIT dismissed();
    });
}

void SelectionSheet::close()
{
    if (ui::Sheet *open = m_sheet) {
        // Cleared before close(), so the closed handler finds another value in m_sheet and stays
        // silent.
        m_sheet = nullptr;
        open->close();
    }
}

} // namespace me
