#include "widgets/RadioGroup.h"

namespace {

const int kButtonHeight = 17;
const int kButtonSpacing = 22;
const int kFrameTop = 18;
const int kFrameLeft = 10;

} // namespace

TRadioButton::TRadioButton(TComponent* owner, TWinControl* parent, std::string name,
                           const std::string& caption, int left, int top, int width, int height,
                           bool firstOfGroup)
    : TButtonControl(owner, parent, std::move(name), caption, left, top, width, height,
                     BS_AUTORADIOBUTTON | (firstOfGroup ? WS_GROUP | WS_TABSTOP : 0))
{
}

bool TRadioButton::Checked() const
{
    return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked && Parent()) {
        // The radio buttons of one parent form one group.
        for (TControl* sibling : Parent()->Controls())
            if (auto* other = dynamic_cast<TRadioButton*>(sibling); other && other != this)
                SendMessageW(other->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TRadioButton::CommandNotify(WORD code, WORD)
{
    if (code != BN_CLICKED)
        return false;
    if (OnClick)
        OnClick();
    if (auto* group = dynamic_cast<TRadioGroup*>(Parent()); group && group->OnClick)
        group->OnClick();
    return true;
}

TRadioGroup::TRadioGroup(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                         int left, int top, int width, int height)
    : TGroupBox(owner, parent, std::move(name), caption, left, top, width, height)
{
}

TRadioButton& TRadioGroup::AddButton(std::string name, const std::string& caption)
{
    TComponent& owner = Owner() ? *Owner() : static_cast<TComponent&>(*this);
    const int top = kFrameTop + static_cast<int>(buttons_.size()) * kButtonSpacing;
    TRadioButton& button =
        TComponent::Create<TRadioButton>(owner, this, std::move(name), caption, kFrameLeft, top,
                                         Width() - 2 * kFrameLeft, kButtonHeight, buttons_.empty());
    buttons_.push_back(&button);
    return button;
}

int TRadioGroup::ItemIndex() const
{
    for (std::size_t j = 0; j < buttons_.size(); ++j)
        if (buttons_[j]->Checked())
            return static_cast<int>(j);
    return -1;
}

void TRadioGroup::SetItemIndex(int index)
{
    for (std::size_t j = 0; j < buttons_.size(); ++j)
        buttons_[j]->SetChecked(static_cast<int>(j) == index);
}
