/*
 * Copies a WAV file's format chunk into a tWaveFormatOut and hands failures back as text instead
 * of showing them.
 */
#include "audio/TemplateFormat.h"

#include "support/WinHandles.h"

bool ReadTemplateFormat(const std::string& fileName, tWaveFormatOut& format, std::string& error)
{
    // Cleared first, so format is zero after a failure and behind the end of a short chunk.
    format = tWaveFormatOut();
    if (fileName.empty() || GetFileAttributesA(fileName.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "Filename not set";
        return false;
    }
    MmioHandle file(mmioOpenA(const_cast<char*>(fileName.c_str()), nullptr, MMIO_READ | MMIO_ALLOCBUF));
    if (!file) {
        // The open call gives no error code here.
        error = "Error openingWaveFile -> " + fileName + "(+0)";
        return false;
    }
    MMCKINFO riff{};
    // The search accepts only a RIFF file of form WAVE.
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMRESULT result = mmioDescend(file.Get(), &riff, nullptr, MMIO_FINDRIFF);
    if (result != MMSYSERR_NOERROR) {
        error = "Error " + std::to_string(result);
        return false;
    }
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    result = mmioDescend(file.Get(), &chunk, &riff, MMIO_FINDCHUNK);
    if (result != MMSYSERR_NOERROR) {
        error = "mmioDescend failed rResult = " + std::to_string(result);
        return false;
    }
    // Limited to the size of the destination: a 50-byte chunk is read whole, a 200-byte one is cut
    // to 128.
    const LONG size = static_cast<LONG>(std::min<DWORD>(chunk.cksize, tWaveFormatOut::kSize));
    mmioRead(file.Get(), reinterpret_cast<HPSTR>(format.bytes), size);
    return true;
}
