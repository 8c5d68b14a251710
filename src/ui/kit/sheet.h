#pragma once

#include "ui/kit/overlay.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QVariantAnimation;

#include <functional>

namespace ui {

// How tall a sheet is: a fixed height in points, about half the window (never less than its
// content needs), or nearly all of it. A medium sheet may also offer the large height: it opens
// at medium, and the player pulls it to large and back.
struct SheetOptions
{
    enum class Detent { fixed, medium, large };

    Detent detent = Detent::large;
    bool offersLarge = false; // with Detent::medium: the player can switch to large and back
    double fixedHeight = 320; // points, for Detent::fixed
    double cornerRadius = 16;
    bool showsDone = true; // a "Done" button at the top right
    double maximumWidth = 560;
};

// A panel over the window with the content given; Esc and "Done" dismiss it. A sheet that offers
// medium and large has a grip along its top edge: dragging it pulls the top edge, and on release
// the sheet settles at the nearer height; a double-click on it, Space or Enter on it, and Ctrl+Up
// and Ctrl+Down anywhere in the sheet switch between the two.
class Sheet : public Overlay
{
    Q_OBJECT
public:
    using Detent = SheetOptions::Detent;

    // Shows content (the sheet owns it) over host's window.
    static Sheet *present(QWidget *host, QWidget *content, const SheetOptions &options = {});

    QWidget *content() const { return m_content; }
    QRect panelGeometry() const;
    // The panel's height for a window height at the options' detent. contentFloor: points the
    // content needs at medium (its first rows); medium never goes below it.
    static double panelHeight(
        const SheetOptions &options, double windowHeight, double contentFloor = 0);

    // The height the sheet rests at, or is settling towards.
    Detent detent() const { return m_detent; }
    // Settles at detent (one it offers), moving there unless motion is reduced.
    void setDetent(Detent detent);
    bool offersLarge() const { return m_grip != nullptr; }
    // The grip along the top edge; null unless the sheet offers two heights.
    QWidget *grip() const;
    // Where the panel lies between medium (0) and large (1) now.
    double position() const { return m_position; }

Q_SIGNALS:
    void detentChanged(Detent detent);

protected:
    void layoutPanel() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Sheet(QWidget *host, QWidget *content, const SheetOptions &options);

    void addGrip();
    // Points the panel's content needs at its width: its minimum, word wrap included.
    double contentFloor(int panelWidth) const;
    double heightAt(Detent detent) const;
    void setPosition(double position);
    void beginDrag(double globalY);
    void drag(double globalY);
    void endDrag();
    void stopSettling();

    QWidget *m_panel;
    QWidget *m_content;
    SheetOptions m_options;
    class SheetGrip *m_grip = nullptr;
    Detent m_detent;
    double m_position = 0;
    QPointer<QVariantAnimation> m_settling;
    // The drag under way: where it began (global y) and the panel's height then.
    double m_dragStartY = 0;
    double m_dragStartHeight = 0;
    bool m_dragging = false;
    Detent m_dragFrom = Detent::medium;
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
