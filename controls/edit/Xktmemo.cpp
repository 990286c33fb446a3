#include "edit/Xktmemo.h"

#include "streams/FileStream.h"
#include "graphics/GraphicsObjects.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"
#include "roots/PublishedProperties.h"
#include "lists/Xktcont_imageList.h"
#include "windowing/Menus.h"
#include "parts/Xktcaret.h"
#include "scrollbar/Xktsbar.h"

std::int32_t TXKTMemoStrings::Add(const std::string& text)
{
    memo_.InsertAtLine(memo_.GetRowCount(), text);
    return memo_.GetRowCount();
}

void TXKTMemoStrings::AddStrings(const TStringList& list)
{
    Add(list.Text());
}

void TXKTMemoStrings::GetAsStrings(TStringList& list) const
{
    list.SetText(memo_.GetText());
}

void TXKTMemoStrings::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* list = dynamic_cast<const TStringList*>(source)) {
        memo_.SetText(list->Text());
        return;
    }
    TXKTObject::Assign(source);
}

void TXKTMemoStrings::SaveToStream(TStream& stream) const
{
    const std::string& text = memo_.TextRef();
    if (!text.empty())
        stream.WriteBuffer(text.data(), text.size());
}

void TXKTMemoStrings::LoadFromStream(TStream& stream)
{
    const std::int64_t rest = stream.Size() - stream.Position();
    std::string text(static_cast<std::size_t>(rest > 0 ? rest : 0), '\0');
    if (!text.empty())
        stream.ReadBuffer(text.data(), text.size());
    memo_.SetText(appendOnLoad_ ? memo_.TextRef() + text : text);
}

void TXKTMemoStrings::SaveToFile(const std::string& name) const
{
    TFileStream stream(name, FileMode::Create);
    SaveToStream(stream);
}

void TXKTMemoStrings::LoadFromFile(const std::string& name)
{
    TFileStream stream(name, FileMode::OpenRead);
    LoadFromStream(stream);
}

namespace {

using TMemo = TXKTCustomMemo;

// A switch of the edit engine (its SetBoolean index), which is not a TObject base.
TPropInfo& EditSwitch(TPropertyTable& table, std::string name, bool (XKTEditText::*get)() const, int index,
                      bool byDefault)
{
    TPropInfo& info = table.Custom(
        std::move(name), TTypeKind::tkEnumeration,
        [get](const TObject& object) -> TPropValue {
            return std::int64_t{(static_cast<const TMemo&>(object).*get)()};
        },
        [index](TObject& object, const TPropValue& value) {
            static_cast<TMemo&>(object).SetBoolean(index, TPropertyTable::ValueAs<std::int64_t>(value) != 0);
        },
        {"False", "True"});
    info.Default = byDefault ? 1 : 0;
    return info;
}

// A colour field of the base edit.
TPropInfo& EditColor(TPropertyTable& table, std::string name, TColor TXKTBaseEdit::*field, TColor byDefault)
{
    TPropInfo& info = table.Custom(
        std::move(name), TTypeKind::tkInteger,
        [field](const TObject& object) -> TPropValue {
            return std::int64_t{static_cast<const TMemo&>(object).*field};
        },
        [field](TObject& object, const TPropValue& value) {
            static_cast<TMemo&>(object).*field =
                static_cast<TColor>(TPropertyTable::ValueAs<std::int64_t>(value));
        });
    info.Default = byDefault;
    return info;
}

} // namespace

void TXKTMemo::PublishProperties(TPropertyTable& table)
{
    using C = TXKTCustomControl;
    XKTPublishControl(table, "Align");
    table
        .Enumeration("Alignment", &TXKTBaseEdit::Alignment, &TXKTBaseEdit::SetAlignment,
                     {"taLeftJustify", "taCenter", "taRightJustify"})
        .Default = 0;
    XKTPublishSubObject(table, "Bevel", &TXKTCustomBevelPanel::Bevel);
    XKTPublishSubObject(table, "Caret", &TXKTBaseEdit::Caret);
    XKTPublishControl(table, "Color").StoredTest = [](const TObject& object) {
        const auto& memo = static_cast<const TMemo&>(object);
        return !memo.ParentColor() && memo.Color() != clWhite;
    };
    // The edit engine's own cursor.
    XKTPublishControl(table, "Cursor").Default = crIBeam;
    XKTPublishControl(table, "Enabled");
    table.Property("Flat", &C::Flat, &C::SetFlat).Default = 0;
    EditSwitch(table, "FocusOnMouseAbove", &XKTEditText::FocusOnMouseAbove, 6, false);
    XKTPublishControl(table, "Font");
    XKTPublishSubObject(table, "Font3D", &TXKTBaseEdit::Font3D);
    XKTPublishControl(table, "Height");
    XKTPublishControl(table, "HelpContext");
    EditSwitch(table, "HideSelection", &XKTEditText::HideSelection, 0, true);
    EditColor(table, "HighlightBack", &TXKTBaseEdit::HighlightBack, clHighlight);
    EditColor(table, "HighlightText", &TXKTBaseEdit::HighlightText, clHighlightText);
    XKTPublishControl(table, "Hint");
    table.Property("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default = 0;
    table.Reference("ImageList", &C::ImageList, &C::SetImageList).StoredTest = [](const TObject& object) {
        return static_cast<const C&>(object).HasControl();
    };
    XKTPublishControl(table, "Left");
    table.Property("Lined", &TMemo::Lined, &TMemo::SetLined).Default = 0;
    XKTPublishSubObject(table, "LineStyle", &TMemo::LineStyle);
    table.Property("ListIndex", &C::ListIndex, &C::SetListIndex).Default = 0;
    XKTPublishSubObject(table, "Margin", &TMemo::Margin);
    XKTPublishControl(table, "ParentColor");
    XKTPublishControl(table, "ParentFont");
    XKTPublishControl(table, "PopupMenu");
    EditSwitch(table, "ReadOnly", &XKTEditText::ReadOnly, 1, false);
    table
        .Enumeration("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars,
                     {"skNone", "skHorizontal", "skVertical", "skBoth", "skAuto"})
        .Default = 0;
    XKTPublishControl(table, "ShowHint");
    XKTPublishControl(table, "ParentShowHint");
    XKTPublishControl(table, "TabOrder");
    table.Property("TabStop", &C::TabStop, &C::SetTabStop).Default = 1;
    table.Property("TabChars", &TMemo::TabChars, &TMemo::SetTabChars).Default = 8;
    XKTPublishControl(table, "Tag");
    table.Custom(
        "Text", TTypeKind::tkString,
        [](const TObject& object) -> TPropValue {
            return const_cast<TMemo&>(static_cast<const TMemo&>(object)).GetText();
        },
        [](TObject& object, const TPropValue& value) {
            static_cast<TMemo&>(object).SetText(TPropertyTable::ValueAs<std::string>(value));
        });
    XKTPublishControl(table, "Top");
    table.Property("Transparent", &C::Transparent, &C::SetTransparent).Default = 0;
    XKTPublishControl(table, "Visible");
    table.Property("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default = 1;
    table.Property("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default = 0;
    XKTPublishControl(table, "Width");
    table.Property("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default = 1;
    XKTPublishSubObject(table, "HorizScrollBar", &TMemo::HorizScrollBar);
    XKTPublishSubObject(table, "VertScrollBar", &TMemo::VertScrollBar);
}
