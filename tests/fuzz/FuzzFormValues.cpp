// Stored form values: any bytes read into a widget of the form stream's tests (every kind of value,
// a sub-object, a collection, defined properties, a picture, an owned child). EReadError is the
// documented refusal, or EPropertyError for a value its property refuses. What reads is written
// again, and that form reads back to the same bytes.
#include "support/Exceptions.h"
#include "unit/classlib/FormStreamBytes.h"
#include "unit/controls/FormStreamWidgets.h"
#include "fuzz/FuzzDriver.h"

namespace {

// A widget as the tests read into: its named child exists before the read.
struct ReadTarget {
    ReadTarget() { TComponent::Create<TWidget>(widget, "Child"); }
    TWidget widget;
};

} // namespace

std::vector<std::string> FuzzSeeds()
{
    TWidget filled;
    Fill(filled);
    TWidget plain;
    const std::string head = "SVF1";
    return {
        Written(filled),
        Written(plain),
        head + N("ColorList") + "\x01\x02\x01\x03\x7F" + kEnd + kEnd,
        head + N("Rows") + "\x0D\x02\x01" + kEnd + kEnd + kEnd,
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadTarget first;
    try {
        ReadInto(bytes, first.widget);
    } catch (const EReadError&) {
        return;
    } catch (const EPropertyError&) {
        return;
    }
    const std::string written = Written(first.widget);
    ReadTarget second;
    try {
        ReadInto(written, second.widget);
    } catch (const EReadError&) {
        FuzzFail("a form the writer wrote does not read back");
    }
    if (Written(second.widget) != written)
        FuzzFail("a form read back writes other bytes");
}
