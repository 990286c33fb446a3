// The update description: any text as the signed file (its signature section split off) and as
// the description read for the running version. UpdateDescriptionError is the refusal.
#include "fuzz/FuzzDriver.h"
#include "streams/IniFile.h"
#include "update/UpdateDescription.h"

namespace {

const std::string kHash(64, 'a');

std::string FileSection(const std::string& name, const std::string& target, const std::string& extra = "")
{
    return "[" + name + "]\r\nSource=http://host/softwupd/" + name + "\r\nTarget=" + target +
           "\r\nSize=10\r\nSha256=" + kHash + "\r\n" + extra;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    const std::string twoVersions =
        "[General]\r\nLatestVersion=1.8.0.0\r\nVersionCount=2\r\nVersionSection0=From17\r\nVersionSection1="
        "Any\r\n"
        "[From17]\r\nMask=1.7.*\r\nFileCount=3\r\nFileSection0=Exe\r\nFileSection1=\r\nFileSection2=Lng\r\n"
        "DescriptionCount=2\r\nDescription0=Faster lists\r\nDescription1=New language\r\n"
        "[Any]\r\nFileCount=1\r\nFileSection0=Other\r\nDescriptionCount=1\r\nDescription0=Other\r\n" +
        FileSection("Exe", "%MAIN_DIR%\\Monitor.exe", "UseTemp=1\r\nNeedRestart=1\r\n") +
        FileSection("Lng", "%MAIN_DIR%\\Lng_DE.lng") + FileSection("Other", "%MAIN_DIR%\\Other.exe");
    return {
        twoVersions,
        twoVersions + "[Signature]\r\nEcdsaP256Sha256=" + std::string(128, 'F') + "\r\n",
        "[General]\nLatestVersion=2\nVersionCount=1\nVersionSection0=V\n[V]\nMask=*\nFileCount=2\n"
        "FileSection0=V\nFileSection1=X\nDescriptionCount=4000000000\n" +
            FileSection("X", "%MAIN_DIR%\\con.txt"),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const SignedDescription split = SplitSignedDescription(text);
        if (split.signature.size() != 64)
            FuzzFail("a signature of other than 64 bytes");
    } catch (const UpdateDescriptionError&) {
    }
    const IniDocument description(text);
    for (const char* version : {"1.7.0.0", "0.0.0.0", ""}) {
        try {
            const UpdateCollection update = CollectUpdate(description, version);
            for (const tItemUpdate& item : update.items)
                if (!IsAcceptedUpdateTarget(item.Target))
                    FuzzFail("a collected target that is not accepted");
        } catch (const UpdateDescriptionError&) {
        }
    }
    DecodeHex(text);
}
