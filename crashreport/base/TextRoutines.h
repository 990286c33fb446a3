// Small text routines of the reporter's process services.
#pragma once

#include <string>

namespace crashreport {

// "1 day, 2 hours, 5 seconds": days, hours and minutes only when not 0, seconds always; a
// plural "s" when the number is greater than 1. `days` is a duration in days.
std::string UpTimeText(double days);

const std::string& ChooseText(bool first, const std::string& whenTrue, const std::string& whenFalse);
// Every run of characters below 32 becomes one space.
std::string FoldControlCharacters(const std::string& text);
// Spaces appended up to `width`; a longer text stays as it is.
std::string PadText(const std::string& text, std::size_t width);
// "s" when the whole part of `number` is greater than 1.
std::string PluralSuffix(double number);

// The focused control's text as a report may show it: masked with "*" for every edit and
// rich-edit control (class name holding "EDIT", any case), as it is for other controls.
std::string MaskedControlText(const std::string& className, const std::string& text);

} // namespace crashreport
