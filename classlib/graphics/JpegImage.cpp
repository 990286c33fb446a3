/*
 * Keeps a JPEG picture in two forms side by side: the bytes it was loaded from, and a 32-bit
 * bitmap decoded from them through the Windows Imaging Component. Streams and resources are both
 * turned into a byte range and passed to LoadFromData, which decodes before it replaces either
 * form. Drawing and the size come from the bitmap, saving from the kept bytes, so pixels changed
 * through Bitmap() do not show up in what SaveToStream writes.
 */
#include "graphics/JpegImage.h"

#include "runtime/ComPtr.h"
#include "text/NumberText.h"

#include <wincodec.h>

#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

// COM for the calling thread while decoding, where nobody set it up yet.
class ComScope {
public:
    // S_FALSE (COM already set up on this thread in the same mode) also counts as success and must
    // be balanced by CoUninitialize. A thread already in the other apartment mode gets a failure
    // code; COM works there, and this scope must not close it.
    ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope()
    {
        if (initialised_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool initialised_;
};

// Turns a failed HRESULT into an exception naming the step, such as "JPEG image: reading the
// header failed (0x80070057)".
void Check(HRESULT result, const char* what)
{
    if (FAILED(result)) {
        throw std::runtime_error(std::string("JPEG image: ") + what + " failed (0x" +
                                 UpperHex(static_cast<std::uint32_t>(result), 8) + ")");
    }
}

std::unique_ptr<TBitmap> Decode(const std::uint8_t* data, std::size_t size)
{
    // The stream takes its length as a DWORD, so a larger size would be cut by the cast below.
    if (size == 0 || size > std::numeric_limits<DWORD>::max())
        throw std::runtime_error("JPEG image: no picture data");
    // Declared ahead of the interface pointers: locals die in reverse order, so those are gone
    // before COM is closed.
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.Put())),
          "creating the imaging factory");
    ComPtr<IWICStream> stream;
    Check(factory->CreateStream(stream.Put()), "creating a stream");
    // The stream reads the caller's buffer in place, so data has to stay valid until CopyPixels is
    // done.
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)),
          "reading the data");
    ComPtr<IWICBitmapDecoder> decoder;
    Check(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.Put()), "creating the decoder");
    Check(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand), "reading the header");
    ComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Put()), "reading the picture");
    ComPtr<IWICBitmapSource> pixels;
    // Four bytes per pixel, blue first, which matches the rows of the pf32bit bitmap filled below.
    Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.Get(), pixels.Put()),
          "converting the pixels");
    UINT width = 0;
    UINT height = 0;
    Check(pixels->GetSize(&width, &height), "reading the size");
    // The upper limit also keeps the UINT arithmetic below from overflowing: 0x4000 pixels give a
    // stride of 65536 bytes, and 0x4000 such rows make 2^30 bytes.
    if (width == 0 || height == 0 || width > 0x4000 || height > 0x4000)
        throw std::runtime_error("JPEG image: unsupported size");

    auto bitmap =
        std::make_unique<TBitmap>(static_cast<int>(width), static_cast<int>(height), TPixelFormat::pf32bit);
    const UINT stride = width * 4;
    std::vector<BYTE> all(static_cast<std::size_t>(stride) * height);
    // A null rectangle means the whole picture.
    Check(pixels->CopyPixels(nullptr, stride, static_cast<UINT>(all.size()), all.data()), "decoding");
    for (UINT row = 0; row < height; ++row)
        std::memcpy(bitmap->ScanLine(static_cast<int>(row)),
                    all.data() + static_cast<std::size_t>(row) * stride, stride);
    return bitmap;
}

} // namespace

// An empty bitmap from the start, so the size methods and Draw can use bitmap_ without a null
// test.
TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) {}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetWidth(int)
{
    throw std::runtime_error("JPEG image: the size cannot be changed");
}

void TJPEGImage::SetHeight(int)
{
    throw std::runtime_error("JPEG image: the size cannot be changed");
}

void TJPEGImage::LoadFromData(const std::uint8_t* data, std::size_t size)
{
    // Decode throws on bad data before a member is touched, so the old picture survives a failed
    // load.
    std::unique_ptr<TBitmap> decoded = Decode(data, size);
    data_.assign(data, data + size);
    bitmap_ = std::move(decoded);
    Changed();
}

void TJPEGImage::LoadFromStream(std::istream& stream)
{
    // Stream buffer iterators take raw bytes from the current position to the end, whitespace
    // included. An empty stream gives size 0, which Decode refuses.
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(stream),
                                         std::istreambuf_iterator<char>()};
    LoadFromData(data.data(), data.size());
}

void TJPEGImage::SaveToStream(std::ostream& stream)
{
    stream.write(reinterpret_cast<const char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
}

void TJPEGImage::LoadFromResource(HMODULE module, const wchar_t* name)
{
    // A failed step leaves null for the next ones, so the single test below covers finding,
    // loading and locking.
    HRSRC found = FindResourceW(module, name, MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        throw std::runtime_error("JPEG image: resource not found");
    LoadFromData(static_cast<const std::uint8_t*>(data), SizeofResource(module, found));
}

void TJPEGImage::Draw(TCanvas& canvas, const RECT& rect)
{
    canvas.StretchDraw(rect, *bitmap_);
}
