#pragma once

// TXKTWaveList: entries that are wave sounds. Record payload (header bit 3
// when the wave holds data): the wave as the stream routines write it,
// compressed when Compressed.

#include "lists/Xktcont_items.h"
#include "lists/Xktwave.h"

#include <string>

class TXKTWaveListItem : public TXKTListItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTWaveListItem, TXKTListItem)
public:
    explicit TXKTWaveListItem(TComponent* owner = nullptr, std::string name = {});

    TXKTWave& Wave() { return wave_; }
    void SetWave(const TXKTWave& wave) { wave_.Assign(&wave); }

    bool GetEmpty() const override { return wave_.GetEmpty(); }
    void FreeData() override { wave_.FreeWave(); }
    std::uint8_t WriteFlag() const override;
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) override;

    // From another wave entry: AssignStd and the wave.
    void Assign(const TPersistent* source) override;

private:
    TXKTWave wave_;
};

// Entry `index` of a wave-list file into `wave`; the reader's result.
bool XKTWVLGetItem(const std::string& fileName, int index, TXKTWave& wave);

class TXKTWaveList : public TXKTCustomContainer {
    CLASSLIB_CLASS_PUBLISHED(TXKTWaveList, TXKTCustomContainer)
public:
    explicit TXKTWaveList(TComponent* owner = nullptr, std::string name = {});

    TXKTWaveListItem& GetArrayItem(int index) const { return static_cast<TXKTWaveListItem&>(GetItem(index)); }
    TXKTWaveListItem* GetArrayNameItem(const std::string& name) const
    {
        return static_cast<TXKTWaveListItem*>(GetItemByName(name));
    }

protected:
    TXKTListItem& CreateItem() override;
};
