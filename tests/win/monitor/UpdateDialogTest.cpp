// The update dialog in process, against the update server stand-in reached
// as a proxy (the dialog's server address stays the program's own), with
// the copier stand-in "FileCopy.exe" of the test program's folder.
#include "win/support/DialogWatcher.h"
#include "dialogs/FormUpdater.h"
#include "widgets/Image.h"
#include "graphics/JpegImage.h"
#include "widgets/Memo.h"
#include "win/support/MessagePump.h"
#include "win/support/ScreenPicture.h"
#include "win/support/TestFiles.h"
#include "update/UpdateCrypto.h"
#include "win/support/UpdateServerStandIn.h"
#include "win/support/UpdateSigner.h"
#include "app/ControlSetStartup.h"
#include "meters/Xktprogress.h"
#include "labels/Xktsimplelabel.h"
#include "panels/Xktsimplepanel.h"
#include "buttons/Xktspeedbutton.h"

#include <winsock2.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One file of the offered update. The description takes its size and hash from content, while
// served can put other bytes on the server, which is how a tampered file is made. With serve off
// the file stays listed in the description but is not there to fetch.
struct File {
    std::string name; // in the program folder
    std::string content;
    bool useTemp = false;
    std::string served; // empty: the content
    bool serve = true;
};

struct Offer {
    std::string latestVersion = "1.8.0.0";
    std::string mask = "1.7.*";
    std::vector<File> files;
    bool signWithOtherKey = false;
    bool publishDescription = true;
};

// Repeatable bytes without a random source. The i / 251 term keeps the sequence from repeating
// every 256 bytes: with seed 1, byte 0 is 1, byte 1 is 8, and byte 251 is 1759 & 0xFF = 223. Seeds
// 1 and 9 give a different value at each position for the same size.
std::string Pattern(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes and CRLF line ends as given, so size and hash still match. The
    // temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A TCP port that takes connections and never answers.
class SilentServer {
public:
    SilentServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        // Nothing calls accept: the system completes connections up to the listen backlog by
        // itself, so a client gets connected, sends its request and waits.
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        // The address has port 0, so bind picks a free port and getsockname tells which. If a step
        // fails, port_ stays 0, which the test checks before using it.
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(socket_, 4) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        closesocket(socket_);
        WSACleanup();
    }
    int Port() const { return port_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    int port_ = 0;
};

// Ends the copiers this process started: they wait for it to end and would
// then start the test program again.
void EndOwnCopiers()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // Both the parent and the file name must match, so a FileCopy.exe started by another
        // process is left running.
        if (entry.th32ParentProcessID != GetCurrentProcessId() ||
            lstrcmpiW(entry.szExeFile, L"FileCopy.exe") != 0)
            continue;
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            TerminateProcess(process, 1);
            // TerminateProcess returns before the process is gone. Waiting up to 10 s keeps an
            // ending copier from overlapping the next test, which clears the log and the updates
            // folder.
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
}

// Sets up an empty server folder, an empty updates folder and an offer of two files. A test then
// goes in a fixed order: change the offer, Publish, OpenDialog, Check, and Click on Download or
// Cancel.
class UpdateDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.Port(), 0) << "update server stand-in not running";
        // Files served for an earlier test would otherwise still be found, and the cases with a
        // missing file or description would get one.
        fs::remove_all(server.ServedFile("softwupd"));
        // The folder is asked of the updater itself, so the tests clear and read the place it
        // really uses. File names are appended directly, which relies on a trailing separator.
        updatesFolder = TUpdater::GetUpdatesFolder();
        fs::remove_all(updatesFolder);
        fs::create_directories(updatesFolder);
        // Several tests take this log's absence as proof that the copier was not started, so an
        // old one must go first.
        fs::remove(ModuleFolder() + L"FileCopy.log");
        // The first file is the smaller one on purpose: the progress test needs a second file
        // whose positions run past the first one's size.
        offer.files.resize(2);
        offer.files[0].name = "UpdateDialogNotes.txt";
        offer.files[0].content = Pattern(3000, 1);
        offer.files[1].name = "UpdateDialogData.bin";
        offer.files[1].content = Pattern(20000, 2);
    }

    void TearDown() override { EndOwnCopiers(); }

    void Publish()
    {
        // VersionSection0 names the section [Current], which holds the mask, the file count and
        // the description lines shown in the dialog.
        std::string text =
            "[General]\r\nLatestVersion=" + offer.latestVersion +
            "\r\nVersionCount=1\r\nVersionSection0=Current\r\n[Current]\r\nMask=" + offer.mask +
            "\r\nFileCount=" + std::to_string(offer.files.size()) +
            "\r\nDescriptionCount=2\r\nDescription0=Faster lists\r\nDescription1=German texts\r\n";
        // The FileSection keys belong to [Current], so all of them must be written before the
        // first [FileN] header opens another section. That is why the files are gone through
        // twice.
        for (std::size_t i = 0; i < offer.files.size(); ++i)
            text += "FileSection" + std::to_string(i) + "=File" + std::to_string(i) + "\r\n";
        for (std::size_t i = 0; i < offer.files.size(); ++i) {
            const File& file = offer.files[i];
            // Hashed from content and not from the served bytes, so a file with served set no
            // longer fits its description.
            const Sha256Digest hash = Sha256(file.content);
            text += "[File" + std::to_string(i) + "]\r\nSource=" + std::string(kUpdateServer) + "/softwupd/" +
                    file.name + "\r\nTarget=%MAIN_DIR%\\" + file.name +
                    "\r\nSize=" + std::to_string(file.content.size()) +
                    "\r\nSha256=" + ToHex(hash.data(), hash.size()) +
                    "\r\nUseTemp=" + (file.useTemp ? "1" : "0") + "\r\nNeedRestart=0\r\n";
            if (file.serve)
                WriteFile(server.ServedFile("softwupd/" + file.name),
                          file.served.empty() ? file.content : file.served);
        }
        // Without this write there is no mntr.ini to fetch, as SetUp emptied the folder. The other
        // key comes from a fresh signer, while the dialog is given the public key of the fixture's
        // signer.
        if (offer.publishDescription)
            WriteFile(server.ServedFile("softwupd/mntr.ini"),
                      offer.signWithOtherKey ? UpdateSigner().Sign(text) : signer.Sign(text));
    }

    // A shown dialog whose updater goes through the stand-in as its proxy.
    std::unique_ptr<TFormUpdater> OpenDialog(int proxyPort = 0)
    {
        auto dialog = std::make_unique<TFormUpdater>(nullptr);
        dialog->ApplUpdater.ProxyServer = "127.0.0.1";
        dialog->ApplUpdater.ProxyPort = std::to_string(proxyPort ? proxyPort : server.Port());
        // The descriptions are signed by the fixture's signer, so the updater must check against
        // that key for Publish to be accepted.
        dialog->ApplUpdater.PublicKey = signer.PublicKeyHex();
        dialog->Show();
        SetForegroundWindow(dialog->Handle());
        // The condition is never true, so this simply handles messages for 200 ms and lets the
        // window show and paint before a test clicks.
        PumpUntil([] { return false; }, 200);
        return dialog;
    }

    // Clicks a speed button through its parent's window, and runs what follows.
    static void Click(TXKTSpeedButton& button, const std::function<bool()>& done)
    {
        // The point is in the parent's client coordinates, 5 pixels inside the button's top left
        // corner.
        const HWND parent = button.Parent()->Handle();
        const LPARAM at = MAKELPARAM(button.Left() + 5, button.Top() + 5);
        // Posted and not sent, so the button's handler runs inside PumpUntil below, and done has
        // to tell when its work is over.
        PostMessageW(parent, WM_MOUSEMOVE, 0, at);
        PostMessageW(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(parent, WM_LBUTTONUP, 0, at);
        EXPECT_TRUE(PumpUntil(done, 60000)) << button.Name() << " did not finish";
    }

    static void Check(TFormUpdater& dialog)
    {
        // The panel appears whether or not an update was found, so its visibility marks the end of
        // the check in both cases.
        Click(dialog.ButtonCheckUpdate, [&] { return dialog.SimplePanelUpdate.Visible(); });
    }

    // Reads from the updates folder, where a file without UseTemp is expected under its own name
    // and one with UseTemp under its name plus ".temp".
    std::string Installed(const std::string& name) const
    {
        return ReadWholeFile(std::wstring(updatesFolder.begin(), updatesFolder.end()) +
                             std::wstring(name.begin(), name.end()));
    }

    // Declared first, so it is in place before the other members and outlives the dialogs, which
    // are locals of the test bodies.
    TXKTControlSet controlSet;
    UpdateServerStandIn server;
    UpdateSigner signer;
    Offer offer;
    std::string updatesFolder;
};

TEST_F(UpdateDialogTest, StartsWithTheVersionThePictureAndTheCheckButtonOnly)
{
    Publish();
    auto dialog = OpenDialog();
    EXPECT_EQ(dialog->Caption(), "Current version 1.7.0.0");
    EXPECT_EQ(dialog->ApplUpdater.UpdateFile, fs::path(ModuleFolder() + L"mntr.ini").string());
    EXPECT_EQ(dialog->ButtonCheckUpdate.Caption(), "Check for update");
    EXPECT_EQ(dialog->ButtonUpdate.Caption(), "Download");
    EXPECT_EQ(dialog->ButtonCancel.Caption(), "Cancel");
    EXPECT_TRUE(dialog->ButtonCheckUpdate.Enabled());
    EXPECT_FALSE(dialog->SimplePanelUpdate.Visible());
    EXPECT_FALSE(dialog->ProgressBar1.Visible());
    const auto style = static_cast<DWORD>(GetWindowLongW(dialog->Handle(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(dialog->Handle(), GWL_EXSTYLE));
    EXPECT_TRUE(style & WS_THICKFRAME) << "sizeable";
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) << "only the system menu";

    // The program's JPEG picture, decoded: white arrow on a blue ground.
    auto* picture = dynamic_cast<TJPEGImage*>(dialog->Image1.Picture());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), 120);
    ASSERT_EQ(picture->Height(), 260);
    const COLORREF arrow = picture->Bitmap().PixelColor(60, 80);
    const COLORREF ground = picture->Bitmap().PixelColor(30, 40);
    // Three channels add up to 765 at most, so above 700 means nearly white and leaves room for
    // JPEG loss. The ground is checked just as loosely: blue more than 40 above red.
    EXPECT_GT(GetRValue(arrow) + GetGValue(arrow) + GetBValue(arrow), 700) << std::hex << arrow;
    EXPECT_GT(GetBValue(ground), GetRValue(ground) + 40) << std::hex << ground;
    EXPECT_EQ(dialog->Image1.Width(), 120);
    EXPECT_TRUE(dialog->Image1.Stretch());
}

TEST(JpegImage, RefusedDataLeavesThePictureAsItWas)
{
    TJPEGImage picture;
    picture.LoadFromResource(GetModuleHandleW(nullptr), L"UPDATEPICTURE");
    // Starts with the bytes of a real JPEG header, so a look at the first bytes alone would not
    // refuse it; the decoding has to fail.
    const std::string garbage = "\xFF\xD8\xFF\xE0 not really a picture";
    EXPECT_THROW(picture.LoadFromData(reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()),
                 std::runtime_error);
    EXPECT_THROW(picture.LoadFromResource(GetModuleHandleW(nullptr), L"NOSUCHPICTURE"), std::runtime_error);
    // The size is still that of the picture loaded first, after both a failed decode and a missing
    // resource.
    EXPECT_EQ(picture.Width(), 120);
    EXPECT_EQ(picture.Height(), 260);
}

struct NoUpdateCase {
    const char* name;
    std::function<void(Offer&)> change;
    // Lets the test framework print the case's name in its output instead of the raw bytes of the
    // struct.
    friend void PrintTo(const NoUpdateCase& c, std::ostream* out) { *out << c.name; }
};

class NoUpdateTest : public UpdateDialogTest, public testing::WithParamInterface<NoUpdateCase> {};

// A description that is missing or wrongly signed must look to the operator just like one without
// a newer version: the same label, no lines and no Download button.
TEST_P(NoUpdateTest, SaysSoHidesDownloadAndCancelCloses)
{
    GetParam().change(offer);
    Publish();
    auto dialog = OpenDialog();
    Check(*dialog);
    EXPECT_FALSE(dialog->ButtonCheckUpdate.Enabled());
    EXPECT_EQ(dialog->LabelUpdate.Caption(), "There is no update available");
    EXPECT_FALSE(dialog->ButtonUpdate.Visible());
    EXPECT_TRUE(dialog->ButtonCancel.Visible());
    EXPECT_TRUE(dialog->MemoUpdate.Lines().empty());
    // The description was asked for at the program's own address.
    EXPECT_NE(server.RequestLog().find(std::string(kUpdateServer) + "/softwupd/mntr.ini"), std::string::npos)
        << server.RequestLog();

    // The dialog was opened with Show, so no modal loop consumes the result, and the test can wait
    // for it and read it from the object.
    Click(dialog->ButtonCancel, [&] { return dialog->ModalResult() != mrNone; });
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoUpdateTest,
    testing::Values(NoUpdateCase{"SameVersion", [](Offer& o) { o.latestVersion = "1.7.0.0"; }},
                    NoUpdateCase{"NoMatchingMask", [](Offer& o) { o.mask = "1.6.*"; }},
                    NoUpdateCase{"BadSignature", [](Offer& o) { o.signWithOtherKey = true; }},
                    NoUpdateCase{"NoDescription", [](Offer& o) { o.publishDescription = false; }}));

TEST_F(UpdateDialogTest, ShowsTheUpdateAndDownloadsItWithProgress)
{
    Publish();
    auto dialog = OpenDialog();
    Check(*dialog);
    EXPECT_EQ(dialog->LabelUpdate.Caption(), "There is an update available from version 1.7.0.0 to 1.8.0.0.");
    EXPECT_EQ(dialog->MemoUpdate.Lines(), (std::vector<std::string>{"Faster lists", "German texts"}));
    // Both start at 1, so the zeros expected below can only come from the control's answer. They
    // mean that nothing is selected and the caret is at the start.
    DWORD start = 1, end = 1;
    SendMessageW(dialog->MemoUpdate.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_TRUE(dialog->ButtonUpdate.Visible());
    EXPECT_TRUE(dialog->ButtonUpdate.Enabled());
    // The description's own progress reached only the hidden bar.
    EXPECT_FALSE(dialog->ProgressBar1.Visible());
    EXPECT_TRUE(dialog->MemoUpdate.Visible());
    // A picture is saved only when the environment variable names a file; an ordinary run skips
    // this.
    if (const std::string file = EnvironmentValue("SONVELO_UPDATE_SCREENSHOT"); !file.empty()) {
        PumpUntil([] { return false; }, 500);
        SaveScreenshot(dialog->Handle(), file);
    }

    struct Report {
        std::uint32_t position;
        bool barShownBefore;
        std::int32_t maxAfter;
    };
    std::vector<Report> reports;
    // Replaces the dialog's handler with one that still calls it, so the bar behaves as usual
    // while each call is recorded. The visibility has to be read before that call, because the
    // first report is expected to show the bar.
    dialog->ApplUpdater.OnProgress = [&](TUpdater& sender, std::uint32_t position) {
        const bool shown = dialog->ProgressBar1.Visible();
        dialog->ApplUpdaterProgress(sender, position);
        reports.push_back({position, shown, dialog->ProgressBar1.MaxValue()});
    };
    // The second file under its final name marks the end of the download; the 200 ms after it let
    // the remaining messages be handled before the state is checked.
    Click(dialog->ButtonUpdate, [&] { return fs::exists(updatesFolder + "UpdateDialogData.bin"); });
    PumpUntil([] { return false; }, 200);

    ASSERT_GE(reports.size(), 2u);
    EXPECT_FALSE(reports.front().barShownBefore);
    // The maximum comes from the first file and stays for the second one.
    for (const Report& report : reports)
        EXPECT_EQ(report.maxAfter, 3000) << report.position;
    EXPECT_TRUE(dialog->ProgressBar1.Visible());
    EXPECT_FALSE(dialog->MemoUpdate.Visible());
    EXPECT_EQ(dialog->ProgressBar1.Tag(), 0);
    // The second file's positions beyond the maximum were ignored.
    EXPECT_EQ(dialog->ProgressBar1.UserValue(), 3000);

    // No copier needed: the dialog stays with both buttons disabled.
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_FALSE(dialog->ButtonUpdate.Enabled());
    EXPECT_FALSE(dialog->ButtonCancel.Enabled());
    // Compared inside EXPECT_TRUE, so a failure does not print thousands of binary bytes.
    EXPECT_TRUE(Installed("UpdateDialogNotes.txt") == offer.files[0].content);
    EXPECT_TRUE(Installed("UpdateDialogData.bin") == offer.files[1].content);
    EXPECT_FALSE(fs::exists(ModuleFolder() + L"FileCopy.log"));
}

TEST_F(UpdateDialogTest, AnUpdateForTheCopierClosesWithOk)
{
    // One file with UseTemp is enough to need the copier, even though the first file does without
    // it.
    offer.files[1].useTemp = true;
    Publish();
    auto dialog = OpenDialog();
    Check(*dialog);
    Click(dialog->ButtonUpdate, [&] { return dialog->ModalResult() != mrNone; });
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    const std::string expected = "args: -id " + std::to_string(GetCurrentProcessId()) + " -p \"";
    // The copier writes from its own process, so the log may be there before its line is complete;
    // the newline tells that it is.
    const auto logged = [] {
        return ReadWholeFile(ModuleFolder() + L"FileCopy.log").find('\n') != std::string::npos;
    };
    EXPECT_TRUE(PumpUntil(logged, 30000));
    // Finding the text at position 0 means the log starts with it. The path after the opening
    // quote is left unchecked.
    EXPECT_EQ(ReadWholeFile(ModuleFolder() + L"FileCopy.log").rfind(expected, 0), 0u);
}

struct FailedCase {
    const char* name;
    std::function<void(Offer&)> change;
    friend void PrintTo(const FailedCase& c, std::ostream* out) { *out << c.name; }
};

class FailedDownloadTest : public UpdateDialogTest, public testing::WithParamInterface<FailedCase> {};

TEST_P(FailedDownloadTest, ShowsTheBoxAndCancels)
{
    // With UseTemp on, a successful download would start the copier, so a missing log shows that
    // the failure prevented it.
    offer.files[0].useTemp = true;
    GetParam().change(offer);
    Publish();
    auto dialog = OpenDialog();
    Check(*dialog);
    // The box comes up while Click is still handling messages, so the watcher must exist before
    // the click.
    DialogWatcher watcher;
    Click(dialog->ButtonUpdate, [&] { return dialog->ModalResult() != mrNone; });
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_NE(watcher.Seen()[0].text.find(L"Download failed"), std::wstring::npos);
    EXPECT_FALSE(fs::exists(ModuleFolder() + L"FileCopy.log")) << "the copier was started";
    for (const File& file : offer.files)
        EXPECT_FALSE(fs::exists(updatesFolder + file.name + ".temp")) << file.name;
}

// The tampered file has the promised 3000 bytes, so its size gives nothing away and the hash has
// to. The missing one is described but was never put on the server.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedDownloadTest,
    testing::Values(FailedCase{"TamperedFile", [](Offer& o) { o.files[0].served = Pattern(3000, 9); }},
                    FailedCase{"MissingFile", [](Offer& o) { o.files[0].serve = false; }}));

struct PartWayCase {
    const char* name;
    std::function<void(Offer&)> change;
    bool noCopier;      // the copier cannot be started
    const wchar_t* why; // part of the box's text
    friend void PrintTo(const PartWayCase& c, std::ostream* out) { *out << c.name; }
};

class PartWayTest : public UpdateDialogTest, public testing::WithParamInterface<PartWayCase> {};

// The first file came, then the update stopped: the dialog says why and
// closes; nothing is installed and the main window stays.
TEST_P(PartWayTest, SaysWhyTheUpdateStoppedAndCancels)
{
    offer.files[0].useTemp = true;
    GetParam().change(offer);
    Publish();
    auto dialog = OpenDialog();
    // Set on this dialog's own updater, so it has to follow OpenDialog and come before the click
    // on Download.
    if (GetParam().noCopier)
        dialog->ApplUpdater.CopierPath = fs::path(ModuleFolder() + L"NoSuchCopier.exe").string();
    Check(*dialog);
    DialogWatcher watcher;
    Click(dialog->ButtonUpdate, [&] { return dialog->ModalResult() != mrNone; });
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    ASSERT_EQ(watcher.Seen().size(), 1u);
    const std::wstring text = watcher.Seen()[0].text;
    EXPECT_NE(text.find(L"The update stopped part-way and was not installed"), std::wstring::npos) << text;
    EXPECT_NE(text.find(GetParam().why), std::wstring::npos) << text;
    // Unlike a failure of the first file, a later one leaves the finished download in place under
    // its ".temp" name.
    EXPECT_TRUE(Installed(offer.files[0].name + ".temp") == offer.files[0].content) << "the first file came";
    EXPECT_FALSE(fs::exists(ModuleFolder() + L"FileCopy.log")) << "the copier was started";
}

// Two cases break the second file, by HTTP status 404 or by a wrong hash of equally long data. In
// the third both files arrive and only the start of the copier fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartWayTest,
    testing::Values(PartWayCase{"LaterFileMissing", [](Offer& o) { o.files[1].serve = false; }, false,
                                L"404"},
                    PartWayCase{"LaterFileTampered", [](Offer& o) { o.files[1].served = Pattern(20000, 9); },
                                false, L"does not match"},
                    PartWayCase{"CopierCannotStart", [](Offer&) {}, true, L"Cannot start"}));

TEST_F(UpdateDialogTest, AServerThatDoesNotAnswerEndsInNoUpdateWhileTheWindowPaints)
{
    Publish();
    SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    auto dialog = OpenDialog(silent.Port());
    const HWND window = dialog->Handle();
    // Shared by the painter thread and the test's own thread, hence atomic.
    std::atomic<bool> checking{true};
    std::atomic<int> painted{0};
    // The painter only asks for a repaint; the paint itself can happen only on the thread that
    // owns the window, which is inside Check. A round counts when the update region empties within
    // 100 waits of 20 ms, about 2 s, so a blocked window adds nothing.
    std::thread painter([&] {
        while (checking) {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
            for (int i = 0; i < 100 && checking && GetUpdateRect(window, nullptr, FALSE); ++i)
                Sleep(20);
            if (checking && !GetUpdateRect(window, nullptr, FALSE))
                ++painted;
            // Spaces the rounds out: five paints need at least four pauses, so the check has to
            // last about 2 s for the count to be reached.
            Sleep(500);
        }
    });
    Check(*dialog);
    // Must be cleared before join, or the painter would loop on and join would never return. No
    // fatal assertion may stand between the thread's start and join: it would leave the test early
    // and destroy a running std::thread, which ends the program.
    checking = false;
    painter.join();
    EXPECT_EQ(dialog->LabelUpdate.Caption(), "There is no update available");
    EXPECT_GE(painted.load(), 5) << "the window did not paint while the server kept silent";
}

} // namespace
