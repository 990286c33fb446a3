#include "app/InfoText.h"

#include "common/Xktconst.h"

std::string XKTSIInfoToString(int infoType)
{
    static constexpr int captions[kXKTInfoTypeCount] = {IDS_USERNAME,
                                                        IDS_WINDOWSDIR,
                                                        IDS_CURRDIR,
                                                        IDS_FREESPACE,
                                                        IDS_DISKSIZE,
                                                        IDS_SYSTEMDIR,
                                                        IDS_REGISTEREDOWNER,
                                                        IDS_REGISTEREDCOMPANY,
                                                        IDS_VERSION,
                                                        IDS_COLORDEPTH,
                                                        IDS_SCREENSAVERDELAY,
                                                        IDS_MEMORYSIZE,
                                                        IDS_FREESYSTEMRESOURCES,
                                                        IDS_FREEGDIRES,
                                                        IDS_FREEUSERRES,
                                                        IDS_COMPUTERNAME,
                                                        IDS_MAJORVERSION,
                                                        IDS_BUILD,
                                                        IDS_MEMORYLOADED,
                                                        IDS_MEMORYFREE,
                                                        IDS_MEMORYFREEPAGES,
                                                        IDS_MEMORYTOTALPAGES,
                                                        IDS_MEMORYVIRTUALFREE,
                                                        IDS_MEMORYVIRTUALTOTAL,
                                                        IDS_PLATFORMID,
                                                        IDS_PLATFORM,
                                                        IDS_PROCESSORNUMBER,
                                                        IDS_PROCESSOR,
                                                        IDS_TEMPPATH,
                                                        IDS_DOSVERSION,
                                                        IDS_NUMLOCK,
                                                        IDS_CAPSLOCK,
                                                        IDS_SCROLL,
                                                        IDS_DATETIME,
                                                        IDS_COMPANYNAME,
                                                        IDS_PRODUCTNAME,
                                                        IDS_PRODUCTVERSION,
                                                        IDS_PRODUCTVERSION,
                                                        IDS_PRODUCTVERSION,
                                                        IDS_PRODUCTVERSION,
                                                        IDS_LEGALCOPYRIGHT,
                                                        IDS_TRADEMARK,
                                                        IDS_FILEDESCRIPTION,
                                                        IDS_COMMENTS,
                                                        IDS_CPUSPEED};
    if (infoType < 0 || infoType >= kXKTInfoTypeCount)
        return {};
    return XKTConstText(captions[infoType]);
}

bool XKTIsNumericInfo(TXKTInfoType type)
{
    using T = TXKTInfoType;
    return type == T::itCurrentDiskFree32 || type == T::itCurrentDiskSize32 ||
           (type >= T::itVersion && type <= T::itFreeUserRes) ||
           (type >= T::itMajorVerNr32 && type <= T::itPlatformID32) || type == T::itProcessorCont32 ||
           type == T::itDOSVersion || type == T::itCPUSpeed;
}

bool XKTIsTickingInfo(TXKTInfoType type)
{
    using T = TXKTInfoType;
    return type == T::itNumLock || type == T::itCapsLock || type == T::itScroll ||
           type == T::itCurrentDateTime;
}

std::string XKTApplyDigitMask(std::string value, std::string_view mask)
{
    std::size_t p = value.size(); // insertion point, 0-based (the mask works from the right)
    while (!mask.empty()) {
        const char c = mask.back();
        mask.remove_suffix(1);
        if (c != '0')
            value.insert(p, 1, c);
        else if (p == 0)
            value.insert(0, 1, '0');
        else
            --p;
    }
    return value;
}

std::string XKTInfoCaptionPrefix(const std::string& caption, std::int8_t tabs, std::int8_t colon,
                                 std::string_view ownCaption)
{
    std::string text = caption;
    if (colon == 0)
        text += ':';
    const int count = static_cast<std::uint8_t>(tabs);
    for (int i = 1; i <= count; ++i) {
        text += '\t';
        if (colon == i)
            text += ':';
    }
    if (count == 0 && !ownCaption.empty())
        text += ' ';
    return text;
}
