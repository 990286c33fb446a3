// The string list: any text read from a stream, taken apart as name=value strings, sorted and
// searched under both case rules, and its own text read again to the same strings.
#include "fuzz/FuzzDriver.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"

std::vector<std::string> FuzzSeeds()
{
    return {
        "a\r\nb\r\nc",
        "Name=Office\r\nCount=12\n=empty\rnovalue\r\n\r\nname=again\n",
        " x = 1 \r\n\tb\n\rB\r\nA\r\na\r\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);
    TStringList list;
    list.LoadFromStream(stream);
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        const std::string name = list.Names(i);
        list.ValueFromIndex(i);
        if (list.IndexOfName(name) < 0 && list[i].find('=') != std::string::npos)
            FuzzFail("a name that is not found");
        if (list.IndexOf(list[i]) < 0)
            FuzzFail("a string that is not found");
    }
    TStringList again;
    again.SetText(list.Text());
    if (!again.Equals(list))
        FuzzFail("the text does not read back to the same strings");

    for (bool caseSensitive : {false, true}) {
        TStringList sorted;
        sorted.SetCaseSensitive(caseSensitive);
        sorted.AddStrings(list);
        sorted.SetSorted(true);
        for (int i = 0; i < sorted.Count(); ++i) {
            int index = -1;
            if (!sorted.Find(sorted[i], index) || index > i)
                FuzzFail("a sorted string that Find misses");
        }
    }
    if (count) {
        list.SetValue(list.Names(0), "");
        list.SetValue("Fuzz", "1");
        list.Values("Fuzz");
    }
}
