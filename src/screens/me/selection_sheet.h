#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace ui {
class Sheet;
}

namespace me {

// The one sheet a section shows for its selected item: showing another closes the first, and
// dismissed() tells the section when the player closed it, so it can clear its selection.
class SelectionSheet : public QObject
{
    Q_OBJECT
public:
    explicit SelectionSheet(QObject *parent = nullptr);

    // Closes the open sheet (without dismissed()) and shows the one present makes.
    void show(const std::function<ui::Sheet *()> &present);
    // Closes the open sheet without dismissed().
    void close();
    ui::Sheet *sheet() const { return m_sheet; }

Q_SIGNALS:
    void dismissed();

private:
    QPointer<ui::Sheet> m_sheet;
};

} // namespace me
