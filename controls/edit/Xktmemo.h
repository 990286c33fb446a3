#pragma once

// TXKTMemoStrings: the memo's text as lines behind its Lines property, with
// stream and file functions; every operation goes to the memo. TXKTMemo:
// the published memo.

#include "edit/Xktcustommemo.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <string>

class TStream;
class TStringList;

class TXKTMemoStrings : public TXKTObject {
    CLASSLIB_CLASS(TXKTMemoStrings, TXKTObject)
public:
    explicit TXKTMemoStrings(TXKTCustomMemo& memo) : memo_(memo) {}

    std::string GetText() const { return memo_.GetText(); }
    void SetText(const std::string& text) { memo_.SetText(text); }
    std::string GetLine(std::int32_t index) const { return memo_.GetLine(index); }
    void SetLine(std::int32_t index, const std::string& text) { memo_.SetLine(index, text); }
    // Rows, wrapped ones included.
    std::int32_t GetRows() const { return memo_.GetRowCount(); }
    void Insert(std::int32_t index, const std::string& text) { memo_.InsertAtLine(index, text); }
    // A new last line; answers the row count afterwards.
    std::int32_t Add(const std::string& text);
    void Append(const std::string& text) { Add(text); }
    void AddStrings(const TStringList& list);
    void GetAsStrings(TStringList& list) const;
    void Delete(std::int32_t index) { memo_.DeleteLine(index); }
    void Move(std::int32_t from, std::int32_t to) { memo_.MoveLine(from, to); }
    void Exchange(std::int32_t a, std::int32_t b) { memo_.ExchangeLines(a, b); }
    void Clear() { memo_.Clear(); }
    void BeginUpdate() {}
    void EndUpdate() {}
    // From a string list: its text; others as the class library assigns.
    void Assign(const TPersistent* source) override;

    bool AppendOnLoad() const { return appendOnLoad_; }
    void SetAppendOnLoad(bool value) { appendOnLoad_ = value; }
    // The text's bytes as they are.
    void SaveToStream(TStream& stream) const;
    // The rest of the stream becomes the text (or is appended to it).
    void LoadFromStream(TStream& stream);
    void SaveToFile(const std::string& name) const;
    void LoadFromFile(const std::string& name);

private:
    TXKTCustomMemo& memo_;
    bool appendOnLoad_ = false;
};

class TXKTMemo : public TXKTCustomMemo {
    CLASSLIB_CLASS_PUBLISHED(TXKTMemo, TXKTCustomMemo)
public:
    using TXKTCustomMemo::TXKTCustomMemo;
};
