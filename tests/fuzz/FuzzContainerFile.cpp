// The control set's containers: any bytes read as the stream form and as the list file of a
// generic list and a string list, and each entry of a list file read by its offset.
// EStreamError is the refusal of damaged data (EReadError for counts, sizes and offsets the data
// cannot hold, EStreamError for a compressed block that cannot expand); a list file of another
// signature raises Exception.
#include "support/Exceptions.h"
#include "fuzz/FuzzDriver.h"
#include "streams/Stream.h"
#include "lists/Xktcont_stream.h"
#include "lists/Xktgenericlist.h"
#include "lists/Xktstringlist.h"

#include <typeinfo>

namespace {

using K = TXKTListItemClassType;

std::string Content(const TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<std::size_t>(stream.Size()));
}

void Fill(TMemoryStream& stream, const std::uint8_t* data, std::size_t size)
{
    stream.Clear();
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);
}

template <class List>
void ReadBoth(const std::uint8_t* data, std::size_t size, K kind)
{
    TMemoryStream stream;
    Fill(stream, data, size);
    List list;
    try {
        list.LoadFromStream(stream);
    } catch (const EStreamError&) {
    }
    Fill(stream, data, size);
    const std::string signature = XKTICSignatureBytes(kind);
    const bool ours = size >= signature.size() && std::equal(signature.begin(), signature.end(), data);
    try {
        list.ReadListFile(stream);
        if (!ours)
            FuzzFail("a list file of another signature read");
    } catch (const EStreamError&) {
    } catch (const Exception& error) {
        if (ours || typeid(error) != typeid(Exception))
            throw;
    }
    TMemoryStream out;
    list.SaveToStream(out);
    list.WriteListFile(out);
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    TXKTGenericList generic;
    generic.SetDefaultCompressed(true);
    for (const char* text : {"one", "", "three three three three"}) {
        auto& item = generic.GetArrayItem(generic.Add());
        item.Data().WriteBuffer(std::string_view(text));
        item.SetDescription(text);
    }
    generic.GetArrayItem(0).SetIdent(1);
    generic.GetArrayItem(1).SetDataFileName("two.txt");

    TXKTStringList strings;
    strings.SetDefaultCompressed(true);
    strings.GetArrayItem(strings.Add()).Items().SetText("a\r\nbc\r\n");
    strings.GetArrayItem(strings.Add()).Items().SetText("line line line line\r\nline line\r\n");

    std::vector<std::string> seeds;
    for (TXKTCustomContainer* list :
         {static_cast<TXKTCustomContainer*>(&generic), static_cast<TXKTCustomContainer*>(&strings)}) {
        TMemoryStream form, file;
        list->SaveToStream(form);
        list->WriteListFile(file);
        seeds.push_back(Content(form));
        seeds.push_back(Content(file));
    }
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    ReadBoth<TXKTGenericList>(data, size, K::icGeneric);
    ReadBoth<TXKTStringList>(data, size, K::icStringList);

    TMemoryStream stream;
    Fill(stream, data, size);
    std::int32_t count = -1;
    TXKTListOffsets offsets;
    K kind = K::icInvalid;
    try {
        kind = XKTListGetStreamType(stream, count, &offsets);
    } catch (const EStreamError&) {
        return;
    }
    if (kind != K::icGeneric && kind != K::icStringList)
        return;
    if (offsets.size() != static_cast<std::size_t>(count))
        FuzzFail("offsets other than the count");
    for (int i = 0; i < static_cast<int>(offsets.size()) && i < 16; ++i) {
        TXKTGenericListItem generic;
        TXKTStringListItem strings;
        TXKTListItem& item = kind == K::icGeneric ? static_cast<TXKTListItem&>(generic) : strings;
        try {
            XKTListGetItemFromStream(stream, &offsets, i, item);
        } catch (const EStreamError&) {
        }
    }
}
