// The control set's timer pool with its ticks delivered directly.
#include "support/Exceptions.h"
#include "app/TimerPool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct FakeClock : IXKTPoolClock {
    struct Log {
        std::vector<unsigned> starts;
        int stops = 0;
        std::vector<std::string> reports;
        bool refuse = false;
    };
    explicit FakeClock(Log& log) : log_(log) {}
    bool Start(unsigned intervalMs) override
    {
        log_.starts.push_back(intervalMs);
        return !log_.refuse;
    }
    void Stop() override { ++log_.stops; }
    void ReportTickException() noexcept override
    {
        try {
            throw;
        } catch (const std::exception& error) {
            log_.reports.push_back(error.what());
        }
    }
    Log& log_;
};

class TimerPool : public ::testing::Test {
protected:
    FakeClock::Log clock;
    TXKTTimerPool pool{nullptr, 50, [this](TXKTTimerPool&) { return std::make_unique<FakeClock>(clock); }};

    // Delivers ticks until the pool's counter reaches `tick` (that tick not handled yet).
    void TickUntil(int tick)
    {
        while (pool.TickCounter() < tick)
            pool.Tick();
    }
    // A handler that notes the tick number it fired on.
    std::function<void(TXKTTimerPool&)> Recorder(std::vector<int>& fired)
    {
        return [&fired](TXKTTimerPool& sender) { fired.push_back(sender.TickCounter()); };
    }
};

TEST_F(TimerPool, ItemFiresOnMultiplesOfItsDivisorAndAnotherAddRephasesIt)
{
    std::vector<int> fired;
    pool.AddTimer(1, 500, Recorder(fired));
    EXPECT_EQ(pool.GetTimer(1)->Divisor(), 10);
    EXPECT_EQ(pool.TickCounter(), 1);
    TickUntil(31);
    EXPECT_EQ(fired, (std::vector<int>{10, 20, 30}));

    TickUntil(35);
    pool.AddTimer(2, 50, nullptr);
    EXPECT_EQ(pool.TickCounter(), 1) << "every AddTimer numbers the ticks from 1 again";
    fired.clear();
    TickUntil(11);
    EXPECT_EQ(fired, (std::vector<int>{10}))
        << "the 500 ms item fires 500 ms after the second add, not at 40";
    EXPECT_EQ(clock.starts, (std::vector<unsigned>{50, 50}));
}

TEST_F(TimerPool, ItemEnabledLateFiresOnTheNextMultiple)
{
    std::vector<int> fired;
    pool.AddTimer(1, 500, Recorder(fired));
    pool.GetTimer(1)->SetEnabled(false);
    TickUntil(17);
    pool.GetTimer(1)->SetEnabled(true);
    TickUntil(31);
    EXPECT_EQ(fired, (std::vector<int>{20, 30}));
}

TEST_F(TimerPool, SetIntervalTakesOnlyMultiplesOfMinIntervalAndZeroAsMinInterval)
{
    pool.AddTimer(1, 500, nullptr);
    TXKTTimerItem& item = *pool.GetTimer(1);
    item.SetInterval(120);
    EXPECT_EQ(item.Interval(), 500);
    EXPECT_EQ(item.Divisor(), 10);
    item.SetInterval(0);
    EXPECT_EQ(item.Interval(), 50);
    EXPECT_EQ(item.Divisor(), 1);
    item.SetInterval(150);
    EXPECT_EQ(item.Divisor(), 3);
}

TEST_F(TimerPool, RefusedAddsRaiseTheTextsAsStoredAndAddNothing)
{
    pool.AddTimer(7, 100, nullptr);
    struct Case {
        std::uint16_t ident, interval;
        const char* text;
    } cases[] = {
        {8, 25, "Interval not compatible with MinInterval property!"},
        {8, 0, "Interval not compatible with MinInterval property!"},
        {8, 120, "Interval not compatible with MinInterval property!"},
        {7, 100, "List index out of bounds (%d)"},
    };
    for (const Case& c : cases) {
        try {
            pool.AddTimer(c.ident, c.interval, nullptr);
            ADD_FAILURE() << c.ident << " " << c.interval << " was added";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.text) << c.ident << " " << c.interval;
        }
        EXPECT_EQ(pool.GetCount(), 1);
    }
}

TEST_F(TimerPool, CallCountEndsFiringButKeepsTheItem)
{
    std::vector<int> fired;
    pool.AddTimerExt(1, 50, 3, true, Recorder(fired));
    TickUntil(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
    TXKTTimerItem& item = *pool.GetTimer(1);
    EXPECT_FALSE(item.Enabled());
    EXPECT_EQ(item.Counter(), 3);
    EXPECT_EQ(pool.GetCount(), 1);

    pool.AddTimerExt(2, 50, 0, true, nullptr);
    TXKTTimerItem& never = *pool.GetTimer(2);
    EXPECT_FALSE(never.Enabled());
    never.SetEnabled(true);
    EXPECT_FALSE(never.Enabled()) << "an item of CallCount 0 cannot be enabled";
    never.SetCallCount(-5);
    EXPECT_EQ(never.CallCount(), -1);
}

TEST_F(TimerPool, PoolEventFiresForItemsWithoutTheirOwn)
{
    std::vector<std::pair<int, int>> fired;
    pool.OnTimer = [&](TXKTTimerPool&, std::uint16_t ident, std::int32_t counter) {
        fired.emplace_back(ident, counter);
    };
    pool.AddTimer(9, 100, nullptr);
    TickUntil(5);
    EXPECT_EQ(fired, (std::vector<std::pair<int, int>>{{9, 1}, {9, 2}}));
}

TEST_F(TimerPool, HandlerRemovingItselfMidTick)
{
    std::vector<char> fired;
    pool.AddTimer(1, 50, [&](TXKTTimerPool&) { fired.push_back('a'); });
    pool.AddTimer(2, 50, [&](TXKTTimerPool& sender) {
        fired.push_back('b');
        sender.RemoveTimer(2);
        fired.push_back('B'); // the handler runs on after its item is gone
    });
    pool.AddTimer(3, 50, [&](TXKTTimerPool&) { fired.push_back('c'); });
    pool.Tick();
    EXPECT_EQ(fired, (std::vector<char>{'a', 'b', 'B'})) << "the walk goes on over the shortened list";
    EXPECT_EQ(pool.GetCount(), 2);
    fired.clear();
    pool.Tick();
    EXPECT_EQ(fired, (std::vector<char>{'a', 'c'}));
}

TEST_F(TimerPool, ExceptionOfAHandlerEndsTheTickGoesToTheReportAndTicksGoOn)
{
    std::vector<char> fired;
    pool.AddTimer(1, 50, [&](TXKTTimerPool&) {
        fired.push_back('a');
        throw std::runtime_error("handler failed");
    });
    pool.AddTimer(2, 50, [&](TXKTTimerPool&) { fired.push_back('b'); });
    pool.Tick();
    pool.Tick();
    EXPECT_EQ(fired, (std::vector<char>{'a', 'a'}));
    EXPECT_EQ(clock.reports, (std::vector<std::string>{"handler failed", "handler failed"}));
    pool.RemoveTimer(1);
    pool.Tick();
    EXPECT_EQ(fired.back(), 'b') << "the pool is not left inside a tick";
}

TEST_F(TimerPool, TickInsideATickIsDropped)
{
    int fired = 0;
    pool.AddTimer(1, 50, [&](TXKTTimerPool& sender) {
        ++fired;
        sender.Tick(); // a handler that pumps messages
    });
    pool.Tick();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(pool.TickCounter(), 2);
}

TEST_F(TimerPool, ClockRunsWhileItemsExistAndARefusedTimerRaises)
{
    pool.AddTimer(1, 50, nullptr);
    EXPECT_TRUE(pool.Running());
    pool.RemoveTimer(1);
    EXPECT_FALSE(pool.Running());

    clock.refuse = true;
    try {
        pool.AddTimer(2, 50, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& error) {
        EXPECT_EQ(error.Message(), "Not enough timers available");
    }
    EXPECT_EQ(pool.GetCount(), 1) << "the item stays";
    EXPECT_FALSE(pool.Running());
}

TEST_F(TimerPool, ItemNeedsAPoolAndMinIntervalIsFixedAtRunTime)
{
    try {
        TXKTTimerItem item(nullptr, 1);
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "TXKTTimerItem: Invalid Owner or List");
    }
    pool.SetMinInterval(10);
    EXPECT_EQ(pool.MinInterval(), 50);
    TXKTTimerPool loaded(nullptr);
    EXPECT_EQ(loaded.MinInterval(), 1000);
    loaded.Load([&] { loaded.SetMinInterval(100); });
    EXPECT_EQ(loaded.MinInterval(), 100);
}

TEST(TimerIdents, SlotsRunFromFD01ToFDFAAndA251stTimerGetsNothing)
{
    TXKTTimerPool pool(nullptr, 50);
    TXKTTimerIdents idents(pool);
    std::vector<std::uint16_t> handed;
    for (int i = 0; i < 250; ++i)
        handed.push_back(idents.AddTimer(50, nullptr));
    EXPECT_EQ(handed.front(), 0xFD01);
    EXPECT_EQ(handed.back(), 0xFDFA);
    EXPECT_EQ(idents.AddTimer(50, nullptr), 0);
    EXPECT_EQ(idents.AddTimerExt(50, 1, true, nullptr), 0);
    EXPECT_EQ(pool.GetCount(), 250);
    EXPECT_EQ(pool.IndexOf(0xFD00), -1);

    idents.RemoveTimer(0xFD00);
    EXPECT_EQ(pool.GetCount(), 250);
    idents.RemoveTimer(0xFD07);
    EXPECT_EQ(pool.GetCount(), 249);
    EXPECT_EQ(idents.AddTimer(100, nullptr), 0xFD07);
    ASSERT_NE(idents.GetTimer(0xFD07), nullptr);
    EXPECT_EQ(idents.GetTimer(0xFD07)->Interval(), 100);
}

TEST(TimerIdents, RefusedIntervalFreesNoSlotAndPassesTheException)
{
    TXKTTimerPool pool(nullptr, 50);
    TXKTTimerIdents idents(pool);
    EXPECT_THROW(idents.AddTimer(25, nullptr), Exception);
    EXPECT_EQ(idents.AddTimer(50, nullptr), 0xFD01);
}

} // namespace
