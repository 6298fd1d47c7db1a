/*
 * Holds a page setup (orientation, scaling, printable size and paper rectangle) and moves it to
 * and from a byte stream. Read takes the current form or hands an older one to ReadOlderForm; both
 * check a full set of values before storing any, so a failed read leaves the object as it was.
 * Write produces only the current form. The setters ignore invalid or unchanged values and
 * otherwise call Changed, which gives the setup a new key and marks it modified until the next
 * Write.
 */
#include "Trellis/PageFormatCommon.h"

#include "Stratum/HBPosition.h"

#include <bit>
#include <cmath>
#include <utility>

namespace Vireo {

namespace {

constexpr uint8_t kOlderVersion = 1;
constexpr uint8_t kVersion = 2;
constexpr double kMaxSide = 14400; // 200 inches

// The bits travel as an integer, so a value comes back exactly as it was written.
double GetDouble(HBCharIStream& s) { return std::bit_cast<double>(s.GetInt64()); }
void PutDouble(HBCharOStream& s, double v) { s.PutInt64(std::bit_cast<int64_t>(v)); }

// Comparisons with NaN are false and infinity exceeds the limit, so both are refused without a
// test of their own.
bool SideValid(double v) { return v > 0 && v <= kMaxSide; }
// The printable size is in scaled units: at 1 % a hundred times the sheet.
bool PrintableValid(double v) { return v > 0 && v <= kMaxSide * 100; }

bool Valid(int16_t orientation, double scaling, double printableWidth, double printableHeight,
    const PageFormatCommon::Rect& paper)
{
    return orientation >= PageFormatCommon::kPortrait && orientation <= PageFormatCommon::kReverseLandscape
        && scaling > 0 && scaling <= 100 && PrintableValid(printableWidth) && PrintableValid(printableHeight)
        && SideValid(paper.width) && SideValid(paper.height) && std::isfinite(paper.x) && std::isfinite(paper.y)
        && std::fabs(paper.x) < kMaxSide && std::fabs(paper.y) < kMaxSide;
}

}

PageFormatCommon::PageFormatCommon(HBCharIStream& stream)
{
    Read(stream);
}

bool PageFormatCommon::Read(HBCharIStream& stream)
{
    if (!stream.Exists())
        return false;
    const size_t start = stream.Tell();
    const uint8_t version = stream.GetByte();
    // The version byte is already consumed, so the older form is read from the byte after it.
    if (version == kOlderVersion)
        return ReadOlderForm(stream);
    const int16_t orientation = stream.GetInt16();
    const double scaling = GetDouble(stream);
    const double width = GetDouble(stream);
    const double height = GetDouble(stream);
    Rect paper;
    paper.x = GetDouble(stream);
    paper.y = GetDouble(stream);
    paper.width = GetDouble(stream);
    paper.height = GetDouble(stream);
    const auto key = CommonPrintDataModKey::FromValue(uint64_t(stream.GetInt64()));
    // The fields are read before the version is judged, so an unknown version also ends here, and
    // the stream goes back to where the version byte began.
    if (version != kVersion || stream.Failed() || !key.IsValid() || !Valid(orientation, scaling, width, height, paper)) {
        stream.Seek(start);
        return false;
    }
    m_orientation = Orientation(orientation);
    m_scaling = scaling;
    m_printableWidth = width;
    m_printableHeight = height;
    m_paper = paper;
    m_key = key;
    m_olderForm = false;
    return true;
}

bool PageFormatCommon::ReadOlderForm(HBCharIStream& stream)
{
    // Paper upright in whole points, orientation 1 portrait or 2 landscape,
    // a percentage, margins top, left, bottom, right.
    const int32_t width = stream.GetInt32();
    const int32_t height = stream.GetInt32();
    const int16_t orientation = stream.GetInt16();
    const int16_t percent = stream.GetInt16();
    const int32_t top = stream.GetInt32(), left = stream.GetInt32();
    const int32_t bottom = stream.GetInt32(), right = stream.GetInt32();
    if (stream.Failed() || (orientation != 1 && orientation != 2) || percent < 1 || percent > 10000 || top < 0
        || left < 0 || bottom < 0 || right < 0)
        return false;
    double w = width, h = height;
    // The older form stores the sheet upright. A landscape sheet of 612 by 792 becomes 792 by 612,
    // and one that is already wide stays as it is.
    if (orientation == 2 && w < h)
        std::swap(w, h);
    // The origin is the corner of the printable area, so the sheet starts at minus the margins.
    // With 36 on every side, 792 by 612 gives a paper origin of -36, -36 and a printable size of
    // 720 by 540.
    Rect paper { -double(left), -double(top), w, h };
    const double printableWidth = w - left - right, printableHeight = h - top - bottom;
    const double scaling = percent / 100.0;
    const int16_t common = orientation == 2 ? kLandscape : kPortrait;
    // This also catches margins that leave no printable area, since the size is then zero or
    // negative.
    if (!Valid(common, scaling, printableWidth, printableHeight, paper))
        return false;
    m_orientation = Orientation(common);
    m_scaling = scaling;
    m_printableWidth = printableWidth;
    m_printableHeight = printableHeight;
    m_paper = paper;
    // The older form stores no key, so each reading gets a new one.
    m_key = CommonPrintDataModKey::New();
    m_olderForm = true;
    return true;
}

void PageFormatCommon::Write(HBCharOStream& stream)
{
    stream.PutByte(kVersion);
    stream.PutInt16(m_orientation);
    PutDouble(stream, m_scaling);
    PutDouble(stream, m_printableWidth);
    PutDouble(stream, m_printableHeight);
    PutDouble(stream, m_paper.x);
    PutDouble(stream, m_paper.y);
    PutDouble(stream, m_paper.width);
    PutDouble(stream, m_paper.height);
    stream.PutInt64(int64_t(m_key.Value()));
    m_modified = false;
}

// The key identifies a state of the setup, so setting an equal value must not get here.
void PageFormatCommon::Changed()
{
    m_key = CommonPrintDataModKey::New();
    m_modified = true;
}

void PageFormatCommon::SetOrientation(Orientation orientation)
{
    if (orientation < kPortrait || orientation > kReverseLandscape || orientation == m_orientation)
        return;
    m_orientation = orientation;
    Changed();
}

void PageFormatCommon::SetScaling(double scaling)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(scaling > 0) || scaling > 100 || scaling == m_scaling)
        return;
    m_scaling = scaling;
    Changed();
}

void PageFormatCommon::SetPrintableSize(double width, double height)
{
    if (!PrintableValid(width) || !PrintableValid(height) || (width == m_printableWidth && height == m_printableHeight))
        return;
    m_printableWidth = width;
    m_printableHeight = height;
    Changed();
}

void PageFormatCommon::SetUnadjustedPaperRect(const Rect& rect)
{
    if (!SideValid(rect.width) || !SideValid(rect.height) || !std::isfinite(rect.x) || !std::isfinite(rect.y)
        || rect == m_paper)
        return;
    m_paper = rect;
    Changed();
}

}
