// A module's options stream (as a module's data or an options file holds it): any bytes loaded as
// the current version and as two older ones; a stream that loads is saved and loaded again to
// the same stream.
#include "fuzz/FuzzDriver.h"
#include "base/Qzconsts.h"
#include "base/ModuleOptions.h"

#include "support/Exceptions.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    TQuenzelModuleOptions changed;
    changed.SetSMTPFrom("station@example.org");
    changed.SetErrorsNumberToSave(7);
    TQuenzelExceptionFilter filter;
    filter.ExceptionClass = "EOleSysError";
    filter.ExceptionMessage = "%_ExceptMsg%";
    changed.AddFilter(filter);
    std::vector<std::string> seeds;
    for (const std::vector<std::uint8_t>& stream :
         {changed.SaveToStream(), TQuenzelModuleOptions().SaveToStream()})
        seeds.emplace_back(stream.begin(), stream.end());
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    for (int version : {static_cast<int>(QuenzelLogCurrentVersion), 500, 449}) {
        TQuenzelModuleOptions options;
        const std::vector<std::uint8_t> before = options.SaveToStream();
        try {
            options.LoadFromStream(data, size, version);
        } catch (const EReadError&) {
            if (options.SaveToStream() != before)
                FuzzFail("a stream that failed changed the options");
            continue;
        }
        const std::vector<std::uint8_t> saved = options.SaveToStream();
        TQuenzelModuleOptions again;
        again.LoadFromStream(saved.data(), saved.size(), QuenzelLogCurrentVersion);
        if (again.SaveToStream() != saved)
            FuzzFail("a saved stream loads to other options");
    }
}
