#include "symbols/Qzmoduledata.h"

#include "base/LittleEndian.h"
#include "base/Qzconsts.h"
#include "base/Qzzlib.h"

#include <algorithm>

namespace crashreport {

namespace {

constexpr std::size_t kSymbolRowSize = 9;

std::vector<std::uint8_t> DebugBlock(QzByteReader& in)
{
    std::uint32_t n = in.U32();
    std::string bytes = in.Bytes(n);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace

bool IsValidQzMagic(std::uint32_t magic)
{
    return magic == kQzDataMagic || magic == kQzDataMagicOld;
}

int NormaliseDataVersion(int stored)
{
    return stored >= 600 && stored <= 602 ? stored % 600 + 6000 : stored;
}

std::optional<std::uint16_t> QzResourceVersion(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return std::nullopt;
    QzByteReader in(data, size);
    if (!IsValidQzMagic(in.U32()))
        return std::nullopt;
    return in.U16();
}

bool LoadQzResourceData(const std::uint8_t* bytes, std::size_t size, bool enumeration, TQzModuleData& data,
                        TQuenzelModuleOptions& options)
{
    try {
        QzByteReader in(bytes, size);
        if (!IsValidQzMagic(in.U32()))
            return false;
        TQzModuleData result;
        result.storedVersion = in.U16();
        int v = result.dataVersion = NormaliseDataVersion(result.storedVersion);
        if (v > QuenzelLogCurrentVersion)
            return false;
        result.compiledDate = in.F64();
        if (v >= 6000)
            in.Skip(2);
        TQuenzelModuleOptions loaded = options;
        if (v >= 500) {
            in.Skip(in.U32());
            std::uint32_t optionsSize = in.U32();
            in.Need(optionsSize);
            std::vector<std::uint8_t> stream = ZDecompress(in.Current(), optionsSize);
            in.Skip(optionsSize);
            if (stream.empty())
                return false;
            loaded.LoadFromStream(stream.data(), stream.size(), v);
            in.Need(4);
            std::copy(in.Current(), in.Current() + 4, result.checkWord);
            result.hasCheckWord = true;
            in.Skip(4);
        }
        std::vector<std::uint8_t> rest;
        if (v < 450 || (v >= 500 && enumeration)) {
            rest.assign(in.Current(), in.Current() + in.Remaining());
        } else {
            rest = ZDecompress(in.Current(), in.Remaining());
            if (rest.empty())
                return false;
        }
        QzByteReader restIn(rest.data(), rest.size());
        if (v < 500)
            loaded.LoadFromStream(restIn, v);
        if (!enumeration)
            result.debugInfo = DebugBlock(restIn);
        data = std::move(result);
        options = std::move(loaded);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

std::optional<std::uint16_t> QzAppendedVersion(const std::uint8_t* file, std::size_t size)
{
    if (size < 8)
        return std::nullopt;
    QzByteReader tail(file + size - 8, 8);
    std::uint32_t length = tail.U32();
    if (!IsValidQzMagic(tail.U32()) || length > size - 8 || length < 2)
        return std::nullopt;
    QzByteReader in(file + size - 8 - length, length);
    return in.U16();
}

bool LoadQzAppendedData(const std::uint8_t* file, std::size_t size, bool enumeration, TQzModuleData& data,
                        TQuenzelModuleOptions& options)
{
    try {
        if (!QzAppendedVersion(file, size))
            return false;
        QzByteReader tail(file + size - 8, 8);
        std::uint32_t length = tail.U32();
        QzByteReader in(file + size - 8 - length, length);
        TQzModuleData result;
        result.storedVersion = in.U16();
        result.dataVersion = result.storedVersion;
        result.compiledDate = in.F64();
        TQuenzelModuleOptions loaded = options;
        loaded.LoadFromStream(in, result.dataVersion);
        if (!enumeration)
            result.debugInfo = DebugBlock(in);
        data = std::move(result);
        options = std::move(loaded);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool CheckQzPassword(const TQzModuleData& data, const std::string& password, TQzCipher& cipher)
{
    cipher.InitKey(password);
    if (!data.hasCheckWord)
        return true;
    std::uint8_t word[4];
    cipher.Decrypt(data.checkWord, word, 4);
    return IsValidQzMagic(word[0] | (word[1] << 8) | (word[2] << 16) | (std::uint32_t(word[3]) << 24));
}

std::optional<std::uint32_t> FindQzSymbol(const std::uint8_t* bytes, std::size_t size,
                                          std::uint8_t identifier)
{
    try {
        QzByteReader in(bytes, size);
        if (!IsValidQzMagic(in.U32()))
            return std::nullopt;
        in.Skip(2 + 8 + 2);
        std::uint32_t tableSize = in.U32();
        in.Need(tableSize);
        for (std::uint32_t row = 0; row + kSymbolRowSize <= tableSize; row += kSymbolRowSize) {
            std::uint8_t id = in.U8();
            std::uint32_t offset = in.U32();
            in.Skip(4);
            if (id == identifier)
                return offset;
        }
    } catch (const EReadError&) {
    }
    return std::nullopt;
}

std::vector<std::uint8_t> EncodeQzResourceData(const TQuenzelModuleOptions& options,
                                               const std::vector<std::uint8_t>& debugInfo,
                                               double compiledDate, const std::string& password)
{
    QzByteWriter out;
    out.U32(kQzDataMagic);
    out.U16(QuenzelLogCurrentVersion);
    out.F64(compiledDate);
    out.U16(0);
    out.U32(0); // no symbol table
    std::vector<std::uint8_t> stream = options.SaveToStream();
    std::vector<std::uint8_t> packed = ZCompress(stream.data(), stream.size());
    out.U32(static_cast<std::uint32_t>(packed.size()));
    out.Bytes(packed.data(), packed.size());
    TQzCipher cipher;
    cipher.InitKey(password);
    std::uint8_t word[4] = {
        static_cast<std::uint8_t>(kQzDataMagic), static_cast<std::uint8_t>(kQzDataMagic >> 8),
        static_cast<std::uint8_t>(kQzDataMagic >> 16), static_cast<std::uint8_t>(kQzDataMagic >> 24)};
    cipher.Encrypt(word, word, 4);
    out.Bytes(word, 4);
    QzByteWriter debug;
    debug.U32(static_cast<std::uint32_t>(debugInfo.size()));
    debug.Bytes(debugInfo.data(), debugInfo.size());
    std::vector<std::uint8_t> packedDebug = ZCompress(debug.Data().data(), debug.Data().size());
    out.Bytes(packedDebug.data(), packedDebug.size());
    return std::move(out.Data());
}

} // namespace crashreport
