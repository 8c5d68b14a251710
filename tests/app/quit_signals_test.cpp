#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct SignalCase
{
    const char *name;
    int signal;
};

void PrintTo(const SignalCase &row, std::ostream *out)
{
    *out << row.name;
}

class QuitSignal : public ::testing::TestWithParam<SignalCase>
{
};

} // namespace

// The signal ends the running event loop as a normal quit; the process goes on past it.
TEST_P(QuitSignal, EndsTheEventLoopNormally)
{
    const app::QuitSignals quit;
    ASSERT_TRUE(quit.isActive());
    bool stillRunning = false;
    // The timers go with the test: a later test must not meet them.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { std::raise(GetParam().signal); });
    // Only when the signal did nothing: ends the loop and fails the test, rather than hang it.
    QTimer::singleShot(tavo_test::waitLimit, &scope, [&] {
        stillRunning = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(stillRunning);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
    ::testing::Values(SignalCase { "term", SIGTERM }, SignalCase { "interrupt", SIGINT },
        SignalCase { "hangUp", SIGHUP }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuitSignals, OnlyOneIsActiveAndTheDefaultsComeBack)
{
    {
        const app::QuitSignals first;
        const app::QuitSignals second;
        EXPECT_TRUE(first.isActive());
        EXPECT_FALSE(second.isActive());
    }
    struct sigaction current = {};
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    const app::QuitSignals again;
    EXPECT_TRUE(again.isActive());
}
