#include "persistence/StringList.h"

#include "support/AsciiCase.h"
#include "support/Exceptions.h"
#include "text/Format.h"
#include "streams/Stream.h"

#include <algorithm>
#include <numeric>

void TStringList::Error(const char* text)
{
    throw EStringListError(text);
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(Format(RtlText::ListIndexError, {index}));
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const
{
    if (caseSensitive_)
        return a.compare(b);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void TStringList::Changing()
{
    if (updateCount_ == 0 && OnChanging)
        OnChanging();
}

void TStringList::Changed()
{
    if (updateCount_ == 0 && OnChange)
        OnChange();
}

void TStringList::BeginUpdate()
{
    if (updateCount_ == 0)
        Changing();
    ++updateCount_;
}

void TStringList::EndUpdate()
{
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

const std::string& TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[index].text;
}

void TStringList::Put(int index, std::string text)
{
    if (sorted_)
        Error(RtlText::SortedListError);
    CheckIndex(index);
    Changing();
    items_[index].text = std::move(text);
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return items_[index].object;
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    items_[index].object = object;
    Changed();
}

int TStringList::Add(std::string text)
{
    return AddObject(std::move(text), nullptr);
}

int TStringList::AddObject(std::string text, TObject* object)
{
    int index = Count();
    if (sorted_ && Find(text, index)) {
        if (duplicates_ == TDuplicates::dupIgnore)
            return index;
        if (duplicates_ == TDuplicates::dupError)
            Error(RtlText::DuplicateString);
        while (index < Count() && CompareStrings(items_[index].text, text) == 0)
            ++index; // after its equals, in the order added
    }
    InsertItem(index, std::move(text), object);
    return index;
}

void TStringList::Insert(int index, std::string text)
{
    InsertObject(index, std::move(text), nullptr);
}

void TStringList::InsertObject(int index, std::string text, TObject* object)
{
    if (sorted_)
        Error(RtlText::SortedListError);
    if (index < 0 || index > Count())
        throw EStringListError(Format(RtlText::ListIndexError, {index}));
    InsertItem(index, std::move(text), object);
}

void TStringList::InsertItem(int index, std::string text, TObject* object)
{
    Changing();
    items_.insert(items_.begin() + index, Item{std::move(text), object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::AddStrings(const TStringList& strings)
{
    BeginUpdate();
    try {
        // Copied first: `strings` may be this list.
        const std::vector<Item> added = strings.items_;
        for (const Item& item : added)
            AddObject(item.text, item.object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(items_[index1], items_[index2]);
    Changed();
}

void TStringList::Move(int from, int to)
{
    if (sorted_)
        Error(RtlText::SortedListError);
    CheckIndex(from);
    CheckIndex(to);
    if (from == to)
        return;
    Changing();
    Item item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    Changed();
}

int TStringList::IndexOf(std::string_view text) const
{
    if (sorted_) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(items_[i].text, text) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i].object == object)
            return i;
    return -1;
}

bool TStringList::Find(std::string_view text, int& index) const
{
    const auto at =
        std::lower_bound(items_.begin(), items_.end(), text, [this](const Item& item, std::string_view s) {
            return CompareStrings(item.text, s) < 0;
        });
    index = static_cast<int>(at - items_.begin());
    return at != items_.end() && CompareStrings(at->text, text) == 0;
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == caseSensitive_)
        return;
    caseSensitive_ = caseSensitive;
    if (sorted_)
        Sort();
}

void TStringList::Sort()
{
    CustomSort([](const TStringList& list, int a, int b) { return list.CompareStrings(list[a], list[b]); });
}

void TStringList::CustomSort(
    const std::function<int(const TStringList& list, int index1, int index2)>& compare)
{
    if (Count() < 2)
        return;
    Changing();
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (const int index : order)
        sorted.push_back(std::move(items_[index]));
    items_ = std::move(sorted);
    Changed();
}

std::string TStringList::Text() const
{
    std::string text;
    for (const Item& item : items_)
        text += item.text + "\r\n";
    return text;
}

void TStringList::SetText(std::string_view text)
{
    BeginUpdate();
    try {
        Clear();
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
            Add(std::string(text.substr(at, end - at)));
            at = end;
            if (at < text.size() && text[at] == '\r')
                ++at;
            if (at < text.size() && text[at] == '\n')
                ++at;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

std::string TStringList::Names(int index) const
{
    const std::string& text = Get(index);
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(0, equals);
}

std::string TStringList::ValueFromIndex(int index) const
{
    const std::string& text = Get(index);
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& text = items_[i].text;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos &&
            CompareStrings(std::string_view(text).substr(0, equals), name) == 0)
            return i;
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(std::string_view name, std::string_view value)
{
    const int index = IndexOfName(name);
    std::string line = std::string(name) + "=" + std::string(value);
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(std::move(line));
    } else if (sorted_) {
        // The new string takes its place in the order.
        BeginUpdate();
        TObject* object = items_[index].object;
        items_.erase(items_.begin() + index);
        try {
            AddObject(std::move(line), object);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } else {
        Put(index, std::move(line));
    }
}

void TStringList::LoadFromStream(TStream& stream)
{
    const std::int64_t left = stream.Size() - stream.Position();
    std::string text(static_cast<std::size_t>(left > 0 ? left : 0), '\0');
    text.resize(stream.Read(text.data(), text.size()));
    SetText(text);
}

void TStringList::SaveToStream(TStream& stream) const
{
    stream.WriteBuffer(Text());
}

void TStringList::Assign(const TPersistent* source)
{
    if (source && source->Is<TStringList>()) {
        const auto& other = static_cast<const TStringList&>(*source);
        if (&other == this)
            return;
        BeginUpdate();
        try {
            Clear();
            AddStrings(other);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

bool TStringList::Equals(const TStringList& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (items_[i].text != other.items_[i].text)
            return false;
    return true;
}
