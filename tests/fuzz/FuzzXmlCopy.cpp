// The XML copy of the log: any bytes as one stored report, cut into its sections under two log
// versions and written as XML, without and with a password for enciphered names.
#include "fuzz/FuzzDriver.h"
#include "report/XmlCopy.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    const std::string head = "QuenzelLog 6.0.10\r\n"
                             "\r\n"
                             "Application:\r\n"
                             "------------\r\n"
                             "  1.1 Start Date      : Sun, 13 Dec 2026\r\n"
                             "  3.5 Privileges: SeA - ON\r\n"
                             "                  SeB:_x - OFF\r\n"
                             "\r\n";
    const std::string stack = "Call Stack Information:\r\n"
                              "-------------------------------------------------\r\n"
                              "|Address |Module     |Unit    |Class|Proc |Line |\r\n"
                              "-------------------------------------------------\r\n"
                              "|Exception Thread: ID=10; Priority=0; [Main]    |\r\n"
                              "|-----------------------------------------------|\r\n"
                              "|00401A2B|Player.dll |Wave.cpp|     |@Play|45[3]|\r\n"
                              "-------------------------------------------------\r\n"
                              "\r\n";
    const std::string modules = "Modules Information:\r\n"
                                "-------------------------------------\r\n"
                                "|Handle  |Name       |Version|Path   |\r\n"
                                "-------------------------------------\r\n"
                                "|00400000|Monitor.exe|1.2.0.0|C:\\Prog|\r\n"
                                "-------------------------------------\r\n"
                                "\r\n";
    const std::string rest = "Assembler Information:\r\n"
                             "----------------------\r\n"
                             "00401A2B  mov     eax, [eax]      ; <-- EXCEPTION\r\n"
                             "\r\n"
                             "Registers:\r\n"
                             "-----------------------------\r\n"
                             "EAX: 0012F5A0   EDI: 00000001\r\n"
                             "\r\n"
                             "Stack:               Memory Dump:\r\n"
                             "------------------   --------------------------\r\n"
                             "0012FF00: 00001000   00401234: 00 01 3C  ..<\r\n"
                             "\r\n";
    return {head + stack + modules + rest, head + stack, "QuenzelLog 5.0\r\n\r\n" + modules + rest};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string report(reinterpret_cast<const char*>(data), size);
    for (const char* version : {"6.0.10", "5.0"}) {
        ReportProcesses(report, version);
        ReportAssembler(report, version);
        ReportCPU(report, version);
        ReportReproduce(report, version);
    }
    ReportGenerals(report);
    ReportCallStack(report);
    ReportModules(report);
    TLogFile log;
    log.Reports = {report};
    LogXml(log, Windows1252HighTable());
    log.Password = "secret";
    LogReportXml(log, 0, Windows1252HighTable());
}
