#pragma once

// TXKTRegionMask: the stored outline of a bitmap-shaped window (the
// system's region data record, RGNDATA, exactly as the region-data query
// gives it) and up to three border bitmaps, all kept in the form file.

#include "graphics/Bitmap.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class TStream;

class TXKTRegionMask : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTRegionMask, TXKTObject)
public:
    TXKTRegionMask();
    ~TXKTRegionMask() override;

    // The size the region data has (or will have once read); setting it
    // allocates nothing.
    std::int32_t RegionDataSize() const { return dataSize_; }
    void SetDataSize(std::int32_t size) { dataSize_ = size; }
    const std::vector<std::uint8_t>& RegionData() const { return data_; }
    // Takes the bytes as the region data; the size follows them.
    void SetRegionData(std::vector<std::uint8_t> data);
    // A zeroed buffer of RegionDataSize bytes.
    void GetMem();
    // No data, size 0.
    void FreeMem();
    // Fills the buffer with `region`'s data, at most RegionDataSize bytes.
    void GetRegionData(HRGN region);
    // A new region from the data; null without data or when the system refuses it.
    HRGN CreateRegion() const;

    bool Compressed() const { return compressed_; }
    void SetCompressed(bool value) { compressed_ = value; }
    TXKTSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TXKTSavePixelFormat value) { pixelFormat_ = value; }

    TBitmap& BorderBmp() { return *bitmaps_[0]; }
    // Null until created.
    TBitmap* BorderUpBmp() { return bitmaps_[1].get(); }
    TBitmap* BorderDnBmp() { return bitmaps_[2].get(); }
    void CreateBorderUpBmp();
    void CreateBorderDnBmp();
    // Copies `bitmap` into the border (0), border-up (1) or border-down (2) bitmap.
    void SetBorderBmp(int index, const TBitmap& bitmap);

    // From another mask: the region data and the bitmaps; nothing when the
    // source has no data. Compressed and PixelFormat stay; nothing notifies.
    void Assign(const TPersistent* source) override;
    // "RegionData" and the three bitmaps.
    void DefineProperties(TFiler& filer) override;

private:
    void ReadData(TStream& stream);
    void ReadBitmap(TStream& stream, int index);
    void WriteBitmap(TStream& stream, int index);
    bool HasBitmap(int index) const;

    std::int32_t dataSize_ = 0;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<TBitmap> bitmaps_[3];
    TXKTSavePixelFormat pixelFormat_ = TXKTSavePixelFormat::spfDefault;
    bool compressed_ = false;
};
