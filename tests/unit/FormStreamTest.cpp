#include "Collection.h"
#include "Component.h"
#include "Exceptions.h"
#include "Filer.h"
#include "FormStreamBytes.h"
#include "FormStreamWidgets.h"
#include "PropertyTable.h"
#include "Stream.h"
#include "Xktbevel.h"
#include "Xktglyphtextlayout.h"
#include "Xktstringlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A component that refers to another one of the form.
class TLinked : public TComponent {
    CLASSLIB_CLASS_PUBLISHED(TLinked, TComponent)
public:
    using TComponent::TComponent;
    TComponent* Peer() const { return peer_; }
    void SetPeer(TComponent* peer) { peer_ = peer; }

private:
    TComponent* peer_ = nullptr;
};

void TLinked::PublishProperties(TPropertyTable& table)
{
    table.Reference("Peer", &TLinked::Peer, &TLinked::SetPeer);
}

TEST(FormStream, ReferencesToComponentsAreSetByNameOnceTheRootIsRead)
{
    TComponent root(nullptr, "Root");
    auto& first = TComponent::Create<TLinked>(root, "First");
    auto& second = TComponent::Create<TLinked>(root, "Second");
    first.SetPeer(&second); // written before the component it names
    second.SetPeer(&root);
    TComponent outside;
    const std::string form = Written(root);
    EXPECT_NE(form.find(N("Peer") + "\x08" + N("Second")), std::string::npos);

    TComponent copy(nullptr, "Root");
    auto& copyFirst = TComponent::Create<TLinked>(copy, "First");
    auto& copySecond = TComponent::Create<TLinked>(copy, "Second");
    copySecond.SetPeer(&outside);
    ReadInto(form, copy);
    EXPECT_EQ(copyFirst.Peer(), &copySecond);
    EXPECT_EQ(copySecond.Peer(), &copy);

    // A component without a name is not written; a name that is not there is refused.
    first.SetPeer(&outside);
    second.SetPeer(nullptr);
    EXPECT_EQ(Written(root).find(N("Peer")), std::string::npos);
    TComponent stranger(nullptr, "Root");
    TComponent::Create<TLinked>(stranger, "First");
    EXPECT_THROW(ReadInto(form, stranger), EReadError);
}

TEST(FormStream, ListEntriesAreChildrenWrittenByClass)
{
    TComponent root(nullptr, "Root");
    auto& notes = TComponent::Create<TXKTStringList>(root, "Notes");
    for (const char* line : {"one", "two"}) {
        auto& entry = notes.GetArrayItem(notes.Add());
        entry.Items().Add(line);
        entry.SetDescription(std::string("entry ") + line);
    }
    const std::string form = Written(root);
    EXPECT_NE(form.find(N("@TXKTStringListItem")), std::string::npos);

    TComponent copy(nullptr, "Root");
    auto& copied = TComponent::Create<TXKTStringList>(copy, "Notes");
    copied.Add(); // replaced by the form's entries
    ReadInto(form, copy);
    ASSERT_EQ(copied.GetCount(), 2);
    EXPECT_EQ(copied.GetArrayItem(0).Items().Text(), "one\r\n");
    EXPECT_EQ(copied.GetArrayItem(1).Description(), "entry two");
    EXPECT_EQ(copied.GetArrayItem(1).Owner(), &copied);

    // An entry of another class is refused.
    std::string other = form;
    other.replace(other.find(N("@TXKTStringListItem")), N("@TXKTStringListItem").size(), N("@TXKTWaveListItem"));
    EXPECT_THROW(ReadInto(other, copy), EReadError);
}

} // namespace

TEST(FormStream, EveryKindOfValueSurvivesARoundTrip)
{
    TWidget widget;
    Fill(widget);
    const std::string bytes = Written(widget);

    TWidget copy;
    TComponent::Create<TWidget>(copy, "Child");
    static_cast<TRow&>(copy.Rows()->Add()).SetText("stale");
    ReadInto(bytes, copy);

    EXPECT_EQ(copy.Delta(), -300);
    EXPECT_FALSE(copy.Active());
    EXPECT_EQ(copy.Shade(), TShade::shDark);
    EXPECT_EQ(copy.Ratio(), 0.0);
    EXPECT_EQ(copy.Caption(), widget.Caption());
    EXPECT_EQ(copy.Big(), std::int64_t{1} << 40);
    EXPECT_EQ(copy.Face()->Width(), 70000);
    ASSERT_EQ(copy.Rows()->Count(), 2);
    EXPECT_EQ(copy.Rows()->ItemAs<TRow>(0).Text(), "one");
    EXPECT_EQ(copy.Rows()->ItemAs<TRow>(1).Size(), -1);
    EXPECT_EQ(copy.ident, "XKTIML30");
    EXPECT_EQ(copy.colors, widget.colors);
    EXPECT_EQ(copy.data, widget.data);
    EXPECT_EQ(copy.Find<TWidget>("Child")->Delta(), 9);
    // Read inside the loading bracket: Loaded once for the root and the child.
    EXPECT_EQ(copy.loadedCalls, 1);
    EXPECT_EQ(copy.Find<TWidget>("Child")->loadedCalls, 1);
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(Written(copy), bytes);
}

TEST(FormStream, DefaultsAreLeftOutAndTheAlwaysWrittenPropertiesAreNot)
{
    TWidget widget;
    EXPECT_EQ(Written(widget), "SVF1" + kEnd + kEnd);

    TXKTBevel bevel;
    EXPECT_EQ(Written(bevel), "SVF1" + N("Mode") + "\x08" + N("bmCustom") + kEnd + kEnd);
    TXKTGlyphTextLayout layout;
    EXPECT_EQ(Written(layout), "SVF1" + N("Alignment") + "\x08" + N("agTopLeft") + kEnd + kEnd);

    // A changed property of a sub-object nests the sub-object and nothing else.
    widget.Face()->SetWidth(2);
    EXPECT_EQ(Written(widget), "SVF1" + N("Face") + "\x0C" + N("Width") + "\x02\x02" + kEnd + kEnd + kEnd + kEnd);
}

TEST(FormStream, ReadOnlyLegacyPropertyIsReadButNeverWritten)
{
    TWidget widget;
    ReadInto("SVF1" + N("UseAsJump") + "\x0A" + kEnd + kEnd, widget);
    EXPECT_TRUE(widget.legacyJump);
    EXPECT_EQ(Written(widget), "SVF1" + kEnd + kEnd);
}

TEST(FormStream, MalformedStreamsRaiseTheStreamError)
{
    TWidget source;
    Fill(source);
    const std::string good = Written(source);
    // Every cut of a good stream.
    for (std::size_t length = 0; length < good.size(); ++length) {
        TWidget widget;
        TComponent::Create<TWidget>(widget, "Child");
        EXPECT_THROW(ReadInto(good.substr(0, length), widget), EReadError) << "cut at " << length;
    }

    const std::string head = "SVF1";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"signature", "SVF2" + kEnd + kEnd},
        {"unknown tag", head + N("Delta") + "\x0E" + kEnd + kEnd},
        {"string longer than the stream", head + N("Caption") + "\x07\xFF\xFF\xFF\xFF" + "ab" + kEnd + kEnd},
        {"binary longer than the stream", head + N("Data") + std::string("\x0B\x00\x00\x00\x80", 5) + kEnd + kEnd},
        {"name longer than the stream", head + "\xFF" + "Delta"},
        {"string for an integer", head + N("Delta") + std::string("\x07\x01\x00\x00\x00x", 6) + kEnd + kEnd},
        {"unknown enumeration name", head + N("Shade") + "\x08" + N("shBlack") + kEnd + kEnd},
        {"unknown property", head + N("Colour") + "\x02\x01" + kEnd + kEnd},
        {"unknown component", head + kEnd + N("Other") + kEnd + kEnd + kEnd},
        {"collection for a sub-object", head + N("Face") + "\x0D" + kEnd + kEnd + kEnd},
        {"object for a collection", head + N("Rows") + "\x0C" + kEnd + kEnd + kEnd + kEnd},
        {"collection item not an object", head + N("Rows") + "\x0D\x02\x01" + kEnd + kEnd + kEnd},
        {"list without its end", head + N("ColorList") + "\x01\x02\x01"},
        {"identifier for a list", head + N("ColorList") + "\x08" + N("x") + kEnd + kEnd},
    };
    for (const auto& test : cases) {
        TWidget widget;
        EXPECT_THROW(ReadInto(test.bytes, widget), EReadError) << test.what;
    }
}

TEST(FormStream, BinaryReaderSeesOnlyItsOwnBytes)
{
    // A reader that asks for more than the value holds fails on the value's
    // bytes, not on what follows them in the stream.
    class TGreedy : public TWidget {
    public:
        void DefineProperties(TFiler& filer) override
        {
            filer.DefineBinaryProperty(
                "Data",
                [](TStream& stream) {
                    char buffer[8];
                    stream.ReadBuffer(buffer, sizeof buffer);
                },
                {}, false);
        }
    };
    // Eight bytes after the empty value would make a whole property.
    TGreedy widget;
    EXPECT_THROW(ReadInto("SVF1" + N("Data") + std::string("\x0B\x00\x00\x00\x00", 5) + N("Delta") + "\x02\x07" +
                              kEnd + kEnd,
                          widget),
                 EReadError);
}
