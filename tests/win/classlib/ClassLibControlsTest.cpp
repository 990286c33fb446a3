// The dialog controls of the class library: edit, combo box, check box,
// radio group, page control and tool bar, in a hidden form.
#include "windowing/Action.h"
#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "windowing/Form.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"
#include "widgets/ToolBar.h"

#include <commctrl.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

FormParams ControlsFormParams()
{
    FormParams params;
    params.className = L"TClassLibControlsTestForm";
    params.caption = "Controls";
    return params;
}

class DialogControls : public ::testing::Test {
protected:
    TForm form{nullptr, "ControlsForm", ControlsFormParams()};
};

// A click as the operator makes it: the control's own notification to its parent.
void ClickButtonControl(TWinControl& control)
{
    SendMessageW(control.Handle(), BM_CLICK, 0, 0);
}

TEST_F(DialogControls, EditKeepsTextLimitAndReportsChanges)
{
    TEdit& edit = TComponent::Create<TEdit>(form, &form, "EditName", 10, 10, 100);
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.SetText("Office \xe9"); // an ANSI character survives the wide window text
    EXPECT_EQ(edit.Text(), "Office \xe9");
    EXPECT_EQ(changes, 1);

    edit.SetMaxLength(5);
    SendMessageW(edit.Handle(), EM_SETSEL, 0, -1);
    SendMessageW(edit.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"1234567"));
    EXPECT_EQ(edit.Text(), "12345") << "typing goes past the limit";

    EXPECT_FALSE(edit.ReadOnly());
    edit.SetReadOnly(true);
    EXPECT_TRUE(edit.ReadOnly());
}

// The control holds only the number of rows and asks for what it shows;
// typing a caption's first letters finds its row, wrapping round.
TEST_F(DialogControls, ListViewShowsTheRowsItIsGivenAndFindsTypedCaptions)
{
    TListView& list = TComponent::Create<TListView>(form, &form, "List", TAlign::alNone, 300, 200);
    list.AddColumn("Caption", 100);
    list.AddColumn("Text", 100);
    int data[3] = {};
    {
        const TListView::UpdateScope update(list);
        list.SetRow(0, {"alpha", "one"}, 2, &data[0]);
        list.SetRow(1, {"beta", "two"}, 3, &data[1]);
        list.SetRow(2, {"Alpine", "three"}, 4, &data[2]);
        list.SetSubItemImage(1, 1, 5);
        EXPECT_EQ(ListView_GetItemCount(list.Handle()), 0) << "handed over when the scope ends";
    }
    ASSERT_EQ(ListView_GetItemCount(list.Handle()), 3);
    EXPECT_EQ(list.RowText(1, 1), "two");
    EXPECT_EQ(list.RowImage(2, 0), 4);
    EXPECT_EQ(list.RowImage(1, 1), 5);
    EXPECT_EQ(list.RowImage(0, 1), -1);
    EXPECT_EQ(list.RowData(2), &data[2]);

    // The control's question when the operator types: the search starts at iStart.
    const auto find = [&](const wchar_t* typed, int start, UINT flags) {
        NMLVFINDITEMW question{};
        question.hdr.hwndFrom = list.Handle();
        question.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list.Handle()));
        question.hdr.code = LVN_ODFINDITEMW;
        question.iStart = start;
        question.lvfi.flags = flags;
        question.lvfi.psz = typed;
        return static_cast<int>(
            SendMessageW(form.Handle(), WM_NOTIFY, question.hdr.idFrom, reinterpret_cast<LPARAM>(&question)));
    };
    EXPECT_EQ(find(L"al", 0, LVFI_PARTIAL | LVFI_STRING), 0);
    EXPECT_EQ(find(L"AL", 1, LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP), 2) << "from the start on, in any case";
    EXPECT_EQ(find(L"bet", 2, LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP), 1) << "round to the top";
    EXPECT_EQ(find(L"bet", 2, LVFI_PARTIAL | LVFI_STRING), -1) << "not past the end without wrapping";
    EXPECT_EQ(find(L"bet", 0, LVFI_STRING), -1) << "a whole caption";
    EXPECT_EQ(find(L"beta", 0, LVFI_STRING), 1);
    EXPECT_EQ(find(L"gamma", 0, LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP), -1);

    list.TruncateRows(1);
    EXPECT_EQ(ListView_GetItemCount(list.Handle()), 1);
    EXPECT_EQ(list.RowData(1), nullptr);
    list.Clear();
    EXPECT_EQ(ListView_GetItemCount(list.Handle()), 0);
}

// A pane that runs for weeks keeps its newest lines within its bound, whole
// and in order; without a bound it keeps them all.
TEST_F(DialogControls, MemoKeepsTheNewestWholeLinesWithinItsBound)
{
    struct Case {
        std::size_t kept;
        int lines;
    };
    for (const Case c : {Case{0, 300}, Case{200, 300}, Case{1000, 300}, Case{64, 5}}) {
        TMemo& memo =
            TComponent::Create<TMemo>(form, &form, "Pane" + std::to_string(c.kept), TAlign::alNone, 200, 100);
        memo.SetKeptChars(c.kept);
        std::size_t longest = 0;
        for (int n = 1; n <= c.lines; ++n) {
            memo.LinesAdd("line " + std::to_string(n));
            longest = std::max(longest, static_cast<std::size_t>(GetWindowTextLengthW(memo.Handle())));
        }
        const std::vector<std::string> lines = memo.Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "line " + std::to_string(c.lines)) << c.kept;
        const int first = std::stoi(lines.front().substr(5));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i))) << c.kept;
        if (c.kept == 0 || static_cast<std::size_t>(c.lines) * 10 < c.kept) {
            EXPECT_EQ(first, 1) << c.kept;
        } else {
            EXPECT_LE(longest, c.kept) << "bounded";
            EXPECT_GT(first, 1) << c.kept;
        }
        // The newest line stays in view.
        const LRESULT caret = SendMessageW(memo.Handle(), EM_GETSEL, 0, 0);
        EXPECT_EQ(HIWORD(caret), GetWindowTextLengthW(memo.Handle())) << c.kept;
    }
}

TEST_F(DialogControls, ComboBoxKeepsItemsInOrderAndSelectsOnlyExistingOnes)
{
    TComboBox& combo = TComponent::Create<TComboBox>(form, &form, "ComboType", 10, 10, 150);
    int changes = 0;
    combo.OnChange = [&] { ++changes; };
    for (const char* name : {"Voxtally Single", "Voxtally Multi", "Voxtally ISDN"})
        combo.AddItem(name);
    ASSERT_EQ(combo.ItemCount(), 3);
    EXPECT_EQ(combo.Item(2), "Voxtally ISDN");
    EXPECT_EQ(combo.ItemIndex(), -1);

    combo.SetItemIndex(1);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "Voxtally Multi");
    combo.SetItemIndex(3);
    EXPECT_EQ(combo.ItemIndex(), -1) << "an index with no item selects nothing";
    EXPECT_EQ(changes, 0) << "the program's selection is no change by the operator";
    EXPECT_THROW(combo.Item(7), std::out_of_range);

    combo.DeleteItem(0);
    EXPECT_EQ(combo.Item(0), "Voxtally Multi");
    combo.ClearItems();
    EXPECT_EQ(combo.ItemCount(), 0);
}

TEST_F(DialogControls, CheckBoxTogglesOnClickAndSetsWithoutEvent)
{
    TCheckBox& box =
        TComponent::Create<TCheckBox>(form, &form, "RegDirect", "Register directly", 10, 10, 150);
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    EXPECT_FALSE(box.Checked());
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 0);
    ClickButtonControl(box);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogControls, RadioGroupChecksOneButtonOrNone)
{
    TRadioGroup& group =
        TComponent::Create<TRadioGroup>(form, &form, "RadioGroup1", "FTP Messages", 10, 10, 200, 100);
    for (const char* name : {"FTPViewNo", "FTPViewBasic", "FTPViewAll"})
        group.AddButton(name, name);
    ASSERT_NE(form.Find<TRadioButton>("FTPViewBasic"), nullptr) << "buttons are found by name";
    int clicks = 0;
    group.OnClick = [&] { ++clicks; };
    EXPECT_EQ(group.ItemIndex(), -1);

    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    form.Find<TRadioButton>("FTPViewNo")->SetChecked(true);
    EXPECT_EQ(group.ItemIndex(), 0) << "checking one button clears the others";
    EXPECT_FALSE(group.Buttons()[2]->Checked());

    ClickButtonControl(*group.Buttons()[1]);
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
}

TEST_F(DialogControls, PageControlShowsOnlyTheActivePage)
{
    TPageControl& pages = TComponent::Create<TPageControl>(form, &form, "PageControl1", 0, 0, 300, 200);
    for (const char* name : {"DeviceTab", "ActiveTab", "MonitorTab"})
        pages.AddPage(name, name);
    ASSERT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(form.Find<TTabSheet>("ActiveTab"), &pages.Page(1));
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    EXPECT_NE(GetWindowLongPtrW(pages.Page(0).Handle(), GWL_STYLE) & WS_VISIBLE, 0);

    pages.SetActivePageIndex(2);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ((GetWindowLongPtrW(pages.Page(j).Handle(), GWL_STYLE) & WS_VISIBLE) != 0, j == 2) << j;
    pages.SetActivePageIndex(5);
    EXPECT_EQ(pages.ActivePageIndex(), 2);

    pages.SetPageCaption(1, "Active list");
    EXPECT_EQ(pages.PageCaption(1), "Active list");
    RECT page{};
    GetWindowRect(pages.Page(1).Handle(), &page);
    EXPECT_GT(page.bottom - page.top, 100) << "pages fill the control below the tabs";
}

TBBUTTON ToolItem(const TToolBar& bar, int index)
{
    TBBUTTON item{};
    SendMessageW(bar.Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&item));
    return item;
}

RECT ToolItemRect(const TToolBar& bar, int index)
{
    RECT r{};
    SendMessageW(bar.Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

// The rows the buttons are on (a separator that ends a row is on it).
int ToolRows(const TToolBar& bar)
{
    std::set<LONG> tops;
    const int count = static_cast<int>(SendMessageW(bar.Handle(), TB_BUTTONCOUNT, 0, 0));
    for (int j = 0; j < count; ++j)
        if (!(ToolItem(bar, j).fsStyle & BTNS_SEP))
            tops.insert(ToolItemRect(bar, j).top);
    return static_cast<int>(tops.size());
}

void PressAt(const TToolBar& bar, POINT at)
{
    SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

TEST_F(DialogControls, ToolBarBreaksRowsAtItsSeparatorAndItsWidthAndGrowsToThem)
{
    TPanel& panel = TComponent::Create<TPanel>(form, &form, "Panel1", TAlign::alLeft, 600, 300);
    TToolBar& bar = TComponent::Create<TToolBar>(form, &panel, "ToolBar1", 23);
    bar.SetHeightRange(23, 200);
    ImageListHandle images(ImageList_Create(16, 16, ILC_COLOR24, 4, 0));
    ImageList_SetImageCount(images.Get(), 4);
    bar.SetImages(std::move(images));
    bar.SetShowCaptions(false);
    for (int j = 0; j < 2; ++j)
        bar.AddButton("Device", nullptr, j);
    bar.AddSeparator(true);
    for (int j = 2; j < 4; ++j)
        bar.AddButton("Call", nullptr, j);
    EXPECT_NE(SendMessageW(bar.Handle(), TB_GETIMAGELIST, 0, 0), 0);
    EXPECT_EQ(ToolItem(bar, 4).iBitmap, 3);

    struct Case {
        int width;
        int rows;
    };
    // Wide: the separator's row break only; narrow: one button a row.
    for (Case c : {Case{600, 2}, Case{30, 4}, Case{600, 2}}) {
        panel.SetWidth(c.width);
        EXPECT_EQ(ToolRows(bar), c.rows) << c.width;
        EXPECT_TRUE(ToolItem(bar, 2).fsState & TBSTATE_WRAP) << "the separator ends the first row";
        EXPECT_GT(ToolItemRect(bar, 3).top, ToolItemRect(bar, 1).top) << c.width;
        EXPECT_GE(bar.Height(), ToolItemRect(bar, 4).bottom) << "every row shows at " << c.width;
    }
    bar.SetHeightRange(23, 40);
    panel.SetWidth(30);
    EXPECT_EQ(bar.Height(), 40) << "no higher than its range";
}

TEST_F(DialogControls, ToolBarDropDownButtonRunsItsActionFromTheButtonAndFromItsArrow)
{
    TToolBar& bar = TComponent::Create<TToolBar>(form, &form, "ToolBar1", 23);
    int plain = 0;
    int dropDown = 0;
    bar.AddButton("Monitor", [&] { ++plain; });
    bar.AddButton(
        "Register", [&] { ++dropDown; }, -1, true);
    form.SetBounds(0, 0, 600, 300);
    EXPECT_TRUE(SendMessageW(bar.Handle(), TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS);
    EXPECT_TRUE(ToolItem(bar, 1).fsStyle & BTNS_DROPDOWN);
    EXPECT_FALSE(ToolItem(bar, 0).fsStyle & BTNS_DROPDOWN);

    const RECT button = ToolItemRect(bar, 1);
    PressAt(bar, {button.right - 3, (button.top + button.bottom) / 2}); // the arrow
    EXPECT_EQ(dropDown, 1);
    PressAt(bar, {button.left + 4, (button.top + button.bottom) / 2});
    EXPECT_EQ(dropDown, 2);
    EXPECT_EQ(plain, 0);
}

TEST_F(DialogControls, LinkedControlsFollowTheirActionWhichAClickRuns)
{
    auto& action = TComponent::Create<TAction>(form, "Save");
    action.SetCaption("&Save");
    int runs = 0;
    action.OnExecute = [&](TAction&) { ++runs; };
    auto& first = TComponent::Create<TButton>(form, &form, "First", "", 10, 10);
    auto* second = &TComponent::Create<TButton>(form, &form, "Second", "", 10, 40);
    first.SetAction(&action);
    second->SetAction(&action);
    EXPECT_EQ(first.Caption(), "&Save");
    first.Click();
    EXPECT_EQ(runs, 1);
    // A control's own OnClick comes first.
    int own = 0;
    second->OnClick = [&] { ++own; };
    second->Click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(own, 1);

    // A control that goes leaves the action; the others still follow it.
    form.DestroyComponent(*second);
    action.SetEnabled(false);
    EXPECT_FALSE(first.Enabled());
    first.Click();
    EXPECT_EQ(runs, 1);
    form.DestroyComponent(action);
    EXPECT_EQ(first.Action(), nullptr);
    first.Click();
}

} // namespace
