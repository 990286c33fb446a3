// The edit engine's text model: line breaks kept whole, overwrite, undo and
// redo, MaxLength, words, search and replace, mouse and drag selection.

#include "edit/Xktbaseedit_text.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Stands in for the window around the text engine. The overridden hooks take their input from
// public fields (insert mode, Shift state, scripted answers) and record what the engine reports,
// so a test sets the fields, calls the engine and then inspects the records. Positions are
// 1-based, and the end of the text is its length plus one.
class TestText : public XKTEditText {
public:
    // SetText runs in the constructor body, when the recording fields below are already built, so
    // hooks called from it can safely write to them.
    explicit TestText(const std::string& text = {}) { SetText(text); }

    bool insert = true;
    // Stays set until the test or the engine's ReleaseShift call clears it, so one assignment
    // covers several steps.
    bool shift = false;
    std::deque<bool> yesNo;               // answers, front first; none left: No
    std::deque<XKTReplaceAnswer> replies; // none left: Cancel
    std::vector<std::string> questions;
    std::vector<std::int32_t> changedAt;
    // Positions handed to DrawText; the update test expects -1 for the redraw after an unpaired
    // EndUpdate.
    std::vector<std::int32_t> draws;
    int modifiedEvents = 0;

    // Puts the cursor at `position` with no selection.
    void At(std::int32_t position)
    {
        // The cursor moves first and the selection start is read back from it, so the two agree
        // even if the engine settles on another position than the one asked for. Setting the
        // length last drops whatever the move itself selected, for instance with Shift down.
        SetCursorPos(position);
        SetSelStart(cursor());
        SetSelLength(0);
    }
    void Select(std::int32_t start, std::int32_t length)
    {
        SetSelStart(start);
        SetSelLength(length);
    }
    std::int32_t cursor() const { return CursorPos(); }

protected:
    void DrawText(std::int32_t position) override { draws.push_back(position); }
    void SetCaret() override {}
    void SetNewText() override {}
    void GetNewText() override {}
    bool InsertMode() const override { return insert; }
    bool ShiftDown() const override { return shift; }
    void ReleaseShift() override { shift = false; }
    bool AskYesNo(const std::string& title, const std::string& text) override
    {
        // The question is recorded before the answer is looked up, so questions that fall back to
        // No are counted as well.
        questions.push_back(title + ": " + text);
        // Calling front() on an empty deque is undefined, so running out of answers needs its own
        // branch.
        if (yesNo.empty())
            return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    XKTReplaceAnswer AskReplace(bool withAll) override
    {
        // The recorded text shows whether the engine offered the All choice.
        questions.push_back(withAll ? "Replace? (all)" : "Replace?");
        if (replies.empty())
            return XKTReplaceAnswer::Cancel;
        const XKTReplaceAnswer answer = replies.front();
        replies.pop_front();
        return answer;
    }
    void DoTextChangedAt(std::int32_t at) override { changedAt.push_back(at); }
    void DoModified() override { ++modifiedEvents; }
};

TEST(EditText, LineBreaksStayWholeAndOverwriteReplacesOneCharacter)
{
    // In the sample text a and b are 1 and 2, the CR is 3, the LF is 4, c and d are 5 and 6, and 7
    // is the end. An edit touching either half of the line break has to treat 3 and 4 as one unit.
    struct Case {
        const char* name;
        bool insert;
        std::int32_t selStart, selLength;
        const char* typed;
        const char* expected;
        std::int32_t cursor;
    };
    // Take the row that overwrites on the LF: the edit starts at 4, is moved back to 3, removes
    // both 3 and 4 and puts x there, which leaves the cursor at 4. The last row selects b and the
    // CR, and the range grows by one to include the LF.
    const Case cases[] = {
        {"lone CR deleted", true, 3, 1, "", "abcd", 3},
        {"lone LF deleted", true, 4, 1, "", "abcd", 3},
        {"typing on the LF goes before the CR", true, 4, 0, "x", "abx\r\ncd", 4},
        {"insert at the end", true, 7, 0, "x", "ab\r\ncdx", 8},
        {"overwrite one character", false, 1, 0, "x", "xb\r\ncd", 2},
        {"overwrite a line break", false, 3, 0, "x", "abxcd", 4},
        {"overwrite on the LF takes the pair", false, 4, 0, "x", "abxcd", 4},
        {"overwrite at the end overwrites nothing", false, 7, 0, "x", "ab\r\ncdx", 8},
        {"overwrite replaces a selection only", false, 1, 2, "x", "x\r\ncd", 2},
        {"selection ending on CR takes the LF", true, 2, 2, "", "acd", 2},
    };
    for (const Case& c : cases) {
        TestText edit("ab\r\ncd");
        edit.insert = c.insert;
        // Select doesn't set the cursor itself, so it is placed at the start of the range first.
        edit.At(c.selStart);
        edit.Select(c.selStart, c.selLength);
        edit.SetSelText(c.typed);
        EXPECT_EQ(edit.TextRef(), c.expected) << c.name;
        EXPECT_EQ(edit.cursor(), c.cursor) << c.name;
        EXPECT_EQ(edit.SelLength(), 0) << c.name;
        EXPECT_EQ(edit.SelStart(), edit.cursor()) << c.name;
    }
}

TEST(EditText, KeyStepsOverLineBreaks)
{
    TestText edit("ab\r\ncd");
    // Position 5 is the c just after the line break, so one step left has to skip both 4 and 3's
    // far side to reach 3.
    edit.At(5);
    edit.StepLeft();
    EXPECT_EQ(edit.cursor(), 3) << "Left after a line break lands before it";
    edit.StepRight();
    EXPECT_EQ(edit.cursor(), 5) << "Right from the CR lands after the LF";

    edit.DeleteBack();
    EXPECT_EQ(edit.TextRef(), "abcd") << "Backspace after a line break deletes the pair";
    EXPECT_EQ(edit.cursor(), 3);

    edit.At(1);
    edit.DeleteBack();
    EXPECT_EQ(edit.TextRef(), "abcd");
    // The one record is the line break removed above, so deleting a pair counts as a single step.
    EXPECT_EQ(edit.UndoBuffer().Count(), 1) << "Backspace at 1 records nothing";

    edit.At(5);
    edit.DeleteForward();
    EXPECT_EQ(edit.TextRef(), "abcd") << "Delete at the end";
    edit.At(2);
    edit.DeleteForward();
    EXPECT_EQ(edit.TextRef(), "acd");
}

TEST(EditText, UndoRestoresAndSelectsRedoReapplies)
{
    TestText edit("hello world");
    edit.Select(7, 5);
    edit.SetSelText("there");
    ASSERT_EQ(edit.TextRef(), "hello there");
    // The text has 11 characters, so 12 is the position after the last one and the edit appends.
    edit.At(12);
    edit.SetSelText("!");
    ASSERT_EQ(edit.TextRef(), "hello there!");

    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "hello there");
    // Replacing a selection is one undo step: this single call removes "there" and brings back
    // "world".
    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "hello world");
    EXPECT_EQ(edit.SelStart(), 7);
    EXPECT_EQ(edit.SelLength(), 5) << "the restored text is selected";
    EXPECT_EQ(edit.GetSelText(), "world");
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_TRUE(edit.CanRedo());

    edit.Redo();
    EXPECT_EQ(edit.TextRef(), "hello there");
    EXPECT_EQ(edit.GetSelText(), "there");
    EXPECT_TRUE(edit.CanUndo());
    // Two edits were undone and one redone, so the "!" is still waiting to be redone.
    EXPECT_TRUE(edit.CanRedo());

    edit.At(1);
    edit.SetSelText(">");
    EXPECT_FALSE(edit.CanRedo()) << "a new edit empties the redo history";
    EXPECT_TRUE(edit.RedoBuffer().isEmpty());
    // With the history empty, Redo must leave the text as it is.
    edit.Redo();
    EXPECT_EQ(edit.TextRef(), ">hello there");
}

TEST(EditText, UndoPutsBackWholeLineBreaksAndOverwrittenText)
{
    TestText edit("ab\r\ncd");
    edit.At(5);
    edit.DeleteBack();
    ASSERT_EQ(edit.TextRef(), "abcd");
    // Switched before the undo on purpose: if the restored line break were typed in overwrite
    // mode, it would replace characters that follow it instead of pushing them right.
    edit.insert = false;
    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "ab\r\ncd") << "undo in overwrite mode inserts";

    // The overwritten a was never selected, so the edit has to record it along with the X for Undo
    // to restore it. Redo must then take out that same a again and not just insert the X.
    edit.At(1);
    edit.SetSelText("X");
    ASSERT_EQ(edit.TextRef(), "Xb\r\ncd");
    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "ab\r\ncd");
    edit.Redo();
    EXPECT_EQ(edit.TextRef(), "Xb\r\ncd");
}

TEST(EditText, SetTextKeepsHistoryAndModified)
{
    TestText edit("abc");
    edit.SetSelText("x");
    ASSERT_TRUE(edit.Modified());
    EXPECT_EQ(edit.modifiedEvents, 1);
    // Replacing the whole text is not an edit: it adds no undo record, leaves the modified flag
    // alone and puts the cursor back at 1. The count of 1 below comes from the typed x alone, so
    // the SetText in the constructor wasn't recorded either.
    edit.SetText("new text");
    EXPECT_TRUE(edit.Modified());
    EXPECT_EQ(edit.UndoBuffer().Count(), 1);
    EXPECT_EQ(edit.cursor(), 1);

    edit.SetMaxLength(5);
    edit.SetText("0123456789");
    EXPECT_EQ(edit.TextRef(), "01234") << "SetText cuts to MaxLength";
}

TEST(EditText, UpdateBracketHoldsChangeReports)
{
    TestText edit("abc");
    edit.BeginUpdate();
    edit.At(4);
    // Moving the cursor may already have drawn something, so the list is emptied to leave only
    // what the edit and the EndUpdate calls cause.
    edit.draws.clear();
    edit.SetSelText("d");
    EXPECT_TRUE(edit.changedAt.empty()) << "no report while locked";
    edit.EndUpdate();
    EXPECT_TRUE(edit.draws.empty()) << "a balanced bracket draws nothing";
    edit.EndUpdate();
    EXPECT_EQ(edit.draws, std::vector<std::int32_t>{-1}) << "EndUpdate without a bracket redraws";
    // The d went in at 4, so this e goes in at 5, which is the position reported. It also shows
    // that the surplus EndUpdate didn't upset the lock: reports arrive again.
    edit.SetSelText("e");
    EXPECT_EQ(edit.changedAt, std::vector<std::int32_t>{5});
}

TEST(EditText, TooLongInsertIsDroppedWhole)
{
    TestText edit("abc");
    edit.SetMaxLength(5);
    edit.At(4);
    // Three characters plus three would make six, over the limit of five, so nothing is inserted,
    // where SetText would have cut the text. The two characters tried next fit exactly.
    edit.SetSelText("xyz");
    EXPECT_EQ(edit.TextRef(), "abc");
    edit.SetSelText("xy");
    EXPECT_EQ(edit.TextRef(), "abcxy");
    // The text is already full here. The limit applies to the length after the replacement, 5 - 2
    // + 2 = 5, so the edit is allowed.
    edit.Select(1, 2);
    edit.SetSelText("12");
    EXPECT_EQ(edit.TextRef(), "12cxy") << "the replaced text makes room";
}

TEST(EditText, ReadOnlyIgnoresEdits)
{
    TestText edit("abc");
    // Typing and deleting are both ignored silently, and the modified flag must not be set by an
    // attempt.
    edit.SetReadOnly(true);
    edit.SetSelText("x");
    edit.DeleteForward();
    EXPECT_EQ(edit.TextRef(), "abc");
    EXPECT_FALSE(edit.Modified());
}

TEST(EditText, ShiftExtendsTypingDoesNot)
{
    TestText edit("abcdef");
    // The selection is anchored at 2. Two steps right bring the cursor to 4 and select two
    // characters; three steps left bring it to 1, across the anchor, so the selection then runs
    // from 1 up to 2.
    edit.At(2);
    edit.shift = true;
    edit.StepRight();
    edit.StepRight();
    EXPECT_EQ(edit.SelStart(), 2);
    EXPECT_EQ(edit.SelLength(), 2);
    edit.StepLeft();
    EXPECT_EQ(edit.SelLength(), 1) << "back inside the selection shrinks it";
    edit.StepLeft();
    edit.StepLeft();
    EXPECT_EQ(edit.SelStart(), 1);
    EXPECT_EQ(edit.SelLength(), 1) << "past the anchor the other way";

    // Shift is still down from the steps above, as it would be while typing a capital.
    edit.At(3);
    edit.TypeChar('X');
    EXPECT_EQ(edit.TextRef(), "abXcdef");
    EXPECT_EQ(edit.SelLength(), 0) << "a typed capital does not extend";

    // With selection disabled, a step with Shift moves the cursor without extending and also
    // releases Shift. The cursor goes from 4 to 5, which is why the Q typed below lands before the
    // d.
    edit.SetSelectionEnabled(false);
    edit.shift = true;
    edit.StepRight();
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_FALSE(edit.shift);

    edit.SetCharCase(TEditCharCase::ecUpperCase);
    edit.TypeChar('q');
    EXPECT_EQ(edit.TextRef(), "abXcQdef");
}

TEST(EditText, DraggedSelectionMoves)
{
    TestText edit("one two three");
    edit.Select(5, 4); // "two "
    edit.StartTextDrag();
    // Position 14 is the end of the text. The drop first removes the four dragged characters, so
    // the target shifts to 14 - 4 = 10, the end of "one three".
    edit.SetCursorPos(14);
    EXPECT_EQ(edit.SelLength(), 4) << "dragging leaves the selection alone";
    edit.DropText();
    EXPECT_EQ(edit.TextRef(), "one threetwo ");
    EXPECT_EQ(edit.cursor(), 10) << "at the start of the moved text";
    // A move is recorded as a removal and an insertion, so taking it back needs two Undo calls.
    EXPECT_EQ(edit.UndoBuffer().Count(), 2);
    edit.Undo();
    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "one two three");

    edit.Select(5, 4);
    edit.StartTextDrag();
    // Position 7 lies inside the dragged range of 5 to 8, so there is nowhere to move the text to.
    edit.SetCursorPos(7);
    edit.DropText();
    EXPECT_EQ(edit.TextRef(), "one two three") << "a drop inside only clears";
    EXPECT_EQ(edit.SelLength(), 0);
    EXPECT_EQ(edit.SelStart(), 7);

    TestText lines("ab\r\ncd");
    // Overwrite mode must not apply to a drop, or the moved a would replace the line break it is
    // dropped on.
    lines.insert = false;
    lines.Select(1, 1);
    lines.StartTextDrag();
    lines.SetCursorPos(4); // on the LF
    lines.DropText();
    EXPECT_EQ(lines.TextRef(), "ba\r\ncd") << "before the line break, never overwriting";
}

TEST(EditText, Words)
{
    TestText edit("alpha beta gamma");
    // The words occupy 1 to 5, 7 to 10 and 12 to 16, so 8 is the e of "beta".
    edit.At(8);
    edit.SelectCurrentWord();
    EXPECT_EQ(edit.GetSelText(), "beta");
    EXPECT_EQ(edit.GetCurrentWord(), "beta");
    edit.At(3);
    edit.SelectCurrentWord();
    EXPECT_EQ(edit.GetSelText(), "alpha");
    edit.At(8);
    edit.SelectRightWord();
    EXPECT_EQ(edit.GetSelText(), "eta");
    // The left selection ends before the character at the cursor: from 10 it takes 7 to 9, without
    // the final a.
    edit.At(10);
    edit.SelectLeftWord();
    EXPECT_EQ(edit.GetSelText(), "bet");
    edit.At(7);
    // Both word moves stop at the space before "gamma", position 11, not at its first letter:
    // forwards from 7 and backwards from 14.
    edit.GotoNextWord();
    EXPECT_EQ(edit.cursor(), 11);
    edit.At(14);
    edit.GotoPrevWord();
    EXPECT_EQ(edit.cursor(), 11);
    EXPECT_EQ(edit.CountWords(), 2);
    EXPECT_EQ(TestText(" abc").CountWords(), 0);

    TestText para("ab\r\ncdef\r\ngh");
    // The middle paragraph covers 5 to 8. Its end is 9, the position of the CR, so text inserted
    // there still belongs to this paragraph.
    para.At(7);
    para.GotoParaStart();
    EXPECT_EQ(para.cursor(), 5);
    para.GotoParaEnd();
    EXPECT_EQ(para.cursor(), 9);
}

TEST(EditText, SearchFindsAndWraps)
{
    // The matches start at 1, 5 and 9. The first flag of Search asks for matching case and the
    // second for whole words.
    TestText edit("abc Abc abcd");
    EXPECT_TRUE(edit.Search("abcd", stTop, true, false, sdDown)) << "a match ending on the last character";
    EXPECT_EQ(edit.SelStart(), 9);
    EXPECT_EQ(edit.SelLength(), 4);
    EXPECT_EQ(edit.cursor(), 13);

    EXPECT_TRUE(edit.Search("ABC", stTop, false, false, sdDown));
    EXPECT_EQ(edit.SelStart(), 1);
    // The previous match left the cursor behind it at 4, so searching on from the cursor finds the
    // next one instead of the same one.
    EXPECT_TRUE(edit.Search("ABC", stCursor, false, false, sdDown));
    EXPECT_EQ(edit.SelStart(), 5);
    EXPECT_TRUE(edit.Search("Abc", stBottom, true, false, sdUp));
    EXPECT_EQ(edit.SelStart(), 5);
    // After an upward search the cursor is at the start of the match, not behind it, so the next
    // upward search moves on.
    EXPECT_EQ(edit.cursor(), 5);
    // Nothing matches above 5, so the engine asks about a restart. No answer is scripted, which
    // counts as No, and the search fails.
    EXPECT_FALSE(edit.Search("Abc", stCursor, true, false, sdUp));
    EXPECT_EQ(edit.questions.back(), "Search: At top ... restart from bottom?");

    for (TXKTSearchDirection direction : {sdDown, sdUp}) {
        // Without the prompt no restart question is asked, so the result depends on the match
        // alone. Going up, the search has to pass over "abcd" at 9 as no whole word and "Abc" at 5
        // for its case before it reaches 1.
        edit.SetSearchPrompt(false);
        const TXKTSearchStart start = direction == sdDown ? stTop : stBottom;
        EXPECT_TRUE(edit.Search("abc", start, true, true, direction));
        EXPECT_EQ(edit.SelStart(), 1) << "abcd is followed by a letter: " << direction;
    }

    edit.SetSearchPrompt(true);
    edit.questions.clear();
    edit.At(13);
    edit.yesNo = {true};
    EXPECT_TRUE(edit.Search("abc", stCursor, true, false, sdDown));
    EXPECT_EQ(edit.questions, std::vector<std::string>{"Search: At bottom ... restart from top?"});
    EXPECT_EQ(edit.SelStart(), 1) << "Yes restarts at the top";

    // A second Yes is supplied to catch an endless loop: the search must give up after one restart
    // and leave that answer unused.
    edit.yesNo = {true, true};
    EXPECT_FALSE(edit.Search("zz", stTop, true, false, sdDown));
    EXPECT_EQ(edit.yesNo.size(), 1u) << "one restart covers the text";
}

TEST(EditText, SearchAndReplace)
{
    TestText edit("a-a-a");
    // The last two arguments are confirmation and replace all. Each replacement is longer than
    // what it replaces, so the later matches shift and the search has to go on from behind the new
    // text.
    EXPECT_TRUE(edit.SearchAndReplace("a", "bb", stTop, true, false, sdDown, false, true));
    EXPECT_EQ(edit.TextRef(), "bb-bb-bb");

    TestText up("a-a-a");
    up.SetSearchPrompt(false);
    // The replacement contains the search text, so going up the search must resume before the
    // inserted "aa", or it would match there again and never finish.
    EXPECT_TRUE(up.SearchAndReplace("a", "aa", stBottom, true, false, sdUp, false, true));
    EXPECT_EQ(up.TextRef(), "aa-aa-aa") << "up, a replacement is not searched again";

    struct Case {
        bool replaceAll;
        std::deque<XKTReplaceAnswer> replies;
        const char* expected;
        bool result;
        std::size_t questions;
    };
    using A = XKTReplaceAnswer;
    // More answers than needed are supplied in the single-replacement rows, so the question count
    // shows where the run stopped. In each row the result follows the last answer used: the final
    // row replaces the first x, is cancelled at the second and returns false after two questions.
    const Case cases[] = {
        {false, {A::Yes, A::Yes}, "y x x", true, 1},
        {false, {A::No, A::Yes}, "x x x", false, 1},
        {false, {A::All, A::Yes, A::No}, "x y x", false, 3},
        {true, {A::No, A::Yes, A::Yes}, "x y y", true, 3},
        {true, {A::Yes, A::Cancel, A::Yes}, "y x x", false, 2},
    };
    for (const Case& c : cases) {
        TestText confirm("x x x");
        // Turned off so that the question list holds replacement questions only and its size can
        // be compared with the table.
        confirm.SetSearchPrompt(false);
        confirm.replies = c.replies;
        EXPECT_EQ(confirm.SearchAndReplace("x", "y", stTop, true, false, sdDown, true, c.replaceAll),
                  c.result)
            << c.expected;
        EXPECT_EQ(confirm.TextRef(), c.expected);
        EXPECT_EQ(confirm.questions.size(), c.questions) << c.expected;
        // The All choice is offered only when the call didn't already ask to replace all.
        EXPECT_EQ(confirm.questions.front(), c.replaceAll ? "Replace?" : "Replace? (all)");
    }
}

TEST(EditText, OperationsOnRanges)
{
    TestText edit("Hello World");
    edit.Select(2, 3);
    // The arguments are a position and a length, so these operations work on any range, whatever
    // is selected: 7 and 5 cover "World".
    edit.Upper(7, 5);
    EXPECT_EQ(edit.TextRef(), "Hello WORLD");
    EXPECT_EQ(edit.SelStart(), 2) << "Replace keeps the selection";
    EXPECT_EQ(edit.SelLength(), 3);
    EXPECT_EQ(edit.Cut(1, 6), "Hello ");
    EXPECT_EQ(edit.TextRef(), "WORLD");
    edit.Insert(6, "!");
    EXPECT_EQ(edit.TextRef(), "WORLD!");
    // A range reaching outside the text is clipped, not shifted: 0 to 2 keeps only positions 1 and
    // 2, and ten characters from 5 stop at the end.
    EXPECT_EQ(edit.Copy(0, 3), "WO");
    EXPECT_EQ(edit.Copy(5, 10), "D!");

    // Filled with z so that a byte the call leaves alone can be told from one it writes.
    char buffer[8] = "zzzzzzz";
    edit.Select(2, 3);
    // With a size of 2 the buffer gets two characters and no terminator, as the z behind them
    // shows, so a caller must use the returned count. With a size of 8 the three characters are
    // followed by a terminator, which the string comparison relies on.
    EXPECT_EQ(edit.GetSelTextBuf(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 3), "ORz");
    EXPECT_EQ(edit.GetSelTextBuf(buffer, 8), 3);
    EXPECT_STREQ(buffer, "ORL");

    // Clear goes through the undo history, unlike SetText, so a single Undo restores the whole
    // text.
    edit.Clear();
    EXPECT_EQ(edit.TextRef(), "");
    edit.Undo();
    EXPECT_EQ(edit.TextRef(), "WORLD!");
}

} // namespace
