// Types of the crash reporter's options and texts.
#pragma once

#include <cstdint>

namespace crashreport {

// Every text the reporter shows or writes; ordinal 153 is a reserved slot.
enum TMessageType : int {
    mtInformationMsgCaption,           // 0
    mtQuestionMsgCaption,              // 1
    mtErrorMsgCaption,                 // 2
    mtDialog_Caption,                  // 3
    mtDialog_ErrorMsgCaption,          // 4
    mtDialog_GeneralCaption,           // 5
    mtDialog_GeneralHeader,            // 6
    mtDialog_CallStackCaption,         // 7
    mtDialog_CallStackHeader,          // 8
    mtDialog_ModulesCaption,           // 9
    mtDialog_ModulesHeader,            // 10
    mtDialog_ProcessesCaption,         // 11
    mtDialog_ProcessesHeader,          // 12
    mtDialog_AsmCaption,               // 13
    mtDialog_AsmHeader,                // 14
    mtDialog_CPUCaption,               // 15
    mtDialog_CPUHeader,                // 16
    mtDialog_OKButtonCaption,          // 17
    mtDialog_TerminateButtonCaption,   // 18
    mtDialog_RestartButtonCaption,     // 19
    mtDialog_DetailsButtonCaption,     // 20
    mtDialog_CustomButtonCaption,      // 21
    mtDialog_SendMessage,              // 22
    mtDialog_ScreenshotMessage,        // 23
    mtDialog_CopyMessage,              // 24
    mtDialog_SupportMessage,           // 25
    mtMSDialog_ErrorMsgCaption,        // 26
    mtMSDialog_RestartCaption,         // 27
    mtMSDialog_TerminateCaption,       // 28
    mtMSDialog_PleaseCaption,          // 29
    mtMSDialog_DescriptionCaption,     // 30
    mtMSDialog_SeeDetailsCaption,      // 31
    mtMSDialog_SeeClickCaption,        // 32
    mtMSDialog_HowToReproduceCaption,  // 33
    mtMSDialog_EmailCaption,           // 34
    mtMSDialog_SendButtonCaption,      // 35
    mtMSDialog_NoSendButtonCaption,    // 36
    mtLog_AppHeader,                   // 37
    mtLog_AppStartDate,                // 38
    mtLog_AppName,                     // 39
    mtLog_AppVersionNumber,            // 40
    mtLog_AppParameters,               // 41
    mtLog_AppCompilationDate,          // 42
    mtLog_AppUpTime,                   // 43
    mtLog_ExcHeader,                   // 44
    mtLog_ExcDate,                     // 45
    mtLog_ExcAddress,                  // 46
    mtLog_ExcModuleName,               // 47
    mtLog_ExcModuleVersion,            // 48
    mtLog_ExcType,                     // 49
    mtLog_ExcMessage,                  // 50
    mtLog_ExcID,                       // 51
    mtLog_ExcCount,                    // 52
    mtLog_ExcStatus,                   // 53
    mtLog_ExcNote,                     // 54
    mtLog_UserHeader,                  // 55
    mtLog_UserID,                      // 56
    mtLog_UserName,                    // 57
    mtLog_UserEmail,                   // 58
    mtLog_UserCompany,                 // 59
    mtLog_UserPrivileges,              // 60
    mtLog_ActCtrlsHeader,              // 61
    mtLog_ActCtrlsFormClass,           // 62
    mtLog_ActCtrlsFormText,            // 63
    mtLog_ActCtrlsControlClass,        // 64
    mtLog_ActCtrlsControlText,         // 65
    mtLog_CmpHeader,                   // 66
    mtLog_CmpName,                     // 67
    mtLog_CmpTotalMemory,              // 68
    mtLog_CmpFreeMemory,               // 69
    mtLog_CmpTotalDisk,                // 70
    mtLog_CmpFreeDisk,                 // 71
    mtLog_CmpSystemUpTime,             // 72
    mtLog_CmpProcessor,                // 73
    mtLog_CmpDisplayMode,              // 74
    mtLog_CmpDisplayDPI,               // 75
    mtLog_CmpVideoCard,                // 76
    mtLog_CmpPrinter,                  // 77
    mtLog_OSHeader,                    // 78
    mtLog_OSType,                      // 79
    mtLog_OSBuildN,                    // 80
    mtLog_OSUpdate,                    // 81
    mtLog_OSLanguage,                  // 82
    mtLog_OSCharset,                   // 83
    mtLog_NetHeader,                   // 84
    mtLog_NetIP,                       // 85
    mtLog_NetSubmask,                  // 86
    mtLog_NetGateway,                  // 87
    mtLog_NetDNS1,                     // 88
    mtLog_NetDNS2,                     // 89
    mtLog_NetDHCP,                     // 90
    mtLog_CustInfoHeader,              // 91
    mtCallStack_Address,               // 92
    mtCallStack_Name,                  // 93
    mtCallStack_Unit,                  // 94
    mtCallStack_Class,                 // 95
    mtCallStack_Procedure,             // 96
    mtCallStack_Line,                  // 97
    mtCallStack_MainThread,            // 98
    mtCallStack_ExceptionThread,       // 99
    mtCallStack_RunningThread,         // 100
    mtCallStack_CallingThread,         // 101
    mtCallStack_ThreadID,              // 102
    mtCallStack_ThreadPriority,        // 103
    mtCallStack_ThreadClass,           // 104
    mtCallStack_LeakCaption,           // 105
    mtCallStack_LeakData,              // 106
    mtCallStack_LeakType,              // 107
    mtCallStack_LeakSize,              // 108
    mtCallStack_LeakCount,             // 109
    mtSendDialog_Caption,              // 110
    mtSendDialog_Message,              // 111
    mtSendDialog_Resolving,            // 112
    mtSendDialog_Login,                // 113
    mtSendDialog_Connecting,           // 114
    mtSendDialog_Connected,            // 115
    mtSendDialog_Sending,              // 116
    mtSendDialog_Sent,                 // 117
    mtSendDialog_SelectProject,        // 118
    mtSendDialog_Searching,            // 119
    mtSendDialog_Modifying,            // 120
    mtSendDialog_Disconnecting,        // 121
    mtSendDialog_Disconnected,         // 122
    mtReproduceDialog_Caption,         // 123
    mtReproduceDialog_Request,         // 124
    mtReproduceDialog_OKButtonCaption, // 125
    mtModules_Handle,                  // 126
    mtModules_Name,                    // 127
    mtModules_Description,             // 128
    mtModules_Version,                 // 129
    mtModules_Size,                    // 130
    mtModules_LastModified,            // 131
    mtModules_Path,                    // 132
    mtProcesses_ID,                    // 133
    mtProcesses_Name,                  // 134
    mtProcesses_Description,           // 135
    mtProcesses_Version,               // 136
    mtProcesses_Memory,                // 137
    mtProcesses_Priority,              // 138
    mtProcesses_Threads,               // 139
    mtProcesses_Path,                  // 140
    mtCPU_Registers,                   // 141
    mtCPU_Stack,                       // 142
    mtCPU_MemoryDump,                  // 143
    mtSend_SuccessMsg,                 // 144
    mtSend_FailureMsg,                 // 145
    mtSend_BugClosedMsg,               // 146
    mtSend_UnknownErrorMsg,            // 147
    mtSend_InvalidLoginMsg,            // 148
    mtSend_InvalidSearchMsg,           // 149
    mtSend_InvalidSelectionMsg,        // 150
    mtSend_InvalidInsertMsg,           // 151
    mtSend_InvalidModifyMsg,           // 152
    mtReserved153,                     // 153
    mtException_LeakMultiFree,         // 154
    mtException_LeakMemoryOverrun,     // 155
    mtException_AntiFreeze,            // 156
    mtInvalidEmailMsg,                 // 157
};
inline constexpr int kMessageTypeCount = 158;

enum TShowOption : int {
    soAppStartDate,
    soAppName,
    soAppVersionNumber,
    soAppParameters,
    soAppCompilationDate,
    soAppUpTime,
    soExcDate,
    soExcAddress,
    soExcModuleName,
    soExcModuleVersion,
    soExcType,
    soExcMessage,
    soExcID,
    soExcCount,
    soExcStatus,
    soExcNote,
    soUserID,
    soUserName,
    soUserEmail,
    soUserPrivileges,
    soUserCompany,
    soActCtlsFormClass,
    soActCtlsFormText,
    soActCtlsControlClass,
    soActCtlsControlText,
    soCmpName,
    soCmpTotalMemory,
    soCmpFreeMemory,
    soCmpTotalDisk,
    soCmpFreeDisk,
    soCmpSysUpTime,
    soCmpProcessor,
    soCmpDisplayMode,
    soCmpDisplayDPI,
    soCmpVideoCard,
    soCmpPrinter,
    soOSType,
    soOSBuildN,
    soOSUpdate,
    soOSLanguage,
    soOSCharset,
    soNetIP,
    soNetSubmask,
    soNetGateway,
    soNetDNS1,
    soNetDNS2,
    soNetDHCP,
    soCustomData
};
inline constexpr int kShowOptionCount = 48;

enum TLogOption : int {
    loNoDuplicateErrors,
    loAppendReproduceText,
    loDeleteLogAtVersionChange,
    loAddComputerNameInLogFileName,
    loSaveModulesAndProcessesSections,
    loSaveAssemblerAndCPUSections
};
enum TCommonSendOption : int {
    sndShowSendDialog,
    sndShowSuccessFailureMsg,
    sndSendEntireLog,
    sndSendXMLLogCopy,
    sndSendScreenshot,
    sndUseOnlyActiveWindow,
    sndSendLastHTMLPage,
    sndSendInSeparatedThread,
    sndAddDateInFileName,
    sndAddComputerNameInFileName
};
enum TExceptionDialogType : std::uint8_t { edtNone, edtMessageBox, edtMSClassic, edtQuenzelLog };
enum TExceptionDialogOption : int {
    edoSendErrorReportChecked,
    edoAttachScreenshotChecked,
    edoShowCopyToClipOption,
    edoShowDetailsButton,
    edoShowInDetailedMode,
    edoShowInTopMostMode,
    edoUseQuenzelLogLookAndFeel,
    edoShowSendErrorReportOption,
    edoShowAttachScreenshotOption,
    edoShowCustomButton
};
enum TCallStackOption : int {
    csoShowDLLs,
    csoShowBPLs,
    csoShowBorlandThreads,
    csoShowWindowsThreads,
    csoDoNotStoreProcNames
};
enum TBehaviourOption : int {
    boPauseBorlandThreads,
    boDoNotPauseMainThread,
    boPauseWindowsThreads,
    boUseMainModuleOptions,
    boCopyLogInCaseOfError,
    boSaveCompressedCopyInCaseOfError,
    boHandleSafeCallExceptions,
    boCallRTLExceptionEvent,
    boCatchHandledExceptions
};
enum TLeaksOption : int {
    loCatchLeaks,
    loGroupsSonLeaks,
    loHideBorlandLeaks,
    loFreeAllLeaks,
    loCatchLeaksExceptions
};
enum TCompiledFileOption : int { cfoReduceFileSize }; // ordinal 1 reserved
enum TEmailSendMode : std::uint8_t { esmNoSend, esmEmailClient, esmSMTPClient, esmSMTPServer };
enum TWebSendMode : std::uint8_t { wsmNoSend, wsmHTTP, wsmHTTPS, wsmFTP, wsmBugZilla, wsmFogBugz, wsmMantis };
enum TTerminateBtnOperation : std::uint8_t { tbNone, tbTerminate, tbRestart };
enum TForegroundType : std::uint8_t { ftGeneral, ftCallStack, ftModules, ftProcesses, ftAssembler, ftCPU };

enum TFilterExceptionType : std::uint8_t { fetAll, fetHandled, fetUnhandled };
enum TFilterDialogType : std::uint8_t { fdtNone, fdtUnchanged, fdtMessageBox, fdtMSClassic, fdtQuenzelLog };
enum TFilterHandlerType : std::uint8_t { fhtNone, fhtRTL, fhtQuenzelLog };
enum TFilterActionType : std::uint8_t { fatNone, fatTerminate, fatRestart };

enum TQuenzelDebugDetail : std::uint8_t { ddNone, ddModule, ddProcedure, ddUnitAndProcedure, ddSourceCode };

// A set of up to 64 members of an enumeration, bit n for ordinal n.
template <typename E>
struct TSet {
    std::uint64_t bits = 0;
    constexpr TSet() = default;
    constexpr explicit TSet(std::uint64_t value) : bits(value) {}
    constexpr bool Has(E member) const { return (bits >> static_cast<int>(member)) & 1; }
    constexpr void Include(E member) { bits |= std::uint64_t(1) << static_cast<int>(member); }
    constexpr void Exclude(E member) { bits &= ~(std::uint64_t(1) << static_cast<int>(member)); }
    constexpr void Set(E member, bool on) { on ? Include(member) : Exclude(member); }
    friend constexpr bool operator==(TSet, TSet) = default;
};

using TShowOptions = TSet<TShowOption>;
using TLogOptions = TSet<TLogOption>;
using TCommonSendOptions = TSet<TCommonSendOption>;
using TExceptionDialogOptions = TSet<TExceptionDialogOption>;
using TCallStackOptions = TSet<TCallStackOption>;
using TBehaviourOptions = TSet<TBehaviourOption>;
using TLeaksOptions = TSet<TLeaksOption>;
using TCompiledFileOptions = TSet<TCompiledFileOption>;
using TQuenzelDebugDetails = TSet<TQuenzelDebugDetail>;

} // namespace crashreport
