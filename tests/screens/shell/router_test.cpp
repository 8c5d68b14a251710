/*
 * Pins down how SudokuRouter changes its path and how a loaded game gets onto it. A table applies
 * one step to a starting path and compares the resulting path and the number of pathChanged
 * signals. The RouterOpen tests pass in coroutine loaders, held at a gate until the test releases
 * them, to see what happens while a load is running, when it ends and when it fails.
 */
#include "screens/shell/sudoku_router.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

QList<shell::PlayRoute> routes(std::initializer_list<const char *> ids)
{
    QList<shell::PlayRoute> path;
    for (const char *id : ids)
        path.append({ QString::fromLatin1(id) });
    return path;
}

game::SavedGame gameWithId(const QString &id)
{
    game::SavedGame game;
    game.id = id;
    return game;
}

struct RouterCase
{
    const char *name;
    QList<shell::PlayRoute> start;
    std::function<void(shell::SudokuRouter &)> step;
    QList<shell::PlayRoute> expected;
    int notifications;
};

class RouterTable : public testing::TestWithParam<RouterCase>
{
};

TEST_P(RouterTable, GivesPathAndNotifications)
{
    const RouterCase &row = GetParam();
    shell::SudokuRouter router;
    // The starting path is set before the spy is attached, so only the signals of the step itself
    // are counted.
    router.setPath(row.start);
    QSignalSpy changes(&router, &shell::SudokuRouter::pathChanged);
    row.step(router);
    EXPECT_EQ(router.path(), row.expected);
    EXPECT_EQ(changes.count(), row.notifications);
}

const auto pushA = [](shell::SudokuRouter &r) { r.push(QStringLiteral("a")); };
const auto pushB = [](shell::SudokuRouter &r) { r.push(QStringLiteral("b")); };
const auto pushC = [](shell::SudokuRouter &r) { r.push(QStringLiteral("c")); };
const auto replaceD = [](shell::SudokuRouter &r) { r.replaceLast({ QStringLiteral("d") }); };

// A push looks for the route from the front. If found, the path is cut right after it, so pushing
// b on a, b, c gives a, b, and pushing a on a, b, a gives a alone; otherwise the route is
// appended. A push or setPath that leaves the path equal is silent, while replaceLast notifies
// even then.
INSTANTIATE_TEST_SUITE_P(Router, RouterTable,
    testing::Values(RouterCase { "PushOnEmpty", {}, pushA, routes({ "a" }), 1 },
        RouterCase {
            "PushCutsBackToMatch", routes({ "a", "b", "c" }), pushB, routes({ "a", "b" }), 1 },
        RouterCase { "PushOfTopChangesNothing", routes({ "a", "b", "c" }), pushC,
            routes({ "a", "b", "c" }), 0 },
        RouterCase { "FirstMatchCounts", routes({ "a", "b", "a" }), pushA, routes({ "a" }), 1 },
        RouterCase { "ReplaceLast", routes({ "a", "b" }), replaceD, routes({ "a", "d" }), 1 },
        RouterCase { "ReplaceLastOnEmpty", {}, replaceD, routes({ "d" }), 1 },
        RouterCase { "ReplaceLastWithSameRouteStillNotifies", routes({ "a", "d" }), replaceD,
            routes({ "a", "d" }), 1 },
        RouterCase { "RemoveLast", routes({ "a", "b" }),
            [](shell::SudokuRouter &r) { r.removeLast(); }, routes({ "a" }), 1 },
        RouterCase {
            "RemoveLastOnEmpty", {}, [](shell::SudokuRouter &r) { r.removeLast(); }, {}, 0 },
        RouterCase { "SamePathWrittenBack", routes({ "a", "b" }),
            [](shell::SudokuRouter &r) {
                r.setPath(routes({ "a", "b" }));
            },
            routes({ "a", "b" }), 0 }),
    [](const testing::TestParamInfo<RouterCase> &info) { return info.param.name; });

// A loader that waits until released, counting how often it ran.
struct GatedLoader
{
    // Each run makes a new gate, so release() acts on the latest run and needs one to have
    // started.
    std::unique_ptr<QPromise<void>> gate;
    int runs = 0;

    shell::SudokuRouter::Loader make(const QString &id)
    {
        // The coroutine reads id from this closure after it resumes, so the closure must stay
        // alive until the load ends.
        return [this, id]() -> QCoro::Task<game::SavedGame> {
            ++runs;
            gate = std::make_unique<QPromise<void>>();
            gate->start();
            co_await gate->future();
            co_return gameWithId(id);
        };
    }
    // The waiting coroutine resumes through the event loop, so a test has to wait for isLoading()
    // to turn false before it reads the path.
    void release() { gate->finish(); }
};

TEST(RouterOpen, SecondOpenWhileLoadingIsDropped)
{
    shell::SudokuRouter router;
    GatedLoader loader;
    QSignalSpy loading(&router, &shell::SudokuRouter::isLoadingChanged);
    router.open(loader.make(QStringLiteral("first")));
    // The second loader is not called at all: runs stays at 1, and nothing is queued for later.
    router.open(loader.make(QStringLiteral("second")));
    EXPECT_EQ(loader.runs, 1);
    EXPECT_TRUE(router.isLoading());
    EXPECT_TRUE(router.path().isEmpty());

    loader.release();
    ASSERT_EVENTUALLY(!router.isLoading());
    EXPECT_EQ(router.path(), routes({ "first" }));
    // One signal for the start and one for the end; the dropped open adds none.
    EXPECT_EQ(loading.count(), 2);

    // Once done, the next open runs.
    router.open(loader.make(QStringLiteral("second")));
    EXPECT_EQ(loader.runs, 2);
    loader.release();
    ASSERT_EVENTUALLY(!router.isLoading());
    EXPECT_EQ(router.path(), routes({ "first", "second" }));
}

TEST(RouterOpen, LoadedGameAlreadyOnPathCutsBack)
{
    shell::SudokuRouter router;
    router.setPath(routes({ "a", "b", "c" }));
    GatedLoader loader;
    // A loaded game follows the same rule as a push: b is already on a, b, c, so c is cut off and
    // no second b is added.
    router.open(loader.make(QStringLiteral("b")));
    loader.release();
    ASSERT_EVENTUALLY(!router.isLoading());
    EXPECT_EQ(router.path(), routes({ "a", "b" }));
}

TEST(RouterOpen, FailingLoaderEndsLoadingWithoutPush)
{
    shell::SudokuRouter router;
    router.open([]() -> QCoro::Task<game::SavedGame> {
        // The short sleep makes the exception come after open() has returned. The router has to
        // catch it and end the loading state, or each later open would be dropped.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("no game");
    });
    ASSERT_EVENTUALLY(!router.isLoading());
    EXPECT_TRUE(router.path().isEmpty());
}

} // namespace
