#include "FtpSessionRules.h"

#include "AsciiCase.h"

namespace {

bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F)
            return false;
        switch (c) {
        case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return false;
        default:
            break;
        }
    }
    // Windows drops trailing blanks and dots, which would change the name.
    return name.back() != ' ' && name.back() != '.';
}

} // namespace

FtpSessionTexts::FtpSessionTexts() : FtpSessionTexts(MessageTexts("MMF", 10, 75)) {}

FtpSessionTexts::FtpSessionTexts(const MessageTexts& texts)
    : MMF18(texts.Text(18)),
      MMF33(texts.Text(33)),
      MMF35(texts.Text(35)),
      MMF36(texts.Text(36)),
      MMF37(texts.Text(37)),
      MMF38(texts.Text(38)),
      MMF39(texts.Text(39)),
      MMF40(texts.Text(40)),
      MMF41(texts.Text(41)),
      MMF42(texts.Text(42)),
      MMF45(texts.Text(45)),
      MMF48(texts.Text(48)),
      MMF49(texts.Text(49)),
      MMF51(texts.Text(51)),
      MMF52(texts.Text(52)),
      MMF53(texts.Text(53)),
      MMF54(texts.Text(54)),
      MMF57(texts.Text(57)),
      MMF58(texts.Text(58)),
      MMF61(texts.Text(61)),
      MMF62(texts.Text(62)),
      MMF64(texts.Text(64)),
      MMF65(texts.Text(65)),
      MMF66(texts.Text(66)),
      MMF67(texts.Text(67)),
      MMF68(texts.Text(68)),
      MMF69(texts.Text(69)),
      MMF70(texts.Text(70)),
      MMF71(texts.Text(71))
{
}

std::string ChannelFileName(std::int32_t channel)
{
    if (channel >= 10 && channel <= 31)
        return std::string(1, static_cast<char>(55 + channel));
    return std::to_string(channel);
}

std::string RecordingFileName(const std::string& languageName)
{
    return (IsPlainFileName(languageName) ? languageName : std::string("LastRecording")) + ".crf";
}

std::string CommandWord(const std::string& command)
{
    return command.substr(0, 4);
}

std::string CommandSentLine(const std::string& prefix, const std::string& command)
{
    if (EqualsIgnoringAsciiCase(CommandWord(command), "PASS"))
        return prefix + CommandWord(command);
    return prefix + command;
}

std::uint8_t CommandStage(const std::string& command)
{
    const std::string word = CommandWord(command);
    if (EqualsIgnoringAsciiCase(word, "USER"))
        return StageUser;
    if (EqualsIgnoringAsciiCase(word, "PASS"))
        return StagePass;
    if (EqualsIgnoringAsciiCase(word, "PORT"))
        return StagePort;
    return 0;
}

std::string SessionClosedDiagnostic(std::uint8_t stage, const std::string& host, const std::string& errorCode,
                                    bool listening, const FtpSessionTexts& texts)
{
    switch (stage) {
    case StageUser:
        return host + " " + texts.MMF66;
    case StagePass:
        return host + " " + texts.MMF68;
    case StagePort:
        return host + " " + texts.MMF67;
    default:
        return (listening ? host : std::string()) + "Error: " + errorCode;
    }
}
