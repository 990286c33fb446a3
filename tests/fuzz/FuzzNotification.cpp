// The recorder's call and hang-up datagrams: any bytes decode, the fields within their columns.
#include "fuzz/FuzzDriver.h"
#include "network/Notification.h"

// Passes each datagram through text extraction, recognition and decoding, and checks that the
// results stay within fixed bounds. HoldsNotification receives the extracted text, whereas
// DecodeNotification gets the raw datagram.
std::vector<std::string> FuzzSeeds()
{
    const std::string head = "xC7B59305CARD01A023I";
    // The length 27 in the last seed keeps the zero byte and the 22 characters after it, which a
    // plain literal would lose.
    return {
        head + "012345678901234",
        head + "LLLLLLLLLLLLLL1-TTTTTTTTTTTTTT2-CCCCCCCCCCCCCC3",
        "xC7B59305      A02VO0123",
        "HANGUP" + std::string("x") + head + "0123",
        head + std::string("0123\0garbage after the text", 27),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string_view datagram(reinterpret_cast<const char*>(data), size);
    const std::string_view text = NotificationText(datagram);
    if (text.size() > datagram.size())
        FuzzFail("a text longer than its datagram");
    HoldsNotification(text);
    const Notification n = DecodeNotification(datagram);
    if (n.Channel < 0 || n.Channel > 31 || n.TelNum.size() > 15 || n.LocNum.size() > 15 ||
        n.ConNum.size() > 15 || n.Card.size() > 6 || n.DeviceID.size() > 2)
        FuzzFail("a field beyond its columns");
}
