/*
 * Loads the speech MP3 and decodes it through the Audio Compression Manager in a single
 * conversion. The file and its decoding are each made on first use and kept for the life of the
 * process, so the returned references stay valid.
 */
#include "win/player/SpeechMp3.h"

#include "win/support/TestFiles.h"

#include <windows.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

namespace {

std::size_t Id3TagSize(const std::string& bytes)
{
    if (bytes.compare(0, 3, "ID3") != 0)
        return 0;
    std::size_t size = 0;
    // The length is stored in four bytes of seven bits each, highest first: 00 00 02 01 gives 2 *
    // 128 + 1 = 257, and the function returns 267 with the ten-byte header, which the stored
    // length leaves out.
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (static_cast<unsigned char>(bytes[i]) & 0x7F);
    return 10 + size;
}

} // namespace

const std::string& SpeechMp3()
{
    static const std::string bytes = ReadWholeFile(UnixToWinePath(SONVELO_SPEECH_MP3));
    return bytes;
}

std::string CodecDecoding(const std::string& mp3)
{
    MPEGLAYER3WAVEFORMAT source{};
    source.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
    source.wfx.nChannels = 1;
    source.wfx.nSamplesPerSec = kRate;
    source.wfx.nAvgBytesPerSec = kBitrate / 8;
    source.wfx.nBlockAlign = 1;
    source.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
    source.wID = MPEGLAYER3_ID_MPEG;
    // Bytes in one frame of 576 samples: 72 * 64000 / 22050 = 208, rounded down.
    source.nBlockSize = 72 * kBitrate / kRate;
    source.nFramesPerBlock = 1;
    WAVEFORMATEX pcm{WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0};

    HACMSTREAM stream = nullptr;
    if (acmStreamOpen(&stream, nullptr, &source.wfx, &pcm, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
        MMSYSERR_NOERROR)
        return {};
    std::string in = mp3.substr(Id3TagSize(mp3));
    // Far more than needed: 8000 bytes of MP3 a second become 44100 bytes of PCM, under six times
    // as much.
    std::string out(in.size() * 200, '\0');
    ACMSTREAMHEADER header{};
    header.cbStruct = sizeof header;
    header.pbSrc = reinterpret_cast<LPBYTE>(in.data());
    header.cbSrcLength = static_cast<DWORD>(in.size());
    header.pbDst = reinterpret_cast<LPBYTE>(out.data());
    header.cbDstLength = static_cast<DWORD>(out.size());
    acmStreamPrepareHeader(stream, &header, 0);
    const MMRESULT result =
        acmStreamConvert(stream, &header, ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END);
    // A failed conversion gives an empty string, as a failed open does.
    out.resize(result == MMSYSERR_NOERROR ? header.cbDstLengthUsed : 0);
    acmStreamUnprepareHeader(stream, &header, 0);
    acmStreamClose(stream, 0);
    return out;
}

const std::string& SpeechPcm()
{
    static const std::string pcm = CodecDecoding(SpeechMp3());
    return pcm;
}

std::string BetweenSilence(const std::string& pcm)
{
    const std::string silence(64, '\0');
    return silence + pcm + silence;
}
