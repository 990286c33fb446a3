#include "dialogs/Language.h"

#include "dialogs/FormAdd.h"
#include "dialogs/FormDevice.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormView.h"
#include "streams/IniFile.h"
#include "streams/ProfileText.h"
#include "streams/WholeFile.h"
#include "text/AnsiText.h"
#include "widgets/ListView.h"
#include "windowing/Menus.h"
#include "widgets/PageControl.h"
#include "widgets/ToolBar.h"

#include <filesystem>

namespace {

// Tip text of a control of the form, or of a named tool button.
void SetHintOf(TForm& form, const char* name, const std::string& text)
{
    if (auto* control = form.Find<TWinControl>(name)) {
        control->SetHint(text);
        return;
    }
    for (const auto& component : form.Components())
        if (auto* toolBar = dynamic_cast<TToolBar*>(component.get()))
            if (const int button = toolBar->FindButton(name); button >= 0)
                toolBar->SetButtonHint(button, text);
}

void SetText(TForm& form, const LanguageKey& entry, const std::string& text, MessageTexts* messages)
{
    switch (entry.target) {
    case LanguageTarget::FormCaption:
        form.SetCaption(text);
        break;
    case LanguageTarget::Caption:
        if (auto* control = form.Find<TWinControl>(entry.control))
            control->SetCaption(text);
        break;
    case LanguageTarget::Hint:
        SetHintOf(form, entry.control, text);
        break;
    case LanguageTarget::MenuCaption:
        if (auto* item = form.Find<TMenuItem>(entry.control))
            item->SetCaption(text);
        break;
    case LanguageTarget::ColumnTitle:
        if (auto* list = form.Find<TListView>(entry.control); list && entry.index < list->ColumnCount())
            list->SetColumnCaption(entry.index, text);
        break;
    case LanguageTarget::PageCaption:
        if (auto* pages = form.Find<TPageControl>(entry.control); pages && entry.index < pages->PageCount())
            pages->SetPageCaption(entry.index, text);
        break;
    case LanguageTarget::Message:
        if (messages)
            messages->SetText(entry.index, text);
        break;
    }
}

} // namespace

TLanguage::TLanguage(const std::string& folder, std::int32_t languageIndex)
    : path_(LanguageFilePath(folder, languageIndex))
{
}

void TLanguage::Translate(TForm& form, std::span<const LanguageKey> keys, MessageTexts* messages) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error))
        return;
    // Read as the system's profile reader reads it: a file with a byte-order mark as Unicode.
    const IniDocument file(ProfileTextInAnsi(
        ReadWholeFile(std::filesystem::path(path_)).value_or(""),
        [](std::u16string_view text) { return ToAnsi(std::wstring(text.begin(), text.end())); }));
    for (const LanguageKey& entry : keys)
        SetText(form, entry, ReadLanguageText(file, entry), messages);
}

void TLanguage::TranslateMainForm(TForm& form, MessageTexts& messages) const
{
    Translate(form, MainFormLanguageKeys(), &messages);
}

void TLanguage::TranslateFormView(TFormView& form) const
{
    Translate(form, FormViewLanguageKeys(), &form.Messages);
}

void TLanguage::TranslateFormAdd(TFormAdd& form) const
{
    Translate(form, FormAddLanguageKeys(), &form.Messages);
}

void TLanguage::TranslateFormDevice(TFormDevice& form) const
{
    Translate(form, FormDeviceLanguageKeys(), &form.Messages);
}

void TLanguage::TranslateFormSettings(TFormSettings& form) const
{
    TranslateFormSettings(form, form.Messages);
}

void TLanguage::TranslateFormSettings(TForm& form, MessageTexts& messages) const
{
    Translate(form, FormSettingsLanguageKeys(), &messages);
}

void TLanguage::TranslateAboutBox(TForm& form) const
{
    Translate(form, AboutBoxLanguageKeys(), nullptr);
}
