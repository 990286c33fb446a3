// Base64 decoding of any text into a buffer of exactly the announced size, and the round trip
// of any bytes.
#include "fuzz/FuzzDriver.h"
#include "base/Qzbase64.h"

#include <cstring>
#include <memory>

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    return {"TWFu", "TWE=", "TQ==", "", Base64EncodeString("Player.cpp\xFF\x00\x80 and more text to encode")};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const std::size_t whole = size - size % 4;
    const std::size_t room = CalcDecodedSize(text, whole);
    std::unique_ptr<char[]> out(new char[room ? room : 1]);
    if (Base64Decode(text, whole, out.get()) > room)
        FuzzFail("more decoded bytes than announced");
    Base64DecodeString(std::string_view(text, size));
    const std::string encoded = Base64EncodeToString(data, size);
    if (encoded.size() != CalcEncodedSize(size) || Base64DecodeString(encoded) != std::string(text, size))
        FuzzFail("the round trip changes the bytes");
}
