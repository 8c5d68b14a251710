/*
 * Builds the profile editing form and keeps it in step with its model. The controls send their
 * changes to the ProfileEditorModel, whose changed signal runs refresh(); that re-reads the model,
 * rewrites the preview card, texts and buttons, runs m_updates, the callbacks the sections
 * registered for their cells, and repaints m_followers. Cells therefore do not decide their own
 * selection. Choices made through select() raise m_choosing while the model changes, so that
 * refresh() eases them in; other changes reach the cells at once. The form must be built before
 * the first refresh(), which writes to its widgets.
 */
#include "screens/me/profile_editor.h"

#include "core/profile_store.h"
#include "online/account.h"
#include "screens/me/avatar_geometry.h"
#include "screens/me/avatar_photo.h"
#include "screens/me/avatar_view.h"
#include "screens/me/flow_chips.h"
#include "screens/me/profile_banner_backdrop.h"
#include "screens/me/profile_editor_anchor.h"
#include "screens/me/profile_header.h"
#include "screens/me/selection_ring.h"
#include "screens/me/themed_part.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/color.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/scroll_indicator.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbol_view.h"
#include "ui/kit/text_button.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/transitions.h"
#include "ui/sticker_view.h"
#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QFileDialog>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace me {

namespace {

using ui::TextStyle;

constexpr int cellContent = 50;
constexpr int ringPad = 5;

// What a choice of the form selects eases in on this spring; the preview card follows every
// change of the look on its own, a little softer.
constexpr ui::Spring choiceSpring { 0.25, 0.9 };
constexpr ui::Spring previewSpring { 0.3, 0.86 };

// A grid of equal columns for a section's choices.
QGridLayout *choiceGrid(QWidget *host, int columns, int rowSpacing)
{
    auto *grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(rowSpacing);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return grid;
}

QWidget *transparent()
{
    auto *widget = new QWidget;
    widget->setAttribute(Qt::WA_TranslucentBackground);
    return widget;
}

// A button whose size follows the theme's fonts.
template <typename Button> class SizedButton : public Button
{
public:
    using Measure = std::function<QSize(const ui::Theme &)>;

    SizedButton(const ui::PressStyle &style, Measure measure)
        : Button(style)
        , m_measure(std::move(measure))
    { }

    // Measured anew at each call with the theme in force, so no stored size can go stale. The
    // minimum width of 0 below lets a layout squeeze the button while its height stays whole.
    QSize sizeHint() const override { return m_measure(ui::themeOf(this)); }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    bool event(QEvent *event) override
    {
        // Layouts keep using the old hint until told otherwise, so an event that changes the
        // measure has to announce the new size. this-> is needed because the base class depends on
        // the template parameter.
        if (changesMeasure(event))
            this->updateGeometry();
        return Button::event(event);
    }

private:
    Measure m_measure;
};

// A round cell: its content padded 5 inside a ring in the accent, as opaque as the cell is
// selected (clear when not, so every cell keeps its size).
SelectionCell *ringCell(
    std::function<void(QPainter &, const QRectF &, const ui::Theme &)> extra = {})
{
    auto *cell = new SelectionCell(ui::PressStyle::press(0.92));
    // 50 + 2 × 5 = 60 points a side. The 2.5-point ring takes the outer half of the padding,
    // leaving 2.5 points of air around the content.
    const int side = cellContent + 2 * ringPad;
    cell->setFixedSize(side, side);
    // The function belongs to the cell it points to, so it holds a plain pointer. extra paints
    // first and the ring lies over it.
    cell->setPainter([cell, extra](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setRenderHint(QPainter::Antialiasing);
        if (extra)
            extra(painter, rect, theme);
        if (cell->level() > 0) {
            QColor ring = theme.palette.accent;
            ring.setAlphaF(ring.alphaF() * cell->level());
            painter.setPen(QPen(ring, 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(rect.adjusted(1.25, 1.25, -1.25, -1.25));
        }
    });
    return cell;
}

// A tile of the frame and banner grids: its picture over its name, on a surface outlined in
// hairline, turning to a wider accent outline and a bolder name as it is selected.
SelectionCell *choiceTile(const QString &name, int padding, int picture,
    std::function<void(QPainter &, const QRectF &, const ui::Theme &)> paintPicture = {})
{
    auto *tile = new SizedButton<SelectionCell>(
        ui::PressStyle::press(0.95), [padding, picture](const ui::Theme &theme) {
            // The height is measured with the bolder of the two weights the name can take, so
            // selecting a tile does not resize it. A frame tile comes to 2 × 10 + 42 + 6 = 68 plus
            // the line, a banner tile to 2 × 6 + 36 + 6 = 54 plus the line.
            const double line = QFontMetricsF(theme.uiFont(12, QFont::DemiBold)).height();
            return QSize(80, int(std::ceil(padding * 2 + picture + 6 + line)));
        });
    tile->setAccessibleName(name);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setPainter([=](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const double level = tile->level();
        // The weight cannot blend like the colours and the outline, so it switches halfway.
        const bool on = level >= 0.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.surface);
        painter.drawRoundedRect(rect, 14, 14);
        // From 0.5 at rest to 2 when selected, 1.25 halfway. The rectangle below is inset by half
        // of it, so the outline grows inward.
        const double stroke = 0.5 + 1.5 * level;
        painter.setPen(QPen(ui::mix(theme.palette.hairline, theme.palette.accent, level), stroke));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            rect.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 14, 14);
        const QFont font = theme.uiFont(12, on ? QFont::DemiBold : QFont::Medium);
        const double line = QFontMetricsF(font).height();
        const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
        if (paintPicture)
            paintPicture(painter,
                QRectF(inner.left(), inner.top(), inner.width(), inner.height() - line - 6), theme);
        painter.setFont(font);
        painter.setPen(ui::mix(theme.palette.inkSoft, theme.palette.ink, level));
        painter.drawText(QRectF(inner.left(), inner.bottom() - line, inner.width(), line),
            Qt::AlignCenter, name);
    });
    return tile;
}

// The capsule buttons of the photo section.
ui::PressButton *capsuleButton(std::function<QString()> text, const char16_t *symbol,
    QColor ui::Palette::*ink, QColor ui::Palette::*fill, int across,
    std::optional<core::Haptics::Event> haptic)
{
    // text is called at each measuring and painting rather than stored as a string, so a label can
    // follow the model; whoever changes what it returns must call updateGeometry(), as refresh()
    // does for the photo button. symbol is kept as a bare pointer and must outlive the button,
    // which the literals passed in this file do. ink and fill name members of the palette, so the
    // colours are looked up in the current theme at each painting.
    auto *button = new SizedButton<ui::PressButton>(
        ui::PressStyle::press(0.96, haptic), [text, across](const ui::Theme &theme) {
            const QFontMetricsF metrics(theme.uiFont(14, QFont::DemiBold));
            // 22 is the 16-point symbol plus the 6-point gap, and across is the padding on each
            // side. A label 90 wide with across 16 gives 90 + 22 + 32 = 144.
            return QSize(int(std::ceil(metrics.horizontalAdvance(text()) + 22 + 2 * across)),
                int(std::ceil(metrics.height() + 20)));
        });
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setPainter([=](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.palette.*fill);
        painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        const QFont font = theme.uiFont(14, QFont::DemiBold);
        const QString label = text();
        const double width = 16 + 6 + QFontMetricsF(font).horizontalAdvance(label);
        const double left = rect.center().x() - width / 2;
        ui::Symbols::paint(
            painter, QRectF(left, rect.center().y() - 8, 16, 16), symbol, theme.palette.*ink, 15);
        painter.setFont(font);
        painter.setPen(theme.palette.*ink);
        painter.drawText(QRectF(left + 22, rect.top(), width, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, label);
    });
    return button;
}

// The bio's field on a rounded surface outlined in hairline.
class BioBox : public ThemedPart
{
public:
    explicit BioBox(QLineEdit *field)
        : m_field(field)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(13, 13, 13, 13);
        layout->addWidget(field);
        // The field gives up its own frame and background so that the surface and outline painted
        // by the box show through.
        field->setFrame(false);
        field->setAttribute(Qt::WA_TranslucentBackground);
        field->setStyleSheet(QStringLiteral("background: transparent;"));
        applyTheme();
    }

protected:
    bool event(QEvent *event) override
    {
        if (changesMeasure(event))
            applyTheme();
        return ThemedPart::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        const ui::Palette &palette = ui::themeOf(this).palette;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette.hairline, 0.5));
        painter.setBrush(palette.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 14, 14);
    }

private:
    void applyTheme()
    {
        const ui::Theme &theme = ui::themeOf(this);
        m_field->setFont(theme.uiFont(15));
        // Starts from the field's own palette so that its other roles, such as the selection
        // colours, stay as they were.
        QPalette palette = m_field->palette();
        palette.setColor(QPalette::Text, theme.palette.ink);
        palette.setColor(QPalette::PlaceholderText, theme.palette.inkFaint);
        m_field->setPalette(palette);
    }

    QLineEdit *m_field;
};

} // namespace

QString photoNameFilter()
{
    QStringList patterns;
    // Dialogs match names by case on Linux, and cameras name their files IMG_0001.JPG.
    for (const QString &suffix : avatarPhotoSuffixes())
        patterns << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    return QStringLiteral("Images (") + patterns.join(u' ') + u')';
}

PhotoChooser desktopPhotoChooser()
{
    // getOpenFileName() runs its own event loop and returns when the dialog closes, so done is
    // called before the chooser returns. A cancelled dialog gives an empty path, and done is not
    // called.
    return [](QWidget *parent, std::function<void(const QString &)> done) {
        // Qt's dialog goes through the desktop portal when the platform theme offers one.
        const QString path = QFileDialog::getOpenFileName(
            parent, QStringLiteral("Choose a photo"), QString(), photoNameFilter());
        if (!path.isEmpty())
            done(path);
    };
}

ProfileEditor::ProfileEditor(core::ProfileStore &profile, online::Account &account,
    AvatarImageCache &avatars, PhotoChooser chooser, QWidget *parent)
    : QWidget(parent)
    , m_model(new ProfileEditorModel(profile, account, avatars, this))
    , m_profile(profile)
    , m_account(account)
    , m_avatars(avatars)
    , m_chooser(std::move(chooser))
{
    setObjectName(QStringLiteral("profileEditor"));
    // Loaded before the form is built, because bioSection() fills its field from the model.
    m_model->load();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildBar());
    layout->addWidget(buildForm(), 1);
    // Connected only after the form exists, as refresh() writes to its widgets. The call below
    // then gives them their first contents and selection, without easing the cells.
    connect(m_model, &ProfileEditorModel::changed, this, &ProfileEditor::refresh);
    connect(m_model, &ProfileEditorModel::closeRequested, this, &ProfileEditor::finished);
    refresh();
}

QWidget *ProfileEditor::buildBar()
{
    auto *bar = transparent();
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 8);
    // Cancel and Save share one preferred size, so the title between the two equal stretches sits
    // in the middle while Save is shown.
    const auto textButton = [](const QString &text, QFont::Weight weight) {
        auto *button = new ui::TextButton(text, 16, weight);
        button->setPreferredSize(QSize(76, 34));
        return button;
    };
    m_cancel = textButton(QStringLiteral("Cancel"), QFont::Medium);
    m_save = textButton(QStringLiteral("Save"), QFont::DemiBold);
    m_spinner = new ui::Spinner(20);
    // Cancel only emits finished and asks nothing of the model. Save goes through the model, whose
    // closeRequested leads to the same signal.
    connect(m_cancel, &QAbstractButton::clicked, this, &ProfileEditor::finished);
    connect(m_save, &QAbstractButton::clicked, this, [this] { m_model->save(); });
    row->addWidget(m_cancel);
    row->addStretch(1);
    auto *title
        = new ui::ThemedLabel(QStringLiteral("Edit profile"), TextStyle::ui(16, QFont::DemiBold));
    row->addWidget(title);
    row->addStretch(1);
    // Save and the spinner share this end of the bar: refresh() shows one or the other, depending
    // on whether the model is saving.
    row->addWidget(m_save);
    row->addWidget(m_spinner);
    return bar;
}

QWidget *ProfileEditor::buildForm()
{
    m_preview = new ProfileHeader({}, m_account, m_avatars);

    auto *error = transparent();
    auto *errorRow = new QHBoxLayout(error);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(6);
    errorRow->addWidget(
        new ui::SymbolView(QStringLiteral("exclamationmark.triangle"), 13, &ui::Palette::error), 0,
        Qt::AlignTop);
    m_error = new ui::ThemedLabel(QString(), TextStyle::ui(13, QFont::Medium, &ui::Palette::error));
    m_error->setWordWrap(true);
    errorRow->addWidget(m_error, 1);
    // Must be the first entry of m_followers, since refresh() shows and hides the error row
    // through m_followers.first(). The sections append their cells later, while the list below is
    // built.
    m_followers.append(error);

    today::ColumnPage page;
    page.spacing = 26;
    page.margins = QMargins(20, 20, 20, 20);
    page.maximumWidth = 560;
    page.stretch = 1;
    // A braced list is evaluated from left to right, so the sections are built, and their updates
    // registered, in the order they appear on the page.
    QWidget *form = today::themedColumnPage(
        { m_preview, error, section(QStringLiteral("Avatar photo"), photoSection()),
            section(QStringLiteral("Avatar sticker"), stickerSection()),
            section(QStringLiteral("Avatar frame"), frameSection()),
            section(QStringLiteral("Card banner"), bannerSection()),
            section(QStringLiteral("Color"), colorSection()),
            section(QStringLiteral("Bio"), bioSection()),
            section(QStringLiteral("Title"), titleSection()),
            section(QStringLiteral("Showcase · up to 3"), showcaseSection()) },
        page);
    // The preview grows with the showcase and the bio: the form below stays under the pointer.
    auto *scroll = form->findChild<QScrollArea *>();
    new FormAnchor(scroll, m_preview);
    new ui::ScrollIndicator(scroll);
    return form;
}

SelectionCell *ProfileEditor::choice(SelectionCell *cell, std::function<bool()> selected)
{
    // The choice is not stored here: selected asks the model again at every refresh(). With a
    // curve the change eases in, without one it is immediate. The callback keeps a bare pointer,
    // so a cell must not be deleted while its entry is still in m_updates. The cell is returned so
    // that a section can wrap its creation in this call.
    m_updates.append([cell, selected = std::move(selected)](const std::optional<ui::Curve> &curve) {
        cell->setSelected(selected(), curve);
    });
    return cell;
}

void ProfileEditor::select(const std::function<void()> &change)
{
    // refresh() reads this flag, so only a changed signal emitted while change() runs is eased. A
    // change the model reports later finds the flag down and sets the cells at once. change is run
    // here and not kept, which lets callers capture by reference.
    m_choosing = true;
    change();
    m_choosing = false;
}

QWidget *ProfileEditor::section(const QString &heading, QWidget *body)
{
    auto *frame = transparent();
    auto *stack = new QVBoxLayout(frame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(new ui::SectionLabel(heading));
    stack->addWidget(body);
    return frame;
}

QWidget *ProfileEditor::photoSection()
{
    auto *body = transparent();
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_photo = capsuleButton([this] { return photoButtonText(); }, u"photo.on.rectangle.angled",
        &ui::Palette::accentInk, &ui::Palette::accent, 16, core::Haptics::Event::tick);
    m_photo->setObjectName(QStringLiteral("profileEditor.photo"));
    connect(m_photo, &QAbstractButton::clicked, this, &ProfileEditor::choosePhoto);
    m_useSticker = capsuleButton([] { return QStringLiteral("Use sticker"); }, u"xmark",
        &ui::Palette::ink, &ui::Palette::surfaceHigh, 14, std::nullopt);
    m_useSticker->setAccessibleName(QStringLiteral("Use sticker"));
    // Goes straight to the model, not through select(), so the ring of the sticker in use returns
    // without easing once the photo is gone.
    connect(m_useSticker, &QAbstractButton::clicked, m_model, &ProfileEditorModel::removePhoto);
    row->addWidget(m_photo);
    row->addWidget(m_useSticker);
    row->addStretch(1);
    stack->addLayout(row);
    m_caption
        = new ui::ThemedLabel(QString(), TextStyle::ui(12, QFont::Medium, &ui::Palette::inkFaint));
    m_caption->setWordWrap(true);
    stack->addWidget(m_caption);
    return body;
}

QWidget *ProfileEditor::stickerSection()
{
    auto *body = transparent();
    QGridLayout *grid = choiceGrid(body, 5, 12);
    int index = 0;
    // The unlocked stickers are read once, while the form is built; one unlocked later does not
    // appear in an editor that is already open.
    for (const core::Sticker &sticker : m_profile.unlockedStickers()) {
        // A photo takes the sticker's place as the avatar, so no sticker is ringed while there is
        // one, whatever avatarSticker holds.
        auto *cell = choice(ringCell(), [this, id = sticker.id] {
            return !m_model->hasPhoto() && m_model->look().avatarSticker == id;
        });
        cell->setObjectName(QStringLiteral("avatarSticker.") + sticker.id);
        auto *view = new ui::StickerView(sticker, cellContent, false, false, cell);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Placed by hand inside the ring's padding: from (5, 5) to (55, 55) of the 60-point cell.
        view->setGeometry(ringPad, ringPad, cellContent, cellContent);
        cell->setAccessibleName(view->accessibleName());
        connect(cell, &QAbstractButton::clicked, this,
            [this, id = sticker.id] { select([&] { m_model->chooseSticker(id); }); });
        grid->addWidget(cell, index / 5, index % 5, Qt::AlignCenter);
        m_followers.append(cell);
        ++index;
    }
    return body;
}

QWidget *ProfileEditor::frameSection()
{
    auto *body = transparent();
    QGridLayout *grid = choiceGrid(body, 3, 10);
    int index = 0;
    for (const core::AvatarFrame frame : core::AvatarFrame::allCases()) {
        // Padding 10 and picture 42 match the avatar's top margin and size below; change them
        // together.
        auto *tile = choice(choiceTile(frame.name(), 10, 42),
            [this, frame] { return m_model->look().avatarFrame == frame; });
        auto *avatar = new AvatarView({}, 42, m_account, m_avatars);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar->setFixedSize(42, 42);
        auto *place = new QVBoxLayout(tile);
        place->setContentsMargins(0, 10, 0, 0);
        place->addWidget(avatar, 0, Qt::AlignHCenter | Qt::AlignTop);
        // A tile previews the current avatar in the tile's own frame: sticker, colour and image
        // version come from the model, while the frame stays fixed.
        m_updates.append([this, tile, avatar, frame](const std::optional<ui::Curve> &curve) {
            core::ProfileLook look;
            look.avatarSticker = m_model->look().avatarSticker;
            look.avatarColor = m_model->look().avatarColor;
            look.avatarImageVersion = m_model->look().avatarImageVersion;
            look.avatarFrame = frame;
            // Compared before the new look is set, so that the fade starts from the old picture.
            // Choosing another frame leaves the tiles' looks as they were and fades none of them;
            // choosing another colour changes them all.
            if (curve && look != avatar->look())
                ui::crossFade(tile, *curve);
            avatar->setLook(look);
            avatar->setUsername(m_model->previewUsername());
            avatar->setLocalData(m_model->previewPhoto());
            avatar->setPhotoComing(m_model->previewPhotoComing());
        });
        connect(tile, &QAbstractButton::clicked, this,
            [this, frame] { select([&] { m_model->chooseFrame(frame); }); });
        grid->addWidget(tile, index / 3, index % 3);
        m_followers.append(tile);
        ++index;
    }
    return body;
}

QWidget *ProfileEditor::bannerSection()
{
    auto *body = transparent();
    QGridLayout *grid = choiceGrid(body, 3, 10);
    int index = 0;
    for (const core::ProfileBanner banner : core::ProfileBanner::allCases()) {
        auto *tile = choiceTile(banner.name(), 6, 36,
            [this, banner](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
                const QRectF strip(rect.left(), rect.top(), rect.width(), 36);
                QPainterPath clip;
                clip.addRoundedRect(strip, 9, 9);
                // ProfileBannerBackdrop::paint() leaves clipping to its caller. The clip is undone
                // before the outline is drawn, so it does not cut into the outline.
                painter.save();
                painter.setClipPath(clip);
                // Uses m_bannerColor, not the model's colour, so that the tiles keep the old
                // colour until refresh() has started their fades.
                ProfileBannerBackdrop::paint(painter, strip, banner, m_bannerColor, theme);
                painter.restore();
                painter.setPen(QPen(theme.palette.hairline, 0.5));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(strip.adjusted(0.25, 0.25, -0.25, -0.25), 9, 9);
            });
        choice(tile, [this, banner] { return m_model->look().banner == banner; });
        connect(tile, &QAbstractButton::clicked, this,
            [this, banner] { select([&] { m_model->chooseBanner(banner); }); });
        grid->addWidget(tile, index / 3, index % 3);
        m_followers.append(tile);
        m_bannerTiles.append(tile);
        ++index;
    }
    return body;
}

QWidget *ProfileEditor::colorSection()
{
    auto *body = transparent();
    QGridLayout *grid = choiceGrid(body, 4, 10);
    int index = 0;
    for (const core::Tint tint : core::Tint::profileColors()) {
        auto *cell = choice(
            ringCell([tint](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(tintAccent(tint, theme.tone));
                painter.drawEllipse(QRectF(rect.center().x() - 17, rect.center().y() - 17, 34, 34));
            }),
            [this, tint] { return m_model->look().avatarColor == tint; });
        // Replaces the 60-point side set by ringCell(): a 34-point swatch plus 5 on each side. The
        // ring follows, as it is drawn from the rectangle passed to the painter.
        cell->setFixedSize(44, 44);
        cell->setAccessibleName(tint.name());
        connect(cell, &QAbstractButton::clicked, this,
            [this, tint] { select([&] { m_model->chooseColor(tint); }); });
        grid->addWidget(cell, index / 4, index % 4, Qt::AlignCenter);
        m_followers.append(cell);
        ++index;
    }
    return body;
}

QWidget *ProfileEditor::bioSection()
{
    auto *body = transparent();
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    m_bio = new QLineEdit;
    m_bio->setPlaceholderText(QStringLiteral("A short motto (e.g. No hints, ever.)"));
    m_bio->setText(m_model->bioText());
    // textEdited comes from the user's edits, not from setText(), so writing the shortened text
    // back does not call this again.
    connect(m_bio, &QLineEdit::textEdited, m_model, [this](const QString &text) {
        m_model->setBioText(text);
        // setText() moves the cursor to the end and drops the undo history, so the field is
        // rewritten only when the model holds something other than what was typed.
        if (m_bio->text() != m_model->bioText()) {
            m_bio->setText(m_model->bioText()); // cut at the limit at once
        }
    });
    stack->addWidget(new BioBox(m_bio));
    m_counter = new ui::ThemedLabel(
        QString(), TextStyle::clock(11, QFont::Medium, &ui::Palette::inkFaint));
    stack->addWidget(m_counter, 0, Qt::AlignRight);
    return body;
}

QWidget *ProfileEditor::titleSection()
{
    const QList<core::Title> titles = m_profile.unlockedTitles();
    // m_titles is not set on this path, which is why refresh() checks it before selecting a chip.
    if (titles.isEmpty()) {
        auto *none = new ui::ThemedLabel(
            QStringLiteral("Reach Tier 2 of any accomplishment to unlock a profile title."),
            TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft));
        none->setWordWrap(true);
        return none;
    }
    QList<FlowChips::Item> items { { QStringLiteral("none"), QStringLiteral("None") } };
    for (const core::Title &title : titles)
        items.append({ title.id, title.name });
    m_titles = new FlowChips(
        items, QStringLiteral("none"), [this](const QString &id) { m_model->chooseTitle(id); });
    return m_titles;
}

QWidget *ProfileEditor::showcaseSection()
{
    auto *body = transparent();
    QGridLayout *grid = choiceGrid(body, 5, 12);
    int index = 0;
    for (const core::Sticker &sticker : m_profile.unlockedStickers()) {
        // The sticker's index in the showcase, or -1 when it is not there. It is read from the
        // model at each call, because places shift as stickers come and go.
        const auto position
            = [this, id = sticker.id] { return m_model->look().showcase.indexOf(id); };
        auto *cell = choice(ringCell(), [position] { return position() >= 0; });
        cell->setObjectName(QStringLiteral("showcase.") + sticker.id);
        auto *view = new ui::StickerView(sticker, cellContent, false, false, cell);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->setGeometry(ringPad, ringPad, cellContent, cellContent);
        // The place in the showcase, over the top trailing corner.
        auto *badge = new ShowcaseBadge(cell);
        // Created after the picture and so stacked above it. The cell's width is already 60 here,
        // fixed by ringCell().
        badge->move(cell->width() - ShowcaseBadge::side, 0);
        m_updates.append([badge, position, cell](const std::optional<ui::Curve> &curve) {
            // Places count from 1: index 1 gives 2, and a sticker not shown gives -1 + 1 = 0,
            // which also empties the description below.
            const int place = int(position() + 1);
            // The badge grows and its numbers roll: under reduced motion it changes at once.
            badge->setPlace(place, ui::reduceMotionOf(badge) ? std::nullopt : curve);
            cell->setAccessibleDescription(place > 0 ? QString::number(place) : QString());
        });
        cell->setAccessibleName(view->accessibleName());
        connect(cell, &QAbstractButton::clicked, this,
            [this, id = sticker.id] { select([&] { m_model->toggleShowcase(id); }); });
        grid->addWidget(cell, index / 5, index % 5, Qt::AlignCenter);
        m_followers.append(cell);
        m_showcaseCells.append(cell);
        ++index;
    }
    return body;
}

QString ProfileEditor::photoButtonText() const
{
    return m_model->hasPhoto() ? QStringLiteral("Change photo") : QStringLiteral("Upload photo");
}

QString ProfileEditor::bioCounter() const
{
    return m_counter->text();
}

void ProfileEditor::choosePhoto()
{
    if (!m_chooser)
        return;
    // A chooser may answer later, or run an event loop in which the editor is deleted, so the
    // callback checks a guarded pointer instead of using this.
    QPointer self(this);
    m_chooser(this, [self](const QString &path) {
        if (self)
            self->m_model->finishPick(self->m_model->beginPick(), readPhotoFile(path));
    });
}

void ProfileEditor::refresh()
{
    // Only what a choice of the form selects moves; the title chips, the photo buttons and the
    // bio land at once.
    const std::optional<ui::Curve> curve
        = m_choosing ? std::optional<ui::Curve>(choiceSpring) : std::nullopt;
    ProfileHeader::Content content;
    content.look = m_model->previewLook();
    content.name = m_account.username().value_or(QStringLiteral("Guest"));
    content.username = m_model->previewUsername();
    content.localAvatarData = m_model->previewPhoto();
    content.photoComing = m_model->previewPhotoComing();
    // The card blends from how it looked to the new look, whatever changed it.
    if (content.look != m_preview->content().look)
        ui::crossFade(m_preview, previewSpring);
    // Must follow the fade, which blends from the look the card still shows up to here.
    m_preview->setContent(std::move(content));
    // The order matters: the fades start while m_bannerColor still holds the colour the tiles were
    // painted with. Without a curve the colour changes with no fade.
    if (m_bannerColor != m_model->look().avatarColor) {
        if (curve) {
            for (QWidget *tile : std::as_const(m_bannerTiles))
                ui::crossFade(tile, *curve);
        }
        m_bannerColor = m_model->look().avatarColor;
    }

    const std::optional<QString> &error = m_model->saveError();
    m_error->setText(error.value_or(QString()));
    m_followers.first()->setVisible(error.has_value());
    m_useSticker->setVisible(m_model->hasPhoto());
    m_photo->setAccessibleName(photoButtonText());
    m_photo->updateGeometry(); // its text may have changed
    m_caption->setText(m_account.isSignedIn()
            ? QStringLiteral("Cropped square and shown to friends and on leaderboards.")
            : QStringLiteral("Saved on this device; uploads automatically when you sign in."));
    // Equal text is left alone, since setText() would throw the cursor to the end while the user
    // types in the middle.
    if (m_bio->text() != m_model->bioText())
        m_bio->setText(m_model->bioText());
    m_counter->setText(QString::number(characterCount(m_model->bioText())) + QStringLiteral("/80"));
    if (m_titles)
        m_titles->setSelected(m_model->look().title.value_or(QStringLiteral("none")));
    for (const auto &update : std::as_const(m_updates))
        update(curve);
    // Painters read their colours only when called, so a cell is asked to repaint even if its own
    // selection did not change, such as a banner tile after a new avatar colour.
    for (QWidget *follower : std::as_const(m_followers))
        follower->update();
    const bool saving = m_model->isSaving();
    m_save->setVisible(!saving);
    m_spinner->setVisible(saving);
}

ui::SheetOptions ProfileEditor::sheetOptions()
{
    ui::SheetOptions options;
    options.detent = ui::SheetOptions::Detent::large;
    options.cornerRadius = 28; // the kit squares it in the pixel style
    options.showsDone = false; // Cancel and Save close it
    options.maximumWidth = 620;
    return options;
}

ui::Sheet *presentProfileEditor(
    QWidget *host, core::ProfileStore &profile, online::Account &account, AvatarImageCache &avatars)
{
    auto *editor = new ProfileEditor(profile, account, avatars);
    ui::Sheet *sheet = ui::Sheet::present(host, editor, ProfileEditor::sheetOptions());
    // With the sheet as context, the connection ends when the sheet is destroyed. finished comes
    // from Cancel and from the model's closeRequested, so both ways out close the sheet here.
    QObject::connect(editor, &ProfileEditor::finished, sheet, [sheet] { sheet->close(); });
    return sheet;
}

} // namespace me
