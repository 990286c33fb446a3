#pragma once

// The rules of the two FTP sessions with a recorder that need no windows:
// file names, pane texts of the commands sent, the stage of the last command
// and the diagnostic of a session that closed after a failed login.

#include "LanguageTables.h"

#include <cstdint>
#include <string>

// The login every recorder expects.
inline constexpr char kRecorderUser[] = "[PVJD]";
// The registration listing, in the program folder.
inline constexpr char kRegistrationFile[] = "Reg.fil";

// The sessions' message texts, taken from the main window's messages.
struct FtpSessionTexts {
    // The built-in texts.
    FtpSessionTexts();
    explicit FtpSessionTexts(const MessageTexts& texts);

    std::string MMF18;
    std::string MMF33;
    std::string MMF35;
    std::string MMF36;
    std::string MMF37;
    std::string MMF38;
    std::string MMF39;
    std::string MMF40;
    std::string MMF41;
    std::string MMF42;
    std::string MMF45;
    std::string MMF48;
    std::string MMF49;
    std::string MMF51;
    std::string MMF52;
    std::string MMF53;
    std::string MMF54;
    std::string MMF57;
    std::string MMF58;
    std::string MMF61;
    std::string MMF62;
    std::string MMF64;
    std::string MMF65;
    std::string MMF66;
    std::string MMF67;
    std::string MMF68;
    std::string MMF69;
    std::string MMF70;
    std::string MMF71;
};

// Stages of a session's last command (`RegCmdStage`, `MonCmdStage`).
enum FtpCommandStage : std::uint8_t { StageNone = 1, StageUser = 2, StagePass = 3, StagePort = 4 };
// Outcome of a session (`RegResult`, `MonResult`).
enum FtpSessionResult : std::uint8_t { ResultPending = 0, ResultSucceeded = 1, ResultFailed = 2 };

// The recording file of a channel on the recorder: "0".."9", then "A" (10) to "V" (31).
std::string ChannelFileName(std::int32_t channel);

// The local recording file: the language's name + ".crf" when it is a plain
// file name, else "LastRecording.crf".
std::string RecordingFileName(const std::string& languageName);

// The pane line of a command sent: prefix + command, with only the word of a
// PASS command (the password never shows).
std::string CommandSentLine(const std::string& prefix, const std::string& command);
// The first four characters of a command.
std::string CommandWord(const std::string& command);
// The stage a command moves its session to; 0 when it moves none.
std::uint8_t CommandStage(const std::string& command);

// The line that tells why a failed session closed, by the stage of its last
// command. The listening session's "other" line carries the host without a blank.
std::string SessionClosedDiagnostic(std::uint8_t stage, const std::string& host, const std::string& errorCode,
                                    bool listening, const FtpSessionTexts& texts);
