// FTP control replies: any bytes fed whole and in pieces, every complete reply taken.
// FtpProtocolError is the refusal.
#include "ftp/FtpReplyReader.h"
#include "fuzz/FuzzDriver.h"

// Runs the input through two new readers, first in a single feed and then in pieces of one to
// seven bytes, so that replies also have to be put together across feeds. A refusal ends only the
// pass it occurs in.
std::vector<std::string> FuzzSeeds()
{
    return {
        "220 Service ready\r\n",
        "230-Welcome\r\n  second line\r\n230 Logged in\r\n331 Password required\n",
        "150 Opening\r\n226 Transfer complete\r\n257 \"/dir\" created\r\n",
        "211-Features:\n MDTM\n SIZE\n211 End\n421 Timeout\r\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // An input starting with '2' (50) gives pieces of 2 bytes. Empty input has no first byte to
    // read.
    const std::size_t piece = size ? 1 + data[0] % 7 : 1;
    for (std::size_t split : {size, piece}) {
        FtpReplyReader reader;
        try {
            for (std::size_t at = 0; at < size; at += split) {
                reader.Feed(bytes + at, std::min(split, size - at));
                // A loop, since one feed can complete several replies.
                while (reader.HasReply()) {
                    const FtpReply reply = reader.TakeReply();
                    if (reply.lines.empty() || reply.lines.size() > FtpReplyReader::kMaxLines)
                        FuzzFail("a reply of no lines or beyond the limit");
                    reply.LastLine();
                }
            }
        } catch (const FtpProtocolError&) {
        }
    }
}
