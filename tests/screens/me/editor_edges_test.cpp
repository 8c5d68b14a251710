// The profile editor's form stays under the pointer while the preview above it grows or shrinks,
// and the Me screen's refresh sends only what a signed-in refresh needs.

#include "me_view_fixture.h"
#include "render_looks.h"
#include "stickers_fixture.h"

#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "ui/kit/press_button.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace {

using namespace testing_me;

// Each test calls show() first: it builds the editor, puts it in the themed window and lets the
// layouts settle. The other helpers go through the editor pointer, which is null until then. Tests
// then note a control's place in the window, change the look through that control, settle again
// and compare the two places.
class EditorEdges : public StickersTest
{
public:
    me::ProfileEditor *show(QSize size)
    {
        editor = new me::ProfileEditor(profile, account, avatars, {});
        scope.setContent(editor);
        scope.resize(size);
        scope.show();
        settleLayouts();
        return editor;
    }
    // A missing part fails the test that asks for it, not the whole program.
    ui::PressButton *showcaseCell(const QString &id) const
    {
        // Cells are matched by object name, so the id "pencil" finds the cell named
        // "showcase.pencil".
        for (ui::PressButton *cell : editor->showcaseCells())
            if (cell->objectName() == QStringLiteral("showcase.") + id)
                return cell;
        throw std::runtime_error("no showcase cell " + id.toStdString());
    }
    QScrollArea *form() const
    {
        if (auto *area = editor->findChild<QScrollArea *>())
            return area;
        throw std::runtime_error("the editor has no scrolling form");
    }
    QScrollBar *scrollBar() const { return form()->verticalScrollBar(); }
    // Where widget stands in the window.
    QPoint onScreen(const QWidget *widget) const { return widget->mapTo(&scope, QPoint(0, 0)); }

    // Declared before scope, so it is destroyed after it: the editor inside scope was given this
    // cache and must not outlive it.
    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::ThemeScope scope { renderLooks[0].theme() };
    me::ProfileEditor *editor = nullptr;
};

struct PreviewChange
{
    // Also becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char *name;
    // The control that changes the look.
    std::function<QWidget *(EditorEdges &)> control;
    // Changes the look with it so that the preview grows.
    std::function<void(QWidget *)> change;

    friend void PrintTo(const PreviewChange &change, std::ostream *out) { *out << change.name; }
};

class EditorFormStays : public EditorEdges, public testing::WithParamInterface<PreviewChange>
{
};

TEST_P(EditorFormStays, WhileThePreviewGrows)
{
    for (const QSize size : { QSize(880, 620), QSize(1920, 1080) }) {
        show(size);
        QWidget *control = GetParam().control(*this);
        // Scrolling moves the control, so its place is measured only after this has settled;
        // measured earlier, the scroll itself would count as a jump.
        form()->ensureWidgetVisible(control);
        settleLayouts();
        const int previewHeight = editor->preview()->height();
        const QPoint before = onScreen(control);

        GetParam().change(control);
        settleLayouts();
        // Without real growth the unchanged place below would prove nothing. If the preview gains
        // 20 pixels, something has to take up those 20 for the control to stay.
        ASSERT_GT(editor->preview()->height(), previewHeight) << size.height();
        EXPECT_GT(scrollBar()->value(), 0) << size.height();
        EXPECT_EQ(onScreen(control), before) << size.height();
        // Ends this size's round; the next show() builds a fresh editor, so control and editor are
        // not to be used in between.
        scope.setContent(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(EditorEdges, EditorFormStays,
    testing::Values(PreviewChange { "showcase",
                        [](EditorEdges &test) -> QWidget * {
                            return test.showcaseCell(QStringLiteral("pencil"));
                        },
                        [](QWidget *cell) { static_cast<ui::PressButton *>(cell)->click(); } },
        PreviewChange { "bio",
            [](EditorEdges &test) -> QWidget * { return test.editor->bioField(); },
            [](QWidget *field) {
                field->setFocus();
                QTest::keyClicks(field, QStringLiteral("Sudoku at breakfast"));
            } }),
    [](const testing::TestParamInfo<PreviewChange> &info) { return std::string(info.param.name); });

TEST_F(EditorEdges, TheFormStaysWhileThePreviewShrinks)
{
    // Set before show(), so the editor opens with the bio line already in its preview and there is
    // something to lose.
    profile.update(
        [](core::ProfileLook &look) { look.bio = QStringLiteral("Sudoku at breakfast"); });
    show(QSize(880, 620));
    QLineEdit *field = editor->bioField();
    form()->ensureWidgetVisible(field);
    settleLayouts();
    ASSERT_LT(scrollBar()->value(), scrollBar()->maximum()); // the form is not held by the end
    const QPoint before = onScreen(field);
    const int height = editor->preview()->height();
    field->setFocus();
    // With all 19 characters selected, one Backspace empties the field, so the preview changes in
    // a single step.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace); // the preview's bio line goes
    settleLayouts();
    ASSERT_LT(editor->preview()->height(), height);
    EXPECT_EQ(onScreen(field), before);
}

class MeRefresh : public MeScreenFixture
{
protected:
    QStringList refreshed()
    {
        show();
        // Counted after show(), so requests made while the screen opens are left out: with 3
        // already recorded, only those from the fourth on are returned.
        const qsizetype before = service.requests().size();
        fake::await(view->refresh());
        return requestsSince(before);
    }
};

TEST_F(MeRefresh, SignedInRefreshesTheAccountAndSyncsButLeavesThePhotoVersion)
{
    signIn();
    finish(PuzzleKind::daily(day), Difficulty::easy, 200);
    const QString ann = QStringLiteral("ann");
    // The server's version changes after sign-in, so the account can hold "7" below only if the
    // refresh fetched the profile again.
    service.setProfile(ann, fake::withImageVersion(service.profile(ann), QStringLiteral("7")));
    const QStringList sent = refreshed();
    // Stops the test here on an empty list, since first() needs at least one element.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QStringLiteral("GET me"));
    EXPECT_TRUE(sent.contains(QStringLiteral("PUT me/stats"))) << sent.join(u", ").toStdString();
    EXPECT_EQ(account.profile()->avatar.imageVersion, QStringLiteral("7"));
    EXPECT_EQ(profile().look().avatarImageVersion, std::nullopt); // the root refresh's business
}

TEST_F(MeRefresh, AStoredTokenWithoutAProfileSendsNothing)
{
    // Writes the token straight to the store instead of calling signIn(), which leaves a token
    // present while the account still counts as signed out.
    tokens->write(service.addUser(QStringLiteral("ann")));
    ASSERT_FALSE(account.isSignedIn());
    EXPECT_EQ(refreshed(), QStringList {});
    EXPECT_FALSE(account.isSignedIn());
}

} // namespace
