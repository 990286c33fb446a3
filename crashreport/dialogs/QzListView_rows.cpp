#include "dialogs/QzListView_rows.h"

#include "base/Qzcore.h"

namespace crashreport {

std::string IndentationText(const std::function<int(const std::string&)>& width)
{
    std::string text;
    // A font that draws blanks without width still ends.
    for (int i = 0; i < 64 && width(text) < 14; ++i)
        text += ' ';
    return text;
}

std::size_t TQzListRows::AddRow(std::vector<std::string> texts, int image, int userValue, bool heading,
                                std::string headingText)
{
    TQzListRow row;
    row.texts = std::move(texts);
    row.image = image;
    row.userValue = userValue;
    row.heading = heading;
    std::string joined;
    for (const std::string& text : row.texts)
        joined += text;
    row.blank = !heading && Trim(joined).empty();

    if (heading)
        ++level_;
    if (row.blank)
        level_ = 0;
    if (!row.blank && level_ >= 2) {
        if (row.texts.empty())
            row.texts.emplace_back();
        row.texts[0].insert(0, indentation_);
        row.indented = 1;
    }
    row.headingText = std::move(headingText);
    row.previous = previous_;
    const std::size_t index = rows_.size();
    previous_ = row.blank ? -1 : static_cast<int>(index);
    rows_.push_back(std::move(row));
    items_.InsertItem(index, -1);
    return index;
}

int TQzListRows::RowAt(int position) const
{
    if (position < 0)
        return -1;
    int seen = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (!rows_[i].visible)
            continue;
        if (seen++ == position)
            return static_cast<int>(i);
    }
    return -1;
}

bool TQzListRows::ClickOnItem(int position, int x, int y, bool signOnly)
{
    const int index = RowAt(position);
    if (index < 0 || !rows_[static_cast<std::size_t>(index)].heading)
        return false;
    TQzListRow& heading = rows_[static_cast<std::size_t>(index)];
    if (signOnly) {
        const int s = heading.previous < 0 ? 0 : indentStep_;
        if (x < s + 2 || x > s + 12 || y < 2 || y > 12)
            return false;
    }
    heading.expanded = !heading.expanded;
    items_.SetRedraw(false);
    int at = position + 1;
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < rows_.size(); ++i) {
        TQzListRow& row = rows_[i];
        if (row.blank)
            break;
        const bool wasVisible = row.visible;
        row.visible = heading.expanded;
        if (row.visible) {
            if (!wasVisible)
                items_.InsertItem(i, at);
            ++at;
            if (row.heading && !row.expanded)
                break;
        } else if (wasVisible) {
            items_.DeleteItem(at);
        }
    }
    items_.SetRedraw(true);
    items_.RedrawItem(position);
    return true;
}

} // namespace crashreport
