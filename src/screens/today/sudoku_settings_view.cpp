/*
 * Builds the settings sheet from three sections of rows and keeps its controls in step with two
 * models, the app settings and the play preferences. A click on a control writes to a model;
 * syncFromModels then reads the models back and sets the checks, the picker, the tint's name and
 * the menu, so the models hold the truth and the controls only show it. The play switches are the
 * exception, each wired straight to its own preference. The build methods fill the member pointers
 * that syncFromModels uses, so they must all have run before the first sync.
 */
#include "screens/today/sudoku_settings_view.h"

#include "core/haptics.h"
#include "screens/today/style_swatch.h"
#include "screens/today/themed_scroll_page.h"
#include "ui/brand.h"
#include "ui/controls.h"
#include "ui/hairline.h"
#include "ui/kit/animation.h"
#include "ui/kit/press_button.h"
#include "ui/kit/segmented_control.h"
#include "ui/kit/themed_label.h"
#include "ui/kit/transitions.h"
#include "ui/symbols.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace today {

namespace {

using ui::TextStyle;

const QString siteAddress = QStringLiteral("tavo.app");

// Played from the handlers of a user's choice and not from syncFromModels, so a change made
// elsewhere stays silent.
void selectionFeedback()
{
    core::Haptics::shared().play(core::Haptics::Event::tick);
}

// A section's rows on one rounded surface, hairlines between them.
class FormGroup : public QWidget
{
public:
    explicit FormGroup(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_layout(new QVBoxLayout(this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }

    // Adds a row with its own insets (points).
    void addRow(QWidget *row, QMargins insets = QMargins(16, 10, 16, 10))
    {
        // Every row but the first gets a divider above it, so three rows have two. The divider
        // widget draws nothing itself: it reserves one point of height, and paintEvent paints the
        // line at its place. Its left margin of 16 matches the default row inset, so the line
        // starts where the text does.
        if (m_layout->count() > 0) {
            auto *line = new QWidget;
            line->setFixedHeight(1);
            line->setObjectName(QStringLiteral("divider"));
            m_dividers.append(line);
            auto *wrap = new QHBoxLayout;
            wrap->setContentsMargins(16, 0, 0, 0);
            wrap->addWidget(line);
            m_layout->addLayout(wrap);
        }
        auto *cell = new QVBoxLayout;
        cell->setContentsMargins(insets);
        cell->addWidget(row);
        m_layout->addLayout(cell);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::Theme &theme = ui::themeOf(this);
        const double radius = ui::Card::cornerRadius(theme);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme.palette.hairline, ui::Card::borderWidth(theme)));
        painter.setBrush(theme.palette.surface);
        // Half the border's width inwards, so that the stroke, centred on its path, is not cut off
        // at the widget's edge.
        const double inset = ui::Card::borderWidth(theme) / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
        for (QWidget *line : m_dividers) {
            // The position is read at each paint, so the lines follow the layout when rows grow or
            // wrap. Only the upper half point of the reserved height is filled.
            const QRect r(line->mapTo(this, QPoint(0, 0)), line->size());
            ui::fillHairline(
                painter, QRectF(r.left(), r.top(), r.width(), 0.5), theme.palette.hairline);
        }
    }

private:
    QVBoxLayout *m_layout;
    QList<QWidget *> m_dividers;
};

// A header over a group and an optional footer under it.
QWidget *section(const QString &header, FormGroup *group, const QString &footer = {})
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *label = new ui::SectionLabel(header);
    auto *labelRow = new QHBoxLayout;
    labelRow->setContentsMargins(16, 0, 0, 0);
    labelRow->addWidget(label);
    layout->addLayout(labelRow);
    layout->addWidget(group);
    if (!footer.isEmpty()) {
        auto *note = new ui::ThemedLabel(footer, TextStyle::ui(12, QFont::Normal, &ui::Palette::inkSoft));
        note->setWordWrap(true);
        note->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(note);
    }
    return box;
}

ui::ThemedLabel *bodyText(const QString &text)
{
    auto *label = new ui::ThemedLabel(text, TextStyle::ui(13, QFont::Normal, &ui::Palette::inkSoft));
    label->setWordWrap(true);
    return label;
}

// A checkable tile with its name below. The painter callback holds settings by reference, which is
// sound because the settings outlive the view. It takes the tone from the current theme and the
// tint from the settings at paint time, so the button stores no colours but has to be repainted
// when either changes.
ui::PressButton *makeStyleButton(core::BoardStyle style, const ui::TavoSettings &settings)
{
    auto *button = new ui::ChoiceButton(ui::PressStyle::press(0.95));
    button->setObjectName(QStringLiteral("style.") + style.rawValue());
    button->setAccessibleName(style.name());
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tile, gap and name: 92 + 8 + 20 gives a height of 120.
    button->setPreferredSize(QSize(100, 92 + 8 + 20));
    button->setPainter([button, style, &settings](
                           QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        const bool selected = button->isChecked();
        const QRectF tile(rect.left() + 1, rect.top() + 1, rect.width() - 2, 92);
        paintStyleSwatch(painter, tile, style, theme.tone, settings.tint());
        const double stroke = selected ? 2.5 : 0.5;
        painter.setPen(QPen(selected ? theme.palette.accent : theme.palette.hairline, stroke));
        painter.setBrush(Qt::NoBrush);
        // The outline sits inside the tile and its radius shrinks by the same amount, so its outer
        // edge keeps the tile's radius of 12. When selected, the stroke is 2.5, the inset 1.25 and
        // the radius 10.75.
        painter.drawRoundedRect(tile.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2),
            12 - stroke / 2, 12 - stroke / 2);
        painter.setFont(theme.uiFont(13, selected ? QFont::DemiBold : QFont::Medium));
        painter.setPen(selected ? theme.palette.ink : theme.palette.inkSoft);
        painter.drawText(QRectF(rect.left(), tile.bottom() + 8, rect.width(), 20),
            Qt::AlignHCenter | Qt::AlignTop, style.name());
    });
    return button;
}

// A tint's icon: 50 points, padded 3, ringed in accent when chosen; the others rest at 0.94.
class TintButton : public ui::ChoiceButton
{
public:
    explicit TintButton(core::Tint tint)
        : ui::ChoiceButton(ui::PressStyle::press(0.9))
        , m_tint(tint)
    {
        setObjectName(QStringLiteral("tint.") + tint.rawValue());
        setAccessibleName(tint.name() + QStringLiteral(" icon and color"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setPreferredSize(QSize(56, 56));
        setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
            const QRectF frame(rect.center().x() - 28, rect.center().y() - 28, 56, 56);
            // Moves the origin to the frame's centre for the scaling and back again, so the icon
            // shrinks towards its middle and not towards the top left corner.
            painter.translate(frame.center());
            painter.scale(m_scale, m_scale);
            painter.translate(-frame.center());
            ui::AppIconTile::paint(painter, frame.adjusted(3, 3, -3, -3), m_tint);
            if (isChecked()) {
                painter.setPen(QPen(theme.palette.accent, 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 13.25, 13.25);
            }
        });
        // toggled fires only when the checked state really changes, so a repeated sync with the
        // same tint starts no animation. A button that is never checked keeps its initial scale of
        // 0.94.
        connect(this, &QAbstractButton::toggled, this, [this](bool on) { settle(on); });
    }

    double scale() const { return m_scale; }

private:
    // Moves the scale to its resting value, 1.0 when chosen and 0.94 otherwise. The start is the
    // present scale, not the other resting value, so a choice reversed halfway carries on from
    // where it is without a jump. Going from 0.94 to 1.0, t = 0.5 gives 0.97.
    void settle(bool on)
    {
        const double from = m_scale, to = on ? 1.0 : 0.94;
        // The old animation has to stop first, or two would write m_scale in turn. The QPointer
        // becomes null if the animation has been deleted, so this test holds after it is gone.
        if (m_spring)
            m_spring->stop();
        if (!isVisible()) { // the choice the sheet opens with is not a change
            m_scale = to;
            update();
            return;
        }
        m_spring = ui::animate(this, ui::Spring { 0.3, 0.8 }, [this, from, to](double t) {
            m_scale = from + (to - from) * t;
            update();
        });
    }

    core::Tint m_tint;
    double m_scale = 0.94;
    QPointer<QVariantAnimation> m_spring;
};

} // namespace

// A version of nothing but spaces counts as none. Any other text is returned as it came, with its
// outer spaces.
QString settingsVersion(const QString &applicationVersion)
{
    return applicationVersion.trimmed().isEmpty() ? QStringLiteral("1.0") : applicationVersion;
}

SudokuSettingsView::SudokuSettingsView(
    ui::TavoSettings &settings, game::SudokuPreferences &prefs, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_prefs(prefs)
{
    setAccessibleName(QStringLiteral("Settings"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 4, 20, 28);
    layout->setSpacing(26);
    auto *title = new ui::ThemedLabel(QStringLiteral("Settings"), TextStyle::ui(17, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(buildLook());
    layout->addWidget(buildPlay());
    layout->addWidget(buildAbout());
    layout->addStretch();
    outer->addWidget(themedScrollPage(column, true));

    connect(&settings, &ui::TavoSettings::styleChanged, this, [this] { syncFromModels(); });
    connect(&settings, &ui::TavoSettings::appearanceChanged, this, [this] { syncFromModels(); });
    connect(&settings, &ui::TavoSettings::tintChanged, this, [this] { syncFromModels(); });
    // Comes after the three build calls because it dereferences the picker, the tint label, the
    // menu and the count button they create. It gives these controls their first state.
    syncFromModels();
}

QWidget *SudokuSettingsView::buildLook()
{
    auto *group = new FormGroup;

    auto *styles = new QWidget;
    auto *styleRow = new QHBoxLayout(styles);
    styleRow->setContentsMargins(0, 0, 0, 0);
    styleRow->setSpacing(10);
    // Buttons are appended in the order of allCases, and syncFromModels pairs the two lists by
    // index, so the orders must stay the same.
    for (core::BoardStyle style : core::BoardStyle::allCases()) {
        auto *button = makeStyleButton(style, m_settings);
        connect(button, &QAbstractButton::clicked, this, [this, style] {
            selectionFeedback();
            m_settings.setStyle(style);
            // Syncing here as well as on the model's signal puts the checks right even when the
            // chosen style was already the current one.
            syncFromModels();
        });
        m_styles.append(button);
        styleRow->addWidget(button);
    }
    group->addRow(styles, QMargins(14, 14, 14, 14));

    QStringList labels;
    // The labels follow allCases, so a segment's index is also the index of its appearance in the
    // handler below.
    for (core::Appearance appearance : core::Appearance::allCases())
        labels.append(appearance.name());
    m_appearance = new ui::SegmentedControl(labels);
    m_appearance->setAccessibleName(QStringLiteral("Appearance"));
    connect(m_appearance, &ui::SegmentedControl::currentIndexChanged, this, [this](int index) {
        const core::Appearance appearance = core::Appearance::allCases()[std::size_t(index)];
        // The index also changes when syncFromModels moves the picker to the model's value. That
        // case ends here, without a tick or a second write.
        if (appearance == m_settings.appearance())
            return;
        selectionFeedback();
        m_settings.setAppearance(appearance);
    });
    group->addRow(m_appearance);

    auto *colors = new QWidget;
    auto *colorLayout = new QVBoxLayout(colors);
    colorLayout->setContentsMargins(0, 4, 0, 4);
    colorLayout->setSpacing(12);
    auto *colorLine = new QHBoxLayout;
    colorLine->addWidget(new ui::ThemedLabel(QStringLiteral("Color"), TextStyle::ui(16)));
    colorLine->addStretch();
    m_tintName = new ui::ThemedLabel(QString(), TextStyle::ui(16, QFont::Normal, &ui::Palette::inkSoft));
    colorLine->addWidget(m_tintName);
    colorLayout->addLayout(colorLine);
    auto *swatches = new QHBoxLayout;
    swatches->setSpacing(0);
    // As with the styles, the order of m_tints has to match selectable(), since syncFromModels
    // compares them index by index.
    for (core::Tint tint : core::Tint::selectable()) {
        auto *button = new TintButton(tint);
        connect(button, &QAbstractButton::clicked, this, [this, tint] {
            selectionFeedback();
            m_settings.setTint(tint);
            syncFromModels();
        });
        m_tints.append(button);
        swatches->addWidget(button);
    }
    colorLayout->addLayout(swatches);
    group->addRow(colors);

    return section(QStringLiteral("Look"), group,
        QStringLiteral("The color sets the accent. Night is a low-glow dark for playing late."));
}

QWidget *SudokuSettingsView::buildPlay()
{
    using Prefs = game::SudokuPreferences;
    struct Row
    {
        const char *title;
        const char *detail;
        bool (Prefs::*get)() const;
        void (Prefs::*set)(bool);
        void (Prefs::*changed)(bool);
    };
    // One entry describes one switch: its texts and the member pointers that read, write and
    // announce the preference, so a single loop can wire them all. The position in this table is
    // the index in m_toggles, which has room for exactly these six; a further row needs a larger
    // array too.
    static const Row rows[] = {
        { "Show timer", nullptr, &Prefs::showTimer, &Prefs::setShowTimer, &Prefs::showTimerChanged },
        { "Mark mistakes", "Show a wrong digit the moment it’s written", &Prefs::checkMistakes,
            &Prefs::setCheckMistakes, &Prefs::checkMistakesChanged },
        { "Highlight row, column and box", nullptr, &Prefs::highlightHouse,
            &Prefs::setHighlightHouse, &Prefs::highlightHouseChanged },
        { "Highlight matching numbers", "Including pencil marks", &Prefs::highlightSame,
            &Prefs::setHighlightSame, &Prefs::highlightSameChanged },
        { "Tidy notes", "Writing a digit removes it from notes it can see", &Prefs::autoCleanNotes,
            &Prefs::setAutoCleanNotes, &Prefs::autoCleanNotesChanged },
        { "Fade finished numbers", nullptr, &Prefs::dimFinishedDigits,
            &Prefs::setDimFinishedDigits, &Prefs::dimFinishedDigitsChanged },
    };
    auto *group = new FormGroup;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &row = rows[i];
        std::optional<QString> detail;
        if (row.detail)
            detail = QString::fromUtf8(row.detail);
        // The switch starts from the preference's present value, which is why syncFromModels does
        // not deal with the switches.
        auto *toggle = new ui::SettingToggle(
            QString::fromUtf8(row.title), detail, (m_prefs.*row.get)());
        connect(toggle, &ui::SettingToggle::toggled, this,
            [prefs = &m_prefs, set = row.set](bool on) { (prefs->*set)(on); });
        // The toggle is the connection's context, so the link ends with it even though the
        // preferences live on.
        connect(&m_prefs, row.changed, toggle, [toggle](bool on) { toggle->setOn(on); });
        m_toggles[i] = toggle;
        group->addRow(toggle);
    }

    m_keyCountMenu = new QMenu(this);
    auto *choices = new QActionGroup(m_keyCountMenu);
    for (game::KeyCount count : game::KeyCount::allCases()) {
        QAction *action = m_keyCountMenu->addAction(count.name());
        action->setCheckable(true);
        action->setData(int(count));
        choices->addAction(action);
        connect(action, &QAction::triggered, this, [this, count] {
            // The menu reports a pick of the current entry too; it ends here without a tick or a
            // write.
            if (count == m_prefs.keyCount())
                return;
            selectionFeedback();
            m_prefs.setKeyCount(count);
        });
    }
    m_keyCount = new ui::PressButton(ui::PressStyle::press(0.98));
    m_keyCount->setAccessibleName(QStringLiteral("Number count"));
    m_keyCount->setPreferredSize(QSize(200, 30));
    m_keyCount->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The value is read from the preferences at each paint, so a new count shows only after an
    // update(), which syncFromModels calls. At a width of 200 the chevrons start at 186 and the
    // value ends at 180, leaving a gap of 6.
    m_keyCount->setPainter([this](QPainter &painter, const QRectF &rect, const ui::Theme &theme) {
        painter.setFont(theme.uiFont(16));
        painter.setPen(theme.palette.ink);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Number count"));
        const QRectF chevrons(rect.right() - 14, rect.center().y() - 7, 14, 14);
        ui::Symbols::paint(painter, chevrons, u"chevron.up.chevron.down", theme.palette.inkSoft, 12);
        painter.setPen(theme.palette.inkSoft);
        painter.drawText(rect.adjusted(0, 0, -20, 0), Qt::AlignRight | Qt::AlignVCenter, keyCountText());
    });
    connect(m_keyCount, &QAbstractButton::clicked, this, [this] {
        // Opens just under the button with its left edge 120 before the button's right edge: at a
        // width of 300, x is 180. popup() returns at once, and the choice arrives later through
        // the action's triggered signal.
        m_keyCountMenu->popup(m_keyCount->mapToGlobal(QPoint(m_keyCount->width() - 120, m_keyCount->height())));
    });
    connect(&m_prefs, &game::SudokuPreferences::keyCountChanged, this, [this] { syncFromModels(); });
    group->addRow(m_keyCount);
    return section(QStringLiteral("Play"), group);
}

QWidget *SudokuSettingsView::buildAbout()
{
    auto *group = new FormGroup;

    auto *brand = new QWidget;
    auto *brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(0, 4, 0, 4);
    brandRow->setSpacing(14);
    // The mark has a layout of its own so that rebuildBrand can replace it without disturbing its
    // place before the names.
    m_brandSlot = new QVBoxLayout;
    m_brandSlot->setContentsMargins(0, 0, 0, 0);
    brandRow->addLayout(m_brandSlot);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(new ui::TavoWordmark(14), 0, Qt::AlignLeft);
    names->addWidget(new ui::ThemedLabel(QStringLiteral("Logic puzzles, made properly."),
        TextStyle::ui(13, QFont::Medium, &ui::Palette::inkSoft)));
    brandRow->addLayout(names, 1);
    group->addRow(brand);
    rebuildBrand();

    auto *statement = new QWidget;
    auto *statementLayout = new QVBoxLayout(statement);
    statementLayout->setContentsMargins(0, 4, 0, 4);
    statementLayout->setSpacing(8);
    statementLayout->addWidget(bodyText(
        QStringLiteral("Tavo is free. No ads and no tracking. An account is optional, just a username "
                       "and a password, and only for friends and leaderboards. Your puzzles and "
                       "progress stay on this device. More at ")
        + siteAddress + QStringLiteral(".")));
    statementLayout->addWidget(bodyText(QStringLiteral(
        "Numerals are set in Inter Display by Rasmus Andersson and Libre Baskerville by Pablo "
        "Impallari, both under the SIL Open Font License.")));
    group->addRow(statement);

    auto *version = new QWidget;
    auto *versionRow = new QHBoxLayout(version);
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->addWidget(new ui::ThemedLabel(QStringLiteral("Version"), TextStyle::ui(16)));
    versionRow->addStretch();
    m_version = new ui::ThemedLabel(settingsVersion(QCoreApplication::applicationVersion()),
        TextStyle::ui(16, QFont::Normal, &ui::Palette::inkSoft));
    versionRow->addWidget(m_version);
    group->addRow(version);

    return section(QStringLiteral("About"), group);
}

void SudokuSettingsView::rebuildBrand()
{
    // The mark is drawn for the ground it sits on, so a change of tone makes a new one.
    if (m_brandMark) {
        // deleteLater() leaves the old mark alive until control returns to the event loop. Hidden,
        // it takes no room in the layout, so the two marks never show side by side.
        m_brandMark->hide();
        m_brandMark->deleteLater(); // a theme change may be walking the widgets right now
    }
    m_brandMark = new ui::VoxelT(36, ui::themeOf(this).isDark());
    m_brandSlot->addWidget(m_brandMark, 0, Qt::AlignVCenter);
}

// Uses the style's integer value as the index, so those values must follow the order of allCases.
// A value out of range gives null.
ui::PressButton *SudokuSettingsView::styleButton(core::BoardStyle style) const
{
    return m_styles.value(int(style));
}

QString SudokuSettingsView::keyCountText() const
{
    return m_prefs.keyCount().name();
}

QString SudokuSettingsView::tintName() const
{
    return m_tintName->text();
}

QString SudokuSettingsView::versionText() const
{
    return m_version->text();
}

// Copies the state of both models into the controls. It can run any number of times, and handlers
// that it sets off must not write back to the models.
void SudokuSettingsView::syncFromModels()
{
    for (int i = 0; i < m_styles.size(); ++i)
        m_styles[i]->setChecked(core::BoardStyle::allCases()[std::size_t(i)] == m_settings.style());
    const auto appearances = core::Appearance::allCases();
    for (std::size_t i = 0; i < appearances.size(); ++i) {
        if (appearances[i] == m_settings.appearance())
            m_appearance->setCurrentIndex(int(i));
    }
    // A tint that is not offered (kept from before) leaves every swatch unchosen.
    const auto tints = core::Tint::selectable();
    for (int i = 0; i < m_tints.size(); ++i)
        m_tints[i]->setChecked(tints[std::size_t(i)] == m_settings.tint());
    // Most syncs have another cause than the tint, so the name fades only if it differs. The label
    // starts empty, and the constructor's sync fills it here.
    if (m_tintName->text() != m_settings.tint().name()) {
        ui::crossFade(m_tintName, ui::Ease::easeInOut(0.35));
        m_tintName->setText(m_settings.tint().name());
    }
    // setChecked() emits toggled but not triggered, so marking the current entry does not run the
    // handler that writes the preference.
    for (QAction *action : m_keyCountMenu->actions())
        action->setChecked(action->data().toInt() == int(m_prefs.keyCount()));
    // The samples are painted with the current tint, so a new tint changes every tile even where
    // no check mark moved.
    for (ui::PressButton *button : m_styles)
        button->update();
    m_keyCount->update();
}

bool SudokuSettingsView::event(QEvent *event)
{
    // The slot is null until buildAbout has made it, and a theme change before then has no mark to
    // replace. The event still goes on to QWidget afterwards.
    if (event->type() == ui::ThemeScope::themeChangeEvent() && m_brandSlot)
        rebuildBrand();
    return QWidget::event(event);
}

} // namespace today
