/*
 * Lays a centred panel over the host's window and, where two heights are offered, moves it between
 * them. The one number behind that motion is m_position, 0 at medium and 1 at large: dragging and
 * the settling animation both go through setPosition, which lays the panel out again. m_detent is
 * the height chosen, set as soon as a move towards it starts, so the two differ while the panel
 * travels. SheetPanel paints the page and cuts the content to its corners, and SheetPresenter ties
 * a sheet's life to a flag.
 */
#include "ui/kit/sheet.h"

#include "ui/controls.h"
#include "ui/kit/animation.h"
#include "ui/kit/sheet_grip.h"
#include "ui/kit/text_button.h"
#include "ui/theme_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace ui {

namespace {

// The panel: the page of the theme, rounded at every corner. Content that paints a background
// of its own (a scrolling page) is cut to the panel's shape, so the corners stay round.
class SheetPanel : public QWidget
{
public:
    SheetPanel(QWidget *parent, double radius)
        : QWidget(parent)
        , m_radius(radius)
    { }

    // The mask depends on the content's place and size, so the panel watches the content and cuts
    // it again after each move or resize. Call it once the content is a child of the panel, as
    // clipContent reads its position in panel coordinates.
    void clip(QWidget *content)
    {
        m_content = content;
        content->installEventFilter(this);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ThemeScope::themeChangeEvent()) {
            clipContent(); // the pixel style has other corners
            m_page.keepOnlyFor(themeOf(this));
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_content
            && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            clipContent();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = cornerRadius(theme);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        // The page's texture reaches under the Done bar too, inside the rounded corners.
        painter.save();
        painter.setClipPath(shape);
        m_page.paint(painter, QSizeF(size()), devicePixelRatioF(), theme);
        painter.restore();
        painter.setPen(QPen(theme.palette.hairline, 0.5));
        painter.drawPath(shape);
    }

private:
    // The pixel style keeps its cards' nearly square corners.
    double cornerRadius(const Theme &theme) const
    {
        return theme.isPixel() ? Card::cornerRadius(theme) : m_radius;
    }

    void clipContent()
    {
        if (!m_content)
            return;
        // A pixel inside the panel's antialiased edge and hairline: the content's cut edge falls
        // where the panel is already solid page, and the panel draws the smooth curve.
        const double radius = cornerRadius(themeOf(this));
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        // A mask is in the content's own coordinates, so the panel's outline is shifted by the
        // content's position. For content at y 44 it moves up by 44: the top corners fall above
        // the content, and only the bottom ones cut it.
        const QPolygon outline
            = shape.translated(-QPointF(m_content->pos())).toFillPolygon().toPolygon();
        m_content->setMask(QRegion(outline) & QRegion(m_content->rect()));
    }

    double m_radius;
    PagePainter m_page;
    QPointer<QWidget> m_content;
};

PressButton *doneButton()
{
    auto *done = new TextButton(QStringLiteral("Done"), 15, QFont::DemiBold);
    done->setPreferredSize(QSize(64, 36));
    return done;
}

// How far a drag must pull from the height it began at, as a share of the way to the other
// height, for the sheet to settle there on release.
constexpr double switchShare = 0.25;

} // namespace

Sheet::Sheet(QWidget *host, QWidget *content, const SheetOptions &options)
    : Overlay(host)
    , m_panel(new SheetPanel(this, options.cornerRadius))
    , m_content(content)
    , m_options(options)
    , m_detent(options.detent)
{
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Added before the Done bar and the content, since the layout stacks from the top and the grip
    // belongs on the edge.
    if (options.detent == Detent::medium && options.offersLarge)
        addGrip();
    if (options.showsDone) {
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 12, 0);
        bar->addStretch();
        auto *done = doneButton();
        connect(done, &QAbstractButton::clicked, this, &Overlay::close);
        bar->addWidget(done);
        // The bar had no parent widget until now; adding it to the panel's layout also makes the
        // button a child of the panel.
        layout->addLayout(bar);
    }
    content->setParent(m_panel);
    layout->addWidget(content, 1);
    static_cast<SheetPanel *>(m_panel)->clip(content);
    // Medium follows what the content needs, which changes as it takes the theme's fonts.
    m_panel->installEventFilter(this);
    connect(this, &Overlay::closed, this, &Sheet::stopSettling);
}

void Sheet::addGrip()
{
    m_grip = new SheetGrip;
    m_grip->setAccessibleDescription(QStringLiteral("Medium"));
    m_panel->layout()->addWidget(m_grip);
    connect(m_grip, &SheetGrip::dragStarted, this, &Sheet::beginDrag);
    connect(m_grip, &SheetGrip::dragMoved, this, &Sheet::drag);
    connect(m_grip, &SheetGrip::dragEnded, this, &Sheet::endDrag);
    // Toggles from m_detent, not from where the panel is, so a toggle in the middle of a move
    // turns it round.
    connect(m_grip, &SheetGrip::toggleRequested, this,
        [this] { setDetent(m_detent == Detent::large ? Detent::medium : Detent::large); });
    connect(m_grip, &SheetGrip::expandRequested, this,
        [this](bool larger) { setDetent(larger ? Detent::large : Detent::medium); });
    const std::pair<QKeySequence, Detent> keys[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_Up), Detent::large },
        { QKeySequence(Qt::CTRL | Qt::Key_Down), Detent::medium },
    };
    for (const auto &[sequence, detent] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The init-capture copies the value, since C++17 lambdas can't capture a structured
        // binding by name.
        connect(shortcut, &QShortcut::activated, this, [this, to = detent] { setDetent(to); });
    }
}

QWidget *Sheet::grip() const
{
    return m_grip;
}

Sheet *Sheet::present(QWidget *host, QWidget *content, const SheetOptions &options)
{
    auto *sheet = new Sheet(host, content, options);
    sheet->open();
    return sheet;
}

double Sheet::panelHeight(const SheetOptions &options, double windowHeight, double contentFloor)
{
    // Leaves 20 points above and below the centred panel. A window 800 high has 760 available and
    // a medium of 400; a content floor of 500 raises medium to 500, and one of 900 is cut to 760.
    const double available = std::max(0.0, windowHeight - 40);
    switch (options.detent) {
    case SheetOptions::Detent::fixed:
        return std::min(options.fixedHeight, available);
    case SheetOptions::Detent::medium:
        return std::min(std::max(windowHeight * 0.5, contentFloor), available);
    case SheetOptions::Detent::large:
        break;
    }
    return available;
}

QRect Sheet::panelGeometry() const
{
    return m_panel->geometry();
}

double Sheet::contentFloor(int panelWidth) const
{
    // Wrapped text needs more height the narrower it is, so the plain minimum would be wrong for
    // such a layout. The panel's whole layout is measured, grip and Done bar included.
    const QLayout *layout = m_panel->layout();
    if (layout->hasHeightForWidth())
        return layout->totalMinimumHeightForWidth(panelWidth);
    return layout->totalMinimumSize().height();
}

// Answers for either height whatever the sheet was opened with, by putting detent into a copy of
// the options. The width must be worked out as in layoutPanel, or the floor would be measured for
// another panel.
double Sheet::heightAt(Detent detent) const
{
    SheetOptions options = m_options;
    options.detent = detent;
    const double w = std::min(m_options.maximumWidth, std::max(0.0, width() - 40.0));
    const double floor = detent == Detent::medium ? contentFloor(int(w)) : 0;
    return panelHeight(options, height(), floor);
}

void Sheet::layoutPanel()
{
    const double w = std::min(m_options.maximumWidth, std::max(0.0, width() - 40.0));
    double h = heightAt(m_options.detent);
    // With a grip, m_options.detent is medium, so h starts there and grows by the share in
    // m_position: from 400 towards 760 at 0.5 gives 580, which in a window 800 high puts the top
    // at 110.
    if (m_grip)
        h += (heightAt(Detent::large) - h) * m_position;
    m_panel->setGeometry(QRectF((width() - w) / 2, (height() - h) / 2, w, h).toRect());
}

bool Sheet::eventFilter(QObject *watched, QEvent *event)
{
    // A LayoutRequest means that the content's needs may have changed, and with them the medium
    // height. A closing sheet keeps its panel as it is.
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && !isClosing())
        layoutPanel();
    return Overlay::eventFilter(watched, event);
}

// Starts from wherever the panel is now, so a drag let go halfway or an interrupted move goes on
// without a jump. The old animation must stop first, or two would set the position in turn. A call
// with the present detent still brings the panel back to rest, but emits nothing. detentChanged
// comes when the move begins, not when it arrives.
void Sheet::setDetent(Detent detent)
{
    if (!m_grip || detent == Detent::fixed)
        return;
    const bool changed = detent != m_detent;
    m_detent = detent;
    stopSettling();
    const double from = m_position;
    const double to = detent == Detent::large ? 1 : 0;
    if (from != to) {
        if (reduceMotionOf(this) || !isVisible() || isClosing())
            setPosition(to);
        else
            m_settling = animate(this, Ease::easeOut(0.25),
                [this, from, to](double progress) { setPosition(from + (to - from) * progress); });
    }
    if (changed) {
        m_grip->setAccessibleDescription(
            detent == Detent::large ? QStringLiteral("Large") : QStringLiteral("Medium"));
        Q_EMIT detentChanged(detent);
    }
}

void Sheet::setPosition(double position)
{
    // A drag past either height holds the panel at that height.
    m_position = std::clamp(position, 0.0, 1.0);
    layoutPanel();
}

void Sheet::stopSettling()
{
    // The pointer clears itself once the animation is deleted, so a call with nothing running does
    // no harm.
    if (m_settling)
        m_settling->stop(); // deletes it; the panel stays where it is
}

void Sheet::beginDrag(double globalY)
{
    // Before the height is read below: a panel caught on its way must stand still to give the drag
    // its starting height.
    stopSettling();
    m_dragging = true;
    m_dragStartY = globalY;
    m_dragStartHeight = m_panel->height();
    m_dragFrom = m_detent;
}

// The panel stays centred, so its top edge follows the pointer when its height changes by
// twice the pointer's travel.
void Sheet::drag(double globalY)
{
    if (!m_dragging)
        return;
    const double medium = heightAt(Detent::medium);
    const double span = heightAt(Detent::large) - medium;
    // When the content's floor already fills the available height, both heights are equal: there
    // is nothing to pull, and the division below would be by zero.
    if (span <= 0)
        return;
    // Measured from the drag's start rather than step by step, so travel past an end is not lost
    // track of. Between 400 and 760, a drag from 400 that moves up 45 wants 490, which is position
    // 0.25.
    const double wanted = m_dragStartHeight - 2 * (globalY - m_dragStartY);
    setPosition((wanted - medium) / span);
}

void Sheet::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The share counts from the height the drag began at, so a quarter of the way is enough in
    // both directions: from medium, 0.25 goes to large; from large, 0.75 or less goes to medium. A
    // smaller pull falls back.
    const bool large
        = m_dragFrom == Detent::large ? m_position > 1 - switchShare : m_position >= switchShare;
    setDetent(large ? Detent::large : Detent::medium);
}

void Sheet::paintEvent(QPaintEvent *event)
{
    Overlay::paintEvent(event);
}

SheetPresenter::SheetPresenter(
    QWidget *host, Factory factory, const SheetOptions &options, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_factory(std::move(factory))
    , m_options(options)
{ }

// Each showing calls the factory for new content. Hiding only asks the sheet to close:
// isPresented() turns false, and presentedChanged(false) follows, when the sheet reports closed,
// the same way as when the player dismisses it.
void SheetPresenter::setPresented(bool presented)
{
    if (presented == isPresented())
        return;
    if (!presented) {
        m_sheet->close(); // clears the flag through closed()
        return;
    }
    m_sheet = Sheet::present(m_host, m_factory(), m_options);
    connect(m_sheet, &Overlay::closed, this, [this] {
        // Cleared before the signal, so that a slot sees isPresented() false and can present
        // again.
        m_sheet = nullptr;
        Q_EMIT presentedChanged(false);
    });
    Q_EMIT presentedChanged(true);
}

} // namespace ui
