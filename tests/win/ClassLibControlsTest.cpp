// The dialog controls of the class library: edit, combo box, check box,
// radio group and page control, in a hidden form.
#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "Form.h"
#include "PageControl.h"
#include "RadioGroup.h"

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
    TCheckBox& box = TComponent::Create<TCheckBox>(form, &form, "RegDirect", "Register directly", 10, 10, 150);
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
    TRadioGroup& group = TComponent::Create<TRadioGroup>(form, &form, "RadioGroup1", "FTP Messages", 10, 10, 200, 100);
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

} // namespace
