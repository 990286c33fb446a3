#pragma once

// TLanguage: the language file of one language number, copied into a
// window's captions, hints, menu texts, column titles and message texts.
// Created for one translation and destroyed after it; no file stays open.

#include "lang/LanguageTables.h"

#include <cstdint>
#include <span>
#include <string>

class TForm;
class TFormAdd;
class TFormDevice;
class TFormSettings;
class TFormView;

class TLanguage {
public:
    // `folder` as the main window keeps it; the file is folder + "\" + name.
    TLanguage(const std::string& folder, std::int32_t languageIndex);

    const std::string& Path() const { return path_; }

    // Each reads its window's keys in order and sets every target at once.
    // Without a file at the path nothing changes.
    // `messages`: the main window's message texts.
    void TranslateMainForm(TForm& form, MessageTexts& messages) const;
    void TranslateFormView(TFormView& form) const;
    void TranslateFormAdd(TFormAdd& form) const;
    void TranslateFormDevice(TFormDevice& form) const;
    void TranslateFormSettings(TFormSettings& form) const;
    // `messages`: the settings dialog's texts SM10 and SM11.
    void TranslateFormSettings(TForm& form, MessageTexts& messages) const;
    void TranslateAboutBox(TForm& form) const;

private:
    void Translate(TForm& form, std::span<const LanguageKey> keys, MessageTexts* messages) const;

    std::string path_;
};
