#include "delivery/DnsMx.h"

namespace crashreport {

namespace {

constexpr std::uint16_t kTypeMX = 15;
constexpr std::uint16_t kClassIN = 1;
constexpr std::size_t kHeaderSize = 12;
constexpr int kMaxPointerHops = 16;
constexpr std::size_t kMaxNameLength = 255;

std::uint16_t Word(std::string_view packet, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(packet[at]) << 8) |
                                      static_cast<unsigned char>(packet[at + 1]));
}

void PutWord(std::string& packet, std::uint16_t value)
{
    packet += static_cast<char>(value >> 8);
    packet += static_cast<char>(value & 0xFF);
}

} // namespace

std::string MailDomain(const std::string& address)
{
    const std::size_t at = address.find('@');
    return at == std::string::npos ? address : address.substr(at + 1);
}

std::string BuildMXQuery(std::string_view domain, std::uint16_t id)
{
    if (!domain.empty() && domain.back() == '.')
        domain.remove_suffix(1);
    std::string packet;
    PutWord(packet, id);
    PutWord(packet, 0x0100);
    PutWord(packet, 1);
    packet.append(6, '\0');
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find('.', start);
        const std::string_view label =
            domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (label.empty() || label.size() > 63)
            return {};
        packet += static_cast<char>(label.size());
        packet += label;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    packet += '\0';
    if (packet.size() - kHeaderSize > kMaxNameLength)
        return {};
    PutWord(packet, kTypeMX);
    PutWord(packet, kClassIN);
    return packet;
}

bool ReadDnsName(std::string_view packet, std::size_t& offset, std::string& name)
{
    name.clear();
    std::size_t at = offset;
    std::size_t after = 0; // past the first pointer
    int hops = 0;
    while (true) {
        if (at >= packet.size())
            return false;
        const auto length = static_cast<unsigned char>(packet[at]);
        if ((length & 0xC0) == 0xC0) {
            if (at + 1 >= packet.size() || ++hops > kMaxPointerHops)
                return false;
            const std::size_t target = Word(packet, at) & 0x3FFF;
            if (target >= at) // only backwards: no loops, no reading ahead
                return false;
            if (after == 0)
                after = at + 2;
            at = target;
            continue;
        }
        if (length & 0xC0)
            return false; // reserved label kinds
        if (length == 0) {
            offset = after != 0 ? after : at + 1;
            if (!name.empty())
                name.pop_back();
            return true;
        }
        if (at + 1 + length > packet.size() || name.size() + length + 1 > kMaxNameLength)
            return false;
        name.append(packet.substr(at + 1, length));
        name += '.';
        at += 1 + length;
    }
}

TMXAnswer ParseMXAnswer(std::string_view packet, std::uint16_t id)
{
    TMXAnswer answer;
    if (packet.size() < kHeaderSize || Word(packet, 0) != id || !(packet[2] & 0x80))
        return answer;
    answer.kind = TMXAnswerKind::Failed;
    const unsigned flags = Word(packet, 2);
    const unsigned questions = Word(packet, 4);
    const unsigned answers = Word(packet, 6);
    if ((flags & 0x000F) != 0 || answers == 0)
        return answer;
    std::size_t at = kHeaderSize;
    std::string name;
    for (unsigned i = 0; i < questions; ++i) {
        if (!ReadDnsName(packet, at, name) || at + 4 > packet.size())
            return answer;
        at += 4; // type, class
    }
    for (unsigned i = 0; i < answers; ++i) {
        if (!ReadDnsName(packet, at, name) || at + 10 > packet.size())
            return answer;
        const std::uint16_t type = Word(packet, at);
        const std::size_t dataLength = Word(packet, at + 8);
        at += 10;
        if (at + dataLength > packet.size())
            return answer;
        if (type == kTypeMX) {
            // Preference, then the exchanger; nothing past this record's data is read.
            const std::string_view record = packet.substr(0, at + dataLength);
            std::size_t host = at + 2;
            if (dataLength < 3 || !ReadDnsName(record, host, name) || name.empty())
                return answer;
            answer.kind = TMXAnswerKind::Found;
            answer.host = name;
            return answer;
        }
        at += dataLength; // an alias before the MX record
    }
    return answer;
}

} // namespace crashreport
