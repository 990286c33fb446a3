#pragma once

// A list of strings, each with a borrowed object: text form with CR LF,
// optional sorting with a rule for duplicates, name=value access and change
// notification. Indexes count from 0; a bad one raises EStringListError
// "List index out of bounds (n)". Comparisons ignore ASCII case unless
// CaseSensitive is set.

#include "persistence/Persistent.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TStream;

enum class TDuplicates {
    dupIgnore, // Add of a string already there adds nothing and answers its index
    dupAccept,
    dupError, // EStringListError "String list does not allow duplicates"
};

class TStringList : public TPersistent {
    CLASSLIB_CLASS(TStringList, TPersistent)
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Get(int index) const;
    const std::string& operator[](int index) const { return Get(index); }
    // Not on a sorted list (EStringListError "Operation not allowed on sorted string list").
    void Put(int index, std::string text);
    TObject* Objects(int index) const;
    void PutObject(int index, TObject* object);

    // The index the string got (a sorted list places it in order).
    int Add(std::string text);
    int AddObject(std::string text, TObject* object);
    // Not on a sorted list.
    void Insert(int index, std::string text);
    void InsertObject(int index, std::string text, TObject* object);
    void Delete(int index);
    void Clear();
    void AddStrings(const TStringList& strings);
    void Exchange(int index1, int index2);
    // Not on a sorted list.
    void Move(int from, int to);

    int IndexOf(std::string_view text) const;
    int IndexOfObject(const TObject* object) const;
    // Binary search of a sorted list: true when found; `index` is then the
    // first match, else where the string would go.
    bool Find(std::string_view text, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    void Sort();
    // compare(list, i, j) < 0 when item i comes before item j.
    void CustomSort(const std::function<int(const TStringList& list, int index1, int index2)>& compare);

    // Every string followed by CR LF.
    std::string Text() const;
    // Replaces the strings by the lines of `text`: lines end at CR LF, CR or
    // LF; a last line without an end counts, an empty text gives no line.
    void SetText(std::string_view text);

    // "name=value" strings: the part before the first '='.
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    // The value of the first string of that name; empty when there is none.
    std::string Values(std::string_view name) const;
    // Replaces the value, adds "name=value" when the name is new, deletes the
    // string when `value` is empty.
    void SetValue(std::string_view name, std::string_view value);
    int IndexOfName(std::string_view name) const;

    // Reads the rest of the stream as text; writes Text() to it.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;

    // Notifications are held while an update is open; EndUpdate of the
    // outermost one sends OnChange (BeginUpdate sends OnChanging).
    void BeginUpdate();
    void EndUpdate();
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

    void Assign(const TPersistent* source) override;
    bool Equals(const TStringList& other) const;

protected:
    // <0, 0 or >0 by the list's case rule.
    int CompareStrings(std::string_view a, std::string_view b) const;
    void Changing();
    void Changed();

private:
    struct Item {
        std::string text;
        TObject* object = nullptr; // not owned
    };

    void CheckIndex(int index) const;
    [[noreturn]] static void Error(const char* text);
    void InsertItem(int index, std::string text, TObject* object);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
    bool caseSensitive_ = false;
    int updateCount_ = 0;
};
