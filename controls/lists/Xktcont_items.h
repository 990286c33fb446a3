#pragma once

// List containers in memory: TXKTListItem, one entry owned by its
// container, and TXKTCustomContainer, the ordered list of entries of one
// kind. Every edit of the list reports a change (to the change links, then
// to OnChange); a change of one entry reports OnChange with the entry as
// sender. The file and stream forms are read and written through the
// entries' ReadData and WriteData, which the concrete kinds define.

#include "persistence/List.h"
#include "lists/Xktcont_kinds.h"
#include "lists/Xktcont_links.h"
#include "common/Xktprocs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TFiler;
class TStream;
class TXKTCustomContainer;

// Flags of an entry's record header.
enum : std::uint8_t {
    kXKTItemCompressed = 0x01,
    kXKTItemHasDescription = 0x02,
    kXKTItemHasIdent = 0x04,
    kXKTItemHasData = 0x08,
};

// Descriptions longer than this keep their first characters in a record.
inline constexpr std::size_t kXKTMaxDescription = 255;

class TXKTListItem : public TXKTCustomComponent {
    CLASSLIB_CLASS(TXKTListItem, TXKTCustomComponent)
public:
    explicit TXKTListItem(TComponent* owner = nullptr, std::string name = {});

    // Also the entry's name for look-ups.
    const std::string& Description() const { return description_; }
    void SetDescription(std::string description) { description_ = std::move(description); }
    std::uint16_t Ident() const { return ident_; }
    void SetIdent(std::uint16_t ident) { ident_ = ident; }
    // The payload is stored compressed: set by reading or copying only.
    bool Compressed() const { return compressed_; }

    // The position in the owning container; -1 when the owner is none.
    int GetIndex() const;
    // Releases the payload; nothing here.
    virtual void FreeData() {}
    virtual bool GetEmpty() const { return false; }
    // The payload's record; nothing here.
    virtual void ReadData(TStream& /*stream*/) {}
    virtual void WriteData(TStream& /*stream*/) {}
    // The record header's flags.
    virtual std::uint8_t WriteFlag() const;
    void LoadFromStream(TStream& stream) { ReadData(stream); }
    void SaveToStream(TStream& stream) { WriteData(stream); }
    // "Internal", always written: the entry's record.
    void DefineProperties(TFiler& filer) override;

    // Copies Compressed, Description and Ident.
    void AssignStd(const TXKTListItem& source);
    // From another entry: AssignStd.
    void Assign(const TPersistent* source) override;

protected:
    void SetCompressed(bool compressed) { compressed_ = compressed; }
    // The record header: WriteFlag, then the description and the ident
    // where the flags say so.
    void WriteHeader(TStream& stream) const;
    // Reads a header into Compressed, Description and Ident; its flags.
    std::uint8_t ReadHeader(TStream& stream);
    // The inherited change, then the owning container's Update.
    void Change() override;

private:
    TXKTCustomContainer* Container() const;

    std::string description_;
    std::uint16_t ident_ = 0;
    bool compressed_ = false;
};

class TXKTCustomContainer : public TXKTBaseContainer {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomContainer, TXKTBaseContainer)
public:
    explicit TXKTCustomContainer(TComponent* owner = nullptr, std::string name = {},
                                 TXKTListItemClassType kind = TXKTListItemClassType::icGeneric);
    ~TXKTCustomContainer() override;

    TXKTListItemClassType Kind() const { return kind_; }
    virtual int GetCount() const { return items_.Count(); }
    virtual bool GetEmpty() const { return GetCount() == 0; }
    // EListError "List index out of bounds (n)" outside the entries.
    virtual TXKTListItem& GetItem(int index) const;
    int IndexOf(const TXKTListItem& item) const { return items_.IndexOf(&item); }
    // The first entry whose Description is exactly `name`; null when none.
    TXKTListItem* GetItemByName(const std::string& name) const;

    // Appends `item` (one this container owns), or a new entry of the
    // container's class when null; reports a change; the entry's index.
    int Add(TXKTListItem* item = nullptr);
    void Insert(int index, TXKTListItem* item = nullptr);
    void Delete(int index);
    void Clear();
    void Move(int from, int to);
    // A copy of each of the source's entries, appended; one change.
    void AddList(const TXKTCustomContainer& source);
    // From a container of this class or one derived from it: its settings
    // and copies of its entries, the change links kept.
    void Assign(const TPersistent* source) override;
    // OnChange with the entry as sender, whenever a handler is bound.
    void Update(TXKTListItem& item);

    // Form streaming: the entries are the container's children, in order;
    // the first one read replaces the entries there were. An entry is of
    // the container's entry class, or of a registered class derived from it.
    void GetChildren(const std::function<void(TComponent& child)>& proc) const override;
    TComponent* CreateStreamedChild(std::string_view className, const TClassRegistry* classes,
                                    bool first) override;

    bool DefaultCompressed() const { return defaultCompressed_; }
    void SetDefaultCompressed(bool value) { defaultCompressed_ = value; }
    TXKTPathPrefix Prefix() const { return prefix_; }
    void SetPrefix(TXKTPathPrefix value);
    TXKTContainerSource Source() const { return source_; }
    // Unless loading, every entry releases its payload first.
    void SetSource(TXKTContainerSource value);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string name) { fileName_ = std::move(name); }

    // The count, the offsets of the records when asked, the records. Reading
    // replaces the entries under one change; on a failure the entries read
    // so far stay and the change is still reported.
    virtual void ReadData(TStream& stream, bool withOffsets);
    virtual void WriteData(TStream& stream, bool withOffsets);
    // The stream form: the count and the records.
    void LoadFromStream(TStream& stream) { ReadData(stream, false); }
    void SaveToStream(TStream& stream) { WriteData(stream, false); }
    // The list file over a stream: the kind's signature, then the form with
    // offsets. Another signature raises and leaves the entries as they are.
    void ReadListFile(TStream& stream);
    void WriteListFile(TStream& stream);
    // The list file on disk (Windows: Xktcont_file.cpp).
    void LoadFromFile(const std::string& name);
    void SaveToFile(const std::string& name);

protected:
    // A new entry of the container's class, owned by the container.
    virtual TXKTListItem& CreateItem();
    // The settings Assign copies besides the entries.
    virtual void AssignSettings(const TXKTCustomContainer& source);

private:
    bool defaultCompressed_ = false;
    TList items_; // the entries, owned as components
    TXKTPathPrefix prefix_ = TXKTPathPrefix::ppProgram;
    TXKTContainerSource source_ = TXKTContainerSource::sdComponent;
    std::string fileName_;
    TXKTListItemClassType kind_;
};
