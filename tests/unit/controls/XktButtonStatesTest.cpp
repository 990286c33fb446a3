// The graphic buttons' state engine against a recording host, with its
// timers on a pool whose ticks the tests deliver (one tick = 50 ms).
#include "support/Exceptions.h"
#include "buttons/Xktbasegraphicbutton_states.h"
#include "app/TimerPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using BS = TXKTButtonState;

// Answers the engine's queries from plain fields that a test sets at will, and counts or records
// the calls the engine makes back. A test changes a field between two engine calls to stage a
// situation. Each test declares its Host before the engine built on it, so the engine is destroyed
// first.
struct Host : IXKTButtonHost {
    bool enabled = true, visible = true, hotState = false, refuses = false, menu = false;
    int width = 25, height = 25;
    TPoint cursor{5, 5};
    TXKTButtonLook look;
    XKTTimerService* timers = nullptr;
    std::vector<Host*>* group = nullptr; // the buttons of the parent, this one included
    TXKTButtonEngine* engine = nullptr;
    int shows = 0, invalidates = 0, clicks = 0, informs = 0, enters = 0;
    std::vector<BS> popupStates; // the state while each menu was open
    std::function<void()> onClick;

    bool HostEnabled() const override { return enabled; }
    bool HostVisible() const override { return visible; }
    int HostClientWidth() const override { return width; }
    int HostClientHeight() const override { return height; }
    TPoint HostCursorPos() const override { return cursor; }
    // Both bounds are inclusive here: with a width of 25, x = 25 still hits. The table case that
    // releases at x = 25 expects no click, so that result has to come from the engine's own bounds
    // and not from this shape test.
    bool HostVerifyTransparency(int x, int y) const override
    {
        return x >= 0 && x <= width && y >= 0 && y <= height;
    }
    TXKTButtonLook HostLook() const override { return look; }
    bool HostIsHotState() const override { return hotState; }
    bool HostRefusesStateChange() const override { return refuses; }
    void HostShowState() override { ++shows; }
    void HostInvalidate() override { ++invalidates; }
    void HostClick() override
    {
        // The counter goes up before the callback runs, so a callback would already see the
        // current click included.
        ++clicks;
        if (onClick)
            onClick();
    }
    bool HostHasDropDownMenu() const override { return menu; }
    // Returns at once, as if the user had closed the menu immediately. The state is sampled inside
    // the call because the engine has left bsDropDownOpen again by the time MouseUp returns.
    void HostPopupMenu() override { popupStates.push_back(engine->State()); }
    // Plays the parent that tells its buttons about a press. The sender is in the list too and
    // receives its own call, which is why the engine is passed along as the second argument. Every
    // member needs its engine pointer set before the first broadcast, because it is dereferenced
    // without a check.
    void HostInformOptionSet() override
    {
        if (group)
            for (Host* other : *group)
                other->engine->GroupPressed(engine->GroupIndex(), *engine);
    }
    void HostMouseEnterEvent() override { ++enters; }
    XKTTimerService& HostTimers() override { return *timers; }
    std::string HostNoTimersText() const override { return "Not enough timers available"; }
};

// A button on the application's kind of pool: 50 ms grain, identifiers from the slots.
class Button : public ::testing::Test {
protected:
    // The three members build on each other: the identifiers refer to the pool and the timer
    // service to the identifiers. They must stay in this order, since members are constructed top
    // down and destroyed bottom up.
    TXKTTimerPool pool{nullptr, 50};
    TXKTTimerIdents idents{pool};
    XKTPoolTimers poolTimers{idents};
    int now = 0; // ms since the test began

    // Links host and engine in both directions. The host needs its timer service before the engine
    // asks for a timer, and its engine pointer before a menu opens or a group press is broadcast.
    // Tests that call Make with hotTracking false get the shaped hit test instead.
    std::unique_ptr<TXKTButtonEngine> Make(Host& host, bool hotTracking)
    {
        host.timers = &poolTimers;
        auto engine = std::make_unique<TXKTButtonEngine>(host);
        host.engine = engine.get();
        engine->HotTracking = hotTracking;
        engine->ShapedHitTest = !hotTracking; // as the speed button
        return engine;
    }
    void Advance(int ms)
    {
        // The clock moves before the tick, so a callback that reads now sees the time of the tick
        // that called it. A span that is no multiple of 50 is rounded up: Advance(120) delivers
        // three ticks and leaves now 150 later.
        for (int end = now + ms; now < end;) {
            now += 50;
            pool.Tick();
        }
    }
};

// Checks the repaint decision as a pure function, without host, engine or timers, which is why it
// does not use the fixture.
TEST(ButtonRepaint, OnlyVisibleChangesRepaint)
{
    struct Case {
        BS from, to;
        TXKTButtonLook look;
        bool hot, repaint;
    };
    // The braces fill the look by position: first the glyph count, then the flags. Each one-glyph
    // look sets a single flag, so a row shows the effect of that flag alone. Inserting or
    // reordering fields in TXKTButtonLook would change what these rows test without a compile
    // error.
    const TXKTButtonLook plain, explorer{1, true}, onMouse{1, false, true}, threeGlyphs{3},
        enterColour{1, false, false, true}, multimedia{1, false, false, false, true},
        shape{1, false, false, false, false, true};
    // Pairs of rows isolate one condition each. The enterColour look repaints on hover when hot is
    // true and not when it is false. The explorer look repaints from up to hover, but not from the
    // option state to hover, whereas three glyphs repaint in both cases. The plain look ignores
    // hover but repaints for a press or for disabling.
    const Case cases[] = {
        {BS::bsUp, BS::bsMouseOver, plain, true, false},
        {BS::bsMouseOver, BS::bsUp, plain, true, false},
        {BS::bsUp, BS::bsMouseOver, explorer, true, true},
        {BS::bsUp, BS::bsMouseOver, onMouse, true, true},
        {BS::bsUp, BS::bsMouseOver, threeGlyphs, true, true},
        {BS::bsUp, BS::bsMouseOver, enterColour, true, true},
        {BS::bsUp, BS::bsMouseOver, enterColour, false, false},
        {BS::bsUp, BS::bsMouseOver, multimedia, false, true},
        {BS::bsMouseOver, BS::bsUp, shape, false, true},
        {BS::bsMouseOver, BS::bsOptionSet, plain, true, false},
        {BS::bsOptionSet, BS::bsMouseOver, explorer, true, false},
        {BS::bsOptionSet, BS::bsMouseOver, threeGlyphs, true, true},
        {BS::bsUp, BS::bsDown, plain, true, true},
        {BS::bsMouseOver, BS::bsDown, plain, true, true},
        {BS::bsUp, BS::bsOptionSet, plain, false, true},
        {BS::bsUp, BS::bsDisabledUp, plain, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTButtonRepaintsOnChange(c.from, c.to, c.look, c.hot), c.repaint)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to) << " glyphs " << c.look.numGlyphs;
}

TEST_F(Button, StateChangeKeepsWhereHoverCameFromAndPaintsOnlyVisibleButtons)
{
    Host host;
    auto button = Make(host, false);
    button->StateChange(BS::bsDown);
    EXPECT_EQ(host.shows, 1);
    EXPECT_EQ(button->PreviousState(), BS::bsUp);
    button->StateChange(BS::bsDown);
    EXPECT_EQ(host.shows, 1); // no change
    button->StateChange(BS::bsMouseOver);
    EXPECT_EQ(button->PreviousState(), BS::bsUp); // hover always returns to up ...
    button->StateChange(BS::bsOptionSet);
    button->StateChange(BS::bsMouseOver);
    EXPECT_EQ(button->PreviousState(), BS::bsOptionSet); // ... except from the option state
    host.visible = false;
    button->StateChange(BS::bsDown);
    EXPECT_EQ(button->State(), BS::bsDown);
    // Five changes were accepted, yet only two painted. The last press was made while the button
    // was hidden: the state moved to bsDown but nothing was shown. State and painting are thus
    // separate, and a hidden button still tracks its state.
    EXPECT_EQ(host.shows, 2);

    // Refused changes: only the release's hover check gets through, as up.
    host.refuses = true;
    button->StateChange(BS::bsUp);
    EXPECT_EQ(button->State(), BS::bsDown);
}

TEST_F(Button, ReleasingAnInactiveMdiButtonLeavesItUp)
{
    Host host;
    // Three glyphs make up and hover look different, as the repaint table shows, so hover matters
    // for this button.
    host.look.numGlyphs = 3;
    auto button = Make(host, true);
    button->MouseDown(true, 5, 5);
    // Refusal begins only after the press, so the button is already down when the release arrives.
    // The release still delivers its click, but although the pointer is inside and hot tracking is
    // on, the button ends up instead of hovering and no hover timer is left running.
    host.refuses = true;
    button->MouseUp(5, 5);
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(button->State(), BS::bsUp);
    EXPECT_EQ(button->HoverTimer(), 0);
}

TEST_F(Button, PressMoveReleaseSequences)
{
    enum Kind { Down, RightDown, Move, Up };
    struct Step {
        Kind kind;
        int x, y;
    };
    struct Case {
        const char* name;
        bool hot, enabled;
        std::vector<Step> steps;
        int clicks;
        BS end;
    };
    // The button is 25 by 25, so 40 lies outside in either direction. A click needs a left press
    // and a release inside, wherever the pointer went in between. With hot tracking a release
    // inside ends in hover, because the pointer is still there; without it the same sequence ends
    // up.
    const Case cases[] = {
        {"press and release inside", false, true, {{Down, 5, 5}, {Up, 5, 5}}, 1, BS::bsUp},
        {"hot: hover, press, release",
         true,
         true,
         {{Move, 5, 5}, {Down, 5, 5}, {Up, 5, 5}},
         1,
         BS::bsMouseOver},
        {"drag off and release", false, true, {{Down, 5, 5}, {Move, 40, 5}, {Up, 40, 5}}, 0, BS::bsUp},
        {"hot: drag off and release",
         true,
         true,
         {{Move, 5, 5}, {Down, 5, 5}, {Move, 5, 40}, {Up, 5, 40}},
         0,
         BS::bsUp},
        {"drag off and back",
         false,
         true,
         {{Down, 5, 5}, {Move, 40, 5}, {Move, 6, 6}, {Up, 6, 6}},
         1,
         BS::bsUp},
        {"right edge is outside on release", false, true, {{Down, 5, 5}, {Up, 25, 5}}, 0, BS::bsUp},
        {"release without press", true, true, {{Move, 5, 5}, {Up, 5, 5}}, 0, BS::bsMouseOver},
        {"right button", false, true, {{RightDown, 5, 5}, {Up, 5, 5}}, 0, BS::bsUp},
        {"disabled", false, false, {{Down, 5, 5}, {Up, 5, 5}}, 0, BS::bsUp},
    };
    for (const Case& c : cases) {
        Host host;
        host.enabled = c.enabled;
        auto button = Make(host, c.hot);
        for (const Step& s : c.steps) {
            // The cursor position and the event coordinates are kept equal, because the engine can
            // learn the pointer's place from both: from the message and by asking the host.
            host.cursor = {s.x, s.y};
            switch (s.kind) {
            case Down:
            case RightDown:
                button->MouseDown(s.kind == Down, s.x, s.y);
                // Only an enabled left press has to show bsDown at once. For the right button and
                // the disabled button the end state and the click count are the check.
                if (s.kind == Down && c.enabled) {
                    EXPECT_EQ(button->State(), BS::bsDown) << c.name;
                }
                break;
            case Move:
                button->MouseMove(s.x, s.y);
                break;
            case Up:
                button->MouseUp(s.x, s.y);
                break;
            }
        }
        EXPECT_EQ(host.clicks, c.clicks) << c.name;
        EXPECT_EQ(button->State(), c.end) << c.name;
        // Holds for each sequence, including the drag that ends outside. A held flag left behind
        // would make later moves look like part of a press.
        EXPECT_FALSE(button->LeftButtonHeld()) << c.name;
    }
}

TEST_F(Button, HeldButtonRepeatsAfterTheDelayThenAtTheIntervalWhileDownOnly)
{
    Host host;
    auto button = Make(host, true);
    button->RepeatedClick = true;
    std::vector<int> at;
    // Stores the time of each click, so the test compares the whole schedule and not just the
    // number of clicks.
    host.onClick = [&] { at.push_back(now); };
    button->MouseMove(5, 5);
    button->MouseDown(true, 5, 5);
    Advance(1200);
    // The entry at 0 is the press itself, recorded before any tick. The next follows 500 ms later,
    // and from there the clicks come 100 ms apart, which is two ticks.
    EXPECT_EQ(at, (std::vector<int>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200}));

    // Off the button the repeat pauses; back on it goes on; the release adds none.
    at.clear();
    host.cursor = {40, 5};
    // The pointer leaves at 1200 and comes back at 1500. The return neither clicks at once nor
    // starts the 500 ms delay again: the next clicks fall at 1600 and 1700. The release at 1700
    // adds no click, and the 500 ms after it stay silent.
    button->MouseMove(40, 5);
    Advance(300);
    host.cursor = {5, 5};
    button->MouseMove(5, 5);
    Advance(200);
    button->MouseUp(5, 5);
    Advance(500);
    EXPECT_EQ(at, (std::vector<int>{1600, 1700}));
    EXPECT_EQ(button->RepeatTimer(), 0);
    EXPECT_EQ(button->State(), BS::bsMouseOver);
}

TEST_F(Button, GroupMembersReleaseEachOther)
{
    std::vector<Host*> parent;
    Host hostA, hostB;
    auto a = Make(hostA, true);
    auto b = Make(hostB, true);
    // Both engines exist before either joins the group, since a broadcast reaches every host in
    // the vector and uses its engine.
    for (Host* h : {&hostA, &hostB}) {
        h->group = &parent;
        parent.push_back(h);
    }
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    // A full click followed by the pointer leaving. Without the last two lines the button would
    // still hover, and the checks could not tell bsUp from bsOptionSet. VerifyMouseOver makes the
    // engine look at the cursor again without a mouse message.
    auto click = [](TXKTButtonEngine& e, Host& h) {
        h.cursor = {5, 5};
        e.MouseMove(5, 5);
        e.MouseDown(true, 5, 5);
        e.MouseUp(5, 5);
        h.cursor = {40, 40};
        e.VerifyMouseOver();
    };
    click(*a, hostA);
    EXPECT_TRUE(a->Pressed());
    EXPECT_EQ(a->State(), BS::bsOptionSet);
    click(*b, hostB);
    EXPECT_TRUE(b->Pressed());
    // The release of the first button comes by way of the second one's host: HostInformOptionSet
    // calls GroupPressed on every member with the shared group index.
    EXPECT_FALSE(a->Pressed());
    EXPECT_EQ(a->State(), BS::bsUp);
    EXPECT_EQ(hostB.clicks, 1);

    // Pressed without AllowAllUp: stays pressed, no click.
    click(*b, hostB);
    EXPECT_TRUE(b->Pressed());
    EXPECT_EQ(b->State(), BS::bsOptionSet);
    EXPECT_EQ(hostB.clicks, 1);
    // The rule holds for code as well as for the mouse: with AllowAllUp off, the pressed member
    // cannot be released directly, only by pressing another member.
    b->SetPressed(false);
    EXPECT_TRUE(b->Pressed());

    // AllowAllUp spreads to the group; then a click releases.
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    click(*b, hostB);
    EXPECT_FALSE(b->Pressed());
    EXPECT_EQ(b->State(), BS::bsUp);
    // Two clicks in three attempts: the first press and the final release. The attempt in between
    // changed nothing and so reported nothing.
    EXPECT_EQ(hostB.clicks, 2);

    // Outside a group nothing can be pressed.
    Host lone;
    auto c = Make(lone, true);
    c->SetPressed(true);
    EXPECT_FALSE(c->Pressed());
    EXPECT_EQ(lone.invalidates, 0);
}

TEST_F(Button, EnabledChangeShowsThePressedState)
{
    std::vector<Host*> parent;
    Host host;
    host.group = &parent;
    parent.push_back(&host);
    auto button = Make(host, true);
    button->SetGroupIndex(2);
    struct Case {
        bool pressed, enabled;
        BS state;
    };
    // The rows run in sequence on one button, so each starts from the state the previous one left.
    // Together they cover both disabled looks and the way back from each.
    const Case cases[] = {
        {true, false, BS::bsDisabledDown},
        {true, true, BS::bsOptionSet},
        {false, false, BS::bsDisabledUp},
        {false, true, BS::bsUp},
    };
    for (const Case& c : cases) {
        // Without this, SetPressed(false) in the third row would be ignored and the button would
        // stay pressed.
        button->SetAllowAllUp(true);
        button->SetPressed(c.pressed);
        host.enabled = c.enabled;
        // Taken after SetPressed, which may repaint on its own account, so that the comparison
        // counts the one repaint of EnabledChanged alone.
        const int invalidates = host.invalidates;
        button->EnabledChanged(c.enabled);
        EXPECT_EQ(button->State(), c.state);
        EXPECT_EQ(host.invalidates, invalidates + 1);
    }
}

TEST_F(Button, DisablingAHeldButtonKeepsTheDisabledLookOnRelease)
{
    Host host;
    auto button = Make(host, true);
    button->MouseMove(5, 5);
    button->MouseDown(true, 5, 5);
    host.enabled = false;
    button->EnabledChanged(false);
    // The pointer is still inside, so an enabled button would go to hover here. The release must
    // ask whether the button is enabled before it picks the next state, or the disabled look would
    // be lost.
    button->MouseUp(5, 5);
    EXPECT_EQ(button->State(), BS::bsDisabledUp);
}

TEST_F(Button, WatchdogReturnsToUpWhenThePointerLeftUnseen)
{
    Host host;
    auto button = Make(host, true);
    // Entering starts the hover timer. Its callback compares the cursor with the button, because a
    // pointer that moves away quickly may produce no leave message.
    button->PointerEntered();
    ASSERT_EQ(button->State(), BS::bsMouseOver);
    ASSERT_NE(button->HoverTimer(), 0);
    Advance(300); // the pointer stays
    EXPECT_EQ(button->State(), BS::bsMouseOver);
    host.cursor = {30, 5}; // left without a leave message
    // The timer does not look at every tick: the one at 350 ms leaves the state alone, and the one
    // at 400 ms finds the pointer gone.
    Advance(50);
    EXPECT_EQ(button->State(), BS::bsMouseOver);
    Advance(50);
    EXPECT_EQ(button->State(), BS::bsUp);
    EXPECT_EQ(button->HoverTimer(), 0);
    // The identifier being 0 shows that the engine forgot the timer; the empty pool shows that it
    // was also removed.
    EXPECT_EQ(pool.GetCount(), 0);

    // A seen leave returns to where hover came from.
    host.cursor = {5, 5};
    button->PointerEntered();
    button->PointerLeft();
    EXPECT_EQ(button->State(), BS::bsUp);
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST_F(Button, DropDownOpensFromTheComboPartOrTheWholeButton)
{
    struct Case {
        bool combo;
        int x;
        bool opens;
    };
    // On the 25 pixel wide button the combo part takes the right side: x = 12 still belongs to the
    // main part and clicks, while 14 and 24 open the menu. Without a combo part even x = 3 opens
    // it.
    const Case cases[] = {{false, 3, true}, {true, 14, true}, {true, 24, true}, {true, 12, false}};
    for (const Case& c : cases) {
        Host host;
        host.menu = true;
        auto button = Make(host, true);
        button->ComboPartActive = c.combo;
        host.cursor = {c.x, 5};
        button->MouseMove(c.x, 5);
        button->MouseDown(true, c.x, 5);
        button->MouseUp(c.x, 5);
        // A press either opens the menu or clicks, not both. The recorded state also proves that
        // the button showed bsDropDownOpen while the menu was up, and the later check that it went
        // back to hover.
        EXPECT_EQ(host.popupStates, c.opens ? std::vector<BS>{BS::bsDropDownOpen} : std::vector<BS>{}) << c.x;
        EXPECT_EQ(host.clicks, c.opens ? 0 : 1) << c.x;
        EXPECT_EQ(button->State(), BS::bsMouseOver) << c.x;
    }
}

TEST_F(Button, AcceleratorClicksTogglesOrOpensTheMenu)
{
    Host plain;
    auto a = Make(plain, true);
    // No pointer is involved, so the click must not depend on hover or on a preceding press.
    a->Accelerator();
    EXPECT_EQ(plain.clicks, 1);

    Host withMenu;
    withMenu.menu = true;
    auto b = Make(withMenu, true);
    b->Accelerator();
    EXPECT_EQ(withMenu.popupStates.size(), 1u);
    EXPECT_EQ(withMenu.clicks, 0);

    std::vector<Host*> parent;
    Host grouped;
    grouped.group = &parent;
    parent.push_back(&grouped);
    auto c = Make(grouped, true);
    c->SetGroupIndex(3);
    // In a group the accelerator acts like a mouse click: it presses the button and reports one
    // click.
    c->Accelerator();
    EXPECT_TRUE(c->Pressed());
    EXPECT_EQ(c->State(), BS::bsOptionSet);
    EXPECT_EQ(grouped.clicks, 1);
    c->Accelerator(); // pressed, AllowAllUp off: nothing
    EXPECT_TRUE(c->Pressed());
    EXPECT_EQ(grouped.clicks, 1);
}

TEST_F(Button, NoFreeTimerRaisesAndLeavesNoTimer)
{
    // Takes every identifier there is, so the engine's next request must fail. The null callbacks
    // are harmless because this test delivers no tick.
    for (int i = 0; i < TXKTTimerIdents::Slots; ++i)
        ASSERT_NE(idents.AddTimer(1000, nullptr), 0);
    Host host;
    auto button = Make(host, true);
    try {
        button->PointerEntered();
        FAIL() << "no error";
    } catch (const EOutOfResources& error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_EQ(button->HoverTimer(), 0);

    button->RepeatedClick = true;
    // The repeat timer fails in the same way as the hover timer. Both identifiers must stay 0
    // after the exception, since any other value would stand for a timer the engine does not own.
    EXPECT_THROW(button->MouseDown(true, 5, 5), EOutOfResources);
    EXPECT_EQ(button->RepeatTimer(), 0);
}

TEST_F(Button, DestroyedButtonLeavesNoTimers)
{
    Host host;
    auto button = Make(host, true);
    button->RepeatedClick = true;
    button->MouseMove(5, 5);
    button->MouseDown(true, 5, 5);
    // Leaving and returning while the button is held makes the engine stop and start its timers,
    // so the destructor is tested after such a restart and not only after a first start.
    button->MouseMove(40, 5);
    button->MouseMove(5, 5);
    ASSERT_GT(pool.GetCount(), 0);
    button.reset();
    // A timer that outlived its engine would call into a destroyed object at the next tick.
    EXPECT_EQ(pool.GetCount(), 0);
}

} // namespace
