// What the desktop's wish for less motion changes, frame by frame on clocks the test moves: the
// fades and the paused board's blur run as they do without it, while what grows or moves lands at
// once. Each row is seen with the wish and without: a fade is part way between its ends in its
// middle frame either way; a motion is there only without the wish, which shows its end at once.

#include "social/leaderboard_fixture.h"
#include "social/social_actions.h"

#include "animation_clock.h"

#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "screens/me/selection_ring.h"
#include "screens/play/board_view.h"
#include "screens/play/motion.h"
#include "screens/play/pad_controls.h"
#include "screens/play/pad_view.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"

#include "core/preferences.h"
#include "engine/generator.h"
#include "game/game_session.h"
#include "game/sudoku_preferences.h"
#include "ui/controls.h"
#include "ui/system_color_scheme.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// How far the colours of two pictures of one size lie apart: summed over every pixel and channel.
double distance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green())
                + std::abs(p.blue() - q.blue());
        }
    return sum;
}

// How far along from start to end the middle picture lies: 0 still at the start, 1 already at
// the end; for a cross-fade, the opacity of the new look.
double along(const QImage &start, const QImage &middle, const QImage &end)
{
    const double done = distance(start, middle), left = distance(middle, end);
    return done + left > 0 ? done / (done + left) : 1;
}

// How sharp the ink in rect is: the steepest step between neighbouring pixels as a share of the
// ink's largest difference from the rect's corner.
double sharpness(const QImage &image, QRect rect)
{
    const QColor ground = image.pixelColor(rect.topLeft());
    const auto ink = [&](int x, int y) {
        const QColor seen = image.pixelColor(x, y);
        return double(std::max({ std::abs(seen.red() - ground.red()),
            std::abs(seen.green() - ground.green()), std::abs(seen.blue() - ground.blue()) }));
    };
    double peak = 0, steepest = 0;
    for (int y = rect.top(); y < rect.bottom(); ++y)
        for (int x = rect.left(); x < rect.right(); ++x) {
            peak = std::max(peak, ink(x, y));
            steepest = std::max({ steepest, std::abs(ink(x, y) - ink(x + 1, y)),
                std::abs(ink(x, y) - ink(x, y + 1)) });
        }
    return peak > 0 ? steepest / peak : 0;
}

// A screen at rest, what the test looks at on it, and the step that sets off the change.
struct Scene
{
    std::function<QImage()> shot;
    std::function<void()> change;
    QRect digit = {}; // where the shot holds a digit whose sharpness is measured, if anywhere
};

class ReducedMotion;

struct MotionRow
{
    const char *name;
    bool fades; // a fade, kept under reduce motion; else a motion it stills
    int middle; // ms from the change to its middle frame
    std::function<Scene(ReducedMotion &)> build;
};

class ReducedMotion : public socialtest::LeaderboardFixture,
                      public testing::WithParamInterface<std::tuple<MotionRow, bool>>
{
public:
    static std::vector<MotionRow> rows();

protected:
    // What the window shows of part of widget (all of it by default), once laid out.
    QImage shotOf(const QWidget *widget, QRect part = {})
    {
        QApplication::processEvents();
        if (part.isNull())
            part = widget->rect();
        return scope.grab(part.translated(widget->mapTo(&scope, QPoint(0, 0)))).toImage();
    }
    // Moves both clocks: the kit's animations and the play screen's frames.
    void advance(int ms)
    {
        frameTime += ms / 1000.0;
        clock.advanceBy(ms);
    }
    // Puts widget's frame clocks, and those of its parts, on the test's time.
    void onTestTime(QWidget *widget)
    {
        for (auto *frames : widget->findChildren<screens::play::FrameClock *>())
            frames->setTimeSource([this] { return frameTime; });
    }
    // A game of the base solution with the centre row open, cell 40 selected.
    game::GameSession &session()
    {
        if (!m_session) {
            engine::Puzzle puzzle;
            puzzle.solution = engine::Generator::baseGrid();
            puzzle.givens = puzzle.solution;
            for (int cell = 36; cell < 45; ++cell)
                puzzle.givens[cell] = 0;
            puzzle.difficulty = engine::Difficulty::easy;
            const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
            m_session = std::make_unique<game::GameSession>(
                game::SavedGame(game::PuzzleKind::practice(1), puzzle, now), prefs,
                [](game::HapticEvent) {}, [](const game::SavedGame &) {}, [now] { return now; });
            m_session->select(40);
        }
        return *m_session;
    }
    // The sign-in sheet, refused once its name and password are sent.
    social::SignInView *signInView()
    {
        auto *view = new social::SignInView(account, store.profile(), store, cache);
        show(view);
        service.addUser(QStringLiteral("ann"));
        view->setCreating(false);
        view->usernameField()->setText(QStringLiteral("ann"));
        view->passwordField()->setText(QStringLiteral("wrong-password"));
        return view;
    }
    void refuse(social::SignInView *view)
    {
        socialtest::press(view->submitButton());
        EXPECT_TRUE(socialtest::waitFor([&] { return !view->isBusy(); }));
        EXPECT_TRUE(view->error().has_value());
    }
    // The profile editor, tall enough for every section to show.
    me::ProfileEditor *editor()
    {
        auto *editor = new me::ProfileEditor(store.profile(), account, cache, {});
        show(editor);
        scope.resize(620, 2400);
        return editor;
    }
    // A shown number pad over session(), on the test's time.
    screens::play::PadView *pad()
    {
        auto *pad = new screens::play::PadView(session(), prefs);
        onTestTime(pad);
        show(pad);
        scope.resize(352, 240);
        return pad;
    }
    // The choice of the editor's colour section named name.
    static me::SelectionCell *colour(const me::ProfileEditor *editor, const QString &name)
    {
        for (const ui::SectionLabel *label : editor->findChildren<ui::SectionLabel *>())
            if (label->text() == QStringLiteral("Color"))
                for (auto *cell : label->parentWidget()->findChildren<me::SelectionCell *>())
                    if (cell->accessibleName() == name)
                        return cell;
        return nullptr;
    }

    tavo_test::AnimationClock clock;
    double frameTime = 100;
    game::SudokuPreferences prefs { core::openPreferences(
        dir.filePath(QStringLiteral("prefs.json"))) };
    ui::TavoSettings settings { core::openPreferences(
        dir.filePath(QStringLiteral("settings.json"))) };
    ui::SystemColorScheme scheme { nullptr, QStringLiteral("org.tavo.test.NoPortal") };

private:
    std::unique_ptr<game::GameSession> m_session;
};

std::vector<MotionRow> ReducedMotion::rows()
{
    std::vector<MotionRow> rows;
    rows.push_back({ "leaderboard_title", true, 41, [](ReducedMotion &t) {
                        t.signInAnn();
                        auto *panel = t.showPanel();
                        EXPECT_TRUE(t.settled(panel));
                        return Scene { [&t, panel] { return t.shotOf(panel->titleBox()); },
                            [panel] { panel->previousButton()->click(); } };
                    } });
    rows.push_back({ "leaderboard_board", true, 41, [](ReducedMotion &t) {
                        t.signInAnn();
                        t.fillBoard(t.m_today, QStringLiteral("easy"), 3);
                        auto *panel = t.showPanel();
                        EXPECT_TRUE(t.settled(panel));
                        return Scene { [&t, panel] { return t.shotOf(panel->boardView()); },
                            [&t, panel] {
                                // A fourth player joins, and the tab's next refresh brings them.
                                t.fillBoard(t.m_today, QStringLiteral("easy"), 4);
                                QSignalSpy loaded(panel, &social::LeaderboardPanel::loaded);
                                panel->setRefreshNonce(1);
                                EXPECT_TRUE(
                                    socialtest::waitFor([&] { return loaded.count() > 0; }));
                            } };
                    } });
    rows.push_back({ "editor_preview", true, 64, [](ReducedMotion &t) {
                        me::ProfileEditor *editor = t.editor();
                        me::SelectionCell *ocean = colour(editor, QStringLiteral("Ocean"));
                        return Scene { [&t, editor] { return t.shotOf(editor->preview()); },
                            [ocean] { ocean->click(); } };
                    } });
    rows.push_back({ "editor_choice_ring", true, 48, [](ReducedMotion &t) {
                        me::ProfileEditor *editor = t.editor();
                        me::SelectionCell *ocean = colour(editor, QStringLiteral("Ocean"));
                        const QRect ringTop(ocean->width() / 2 - 4, 0, 8, 4);
                        return Scene { [&t, ocean, ringTop] { return t.shotOf(ocean, ringTop); },
                            [ocean] { ocean->click(); } };
                    } });
    rows.push_back({ "error_line", true, 41, [](ReducedMotion &t) {
                        social::SignInView *view = t.signInView();
                        social::ErrorLine *line = view->errorLine();
                        // Where the line lies once open: its width, as tall as its text.
                        const auto shot = [&t, line] {
                            return t.shotOf(line,
                                QRect(0, 0, line->width(), line->heightForWidth(line->width())));
                        };
                        return Scene { shot, [&t, view] { t.refuse(view); } };
                    } });
    rows.push_back({ "error_line_room", false, 41, [](ReducedMotion &t) {
                        social::SignInView *view = t.signInView();
                        // Below the line once it is open: the submit button and the footer, which
                        // the line's room (one line of text) moves down.
                        const int top = view->submitButton()->mapTo(view, QPoint(0, 0)).y() + 80;
                        const QRect below(0, top, view->width(), view->height() - top);
                        return Scene { [&t, view, below] { return t.shotOf(view, below); },
                            [&t, view] { t.refuse(view); } };
                    } });
    rows.push_back(
        { "pad_finished_key", true, 52, [](ReducedMotion &t) {
             screens::play::NumberKey *key = t.pad()->key(engine::Generator::baseGrid()[40]);
             // The key's digit and count, inside its frame (which takes the focus at
             // once).
             return Scene { [&t, key] { return t.shotOf(key, key->rect().adjusted(4, 4, -4, -4)); },
                 [&t] { t.session().enter(engine::Generator::baseGrid()[40]); } };
         } });
    rows.push_back({ "pad_notes_digit", false, 60, [](ReducedMotion &t) {
                        screens::play::NumberKey *key = t.pad()->key(5);
                        // The digit, above its count (which fades either way).
                        const QRect digit(4, 4, key->width() - 8, key->height() / 2 + 6);
                        return Scene { [&t, key, digit] { return t.shotOf(key, digit); },
                            [&t] { t.session().toggleMode(); } };
                    } });
    rows.push_back({ "paused_board", true, 41, [](ReducedMotion &t) {
                        t.session().select(std::nullopt);
                        auto *board = new screens::play::BoardView(t.session(), t.prefs);
                        t.onTestTime(board);
                        t.show(board);
                        t.scope.resize(450, 450);
                        // The given digit of the top row's fifth cell, clear of the cell's edges.
                        return Scene { [&t, board] { return t.shotOf(board); },
                            [board] { board->setBoardHidden(true); },
                            QRect(4 * 50 + 6, 6, 38, 38) };
                    } });
    rows.push_back({ "theme_change", true, 175, [](ReducedMotion &t) {
                        t.settings.setAppearance(core::Appearance::light);
                        auto *host = new ui::ThemeHost(t.settings, t.scheme);
                        host->setReduceMotion(t.scope.reduceMotion());
                        auto *page = new ui::ThemedBackground;
                        auto *layout = new QVBoxLayout(page);
                        layout->addWidget(new ui::ThemedTitle(QStringLiteral("Settings"), 28));
                        host->setContent(page);
                        t.show(host);
                        return Scene { [&t, host] { return t.shotOf(host); },
                            [&t] { t.settings.setAppearance(core::Appearance::night); } };
                    } });
    return rows;
}

void PrintTo(const std::tuple<MotionRow, bool> &param, std::ostream *out)
{
    *out << std::get<0>(param).name << (std::get<1>(param) ? " reduced" : " moving");
}

TEST_P(ReducedMotion, FadesRunAndMotionLandsAtOnce)
{
    const auto &[row, reduce] = GetParam();
    scope.setReduceMotion(reduce);
    const Scene scene = row.build(*this);
    advance(1000); // at rest
    scene.change();
    const QImage start = scene.shot();
    advance(row.middle);
    const QImage middle = scene.shot();
    advance(1500);
    const QImage end = scene.shot();
    ASSERT_EQ(start.size(), end.size());

    if (row.fades || !reduce) {
        ASSERT_GT(distance(start, end), 10 * 255) << "the change shows from its first frame";
        const double share = along(start, middle, end);
        EXPECT_GT(share, 0.1);
        EXPECT_LT(share, 0.9);
    } else {
        EXPECT_EQ(start, end) << "at its end in its first frame";
        EXPECT_EQ(middle, end);
    }
    if (!scene.digit.isNull()) {
        const double sharp = sharpness(start, scene.digit);
        ASSERT_GT(sharp, 0.2);
        EXPECT_LT(sharpness(middle, scene.digit), 0.5 * sharp) << "the digit's edges are soft";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ReducedMotion,
    testing::Combine(testing::ValuesIn(ReducedMotion::rows()), testing::Bool()),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) ? "_reduced" : "_moving");
    });

} // namespace
