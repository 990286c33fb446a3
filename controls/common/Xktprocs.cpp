/*
 * Does the control set's arithmetic and text work from the arguments alone, handing results back
 * by value or through reference parameters. The degree helpers carry the rotation functions, and
 * FolderOf splits paths for both file name functions. ShrinkFolder is the single step that
 * XKTShrunkFileName repeats until the name fits. XKTSystemMenuDeletions only works out positions
 * and leaves the deleting to its caller.
 */
#include "common/Xktprocs.h"

#include "support/Arithmetic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool PointIn(std::int32_t x, std::int32_t y, const TRect& rect)
{
    return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
}

double SinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180);
}

double CosDegrees(double degrees)
{
    return std::cos(degrees * std::numbers::pi / 180);
}

std::int32_t RoundToInt(double value)
{
    return static_cast<std::int32_t>(Round(value));
}

// The folder part with its final separator.
std::string_view FolderOf(std::string_view path)
{
    // The colon counts as a separator, so "C:file.txt" has the folder "C:"; a path with neither
    // character has an empty one.
    const std::size_t found = path.find_last_of("\\:");
    return found == std::string_view::npos ? std::string_view() : path.substr(0, found + 1);
}

// Replaces the leading folder of `folder` by "...".
void ShrinkFolder(std::string& folder)
{
    if (folder == "\\") {
        folder.clear();
        return;
    }
    const bool rooted = !folder.empty() && folder.front() == '\\';
    if (rooted)
        folder.erase(0, 1);
    // Drops the "...\" left by an earlier pass, so that this pass swallows the next folder and not
    // the dots.
    if (!folder.empty() && folder.front() == '.')
        folder.erase(0, std::min<std::size_t>(4, folder.size()));
    const std::size_t slash = folder.find('\\');
    if (slash != std::string::npos)
        folder = "...\\" + folder.substr(slash + 1);
    else
        folder.clear();
    if (rooted)
        folder.insert(0, 1, '\\');
}

} // namespace

TRect XKTExpandRect(const TRect& rect, std::int32_t n)
{
    return {rect.Left - n, rect.Top - n, rect.Right + n, rect.Bottom + n};
}

void XKTAdjustRect(TRect& rect, std::int32_t dx, std::int32_t dy)
{
    rect.Right += dx;
    rect.Bottom += dy;
}

void XKTAdjustRectExt(TRect& rect, std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight,
                      std::int32_t dBottom)
{
    rect.Left += dLeft;
    rect.Top += dTop;
    rect.Right += dRight;
    rect.Bottom += dBottom;
}

void XKTGetRectWH(const TRect& rect, std::int32_t& width, std::int32_t& height)
{
    width = rect.Width();
    height = rect.Height();
}

bool XKTRectinRect(const TRect& a, const TRect& b)
{
    // PointIn leaves out the right and bottom edges, so a rectangle is not inside an equal one:
    // with both at 0, 0, 10, 10 the corner (10, 10) fails.
    return PointIn(a.Left, a.Top, b) && PointIn(a.Right, a.Bottom, b);
}

TRect XKTAffineRect(const TRect& source, const TRect& dest)
{
    // The smaller ratio limits the size: 200 x 100 into 100 x 100 gives min(0.5, 1) = 0.5, so 100
    // x 50. The source's width and height are divisors and must not be zero.
    const long double scale = std::min(static_cast<long double>(dest.Width()) / source.Width(),
                                       static_cast<long double>(dest.Height()) / source.Height());
    return {dest.Left, dest.Top,
            dest.Left + static_cast<std::int32_t>(Trunc(static_cast<double>(source.Width() * scale))),
            dest.Top + static_cast<std::int32_t>(Trunc(static_cast<double>(source.Height() * scale)))};
}

void XKTCalcRotRect(TRect& rect, int angle)
{
    if (angle == 0)
        return;
    const double s = SinDegrees(angle);
    const double c = CosDegrees(angle);
    const std::int32_t hw = rect.Width() / 2;
    const std::int32_t hh = rect.Height() / 2;
    const std::int32_t cx = rect.Left + hw;
    const std::int32_t cy = rect.Top + hh;
    // Corner offsets from the centre, t and v across, p and q down; the opposite corners use their
    // negatives. For 100 x 50 at 90 degrees t = -25, v = 25 and p = q = 50, so the box becomes 50
    // x 100.
    const std::int32_t t = RoundToInt(hw * c - hh * s);
    const std::int32_t v = RoundToInt(hw * c + hh * s);
    const std::int32_t p = RoundToInt(hw * s - hh * c);
    const std::int32_t q = RoundToInt(hw * s + hh * c);
    const std::int32_t xs[] = {cx - t, cx - v, cx + v, cx + t};
    const std::int32_t ys[] = {cy + p, cy + q, cy - q, cy - p};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    rect = {0, 0, *maxX - *minX, *maxY - *minY};
}

std::int32_t XKTRotatedXPos(int angle, std::int32_t width, std::int32_t height)
{
    // Each quadrant adds its own offset; up to 90 degrees, and outside 0 to 359, it stays 0. For
    // width 100 and height 20, an angle of 90 gives 20, 180 gives 100, and 270 gives 100 - 20 =
    // 80.
    double b = 0;
    if (angle >= 91 && angle <= 180)
        b = Round(width * SinDegrees(angle - 90));
    else if (angle >= 181 && angle <= 270)
        b = width;
    else if (angle >= 271 && angle <= 359)
        b = width + Round(width * SinDegrees(angle - 90));
    return RoundToInt(height * SinDegrees(angle) + b);
}

std::int32_t XKTRotatedYPos(int angle, std::int32_t, std::int32_t height)
{
    // With height 20, angles 0 and 90 both give 20, while 180 and 270 give 0. From 271 on the
    // offset stays 0 and the cosine term alone counts.
    double b = 0;
    if (angle >= 0 && angle <= 90)
        b = Round(height * SinDegrees(angle));
    else if (angle >= 91 && angle <= 180)
        b = height;
    else if (angle >= 181 && angle <= 270)
        b = height + Round(height * SinDegrees(angle));
    return RoundToInt(height * CosDegrees(angle) + b);
}

void XKTAlignRects(const TRect& rect, std::span<TXKTAlignRect> items)
{
    auto group = [&](TXKTRectAlignment alignment) {
        std::vector<TXKTAlignRect*> members;
        for (auto& item : items)
            if (item.Alignment == alignment)
                members.push_back(&item);
        // Stable, so items of equal Order keep their sequence from the span.
        std::stable_sort(members.begin(), members.end(),
                         [](const TXKTAlignRect* a, const TXKTAlignRect* b) { return a->Order < b->Order; });
        return members;
    };
    auto total = [](const std::vector<TXKTAlignRect*>& members) {
        std::int32_t sum = 0;
        for (const auto* item : members)
            sum += item->Values[2] - item->Values[0];
        return sum;
    };
    auto place = [](const std::vector<TXKTAlignRect*>& members, std::int32_t x) {
        for (auto* item : members) {
            item->Values[0] = x;
            x += item->Values[2];
        }
    };
    const auto left = group(TXKTRectAlignment::raLeft);
    const auto right = group(TXKTRectAlignment::raRight);
    const auto centre = group(TXKTRectAlignment::raCenter);
    // The starts are worked out before any place call, because total reads Values[0], which place
    // overwrites.
    const std::int32_t rightStart = rect.Right - total(right);
    const std::int32_t centreStart = rect.Left + (rect.Width() - total(centre)) / 2;
    place(left, rect.Left);
    place(right, rightStart);
    place(centre, centreStart);
}

void XKTMidpoint(std::span<const TPoint> points, TPoint& mid)
{
    if (points.empty())
        return;
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (const TPoint& point : points) {
        x += point.X;
        y += point.Y;
    }
    // Signed on purpose: dividing by an unsigned count would turn a negative sum into a huge
    // positive number.
    const auto count = static_cast<std::int64_t>(points.size());
    mid = {static_cast<std::int32_t>(x / count), static_cast<std::int32_t>(y / count)};
}

void XKTOffsetPoints(std::span<TPoint> points, std::int32_t dx, std::int32_t dy)
{
    for (TPoint& point : points) {
        point.X += dx;
        point.Y += dy;
    }
}

void XKTNullPoints(std::span<TPoint> points)
{
    std::fill(points.begin(), points.end(), TPoint{});
}

std::int32_t XKTMax(std::span<const std::int32_t> values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::int32_t XKTMin(std::span<const std::int32_t> values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

long double XKTMaxR(std::span<const long double> values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

long double XKTMinR(std::span<const long double> values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

std::int32_t XKTMidI(std::int32_t a, std::int32_t b)
{
    // Added in 64 bits, since two large values would overflow 32. For -3 and 0 the result is -1.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}

void XKTSwapInt(std::int32_t& a, std::int32_t& b)
{
    std::swap(a, b);
}

void XKTSwapString(std::string& a, std::string& b)
{
    std::swap(a, b);
}

void XKTSetBit(std::uint8_t& b, int bit, bool value)
{
    // A bit outside 0 to 7 gives mask 0, which changes nothing under either | or ^.
    const auto mask = static_cast<std::uint8_t>(bit >= 0 && bit < 8 ? 1u << bit : 0u);
    b = value ? static_cast<std::uint8_t>(b | mask) : static_cast<std::uint8_t>(b ^ mask);
}

void XKTSetBitUpTo(std::uint8_t& b, int bit)
{
    // Bits already set stay set: bit 2 on an empty byte gives 1 + 2 + 4 = 7. A negative bit does
    // nothing.
    for (int i = 0; i <= bit; ++i)
        XKTSetBit(b, i, true);
}

bool XKTGetBit(std::uint8_t b, int bit)
{
    // Shifting by a negative count or by 32 and more is undefined. Bits 8 to 31 pass this test and
    // read as false, because a byte has none of them.
    if (bit < 0 || bit > 31)
        return false;
    const std::uint32_t mask = 1u << bit;
    return (b & mask) == mask;
}

std::int32_t XKTExp(std::int32_t base, std::int32_t n)
{
    // Unsigned, because overflow wraps there but is undefined for signed numbers.
    std::uint32_t result = 1;
    auto factor = static_cast<std::uint32_t>(base);
    // Squares the factor once per binary digit of n and multiplies it in where the digit is 1: for
    // 3^5, with n = 101 in binary, it takes 3, skips 9 and takes 81, giving 243.
    for (; n > 0; n >>= 1) {
        if (n & 1)
            result *= factor;
        factor *= factor;
    }
    return static_cast<std::int32_t>(result);
}

std::int32_t XKTInc(std::int32_t& i)
{
    return ++i;
}

std::int32_t XKTDec(std::int32_t& i)
{
    return --i;
}

std::string XKTExtractFileName(std::string_view path)
{
    // The folder goes first, so a dot in a folder name is not taken for an extension. Just the
    // last extension is cut: "dir\a.b.txt" gives "a.b".
    std::string_view name = path.substr(FolderOf(path).size());
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string XKTShrunkFileName(std::string_view fileName, int maxLength)
{
    std::string result(fileName);
    std::string folder(FolderOf(fileName));
    const std::string name(fileName.substr(folder.size()));
    std::string drive;
    if (folder.size() > 1 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    // As the limit shrinks, "C:\a\b\f.txt" becomes "C:\...\b\f.txt", "C:\...\f.txt", "...\f.txt"
    // and at last "f.txt". The bare name is never cut, so the result can still be longer than
    // maxLength.
    while ((!folder.empty() || !drive.empty()) && static_cast<int>(result.size()) > maxLength) {
        if (folder == "\\...\\") {
            drive.clear();
            folder = "...\\";
        } else if (!folder.empty()) {
            ShrinkFolder(folder);
        } else {
            drive.clear();
        }
        result = drive + folder + name;
    }
    return result;
}

std::vector<int> XKTSystemMenuDeletions(TXKTSysMenuEntries entries, bool appMenu, bool oldStyle)
{
    using E = TXKTSysMenuEntry;
    // Deleting an entry moves the later ones up, so going from high to low keeps the remaining
    // positions valid.
    std::vector<int> positions;
    auto lacks = [entries](E entry) { return !entries.Contains(entry); };
    const bool closeOnly = entries == TXKTSysMenuEntries{E::smClose};
    if (appMenu) {
        // With oldStyle the move entry sits at position 1 and pushes the ones after it down by
        // one.
        const int o = oldStyle ? 1 : 0;
        if (lacks(E::smSwitch) && oldStyle)
            positions.insert(positions.end(), {6, 5});
        if (lacks(E::smClose))
            positions.insert(positions.end(), {3 + o, 2 + o});
        else if (closeOnly)
            positions.push_back(2 + o);
        if (lacks(E::smMinimize))
            positions.push_back(1 + o);
        if (lacks(E::smMove) && oldStyle)
            positions.push_back(1);
    } else {
        // For smClose alone without oldStyle the result is 5, 4, 3, 2, 1, 0. Close itself, at 6,
        // stays, and the separator above it at 5 goes too.
        if (lacks(E::smSwitch) && oldStyle)
            positions.insert(positions.end(), {8, 7});
        if (lacks(E::smClose))
            positions.insert(positions.end(), {6, 5});
        else if (closeOnly)
            positions.push_back(5);
        if (lacks(E::smMaximize))
            positions.push_back(4);
        if (lacks(E::smMinimize))
            positions.push_back(3);
        if (lacks(E::smSize))
            positions.push_back(2);
        if (lacks(E::smMove))
            positions.push_back(1);
    }
    if (lacks(E::smRestore))
        positions.push_back(0);
    return positions;
}

std::string XKTMailToText(std::string_view address, std::string_view subject)
{
    std::string text(address);
    if (address.find("mailto:") == std::string_view::npos)
        text.insert(0, "mailto:");
    if (!subject.empty())
        text += "?subject=" + std::string(subject);
    return text;
}

std::string XKTJumpToText(std::string_view target, bool asIs)
{
    std::string text(target);
    // With asIs a target that is no web address, such as a file path, passes through unchanged.
    if (!asIs && target.find("http://") == std::string_view::npos)
        text.insert(0, "http://");
    return text;
}
