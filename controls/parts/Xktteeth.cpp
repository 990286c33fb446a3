/*
 * Stores the settings of a toothed edge and reports their changes; the geometry is left to the
 * code that draws. Integer and boolean properties share two indexed setters, which the named
 * setters in the class call with a fixed index.
 */
#include "parts/Xktteeth.h"

#include "persistence/PropertyTable.h"

void TXKTTeeth::PublishProperties(TPropertyTable& table)
{
    // Defaults are ordinals that repeat the field initialisers, so the true of Offset and
    // SetPerCount appears as 1.
    table.Property("Count", &TXKTTeeth::Count, &TXKTTeeth::SetCount).Default = 10;
    table
        .Enumeration("Direction", &TXKTTeeth::Direction, &TXKTTeeth::SetDirection,
                     {"tdRight", "tdDown", "tdLeft", "tdUp"})
        .Default = 0;
    table.Property("Height", &TXKTTeeth::Height, &TXKTTeeth::SetHeight).Default = 0;
    table.Property("Offset", &TXKTTeeth::Offset, &TXKTTeeth::SetOffset).Default = 1;
    // SetPerCount is the getter here, despite its prefix; the setter is SetSetPerCount.
    table.Property("SetPerCount", &TXKTTeeth::SetPerCount, &TXKTTeeth::SetSetPerCount).Default = 1;
    table.Property("Width", &TXKTTeeth::Width, &TXKTTeeth::SetWidth).Default = 10;
}

void TXKTTeeth::SetCount(TXKTTeethCount value)
{
    SetAndChange(count_, value);
}

void TXKTTeeth::SetDirection(TXKTDirection value)
{
    SetAndChange(direction_, value);
}

void TXKTTeeth::SetInteger(int index, std::int32_t value)
{
    // Any index other than 0 or 1 is ignored without a report.
    if (index == 0)
        SetAndChange(width_, value);
    else if (index == 1)
        SetAndChange(height_, value);
}

void TXKTTeeth::SetBoolean(int index, bool value)
{
    if (index == 0)
        SetAndChange(offset_, value);
    else if (index == 1)
        SetAndChange(setPerCount_, value);
}

void TXKTTeeth::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* teeth = dynamic_cast<const TXKTTeeth*>(source)) {
        // Copied past the setters so that listeners see all six values in place when the one
        // Change arrives, not a mix of old and new.
        count_ = teeth->count_;
        direction_ = teeth->direction_;
        offset_ = teeth->offset_;
        setPerCount_ = teeth->setPerCount_;
        width_ = teeth->width_;
        height_ = teeth->height_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}
