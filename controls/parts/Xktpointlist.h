#pragma once

// TXKTPointList: a list of points, each packed into one 32-bit item (X in
// the high half, Y in the low half, both signed 16-bit), with a change
// event that an update bracket holds back.

#include "support/Geometry.h"
#include "persistence/List.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <vector>

class TXKTPointList : public TList {
    CLASSLIB_CLASS(TXKTPointList, TList)
public:
    TXKTPointList() = default;

    TXKTNotifyEvent OnChange;

    // An index at or past Count leaves `point` as it was; a negative one raises EListError.
    void GetPoint(int index, TPoint& point) const;
    // An index at or past Count changes nothing; a negative one raises EListError.
    void PutPoint(int index, const TPoint& point);
    void AddPoint(const TPoint& point);
    // Every point, in order.
    std::vector<TPoint> Points() const;
    void DeletePoint(int index);
    // Empties `dest` and appends every point to it (one change per point);
    // nothing for the list itself.
    void Clone(TXKTPointList* dest) const;

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate(bool notify);
    std::int32_t UpdateCount() const { return updateCount_; }

    // Fires OnChange outside an update bracket.
    void GetChange(TObject* sender);

    // Coordinates outside the 16-bit range keep their low 16 bits.
    static std::uint32_t Pack(const TPoint& point);
    static TPoint Unpack(std::uint32_t item);

private:
    std::int32_t updateCount_ = 0;
};
