/*
 * Keeps the paper, orientation and scale of a page format and works out the page and paper
 * rectangles from them. The rectangle functions share one path: TurnedSheet swaps sides and
 * margins for the orientation, the unadjusted pair puts the origin at the top left of the area
 * inside the margins, and the adjusted pair enlarges or shrinks that result by the scale.
 * Orientation and scale setters refuse values out of range and leave the format as it was. A
 * stored format is read back through the same paper and scale checks as one made by a caller.
 */
#include "CorePrinting/PMPageFormat.h"

#include "PropertyList.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kMaxPaperSide = 14400; // 200 inches

bool Turned(PMOrientation o) { return o == kPMLandscape || o == kPMReverseLandscape; }

// The sheet's width, height and margins (top, left, bottom, right) as the
// orientation turns them.
struct Sheet {
    double width, height, top, left, bottom, right;
};

Sheet TurnedSheet(const PMPageFormat& f)
{
    const PMPaper::Margins& m = f.paper.margins;
    if (!Turned(f.orientation))
        return { f.paper.width, f.paper.height, m.top, m.left, m.bottom, m.right };
    // A quarter turn clockwise: the left margin comes to the top, the bottom one to the left, the
    // right one to the bottom and the top one to the right. A 612 by 792 paper with margins 10,
    // 20, 30, 40 (top, left, bottom, right) gives 792 by 612 with 20, 30, 40, 10.
    return { f.paper.height, f.paper.width, m.left, m.bottom, m.right, m.top };
}

PMRect Scaled(PMRect r, double percent)
{
    // Divides by the scale: at 50 percent a side of 576 becomes 1152, as twice as much fits on the
    // sheet. A scale of zero or less leaves the rectangle as it is instead of dividing by zero.
    const double s = percent > 0 ? 100 / percent : 1;
    return { r.top * s, r.left * s, r.bottom * s, r.right * s };
}

bool PaperValid(const PMPaper& p)
{
    const PMPaper::Margins& m = p.margins;
    // The strict comparisons of the margin sums keep the area inside them from being empty. A NaN
    // in one of these fields fails as well, since no comparison with it is true.
    return p.width > 0 && p.width <= kMaxPaperSide && p.height > 0 && p.height <= kMaxPaperSide && m.top >= 0
        && m.left >= 0 && m.bottom >= 0 && m.right >= 0 && m.left + m.right < p.width && m.top + m.bottom < p.height;
}

}

OSStatus PMCreatePageFormat(PMPageFormatRef& format)
{
    format = Vireo::MakeRefCounted<PMPageFormat>();
    return kPMNoError;
}

OSStatus PMCreatePageFormatWithPMPaper(PMPageFormatRef& format, const PMPaper& paper)
{
    if (!PaperValid(paper))
        return kPMInvalidParameter;
    // Reached only with a valid paper, so a refused one leaves the caller's reference unchanged.
    PMCreatePageFormat(format);
    format->paper = paper;
    return kPMNoError;
}

OSStatus PMCopyPageFormat(const PMPageFormat& source, PMPageFormat& dest)
{
    dest.paper = source.paper;
    dest.orientation = source.orientation;
    dest.scale = source.scale;
    return kPMNoError;
}

OSStatus PMGetOrientation(const PMPageFormat& format, PMOrientation& orientation)
{
    orientation = format.orientation;
    return kPMNoError;
}

OSStatus PMSetOrientation(PMPageFormat& format, PMOrientation orientation, bool)
{
    if (orientation < kPMPortrait || orientation > kPMReverseLandscape)
        return kPMInvalidParameter;
    format.orientation = orientation;
    return kPMNoError;
}

OSStatus PMGetScale(const PMPageFormat& format, double& percent)
{
    percent = format.scale;
    return kPMNoError;
}

OSStatus PMSetScale(PMPageFormat& format, double percent)
{
    // Written as a negation so that NaN is refused too; a test for percent <= 0 would let it
    // through.
    if (!(percent > 0) || percent > 10000)
        return kPMInvalidParameter;
    format.scale = percent;
    return kPMNoError;
}

OSStatus PMGetPageFormatPaper(const PMPageFormat& format, PMPaper& paper)
{
    paper = format.paper;
    return kPMNoError;
}

OSStatus PMGetUnadjustedPageRect(const PMPageFormat& format, PMRect& rect)
{
    const Sheet s = TurnedSheet(format);
    // In top, left, bottom, right order: 612 by 792 with margins of 18 gives 0, 0, 756, 576.
    rect = { 0, 0, s.height - s.top - s.bottom, s.width - s.left - s.right };
    return kPMNoError;
}

OSStatus PMGetUnadjustedPaperRect(const PMPageFormat& format, PMRect& rect)
{
    const Sheet s = TurnedSheet(format);
    // The paper's corner lies above and left of the origin, hence the negative values: the same
    // sheet gives -18, -18, 774, 594.
    rect = { -s.top, -s.left, s.height - s.top, s.width - s.left };
    return kPMNoError;
}

OSStatus PMGetAdjustedPageRect(const PMPageFormat& format, PMRect& rect)
{
    PMGetUnadjustedPageRect(format, rect);
    rect = Scaled(rect, format.scale);
    return kPMNoError;
}

OSStatus PMGetAdjustedPaperRect(const PMPageFormat& format, PMRect& rect)
{
    PMGetUnadjustedPaperRect(format, rect);
    rect = Scaled(rect, format.scale);
    return kPMNoError;
}

std::vector<uint8_t> PMPageFormatCreateDataRepresentation(const PMPageFormat& format)
{
    const PMPaper& p = format.paper;
    // The reader needs each of these keys with exactly the type written here, so a key renamed or
    // stored as another type makes the whole format unreadable.
    return PropertyList::Write({
        { "PMOrientation", int64_t(format.orientation) },
        { "PMScaling", format.scale },
        { "PMPaperName", p.name },
        { "PMPaperWidth", p.width },
        { "PMPaperHeight", p.height },
        { "PMPaperMarginTop", p.margins.top },
        { "PMPaperMarginLeft", p.margins.left },
        { "PMPaperMarginBottom", p.margins.bottom },
        { "PMPaperMarginRight", p.margins.right },
    });
}

PMPageFormatRef PMPageFormatCreateWithDataRepresentation(const std::vector<uint8_t>& data)
{
    PropertyList::Dict dict;
    if (!PropertyList::Read(data, dict))
        return nullptr;
    using PropertyList::Get;
    PMPaper paper;
    int64_t orientation = 0;
    double scale = 0;
    if (!Get(dict, "PMOrientation", orientation) || !Get(dict, "PMScaling", scale) || !Get(dict, "PMPaperName", paper.name)
        || !Get(dict, "PMPaperWidth", paper.width) || !Get(dict, "PMPaperHeight", paper.height)
        || !Get(dict, "PMPaperMarginTop", paper.margins.top) || !Get(dict, "PMPaperMarginLeft", paper.margins.left)
        || !Get(dict, "PMPaperMarginBottom", paper.margins.bottom)
        || !Get(dict, "PMPaperMarginRight", paper.margins.right))
        return nullptr;
    PMPageFormatRef format;
    // The order matters: PMSetScale needs the format that the first call creates. The orientation
    // is tested as a 64-bit number, before the cast below, so a huge stored value cannot wrap into
    // the valid range.
    if (PMCreatePageFormatWithPMPaper(format, paper) || orientation < kPMPortrait || orientation > kPMReverseLandscape
        || PMSetScale(*format, scale))
        return nullptr;
    format->orientation = PMOrientation(orientation);
    return format;
}
