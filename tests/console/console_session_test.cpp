// The line editor, history, the hand-over to the command thread, repeats, stopping by key
// and the end of a view while its thread still runs.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "ConsoleSession.h"
#include "FakeBoard.h"

using namespace keltra::console;
using namespace keltra::console::test;
using namespace std::chrono_literals;

namespace {

// The session calls these from the command thread while the test reads them, so the counters are
// atomic. They count calls and do no work.
struct CountingSink : SessionSink {
    std::atomic<int> changes{0}, beeps{0}, quits{0};
    void ScreenChanged() override { ++changes; }
    void Beep() override { ++beeps; }
    void Quit() override { ++quits; }
};

// A gate the fake board's port reads wait at.
struct Gate {
    // Guards open together with the condition variable; waiting is atomic so that a test can poll
    // it without the lock.
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<int> waiting{0};
    void Wait() {
        std::unique_lock<std::mutex> g(m);
        // Counted before the wait begins, so a value above zero tells the test that a command is
        // now inside a port read. The predicate lets later reads straight through once the gate is
        // open.
        ++waiting;
        cv.wait(g, [&] { return open; });
    }
    void Open() {
        std::lock_guard<std::mutex> g(m);
        open = true;
        cv.notify_all();
    }
};

// Polls every millisecond and gives up with false at the limit, so a stuck thread fails the test
// and does not hang it. The condition runs on the test thread while the command thread works.
template <class F> bool WaitFor(F f, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Builds a session on a fake board without starting its thread. A test either calls RunLine, which
// does the work on the calling thread, or starts the thread and types; after typing it must wait
// for Idle before reading the text.
struct SessionFixture : ::testing::Test {
    FakeBoard board;
    FakeMemory memory;
    CountingSink sink;
    std::shared_ptr<ConsoleSession> session;
    std::atomic<int> pauses{0};

    void SetUp() override {
        board.bars[2] = 0x1000;
        memory.Add(0x1000, 0x10000);
        memory.Add(0x30000000, 0x2000);
        session = std::make_shared<ConsoleSession>(board, memory, ScreenVariant::Console);
        session->SetSink(&sink);
        // The real pause is replaced by a counter, so repeats run at full speed while the
        // requested 600 ms is still checked.
        session->SetPause([this](int ms) {
            EXPECT_EQ(ms, 600);
            ++pauses;
        });
        ASSERT_TRUE(session->Variables().Refresh());
        session->Screen().SetMetrics(8, 16);
        // 800 x 3200 pixels is exactly the grid of 100 x 200 cells, so scrolling plays no part
        // here.
        session->Screen().Resize(800, 3200);
        session->Prompt();
    }
    void TearDown() override {
        // The thread is asked to stop and must have ended before the sink is detached, since sink
        // and board are members that die with the fixture. WaitEnded is also true when no thread
        // was started.
        session->Stop();
        EXPECT_TRUE(session->WaitEnded(3000));
        session->SetSink(nullptr);
    }
    void Type(const std::string& text) {
        for (char c : text)
            session->OnChar(c);
    }
    void TypeLine(const std::string& text) {
        Type(text + "\r");
        // A failing ASSERT in a helper leaves the helper alone; the calling test goes on.
        ASSERT_TRUE(WaitFor([&] { return session->Idle(); })) << text;
    }
    std::string Text() { return ScreenText(session->Screen()); }
};

TEST_F(SessionFixture, LinesRunOnTheThreadWithAPromptAfter) {
    ASSERT_TRUE(session->StartThread());
    TypeLine("reg 0");
    EXPECT_EQ(Text(), "&reg 0\n00000000: FFFF0000\n&");
    EXPECT_GT(sink.changes.load(), 0);
    EXPECT_EQ(pauses.load(), 1); // every run is followed by the pause
    EXPECT_TRUE(session->LineTaken());
}

TEST_F(SessionFixture, EditingAndTheHundredthCharacter) {
    Type("ab\bc");
    EXPECT_EQ(session->InputLine(), "ac");
    EXPECT_EQ(Text(), "&ac");
    Type("\n"); // ignored
    EXPECT_EQ(session->InputLine(), "ac");
    // Two characters plus 97 make 99, the most a line holds. The "y" and the "z" then beep once
    // each and are neither stored nor shown.
    Type(std::string(97, 'x'));
    EXPECT_EQ(session->InputLine().size(), 99u);
    EXPECT_EQ(sink.beeps.load(), 0);
    Type("yz");
    EXPECT_EQ(session->InputLine().size(), 99u);
    EXPECT_EQ(sink.beeps.load(), 2);
    EXPECT_EQ(session->Screen().LineText(0).back(), 'x');
}

TEST_F(SessionFixture, HistoryKeepsTenLines) {
    ASSERT_TRUE(session->StartThread());
    session->RecallHistory(true); // Up on a fresh console: empty slots
    EXPECT_EQ(session->InputLine(), "");
    EXPECT_EQ(session->Screen().LineText(0), "&");
    // Eleven lines go into ten slots, so "reg 10" takes slot 0 and "reg 1" in slot 1 is now the
    // oldest.
    for (int i = 0; i < 11; ++i)
        TypeLine("reg " + std::to_string(i));
    EXPECT_EQ(session->HistoryLine(0), "reg 10"); // the eleventh overwrote the first
    EXPECT_EQ(session->HistoryLine(1), "reg 1");
    session->RecallHistory(true);
    EXPECT_EQ(session->InputLine(), "reg 10");
    // Going up from slot 0 wraps to slot 9. Two steps down pass slot 0 and reach slot 1, so the
    // recall moves round the ring in both directions.
    session->RecallHistory(true);
    EXPECT_EQ(session->InputLine(), "reg 9");
    int line = session->Screen().CursorLine();
    EXPECT_EQ(session->Screen().LineText(line), "&reg 9");
    session->RecallHistory(false);
    session->RecallHistory(false);
    EXPECT_EQ(session->InputLine(), "reg 1");
    // A bare Enter submits the recalled text as if it had been typed, and it is stored in slot 1,
    // which already held the same line.
    TypeLine("");
    std::string text = Text();
    EXPECT_EQ(text.substr(text.size() - 9), "&reg 1\n\n&");
    EXPECT_EQ(session->HistoryLine(1), "reg 1");
}

TEST_F(SessionFixture, SerialCarriageReturnFeedsOnlyWhileACommandRuns) {
    board.mode = MODE_SERIAL;
    Type("ab");
    // A CR in the middle of idle output returns the cursor and leaves the line count alone, so the
    // same byte has two effects depending on the running flag.
    session->Put("\r"); // idle in serial mode: back to column 0 only
    EXPECT_EQ(session->Screen().CursorLine(), 0);
    session->Clear(true);
    session->RunLine("ver"); // output while the command runs: CR ends the line
    EXPECT_EQ(Text(), "&Version not available from serial mode.\n\n&");
}

TEST_F(SessionFixture, RepeatCountRunsWithPausesBetween) {
    session->RunLine("reg 0 r 3");
    // The pause follows the last run too, so three runs give three pauses and not two.
    EXPECT_EQ(pauses.load(), 3);
    EXPECT_EQ(Text(), "&00000000: FFFF0000\n\n00000000: FFFF0000\n\n00000000: FFFF0000\n&");
    EXPECT_FALSE(session->Repeating());
    pauses = 0;
    session->Clear(false);
    session->RunLine("reg 0;r 2");
    // The repeat marker in the second block belongs to the first: "reg 0" runs twice, and the r
    // block adds no pause of its own.
    EXPECT_EQ(pauses.load(), 2);
    EXPECT_EQ(Text(), "00000000: FFFF0000\n\n00000000: FFFF0000\n\n\n\n&");
    // The next block's text only repeats when its first token is r.
    pauses = 0;
    session->RunLine("reg 0;ver 1");
    // Two ordinary blocks run once each, with one pause apiece.
    EXPECT_EQ(pauses.load(), 2);
}

TEST_F(SessionFixture, AKeyStopsARepeatingCommandAndIsNotEntered) {
    ASSERT_TRUE(session->StartThread());
    Type("reg 0;r\r");
    // Three pauses without a count show that the repetition is really going before the key is
    // pressed.
    ASSERT_TRUE(WaitFor([&] { return pauses.load() >= 3; }));
    Type("k");
    ASSERT_TRUE(WaitFor([&] { return session->Idle(); }));
    EXPECT_EQ(session->InputLine(), "");
    EXPECT_FALSE(session->Repeating());
    std::string text = Text();
    EXPECT_EQ(text.substr(text.size() - 2), "\n&");
    TypeLine("reg 4");
    EXPECT_NE(Text().find("&reg 4"), std::string::npos);
}

TEST_F(SessionFixture, EnterDuringALongCommandReturnsAtOnceAndStopsIt) {
    Gate gate;
    // Holds the command in its first port read, so the test can press Enter at a moment when the
    // thread surely cannot finish.
    board.onPortRead = [&] { gate.Wait(); };
    ASSERT_TRUE(session->StartThread());
    Type("ib 0 l 100000\r");
    ASSERT_TRUE(WaitFor([&] { return gate.waiting.load() > 0; }));
    auto start = std::chrono::steady_clock::now();
    Type("\r"); // would deadlock if Enter waited for the thread
    Type("\r");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    // The command is still blocked at the gate, so Enter has left a request to stop and has not
    // ended anything itself.
    EXPECT_TRUE(session->CommandRunning());
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return session->Idle(); }));
    EXPECT_LE(board.log.size(), 16u); // ended at the next row
    std::string text = Text();
    EXPECT_EQ(text.substr(text.size() - 2), "\n&");
}

TEST_F(SessionFixture, EnterWhileALineIsPendingBeeps) {
    Type("reg 0\r"); // no thread: the line stays in the slot
    EXPECT_TRUE(session->LinePending());
    Type("reg 4\r");
    EXPECT_EQ(sink.beeps.load(), 1);
    EXPECT_EQ(session->InputLine(), "reg 4"); // kept for a later Enter
    // A thread started late takes the line that was already in the slot. The second text waited in
    // the input line, so a bare Enter is enough to run "reg 4".
    ASSERT_TRUE(session->StartThread());
    ASSERT_TRUE(WaitFor([&] { return session->Idle(); }));
    Type("\r");
    ASSERT_TRUE(WaitFor([&] { return session->Idle(); }));
    EXPECT_NE(Text().find("00000004: "), std::string::npos);
}

TEST_F(SessionFixture, QuitAsksToCloseAndClearsTheRunningFlag) {
    session->RunLine("quit");
    EXPECT_EQ(sink.quits.load(), 1);
    // The sink here merely counts, so nothing closes. The flag still has to drop, or the session
    // would look busy after a cancelled exit.
    EXPECT_FALSE(session->CommandRunning());
}

TEST_F(SessionFixture, StopRepeatMessageEndsTheRepetition) {
    session->StopRepeat(); // nothing repeats: nothing happens
    EXPECT_EQ(Text(), "&");
    std::atomic<bool> stopped{false};
    session->SetPause([&](int) {
        // The call comes from inside the pause, between two runs. The exchange makes it happen
        // once, however often the pause is entered.
        if (!stopped.exchange(true)) session->StopRepeat();
    });
    session->RunLine("reg 0 r");
    EXPECT_FALSE(session->Repeating());
    EXPECT_EQ(Text(), "&00000000: FFFF0000\n\n\n\n&");
}

TEST(SessionLifetime, TheViewEndsWhileItsCommandStillRuns) {
    // The thread uses board, memory and gate, all locals of this test, so the test must see the
    // session expire before it returns.
    FakeBoard board;
    FakeMemory memory;
    CountingSink sink;
    Gate gate;
    board.onPortRead = [&] { gate.Wait(); };
    auto session = std::make_shared<ConsoleSession>(board, memory, ScreenVariant::Console);
    session->SetSink(&sink);
    ASSERT_TRUE(session->StartThread());
    session->OnChar('i');
    session->OnChar('b');
    session->OnChar('\r');
    ASSERT_TRUE(WaitFor([&] { return gate.waiting.load() > 0; }));
    // The window goes: it asks the thread to stop, waits briefly, detaches and lets go.
    session->Stop();
    // The thread is stuck in the port read, so a short wait has to time out with false and must
    // not block the closing window.
    EXPECT_FALSE(session->WaitEnded(50));
    session->SetSink(nullptr);
    std::weak_ptr<ConsoleSession> alive = session;
    session.reset();
    EXPECT_FALSE(alive.expired()); // the thread still holds the screen
    // Taken after the sink is detached, so any later increase would mean that the thread still
    // called into a window that has gone.
    const int changes = sink.changes.load();
    gate.Open();
    // Once the gate opens, the thread sees the stop request, ends and drops the last reference,
    // which frees the session.
    EXPECT_TRUE(WaitFor([&] { return alive.expired(); }));
    EXPECT_EQ(sink.changes.load(), changes); // nothing reached the window
}

} // namespace
