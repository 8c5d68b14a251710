#include "ui/kit/sheet.h"

#include "ui/controls.h"
#include "ui/kit/text_button.h"
#include "ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPolygon>
#include <QRegion>
#include <QVBoxLayout>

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

    void clip(QWidget *content)
    {
        m_content = content;
        content->installEventFilter(this);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ThemeScope::themeChangeEvent())
            clipContent(); // the pixel style has other corners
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

} // namespace

Sheet::Sheet(QWidget *host, QWidget *content, const SheetOptions &options)
    : Overlay(host)
    , m_panel(new SheetPanel(this, options.cornerRadius))
    , m_content(content)
    , m_options(options)
{
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (options.showsDone) {
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 12, 0);
        bar->addStretch();
        auto *done = doneButton();
        connect(done, &QAbstractButton::clicked, this, &Overlay::close);
        bar->addWidget(done);
        layout->addLayout(bar);
    }
    content->setParent(m_panel);
    layout->addWidget(content, 1);
    static_cast<SheetPanel *>(m_panel)->clip(content);
}

Sheet *Sheet::present(QWidget *host, QWidget *content, const SheetOptions &options)
{
    auto *sheet = new Sheet(host, content, options);
    sheet->open();
    return sheet;
}

double Sheet::panelHeight(const SheetOptions &options, double windowHeight)
{
    const double available = std::max(0.0, windowHeight - 40);
    switch (options.detent) {
    case SheetOptions::Detent::fixed:
        return std::min(options.fixedHeight, available);
    case SheetOptions::Detent::medium:
        return std::min(windowHeight * 0.5, available);
    case SheetOptions::Detent::large:
        break;
    }
    return available;
}

QRect Sheet::panelGeometry() const
{
    return m_panel->geometry();
}

void Sheet::layoutPanel()
{
    const double w = std::min(m_options.maximumWidth, std::max(0.0, width() - 40.0));
    const double h = panelHeight(m_options, height());
    m_panel->setGeometry(QRectF((width() - w) / 2, (height() - h) / 2, w, h).toRect());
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
        m_sheet = nullptr;
        Q_EMIT presentedChanged(false);
    });
    Q_EMIT presentedChanged(true);
}

} // namespace ui
