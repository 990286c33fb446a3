// A module's reporter data and options: any bytes as resource data and as the appended form
// (version, options, check word, symbol table), and as an options stream of every layout.
// The documented refusals: false from the data readers, EReadError from the options stream.
#include "support/Exceptions.h"
#include "fuzz/FuzzDriver.h"
#include "base/ModuleOptions.h"
#include "symbols/Qzmoduledata.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    TQuenzelModuleOptions options("Player.ocx");
    options.SetCustomizedTexts(static_cast<TMessageType>(3), "Custom text");
    const std::vector<std::uint8_t> debug = {1, 0, 0, 0, 4, 'U', 'n', 'i', 't'};
    std::vector<std::string> seeds;
    for (const char* password : {"", "secret"}) {
        const auto data = EncodeQzResourceData(options, debug, 46000.25, password);
        seeds.emplace_back(data.begin(), data.end());
    }
    const auto stream = options.SaveToStream();
    seeds.emplace_back(stream.begin(), stream.end());
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    QzResourceVersion(data, size);
    QzAppendedVersion(data, size);
    for (bool enumeration : {false, true}) {
        TQzModuleData read;
        TQuenzelModuleOptions options;
        if (LoadQzResourceData(data, size, enumeration, read, options)) {
            TQzCipher cipher;
            CheckQzPassword(read, "", cipher);
            CheckQzPassword(read, "secret", cipher);
        }
        TQzModuleData appended;
        LoadQzAppendedData(data, size, enumeration, appended, options);
    }
    for (std::uint8_t identifier : {0, 1, 7, 255})
        FindQzSymbol(data, size, identifier);
    for (int version : {400, 420, 421, 450, 500, 6000, 6001, 6002, 6010}) {
        TQuenzelModuleOptions options;
        try {
            options.LoadFromStream(data, size, version);
        } catch (const EReadError&) {
        }
    }
}
