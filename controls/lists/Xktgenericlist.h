#pragma once

// TXKTGenericList: entries that are blocks of bytes, such as the content
// of a file, with the name of the file they came from. Record payload
// (header bit 3 when there is data): the bytes (a compressed block when
// Compressed, else a 32-bit length and the bytes), then always the file
// name as a length byte and characters.

#include "streams/Stream.h"
#include "lists/Xktcont_items.h"

#include <string>

class TXKTGenericListItem : public TXKTListItem {
    CLASSLIB_CLASS(TXKTGenericListItem, TXKTListItem)
public:
    explicit TXKTGenericListItem(TComponent* owner = nullptr, std::string name = {});

    TMemoryStream& Data() { return data_; }
    const TMemoryStream& Data() const { return data_; }
    // The name, without folder, of the file the data came from.
    const std::string& DataFileName() const { return dataFileName_; }
    void SetDataFileName(std::string name) { dataFileName_ = std::move(name); }

    bool GetEmpty() const override { return data_.Size() == 0; }
    void FreeData() override;
    std::uint8_t WriteFlag() const override;
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

    // The raw data, not the record: replaced by the whole stream, written
    // to the stream.
    void LoadFromStream(TStream& stream) { data_.LoadFromStream(stream); }
    void SaveToStream(TStream& stream) const { data_.SaveToStream(stream); }
    // The data from the file, DataFileName its name; for an empty name or
    // a missing file FreeData (Windows).
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    // The data in a new temporary file; its name, empty when none was made
    // (Windows).
    std::string SaveToTempFile() const;

    // From another generic entry: Ident, DataFileName, Description,
    // Compressed and a copy of the data.
    void Assign(const TPersistent* source) override;

private:
    TMemoryStream data_;
    std::string dataFileName_;
};

class TXKTGenericList : public TXKTCustomContainer {
    CLASSLIB_CLASS_PUBLISHED(TXKTGenericList, TXKTCustomContainer)
public:
    explicit TXKTGenericList(TComponent* owner = nullptr, std::string name = {});

    TXKTGenericListItem& GetArrayItem(int index) const
    {
        return static_cast<TXKTGenericListItem&>(GetItem(index));
    }
    TXKTGenericListItem* GetArrayNameItem(const std::string& name) const
    {
        return static_cast<TXKTGenericListItem*>(GetItemByName(name));
    }

protected:
    TXKTListItem& CreateItem() override;
};
