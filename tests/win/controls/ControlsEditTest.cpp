// The edit engine in a form, driven by posted keys and mouse messages: the
// selection with Shift, line breaks under the cursor keys, drag-moving of
// selected text, the auto-scroll timer, the context menu, the shared
// insert mode, the themed content rectangle and the edit messages.

#include "runtime/Clipboard.h"
#include "windowing/Form.h"
#include "win/support/MessagePump.h"
#include "win/controls/ThemeRecording.h"
#include "runtime/ThreadTimer.h"
#include "app/ControlSetStartup.h"
#include "app/TimerService.h"
#include "edit/Xktbaseedit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The condition is never met, so messages are handled until the time limit of 50 runs out. Posted
// messages have no effect before this, which is why the helpers below end with it.
void Pump()
{
    PumpUntil([] { return false; }, 50);
}

TXKTStartupSeams WithoutStyles()
{
    TXKTStartupSeams seams;
    // The control set starts with a library that offers no styles, so the tests run unthemed until
    // one of them replaces the style table.
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

FormParams EditFormParams()
{
    FormParams params;
    params.className = L"TEditTestForm";
    params.caption = "Edit";
    params.width = 360;
    params.height = 200;
    return params;
}

// One row of 8-pixel characters from the text rectangle's left.
class TRowEdit : public TXKTBaseEdit {
public:
    static constexpr int kCharWidth = 8;
    using TXKTBaseEdit::TextRect;
    using TXKTBaseEdit::TXKTBaseEdit;
    // A log of the engine's redraw requests: -1 for a whole new text, otherwise the position to
    // draw from. Its size shows whether a key caused any drawing.
    std::vector<std::int32_t> draws;

    // The inverse of CalcMousePos. Positions count from 1, and the extra pixel puts the point
    // inside the cell: position 3 gives left + 17, and 17 / 8 + 1 is 3 again.
    int XOf(std::int32_t position) const { return TextRect().left + (position - 1) * kCharWidth + 1; }

protected:
    // Columns and rows count from 0, unlike positions, which count from 1.
    std::int32_t CalcMouseCol(int x) override { return (x - TextRect().left) / kCharWidth; }
    std::int32_t CalcMouseRow(int y) override { return y / 16; }
    std::int32_t CalcMousePos(POINT point) override
    {
        // The upper limit is one past the last character, the place behind the text. The
        // characters of a line break take up cells like the others, since everything lies in one
        // row.
        return std::clamp<std::int32_t>((point.x - TextRect().left) / kCharWidth + 1, 1, GetLength() + 1);
    }
    void SetCaret() override {}
    void SetNewText() override { draws.push_back(-1); }
    void GetNewText() override {}
    void DrawText(std::int32_t position) override { draws.push_back(position); }
};

class Edit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The insert mode is shared by all engines and outlives a single edit, so each test has to
        // start from a known value.
        XKTSetEditMode(1u << emInsert);
        edit.SetBounds(10, 10, 200, 24);
        edit.SetTimerService(&timers);
        // The form is shown and brought forward before the edit gets the focus, and the pump lets
        // the resulting messages be handled before a test begins.
        form.Show();
        SetForegroundWindow(form.Handle());
        SetFocus(edit.Handle());
        Pump();
    }
    void TearDown() override
    {
        // The key state belongs to the thread, so a Shift still held here would reach into the
        // next test.
        SetKeys({});
        edit.SetTimerService(nullptr);
    }

    // The thread's key state: these keys down, the others up.
    static void SetKeys(std::initializer_list<int> down)
    {
        BYTE state[256] = {};
        // The high bit marks a key as down. Posting a key message does not change this state, so
        // modifiers have to be set here for the handlers to see them.
        for (int key : down)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    void Key(WORD key, std::initializer_list<int> down = {})
    {
        // The state is set before posting because the handler reads it when the message is pumped.
        SetKeys(down);
        PostMessageW(edit.Handle(), WM_KEYDOWN, key, 1);
        // The top two bits say that the key was down before and is now being released; the low
        // word is the repeat count.
        PostMessageW(edit.Handle(), WM_KEYUP, key, 0xC0000001);
        Pump();
    }
    // A typed character; with Shift held, the key event that sets the shared Shift bit comes first.
    void Type(char c, bool shift = false)
    {
        SetKeys(shift ? std::initializer_list<int>{VK_SHIFT} : std::initializer_list<int>{});
        if (shift)
            PostMessageW(edit.Handle(), WM_KEYDOWN, VK_SHIFT, 1);
        // Without the cast a character above 127 would be sign-extended into a wrong key code.
        PostMessageW(edit.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
        Pump();
    }
    void Mouse(UINT message, std::int32_t position, WPARAM keys)
    {
        // y = 5 lies in the first row; the column is derived from the position.
        PostMessageW(edit.Handle(), message, keys, MAKELPARAM(edit.XOf(position), 5));
        Pump();
    }
    static bool InsertModeOn() { return (XKTGetEditMode() & (1u << emInsert)) != 0; }
    void Start(const std::string& text, std::int32_t cursor)
    {
        edit.SetText(text);
        edit.SetCursorPos(cursor);
    }

    // Members are built in this order and destroyed in reverse: the pool, the identifiers and the
    // timers each refer to the one before, and the form goes before the timers its edit uses.
    TXKTControlSet set{WithoutStyles()};
    TXKTTimerPool pool{nullptr, 50};
    TXKTTimerIdents idents{pool};
    XKTPoolTimers timers{idents};
    TForm form{nullptr, "Form", EditFormParams()};
    TRowEdit& edit = TComponent::Create<TRowEdit>(form, &form, "Edit");
};

TEST_F(Edit, Defaults)
{
    EXPECT_EQ(edit.Height(), 24);
    // Created without SetBounds, so it shows the engine's own height, whereas the fixture's edit
    // has the 24 it was given.
    TRowEdit& fresh = TComponent::Create<TRowEdit>(form, &form, "Fresh", 5, 100);
    EXPECT_EQ(fresh.Height(), 21);
    EXPECT_EQ(fresh.Color(), clWhite);
    EXPECT_EQ(fresh.Cursor(), crIBeam);
    EXPECT_TRUE(fresh.TabStop());
    EXPECT_EQ(fresh.ControlStyle() & csAcceptsControls, 0u);
    EXPECT_EQ(fresh.Bevel().Mode(), TXKTBevelMode::bmWindows);
    EXPECT_EQ(fresh.CursorPos(), 1);
    // A new edit already reports that it can undo, so the answer does not mean that something was
    // typed.
    EXPECT_TRUE(fresh.CanUndo());
    EXPECT_FALSE(fresh.CanRedo());
    // These two bits keep a dialog from using the arrow keys and characters for its own
    // navigation.
    const LRESULT code = SendMessageW(fresh.Handle(), WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(Edit, ShiftRightExtendsTypedCapitalDoesNot)
{
    Start("abcdef", 2);
    Key(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(edit.SelLength(), 1);
    Key(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(edit.SelLength(), 2);
    EXPECT_EQ(edit.GetSelText(), "bc");

    // The two extensions left the cursor at 4. A plain Right drops the selection and still moves
    // one further, to 5, where the capital is then inserted.
    Key(VK_RIGHT);
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_EQ(edit.CursorPos(), 5);
    Type('X', true);
    EXPECT_EQ(edit.TextRef(), "abcdXef");
    EXPECT_EQ(edit.SelLength(), 0) << "a capital typed with Shift does not select";
    EXPECT_EQ(edit.CursorPos(), 6);
}

TEST_F(Edit, CursorKeysAndBackspaceKeepLineBreaksWhole)
{
    // The characters count a = 1, b = 2, CR = 3, LF = 4, c = 5. Position 4, between CR and LF,
    // must not be reached by a key.
    Start("ab\r\ncd", 5);
    Key(VK_LEFT);
    EXPECT_EQ(edit.CursorPos(), 3) << "Left right after CR LF lands before it";
    Key(VK_RIGHT);
    EXPECT_EQ(edit.CursorPos(), 5);
    Key(VK_BACK);
    EXPECT_EQ(edit.TextRef(), "abcd") << "Backspace takes both characters";
    EXPECT_EQ(edit.CursorPos(), 3);

    edit.SetCursorPos(1);
    // The text alone would not show a needless redraw, so the number of draw requests is compared
    // as well.
    const std::size_t draws = edit.draws.size();
    Key(VK_BACK);
    EXPECT_EQ(edit.TextRef(), "abcd");
    EXPECT_EQ(edit.draws.size(), draws) << "Backspace at 1 does nothing at all";

    Key(VK_END);
    EXPECT_EQ(edit.CursorPos(), 5);
    Key(VK_HOME, {VK_CONTROL});
    EXPECT_EQ(edit.CursorPos(), 1);
    Key(VK_DELETE);
    EXPECT_EQ(edit.TextRef(), "bcd");
    // Read-only has to stop both ways of changing the text, the key message and the typed
    // character.
    edit.SetReadOnly(true);
    Key(VK_DELETE);
    Type('z');
    EXPECT_EQ(edit.TextRef(), "bcd");
}

TEST_F(Edit, InsertKeyTogglesOverwriteForEveryEngine)
{
    TRowEdit& other = TComponent::Create<TRowEdit>(form, &form, "Other", 10, 60);
    other.SetText("xyz");
    Start("abc", 1);
    Key(VK_INSERT);
    Type('Q');
    EXPECT_EQ(edit.TextRef(), "Qbc");
    other.SetCursorPos(1);
    // TypeChar is called directly because the posted keys go to the focused edit of the fixture.
    // The mode was switched there, yet it applies here.
    other.TypeChar('Q');
    EXPECT_EQ(other.TextRef(), "Qyz") << "the other engine overwrites too";
    // The second press returns to inserting: R goes in at position 2, behind the Q, and b stays.
    Key(VK_INSERT);
    Type('R');
    EXPECT_EQ(edit.TextRef(), "QRbc");
}

TEST_F(Edit, ClipboardKeys)
{
    Start("hello world", 1);
    edit.SetSelStart(1);
    edit.SetSelLength(5);
    Key('C', {VK_CONTROL});
    std::string clip;
    ASSERT_TRUE(ClipboardText(clip));
    EXPECT_EQ(clip, "hello");
    Key(VK_END);
    Key('V', {VK_CONTROL});
    EXPECT_EQ(edit.TextRef(), "hello worldhello");

    // Characters 6 to 11 are " world". Cutting them leaves the cursor at 6, so the paste below
    // restores the earlier text.
    edit.SetSelStart(6);
    edit.SetSelLength(6);
    Key('X', {VK_CONTROL});
    EXPECT_EQ(edit.TextRef(), "hellohello");
    ASSERT_TRUE(ClipboardText(clip));
    EXPECT_EQ(clip, " world");
    Key(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(edit.TextRef(), "hello worldhello") << "Shift+Insert pastes";

    edit.SetSelStart(1);
    edit.SetSelLength(2);
    Key(VK_INSERT, {VK_CONTROL});
    ASSERT_TRUE(ClipboardText(clip));
    EXPECT_EQ(clip, "he") << "Ctrl+Insert copies";
    // Copying left "he" selected, so this cut takes the same two characters.
    Key(VK_DELETE, {VK_SHIFT});
    EXPECT_EQ(edit.TextRef(), "llo worldhello") << "Shift+Delete cuts";
    EXPECT_TRUE(InsertModeOn()) << "Insert with a modifier leaves the mode";

    // With key editing off, pasting and typing are ignored, but Ctrl+A still selects all 14
    // characters.
    edit.SetAllowKeyEditing(false);
    Key('V', {VK_CONTROL});
    Type('z');
    EXPECT_EQ(edit.TextRef(), "llo worldhello");
    Key('A', {VK_CONTROL});
    EXPECT_EQ(edit.SelLength(), 14) << "selecting is no edit";
}

TEST_F(Edit, DraggedSelectionMovesAndDropInsideOnlyClears)
{
    Start("one two three", 1);
    edit.SetSelStart(5);
    edit.SetSelLength(4); // "two "
    // Position 6 lies inside the selection 5 to 8, so the press starts a drag instead of a new
    // selection.
    Mouse(WM_LBUTTONDOWN, 6, MK_LBUTTON);
    EXPECT_TRUE(edit.TextDragging());
    EXPECT_EQ(edit.SelLength(), 4);
    Mouse(WM_MOUSEMOVE, 14, MK_LBUTTON);
    EXPECT_EQ(edit.SelLength(), 4) << "the selection stays while dragging";
    Mouse(WM_LBUTTONUP, 14, 0);
    EXPECT_FALSE(edit.TextDragging());
    EXPECT_EQ(edit.TextRef(), "one threetwo ");
    // The drop at 14 was measured with the dragged text still in place. Removing its 4 characters
    // moves the target to 10, where the moved text now starts.
    EXPECT_EQ(edit.CursorPos(), 10);

    edit.SetSelStart(1);
    edit.SetSelLength(3);
    // Both the press and the drop fall within characters 1 to 3, so nothing moves; the selection
    // is dropped and the cursor stays at the drop position.
    Mouse(WM_LBUTTONDOWN, 2, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 3, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 3, 0);
    EXPECT_EQ(edit.TextRef(), "one threetwo ") << "dropped inside itself";
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_EQ(edit.SelStart(), 3);
}

TEST_F(Edit, MouseSelectsAndTheAutoScrollTimerLivesWhileThePressLasts)
{
    Start("abcdefghij", 1);
    Mouse(WM_LBUTTONDOWN, 3, MK_LBUTTON);
    EXPECT_EQ(edit.CursorPos(), 3);
    ASSERT_TRUE(edit.AutoScrollTimerRunning());
    EXPECT_EQ(pool.GetCount(), 1);
    // The selection runs from the press at 3 up to, but not including, position 7: "cdef".
    Mouse(WM_MOUSEMOVE, 7, MK_LBUTTON);
    EXPECT_EQ(edit.SelStart(), 3);
    EXPECT_EQ(edit.SelLength(), 4);
    // Every fourth tick of 50 ms applies the pointer's place again and keeps the selection.
    int applied = 0;
    edit.OnCursorPosChanged = [&](TObject&) { ++applied; };
    for (int i = 0; i < 3; ++i)
        pool.Tick();
    EXPECT_EQ(applied, 0);
    pool.Tick();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(edit.GetSelText(), "cdef");
    // The handler refers to a local counter and would count the moves that follow.
    edit.OnCursorPosChanged = nullptr;
    Mouse(WM_MOUSEMOVE, 9, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(edit.CursorPos(), 7) << "moves with a key held do not select";
    Mouse(WM_LBUTTONUP, 9, 0);
    EXPECT_FALSE(edit.AutoScrollTimerRunning());
    EXPECT_EQ(pool.GetCount(), 0);

    // This message waits in the queue until the pump below, so both double clicks are handled with
    // the text "alpha beta". The first falls in "alpha", the second in "beta", and the later one
    // decides the selection.
    PostMessageW(edit.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(edit.XOf(2), 5));
    edit.SetText("alpha beta");
    edit.SetCursorPos(8);
    PostMessageW(edit.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(edit.XOf(8), 5));
    Pump();
    EXPECT_EQ(edit.GetSelText(), "beta");
    Mouse(WM_LBUTTONUP, 8, 0);
}

// The captions and enabled states of the open context menu.
std::vector<std::pair<std::string, bool>> ReadOpenMenu()
{
    std::vector<std::pair<std::string, bool>> items;
    // This is the window class Windows uses for popup menus; if none is open, the list stays
    // empty.
    HWND window = FindWindowW(L"#32768", nullptr);
    if (window == nullptr)
        return items;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char caption[64] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING | MIIM_STATE | MIIM_FTYPE;
        info.dwTypeData = caption;
        info.cch = sizeof(caption);
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        const bool separator = (info.fType & MFT_SEPARATOR) != 0;
        // Separators read as disabled; only the items' states count.
        items.emplace_back(separator ? "-" : caption, separator || (info.fState & MFS_DISABLED) == 0);
    }
    return items;
}

TEST_F(Edit, ContextMenuItemsFollowTheState)
{
    using Items = std::vector<std::pair<std::string, bool>>;
    std::vector<Items> shown;
    // An open menu runs its own message loop, so the test cannot go on until it closes. The timer
    // reads the menu from within that loop, and EndMenu, which acts on the calling thread's menu,
    // ends it.
    TThreadTimer reader(
        [&] {
            if (FindWindowW(L"#32768", nullptr) == nullptr)
                return;
            shown.push_back(ReadOpenMenu());
            EndMenu();
        },
        50);
    auto popup = [&] {
        reader.Start();
        PostMessageW(edit.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(20, 5));
        // The wait ends with the first reading; the limit keeps a menu that does not appear from
        // blocking the test.
        PumpUntil([&] { return !reader.Running() || !shown.empty(); }, 3000);
        Pump();
        reader.Stop();
    };

    // The clipboard must hold text for Insert to be enabled in the first menu.
    ASSERT_TRUE(CopyTextToClipboard("clip"));
    Start("abc", 1);
    edit.SetSelStart(1);
    edit.SetSelLength(2);
    popup();
    ASSERT_EQ(shown.size(), 1u);
    const Items full{{"&Undo", true},   {"-", true},       {"&Cut", true}, {"&Copy", true},
                     {"&Insert", true}, {"&Delete", true}, {"-", true},    {"Select all", true}};
    EXPECT_EQ(shown[0], full);

    // No selection, read-only and an empty undo buffer together disable everything but "Select
    // all". Insert goes too, although the clipboard still holds its text.
    edit.SetSelLength(0);
    edit.SetReadOnly(true);
    edit.EmptyUndoBuffer();
    shown.clear();
    popup();
    ASSERT_EQ(shown.size(), 1u);
    const Items readOnly{{"&Undo", false},   {"-", true},        {"&Cut", false}, {"&Copy", false},
                         {"&Insert", false}, {"&Delete", false}, {"-", true},     {"Select all", true}};
    EXPECT_EQ(shown[0], readOnly);
}

TEST_F(Edit, EditMessages)
{
    Start("hello world", 1);
    // The messages count from 0 with the end excluded, the engine from 1: 6 to 11 is "world",
    // which starts at position 7.
    SendMessageW(edit.Handle(), EM_SETSEL, 6, 11);
    EXPECT_EQ(edit.GetSelText(), "world");
    DWORD start = 0, end = 0;
    const LRESULT both = SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                      reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 6u);
    EXPECT_EQ(end, 11u);
    EXPECT_EQ(both, MAKELRESULT(6, 11));
    SendMessageW(edit.Handle(), EM_SETSEL, 0, -1);
    EXPECT_EQ(edit.SelLength(), 11);
    SendMessageW(edit.Handle(), EM_SETSEL, 5, 2);
    EXPECT_EQ(edit.GetSelText(), "llo") << "the ends in either order";
    SendMessageW(edit.Handle(), EM_SETSEL, 6, 99);
    EXPECT_EQ(edit.GetSelText(), "world") << "no further than the text";

    // The buffer's first word limits the copy.
    char buffer[16];
    // The filler shows where the copy stops: EM_GETLINE adds no terminating zero, so the character
    // behind the fifth must survive.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const WORD size = 5;
    std::memcpy(buffer, &size, sizeof(size));
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 6), "hello#") << "the sentinel behind stays";

    EXPECT_EQ(SendMessageW(edit.Handle(), WM_GETTEXTLENGTH, 0, 0), 11);
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLINECOUNT, 0, 0), 1);
    // 12 leaves room for exactly one more character, the "x" put in front further down.
    SendMessageW(edit.Handle(), EM_LIMITTEXT, 12, 0);
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0), 12);

    // y = 40 gives row 40 / 16 = 2, and position 4 is column 3 counted from 0.
    const LRESULT at = SendMessageW(edit.Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(edit.XOf(4), 40));
    EXPECT_EQ(LOWORD(at), 2) << "the row from y";
    EXPECT_EQ(HIWORD(at), 3) << "the column from x";

    // An empty selection at the start turns the replacement into an insertion.
    SendMessageW(edit.Handle(), EM_SETSEL, 0, 0);
    SendMessageW(edit.Handle(), EM_REPLACESEL, 1, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(edit.TextRef(), "xhello world");
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_GETMODIFY, 0, 0), 1);
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_CANUNDO, 0, 0), 1);
    // The result is 0 although the undo worked, so it must not be read as a failure.
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_UNDO, 0, 0), 0) << "the last record is gone";
    EXPECT_EQ(edit.TextRef(), "hello world");
    SendMessageW(edit.Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("y"));
    EXPECT_TRUE(edit.UndoBuffer().isEmpty()) << "a replacement that cannot be undone";
    EXPECT_EQ(SendMessageW(edit.Handle(), EM_SETREADONLY, 1, 0), 1);
    EXPECT_TRUE(edit.ReadOnly());
    SendMessageW(edit.Handle(), EM_SETMODIFY, 0, 0);
    EXPECT_FALSE(edit.Modified());
}

// The recording table with a content rectangle 3 pixels inside.
struct ContentRect {
    // A plain function pointer cannot capture anything, so the states are kept in a static that
    // the test clears and reads.
    static inline std::vector<int> states;
};
HRESULT WINAPI FakeContentRect(HTHEME, HDC, int part, int state, LPCRECT bounds, LPRECT content)
{
    // Only the states asked for part 1 are recorded, but the 3 pixel inset applies to every part.
    if (part == 1)
        ContentRect::states.push_back(state);
    *content = RECT{bounds->left + 3, bounds->top + 3, bounds->right - 3, bounds->bottom - 3};
    return S_OK;
}

TEST_F(Edit, ThemedInnerRectIsTheEditContentRectangle)
{
    TXKTXPStyles table = RecordingStyleTable();
    table.GetThemeBackgroundContentRect = &FakeContentRect;
    set.Styles().Replace(table);
    set.Application().SetXPThemeSupport(true);
    ASSERT_TRUE(edit.UseXP());
    // Switching the theme on may have asked for rectangles already; those states are dropped.
    ContentRect::states.clear();

    // Each WM_SIZE sent by hand makes the edit ask for its rectangle again, so the last recorded
    // state reflects the current focus and flags.
    SendMessageW(edit.Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(edit.InnerRect().left, 3);
    EXPECT_EQ(edit.InnerRect().right, edit.ClientWidth() - 3);
    EXPECT_EQ(edit.TextRect().left, 4);
    EXPECT_EQ(ContentRect::states.back(), 5) << "focused";

    SetFocus(form.Handle());
    Pump();
    SendMessageW(edit.Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(ContentRect::states.back(), 1) << "normal";
    edit.SetReadOnly(true);
    SendMessageW(edit.Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(ContentRect::states.back(), 6) << "read-only";
    // The edit is still read-only here, so this also shows that disabled takes precedence.
    edit.SetEnabled(false);
    SendMessageW(edit.Handle(), WM_SIZE, 0, 0);
    EXPECT_EQ(ContentRect::states.back(), 4) << "disabled";
}

TEST_F(Edit, SelectionShowsWhileFocusedOrWithHideSelectionOff)
{
    Start("abc", 1);
    EXPECT_TRUE(edit.SelectionShown());
    SetFocus(form.Handle());
    Pump();
    EXPECT_FALSE(edit.SelectionShown());
    // Index 0 is HideSelection and index 4, used below, is AutoSelect.
    edit.SetBoolean(0, false);
    EXPECT_TRUE(edit.SelectionShown()) << "HideSelection off";
    edit.SetBoolean(0, true);
    edit.SetBoolean(4, true);
    // Entering is what triggers AutoSelect, so the flag is set while the form has the focus.
    SetFocus(edit.Handle());
    Pump();
    EXPECT_EQ(edit.SelLength(), 3) << "AutoSelect selects all on entry";
    // The bitmap exists while the edit has the focus, so its pointer must not be kept beyond that.
    EXPECT_NE(edit.BackgroundBitmap(), nullptr);
    SetFocus(form.Handle());
    Pump();
    EXPECT_EQ(edit.BackgroundBitmap(), nullptr) << "freed on exit";
}

} // namespace
