// The DNS packets of a mail exchanger lookup: the MX question for a domain and the reading of
// the answer, which trusts nothing in the packet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace crashreport {

// The part after the address's first "@"; the whole text without one.
std::string MailDomain(const std::string& address);

// One question of type 15 (MX), class 1 (IN), recursion desired. Empty when the domain has an
// empty label or a label over 63 characters, or the name is over 255 bytes.
std::string BuildMXQuery(std::string_view domain, std::uint16_t id);

enum class TMXAnswerKind {
    NotOurs, // not an answer to our query (identifier, response bit): wait for another
    Failed,  // our answer, but no usable exchanger (error code, no MX record, malformed)
    Found,
};

struct TMXAnswer {
    TMXAnswerKind kind = TMXAnswerKind::NotOurs;
    std::string host; // the first MX record's exchanger, without the final dot
};

TMXAnswer ParseMXAnswer(std::string_view packet, std::uint16_t id);

// A name at `offset` (0-based); compression pointers only backwards and at most a few hops.
// False for a malformed name. `offset` ends past the name (past its first pointer when one was met).
bool ReadDnsName(std::string_view packet, std::size_t& offset, std::string& name);

} // namespace crashreport
