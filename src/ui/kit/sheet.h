#pragma once

#include "ui/kit/overlay.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace ui {

// How tall a sheet is: a fixed height in points, about half the window, or nearly all of it.
struct SheetOptions
{
    enum class Detent { fixed, medium, large };

    Detent detent = Detent::large;
    double fixedHeight = 320; // points, for Detent::fixed
    double cornerRadius = 16;
    bool showsDone = true; // a "Done" button at the top right
    double maximumWidth = 560;
};

// A panel over the window with the content given; Esc and "Done" dismiss it.
class Sheet : public Overlay
{
    Q_OBJECT
public:
    // Shows content (the sheet owns it) over host's window.
    static Sheet *present(QWidget *host, QWidget *content, const SheetOptions &options = {});

    QWidget *content() const { return m_content; }
    QRect panelGeometry() const;
    // The panel's height for a window height.
    static double panelHeight(const SheetOptions &options, double windowHeight);

protected:
    void layoutPanel() override;
    void paintEvent(QPaintEvent *event) override;

private:
    Sheet(QWidget *host, QWidget *content, const SheetOptions &options);

    QWidget *m_panel;
    QWidget *m_content;
    SheetOptions m_options;
};

// Binds a sheet to a flag: true shows it (content made by the factory), and dismissing it clears
// the flag. Screens keep one presenter per sheet.
class SheetPresenter : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    SheetPresenter(QWidget *host, Factory factory, const SheetOptions &options = {},
        QObject *parent = nullptr);

    bool isPresented() const { return m_sheet != nullptr; }
    void setPresented(bool presented);
    Sheet *sheet() const { return m_sheet; }

Q_SIGNALS:
    void presentedChanged(bool presented);

private:
    QWidget *m_host;
    Factory m_factory;
    SheetOptions m_options;
    QPointer<Sheet> m_sheet;
};

} // namespace ui
