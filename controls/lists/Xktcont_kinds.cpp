/*
 * Answers questions about a list kind from one constant table. Each public function picks a row by
 * the kind's numeric value and returns one of its texts.
 */
#include "lists/Xktcont_kinds.h"

#include <array>

namespace {

struct KindTexts {
    std::string_view listSuffix;
    std::string_view signature;
    std::string_view itemSuffix;
};

// Rows stand in the order of TXKTListItemClassType, so a new kind needs its row at the same
// position. The empty last row serves icInvalid.
constexpr std::array<KindTexts, 7> kKinds{{
    {"iml", "XKTIML30", "iml"},
    {"bml", "XKTBML30", "bmp"},
    {"wvl", "XKTWVL30", "wav"},
    {"sll", "XKTSLL30", "txt"},
    {"gll", "XKTGLL50", "*"},
    {"rtl", "XKTRTL50", "rtf"},
    {"", "", ""},
}};

const KindTexts& TextsOf(TXKTListItemClassType kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A value past the table, such as 9, takes the last row, index 6.
    return kKinds[index < kKinds.size() ? index : kKinds.size() - 1];
}

std::string WithDot(std::string_view suffix, bool withDot)
{
    if (withDot && !suffix.empty())
        return "." + std::string(suffix);
    return std::string(suffix);
}

} // namespace

std::string XKTICGetSuffix(TXKTListItemClassType kind, bool withDot)
{
    return WithDot(TextsOf(kind).listSuffix, withDot);
}

std::string XKTICGetItemSuffix(TXKTListItemClassType kind, bool withDot)
{
    return WithDot(TextsOf(kind).itemSuffix, withDot);
}

std::string_view XKTICSignature(TXKTListItemClassType kind)
{
    // The view points at a string literal, so it stays valid after the call.
    return TextsOf(kind).signature;
}
