#include "ui/kit/sheet.h"

#include "ui/controls.h"
#include "ui/kit/text_button.h"
#include "ui/theme_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

// The panel: the surface of the theme, rounded at the top.
class SheetPanel : public QWidget
{
public:
    SheetPanel(QWidget *parent, double radius)
        : QWidget(parent)
        , m_radius(radius)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pixel style keeps its cards' nearly square corners.
        const double radius = theme.isPixel() ? Card::cornerRadius(theme) : m_radius;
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
    double m_radius;
    PagePainter m_page;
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
