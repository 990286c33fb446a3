// The player control's test build (bin/faults) driven as a host drives it,
// with its fault switches: an output freed or replaced while its callback
// thread refills it, a host that releases the control inside an event a
// member raises, and a sound device that fails during playback.
#include "win/crashreport/FaultBuildFixture.h"
#include "decoders/FileLayout.h"
#include "win/support/DialogWatcher.h"
#include "win/player/SpeechMp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace {

constexpr LONG kAnyDevice = -1;
constexpr DWORD kBound = 30000;

// A sink of the control's property notifications.
class PropertySink final : public IPropertyNotifySink {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IPropertyNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = InterlockedDecrement(&references_);
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHODIMP OnChanged(DISPID) override
    {
        if (onChanged)
            onChanged();
        return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

    std::function<void()> onChanged;

private:
    LONG references_ = 1;
};

// The references a COM object holds on itself now.
template <class T>
ULONG References(T* object)
{
    object->AddRef();
    return object->Release();
}

class ControlFaults : public FaultBuildLibrary {
protected:
    void SetUp() override
    {
        FaultBuildLibrary::SetUp();
        if (HasFatalFailure())
            return;
        taken_ = Export<int (*)(const char*)>("SonveloFaultTaken");
        canUnloadNow_ = Export<HRESULT(WINAPI*)()>("DllCanUnloadNow");
        ASSERT_TRUE(taken_ && canUnloadNow_);

        ownFile = WriteTempFile("own.dat", Pattern(8 * kTalvoricFileBlock, 41));
        const std::string frames = Pattern(12 * kG7231FileBlock, 42);
        g7231File =
            WriteTempFile("g7231.wav", G7231WaveHeader(static_cast<std::uint32_t>(frames.size())) + frames);
        alawFile = WriteTempFile("alaw.wav", MakeWave(FormatChunk(6 /* A-law */, 1, 8000, 8000, 1, 8, true),
                                                      Pattern(3 * 8000 + 100, 43)));
    }

    // A control of its own for each case, with a fresh sink.
    void NewControl()
    {
        control = ComPtr<ISonvelo>();
        if (sink)
            sink->Release();
        sink = nullptr;
        CreateControl();
    }
    void Open(SvPlayType type, const std::string& file, LONG bufferSize = 0)
    {
        ASSERT_EQ(control->put_PlayType(type), S_OK);
        if (bufferSize) {
            ASSERT_EQ(control->put_BufferSize(bufferSize), S_OK);
        }
        const std::wstring wide(file.begin(), file.end());
        ASSERT_EQ(control->put_Filename(::Text(wide.c_str()).get()), S_OK);
        ASSERT_EQ(control->Open(kAnyDevice), S_OK);
    }
    void Queue(const std::vector<std::string>& chunks)
    {
        for (const std::string& chunk : chunks) {
            VARIANT_BOOL queued = VARIANT_FALSE;
            ASSERT_EQ(control->QueueBuffer(ByteString(chunk).get(), &queued), S_OK);
        }
    }
    // MP3 input opened and fed in pieces of `piece` bytes, not yet playing.
    void OpenMp3(const std::string& mp3, std::size_t piece)
    {
        ASSERT_EQ(control->put_PlayType(svMP3Buffer), S_OK);
        ASSERT_EQ(control->put_BufferSize(static_cast<LONG>(piece)), S_OK);
        ASSERT_EQ(control->Open(kAnyDevice), S_OK);
        ASSERT_EQ(control->put_DataSize(static_cast<LONG>(mp3.size())), S_OK);
        for (std::size_t at = 0; at < mp3.size(); at += piece)
            Queue({mp3.substr(at, piece)});
    }
    static std::vector<std::string> Chunks(std::size_t count, std::size_t size)
    {
        std::vector<std::string> chunks;
        for (std::size_t i = 0; i < count; ++i)
            chunks.push_back(Pattern(size, 50 + static_cast<unsigned>(i)));
        return chunks;
    }
    bool ControlsLive() const { return canUnloadNow_() == S_FALSE; }
    // The threads of the control library now running.
    std::set<DWORD> LibraryThreads() const
    {
        std::set<DWORD> threads;
        std::istringstream lines(Text(registry_));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("thread=", 0) == 0)
                threads.insert(static_cast<DWORD>(std::stoul(line.substr(7))));
        return threads;
    }
    // The reports made since `before` reports: none, or the last one's message.
    ::testing::AssertionResult NoReportSince(std::size_t before) const
    {
        const auto lines = Dispatches();
        if (lines.size() == before)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << lines.size() - before << " reports, the last: " << lines.back().message;
    }

    std::string ownFile, g7231File, alawFile;
    int (*taken_)(const char*) = nullptr;
    HRESULT(WINAPI* canUnloadNow_)() = nullptr;
};

// ---- The wave output's lifetime -------------------------------------------

// A file's refill runs on the wave output's callback thread and reads the
// output again after it has seen it there; the switch holds it in between
// until the output begins to close. Whatever the host does to free,
// replace or forget the output while a file plays, the output is closed and
// that thread joined first: the refill never finds it gone.
TEST_F(ControlFaults, AnOutputIsClosedAndItsThreadJoinedBeforeItIsFreedOrForgotten)
{
    const struct Case {
        const char* what;
        SvPlayType type;
        const std::string* file;
        std::function<void()> leave; // what the host does while the refill is held
    } cases[] = {
        {"Stop, then the last reference released", svTalvoricFile, &ownFile,
         [&] {
             ASSERT_EQ(control->Stop(), S_OK);
             control = ComPtr<ISonvelo>();
         }},
        {"the last reference released while playing", svTalvoricFile, &ownFile,
         [&] { control = ComPtr<ISonvelo>(); }},
        {"PlayType 4 while an own-format file plays", svTalvoricFile, &ownFile,
         [&] { ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK); }},
        {"PlayType 4 while a G.723.1 file plays", svWaveFile, &g7231File,
         [&] { ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK); }},
        {"a wave file opened while an own-format file plays", svTalvoricFile, &ownFile,
         [&] { Open(svWaveFile, alawFile); }},
        {"a wave file opened while a G.723.1 file plays", svWaveFile, &g7231File,
         [&] { Open(svWaveFile, alawFile); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewControl();
        const std::set<DWORD> before = LibraryThreads();
        Open(c.type, *c.file);
        const std::size_t reports = Dispatches().size();
        const int held = taken_("WaveChunkWaitsForClose");
        arm_("WaveChunkWaitsForClose");
        ASSERT_EQ(control->Play(), S_OK);
        ASSERT_TRUE(PumpMessagesUntil([&] { return taken_("WaveChunkWaitsForClose") > held; }, kBound))
            << "no refill reached the switch";
        std::set<DWORD> output; // the output's callback thread
        std::ranges::set_difference(LibraryThreads(), before, std::inserter(output, output.end()));
        ASSERT_FALSE(output.empty());
        c.leave();
        // A thread that faults is reported before it ends.
        EXPECT_TRUE(PumpMessagesUntil(
            [&] {
                const std::set<DWORD> now = LibraryThreads();
                return std::ranges::none_of(output, [&](DWORD thread) { return now.count(thread) > 0; });
            },
            kBound))
            << "the output's thread is still running";
        EXPECT_TRUE(NoReportSince(reports)) << "the refill found its output gone";
        if (control) {
            ASSERT_EQ(control->Stop(), S_OK);
            control = ComPtr<ISonvelo>();
        }
        EXPECT_FALSE(ControlsLive());
    }
}

// ---- Events raised inside a member ----------------------------------------

// A host whose event handler drops its last reference to the control through
// the vtable (not through IDispatch, which holds one of its own): the member
// that raised the event goes on with the control alive, and the control goes
// when the member returns.
TEST_F(ControlFaults, AMemberThatRaisesAnEventKeepsTheControlUntilItReturns)
{
    const std::string mp3 = SpeechMp3();
    ASSERT_FALSE(mp3.empty());
    const auto openMp3 = [&] { OpenMp3(mp3, mp3.size()); };

    // A property put tells the property sinks: one drops the control.
    NewControl();
    ComPtr<IConnectionPointContainer> points;
    ASSERT_EQ(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(points.Put())),
              S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(points->FindConnectionPoint(IID_IPropertyNotifySink, point.Put()), S_OK);
    points = ComPtr<IConnectionPointContainer>();
    auto* propertySink = new PropertySink;
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(propertySink, &cookie), S_OK);
    point = ComPtr<IConnectionPoint>();
    const std::size_t reports = Dispatches().size();
    bool aliveInTheHandler = false;
    propertySink->onChanged = [&] {
        control = ComPtr<ISonvelo>();
        aliveInTheHandler = ControlsLive();
    };
    EXPECT_EQ(control->put_Caption(::Text(L"Line 2").get()), S_OK);
    EXPECT_TRUE(aliveInTheHandler) << "the put went on in a freed control";
    EXPECT_TRUE(NoReportSince(reports));
    EXPECT_FALSE(ControlsLive());
    EXPECT_EQ(References(propertySink), 1u);
    propertySink->Release();

    // Members that raise OnStart.
    const struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<HRESULT()> call;
    } cases[] = {
        {"Play of an opened file", [&] { Open(svTalvoricFile, ownFile); }, [&] { return control->Play(); }},
        {"Play after a Reset, which resumes the output",
         [&] {
             Open(svTalvoricFile, ownFile);
             ASSERT_EQ(control->Reset(), S_OK);
         },
         [&] { return control->Play(); }},
        // The seek reopens the output and plays on, as from opened.
        {"a seek of an opened file", [&] { Open(svTalvoricFile, ownFile); },
         [&] { return control->put_Position(static_cast<LONG>(2 * kTalvoricFileBlock)); }},
        // Its end reaches the control through this thread's loop, which does not run here.
        {"Restart of MP3 input",
         [&] {
             openMp3();
             ASSERT_EQ(control->Play(), S_OK);
         },
         [&] { return control->Restart(); }},
        {"Play of MP3 input", openMp3, [&] { return control->Play(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewControl();
        c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        const std::size_t reportsBefore = Dispatches().size();
        bool released = false;
        sink->onEvent = [&](DISPID id) {
            if (id == SV_DISPID_ONSTART && control) {
                control = ComPtr<ISonvelo>();
                released = true;
            }
        };
        EXPECT_EQ(c.call(), S_OK);
        EXPECT_TRUE(released) << "OnStart came";
        EXPECT_TRUE(NoReportSince(reportsBefore)) << "the member went on in a freed control";
        EXPECT_FALSE(ControlsLive()) << "the control went when the member returned";
        EXPECT_EQ(References(sink), 1u) << "and let its sink go";
        control = ComPtr<ISonvelo>();
    }
}

// ---- A device that fails during playback -----------------------------------

// The switch makes the next write to the device fail as one pulled out does,
// on whatever thread writes: the output's callback thread refilling a file
// or writing the silence after a stream's last chunk, or the MP3 pipeline's
// own threads. The message comes from the host's thread; the playback goes on
// and ends with OnStop.
TEST_F(ControlFaults, ADeviceThatFailsDuringPlaybackIsShownOnTheHostsThreadAndThePlaybackEnds)
{
    const std::string mp3 = SpeechMp3();
    ASSERT_FALSE(mp3.empty());
    const std::wstring wideFolder = ModuleFolder();
    const std::string folder(wideFolder.begin(), wideFolder.end());
    const struct Case {
        const char* what;
        std::function<void()> open; // opened and fed, not yet playing
    } cases[] = {
        {"own-format file: a refill", [&] { Open(svTalvoricFile, ownFile); }},
        {"G.723.1 file: a refill", [&] { Open(svWaveFile, g7231File); }},
        {"A-law file through the converting player: a refill", [&] { Open(svWaveFile, alawFile); }},
        {"own-format chunks: the silence after the last",
         [&] {
             Open(svTalvoricMultipleBuffer, ownFile, 14976);
             Queue(Chunks(3, 1008));
         }},
        {"G.723.1 chunks through the template: the silence after the last",
         [&] {
             Open(svWaveBuffer, folder + "dummyG723.wav", 792);
             Queue(Chunks(3, 792));
         }},
        {"A-law chunks through the converting player: the silence after the last",
         [&] {
             Open(svWaveBuffer, folder + "dummyG711A.wav", 7600);
             Queue(Chunks(3, 7600));
         }},
        {"MP3 input: a write of its threads", [&] { OpenMp3(mp3, 15000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewControl();
        c.open();
        ASSERT_FALSE(HasFatalFailure());
        // Long enough for the buffers still queued to be played while it is up.
        const std::size_t reports = Dispatches().size();
        const DialogWatcher boxes(GetCurrentProcessId(), 1000);
        const int struck = taken_("WaveOutWrite");
        arm_("WaveOutWrite");
        ASSERT_EQ(control->Play(), S_OK);
        EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > 0; }, kBound))
            << "the playback never ended";
        EXPECT_EQ(taken_("WaveOutWrite"), struck + 1) << "no write after Play";
        ASSERT_TRUE(PumpMessagesUntil([&] { return !boxes.Seen().empty(); }, kBound))
            << "the failure was not shown";
        PumpMessagesUntil([] { return false; }, 300);
        const auto shown = boxes.Seen();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, L"Write, MMSYSERR_NODRIVER");
        EXPECT_EQ(shown[0].thread, GetCurrentThreadId()) << "shown on another thread than the host's";
        EXPECT_TRUE(NoReportSince(reports));
    }
}

} // namespace
