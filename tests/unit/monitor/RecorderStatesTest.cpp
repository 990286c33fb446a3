#include "recorders/RecorderStates.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct StateCase {
    const char* event;
    std::function<StateOutcome(Recorder&)> apply;
    int state, prevState;       // before
    int newState, newPrevState; // after
    const char* messageKey;     // "" when the event is taken
    bool startListening = false;
    bool endListening = false;
};

StateOutcome Taken(void (*f)(Recorder&), Recorder& r)
{
    f(r);
    return {};
}

const auto kSucceeded = [](Recorder& r) { return Taken(RegistrationSucceeded, r); };
const auto kFailed = [](Recorder& r) { return Taken(RegistrationFailed, r); };
const auto kRequested = [](Recorder& r) { return Taken(ListeningRequested, r); };
const auto kConnecting = [](Recorder& r) { return Taken(ListeningConnecting, r); };
const auto kEnded = [](Recorder& r) { return Taken(ListeningEnded, r); };
const auto kClosedAuto = [](Recorder& r) {
    ListeningClosedByRecorder(r, true);
    return StateOutcome{};
};
const auto kClosedManual = [](Recorder& r) {
    ListeningClosedByRecorder(r, false);
    return StateOutcome{};
};

TEST(RecorderStates, Table)
{
    const StateCase cases[] = {
        {"registered", kSucceeded, 0, 0, 1, 0, ""},
        {"registered", kSucceeded, 0, 1, 1, 1, ""},
        {"registered", kSucceeded, 0, 2, 2, 2, ""},
        {"registered", kSucceeded, 0, 4, 2, 4, ""},
        {"registered", kSucceeded, 0, 3, 1, 3, ""},
        {"registered", kSucceeded, 1, 0, 1, 0, ""},
        {"registered", kSucceeded, 2, 0, 2, 0, ""},
        {"registered", kSucceeded, 3, 1, 3, 1, ""},
        {"registered", kSucceeded, 5, 4, 5, 4, ""},
        {"failed", kFailed, 0, 2, 0, 2, ""},
        {"failed", kFailed, 1, 0, 0, 0, ""},
        {"failed", kFailed, 2, 0, 0, 0, ""},
        {"failed", kFailed, 3, 1, 3, 1, ""},
        {"failed", kFailed, 4, 2, 4, 2, ""},
        {"failed", kFailed, 5, 3, 5, 3, ""},
        {"call", CallStarted, 0, 0, 3, 1, ""},
        {"call", CallStarted, 1, 0, 3, 0, ""},
        {"call", CallStarted, 2, 0, 4, 2, "", true},
        {"call", CallStarted, 4, 2, 4, 2, ""},
        {"call", CallStarted, 7, 0, 7, 0, "MMF17"},
        {"call", CallStarted, -1, 0, -1, 0, "MMF17"},
        {"hang-up", HangUp, 0, 0, 0, 0, "MMF16"},
        {"hang-up", HangUp, 1, 0, 1, 0, "MMF16"},
        {"hang-up", HangUp, 2, 0, 2, 0, "MMF16"},
        {"hang-up", HangUp, 3, 1, 1, 1, ""},
        {"hang-up", HangUp, 4, 2, 2, 2, ""},
        {"hang-up", HangUp, 5, 4, 2, 2, "", false, true},
        {"hang-up", HangUp, 5, 3, 1, 1, "", false, true},
        {"hang-up", HangUp, 9, 3, 9, 3, "MMF16"},
        {"allert", PutOnAllert, 0, 0, 0, 0, "MMF26"},
        {"allert", PutOnAllert, 1, 0, 2, 0, ""},
        {"allert", PutOnAllert, 2, 0, 2, 0, "MMF27"},
        {"allert", PutOnAllert, 3, 1, 4, 1, ""},
        {"allert", PutOnAllert, 4, 2, 4, 2, "MMF28"},
        {"allert", PutOnAllert, 5, 3, 5, 4, ""},
        {"remove allert", RemoveAllert, 0, 0, 0, 0, "MMF30"},
        {"remove allert", RemoveAllert, 1, 0, 1, 0, "MMF31"},
        {"remove allert", RemoveAllert, 2, 0, 1, 0, ""},
        {"remove allert", RemoveAllert, 3, 1, 3, 1, ""},
        {"remove allert", RemoveAllert, 4, 2, 3, 2, ""},
        {"remove allert", RemoveAllert, 5, 4, 5, 3, ""},
        {"listen requested", kRequested, 3, 1, 3, 3, ""},
        {"listen requested", kRequested, 4, 2, 4, 4, ""},
        {"listen requested", kRequested, 1, 0, 1, 0, ""},
        {"listen connecting", kConnecting, 4, 4, 5, 4, ""},
        {"listen connecting", kConnecting, 1, 0, 1, 0, ""},
        {"listen ended", kEnded, 5, 4, 4, 4, ""},
        {"listen ended", kEnded, 5, 3, 3, 3, ""},
        {"closed automatic", kClosedAuto, 5, 4, 4, 4, ""},
        {"closed manual", kClosedManual, 5, 3, 5, 3, ""},
    };
    for (const StateCase& c : cases) {
        Recorder entry;
        entry.State = c.state;
        entry.PrevState = c.prevState;
        const StateOutcome outcome = c.apply(entry);
        const std::string where =
            std::string(c.event) + " in " + std::to_string(c.state) + "/" + std::to_string(c.prevState);
        EXPECT_EQ(entry.State, c.newState) << where;
        EXPECT_EQ(entry.PrevState, c.newPrevState) << where;
        EXPECT_EQ(outcome.messageKey, c.messageKey) << where;
        EXPECT_EQ(outcome.startListening, c.startListening) << where;
        EXPECT_EQ(outcome.endListening, c.endListening) << where;
    }
}

TEST(RecorderStates, RemoveAllertWhileListeningReturnsToRegisteredAfterTheCall)
{
    Recorder entry;
    entry.State = Monitoring;
    entry.PrevState = ActiveAllert;
    RemoveAllert(entry);
    HangUp(entry);
    EXPECT_EQ(entry.State, Registered);
}

TEST(RecorderStates, RegistrationTakeOverNeedsARegisteredChannelOfTheSameRecorder)
{
    Recorder before;
    before.IP = "10.0.0.5";
    before.State = Registered;
    Recorder entry;
    entry.IP = "10.0.0.5";
    entry.RegAllways = true;
    entry.PrevState = ActiveAllert;
    EXPECT_TRUE(TakeOverRegistration(entry, before));
    EXPECT_EQ(entry.State, Allert);

    Recorder other = entry;
    other.State = Unregistered;
    other.IP = "10.0.0.6";
    EXPECT_FALSE(TakeOverRegistration(other, before));
    other.IP = before.IP;
    other.RegAllways = false;
    EXPECT_FALSE(TakeOverRegistration(other, before));
    other.RegAllways = true;
    before.State = Unregistered;
    EXPECT_FALSE(TakeOverRegistration(other, before));
    EXPECT_EQ(other.State, Unregistered);
}

TEST(RecorderStates, SavedPrevStateKeepsOnlyTheAlert)
{
    const int expected[] = {0, 0, 2, 0, 2, 0};
    for (int state = 0; state <= 5; ++state)
        EXPECT_EQ(SavedPrevState(state), expected[state]) << state;
}

} // namespace
