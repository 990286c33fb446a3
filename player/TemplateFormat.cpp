#include "TemplateFormat.h"

#include <memory>
#include <type_traits>

namespace {

struct MmioCloser {
    void operator()(HMMIO file) const { mmioClose(file, 0); }
};
using MmioFile = std::unique_ptr<std::remove_pointer_t<HMMIO>, MmioCloser>;

} // namespace

bool ReadTemplateFormat(const std::string& fileName, tWaveFormatOut& format, std::string& error)
{
    format = tWaveFormatOut();
    if (fileName.empty() || GetFileAttributesA(fileName.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "Filename not set";
        return false;
    }
    MmioFile file(mmioOpenA(const_cast<char*>(fileName.c_str()), nullptr, MMIO_READ | MMIO_ALLOCBUF));
    if (!file) {
        // The open call gives no error code here.
        error = "Error openingWaveFile -> " + fileName + "(+0)";
        return false;
    }
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMRESULT result = mmioDescend(file.get(), &riff, nullptr, MMIO_FINDRIFF);
    if (result != MMSYSERR_NOERROR) {
        error = "Error " + std::to_string(result);
        return false;
    }
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    result = mmioDescend(file.get(), &chunk, &riff, MMIO_FINDCHUNK);
    if (result != MMSYSERR_NOERROR) {
        error = "mmioDescend failed rResult = " + std::to_string(result);
        return false;
    }
    const LONG size = static_cast<LONG>(std::min<DWORD>(chunk.cksize, tWaveFormatOut::kSize));
    mmioRead(file.get(), reinterpret_cast<HPSTR>(format.bytes), size);
    return true;
}
