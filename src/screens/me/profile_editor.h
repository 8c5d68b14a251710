#pragma once

#include "screens/me/profile_editor_model.h"
#include "ui/kit/animation.h"
#include "ui/kit/sheet.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace ui {
class PressButton;
class Spinner;
class ThemedLabel;
struct Theme;
} // namespace ui

namespace me {

class FlowChips;
class ProfileHeader;
class SelectionCell;

// Asks the player for a photo file and calls done with its path (not at all when cancelled).
using PhotoChooser
    = std::function<void(QWidget *parent, std::function<void(const QString &)> done)>;
// The desktop's image file dialog (through the desktop portal where there is one), offering
// photoNameFilter().
PhotoChooser desktopPhotoChooser();
// The dialog's name filter: the photos the editor can read, by their file names.
QString photoNameFilter();

// The profile editor sheet: a live preview of the card, then the avatar photo, sticker, frame,
// banner and colour, the bio, the title and the showcase, all edited on a working copy that
// "Save" stores (and syncs when signed in) and "Cancel" drops.
class ProfileEditor : public QWidget
{
    Q_OBJECT
public:
    // profile, account and avatars outlive the editor and every save it starts.
    ProfileEditor(core::ProfileStore &profile, online::Account &account, AvatarImageCache &avatars,
        PhotoChooser chooser = desktopPhotoChooser(), QWidget *parent = nullptr);

    ProfileEditorModel &model() { return *m_model; }
    ProfileHeader *preview() const { return m_preview; }
    ui::PressButton *saveButton() const { return m_save; }
    ui::PressButton *cancelButton() const { return m_cancel; }
    ui::PressButton *photoButton() const { return m_photo; }
    ui::PressButton *useStickerButton() const { return m_useSticker; }
    ui::ThemedLabel *errorLabel() const { return m_error; }
    QLineEdit *bioField() const { return m_bio; }
    QString bioCounter() const;
    // The cells of the showcase, by sticker id; with their badge text ("" when not pinned).
    QList<ui::PressButton *> showcaseCells() const { return m_showcaseCells; }
    QString photoButtonText() const;

    // Runs the chooser and takes the photo it gives.
    void choosePhoto();

    static ui::SheetOptions sheetOptions();

Q_SIGNALS:
    // Cancel, or a save that ended well.
    void finished();

private:
    QWidget *buildBar();
    QWidget *buildForm();
    QWidget *section(const QString &heading, QWidget *content);
    // The cell, selected from now on exactly while selected() holds.
    SelectionCell *choice(SelectionCell *cell, std::function<bool()> selected);
    // Makes a change of the working look as a choice of the form: what it selects, and what the
    // grids show of the look, ease there along the choice spring (the showcase badges, which
    // grow and roll, at once under reduce motion).
    void select(const std::function<void()> &change);
    QWidget *photoSection();
    QWidget *stickerSection();
    QWidget *frameSection();
    QWidget *bannerSection();
    QWidget *colorSection();
    QWidget *bioSection();
    QWidget *titleSection();
    QWidget *showcaseSection();
    void refresh();

    ProfileEditorModel *m_model;
    core::ProfileStore &m_profile;
    online::Account &m_account;
    AvatarImageCache &m_avatars;
    PhotoChooser m_chooser;
    ProfileHeader *m_preview = nullptr;
    ui::PressButton *m_cancel = nullptr;
    ui::PressButton *m_save = nullptr;
    ui::Spinner *m_spinner = nullptr;
    ui::ThemedLabel *m_error = nullptr;
    ui::PressButton *m_photo = nullptr;
    ui::PressButton *m_useSticker = nullptr;
    ui::ThemedLabel *m_caption = nullptr;
    QLineEdit *m_bio = nullptr;
    ui::ThemedLabel *m_counter = nullptr;
    FlowChips *m_titles = nullptr;
    QList<QWidget *> m_followers; // redrawn on every change
    // Parts that take the working look: along the curve given, or at once without one.
    QList<std::function<void(const std::optional<ui::Curve> &)>> m_updates;
    QList<QWidget *> m_bannerTiles;
    core::Tint m_bannerColor = core::Tint::tangerine; // the colour the banner tiles show
    bool m_choosing = false; // a change made by select() is under way
    QList<ui::PressButton *> m_showcaseCells;
};

// Shows the editor over host's window; it closes itself after Cancel or a save that ended well.
ui::Sheet *presentProfileEditor(QWidget *host, core::ProfileStore &profile,
    online::Account &account, AvatarImageCache &avatars);

} // namespace me
