#pragma once

// The rules of the two FTP sessions with a recorder that need no windows:
// file names, pane texts of the commands sent, the stage of the last command
// and the diagnostic of a session that closed after a failed login.

#include <cstdint>
#include <string>

// The login every recorder expects.
inline constexpr char kRecorderUser[] = "[PVJD]";
// The registration listing, in the program folder.
inline constexpr char kRegistrationFile[] = "Reg.fil";

// The sessions' message texts (built-in English; a language file may replace them).
struct FtpSessionTexts {
    std::string MMF18 = "No Device in Active List selected";
    std::string MMF33 = "No device selected";
    std::string MMF35 = "LastRecording";
    std::string MMF36 = " Registration Succeeded";
    std::string MMF37 = " Registration Failed";
    std::string MMF38 = "  Error: ";
    std::string MMF39 = "Cannot Register while monitoring";
    std::string MMF40 = " Registration disconnected";
    std::string MMF41 = " Registration connected";
    std::string MMF42 = "  Reg<<: ";
    std::string MMF45 = "Monitor ";
    std::string MMF48 = "  Monitoring started";
    std::string MMF49 = "  Monitor disconnected";
    std::string MMF51 = "Buffer queued ";
    std::string MMF52 = "FTPClient Exception: ";
    std::string MMF53 = "  Monitoring stopped";
    std::string MMF54 = "  Monitoring stopped";
    std::string MMF57 = "Registering ";
    std::string MMF58 = "Monitoring";
    std::string MMF61 = "Monitor connection could not be established";
    std::string MMF62 = " Recieved: ";
    std::string MMF64 = "  Mon<<: ";
    std::string MMF65 = "Monitor connected";
    std::string MMF66 = "User not known";
    std::string MMF67 = "Port not known";
    std::string MMF68 = "Password not known";
    std::string MMF69 = "Register";
    std::string MMF70 = "Retry";
    std::string MMF71 = "Registration aborted";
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
