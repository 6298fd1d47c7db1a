/*
 * Holds paper size, orientation, scale and margins and stores them in a versioned binary form.
 * Reading is all or nothing: values go into locals and reach the members only when every check
 * passes. The setters ignore unusable or unchanged values, so the modified flag is raised only by
 * a real change, and writing clears it.
 */
#include "DesignSurface/PageFormat.h"

#include "Stratum/HBPosition.h"

namespace {

constexpr uint8_t kFormatVersion = 1;
constexpr int32_t kMaxPaperSide = 14400; // 200 inches

bool SideValid(int32_t v) { return v > 0 && v <= kMaxPaperSide; }

}

PageFormat::PageFormat(Vireo::HBCharIStream& stream)
{
    // An absent stream or another version leaves the defaults; the byte is not read unless the
    // stream exists.
    if (!stream.Exists() || stream.GetByte() != kFormatVersion)
        return;
    int32_t width = stream.GetInt32();
    int32_t height = stream.GetInt32();
    int16_t orientation = stream.GetInt16();
    int16_t scale = stream.GetInt16();
    Margins m;
    m.top = stream.GetInt32();
    m.left = stream.GetInt32();
    m.bottom = stream.GetInt32();
    m.right = stream.GetInt32();
    // A damaged value keeps every default: half a stored format is worse
    // than none.
    bool marginsValid = m.top >= 0 && m.left >= 0 && m.bottom >= 0 && m.right >= 0
        && int64_t(m.left) + m.right < width && int64_t(m.top) + m.bottom < height;
    if (stream.Failed() || !SideValid(width) || !SideValid(height) || (orientation != kPortrait && orientation != kLandscape)
        || scale < 1 || scale > 10000 || !marginsValid)
        return;
    m_paperWidth = width;
    m_paperHeight = height;
    m_orientation = Orientation(orientation);
    m_scale = scale;
    m_margins = m;
}

// Field order and widths must match the reading constructor; a change to either needs a new
// version number.
void PageFormat::Write(Vireo::HBCharOStream& stream)
{
    stream.PutByte(kFormatVersion);
    stream.PutInt32(m_paperWidth);
    stream.PutInt32(m_paperHeight);
    stream.PutInt16(m_orientation);
    stream.PutInt16(m_scale);
    stream.PutInt32(m_margins.top);
    stream.PutInt32(m_margins.left);
    stream.PutInt32(m_margins.bottom);
    stream.PutInt32(m_margins.right);
    m_modified = false;
}

void PageFormat::SetPaperSize(int32_t width, int32_t height)
{
    if (!SideValid(width) || !SideValid(height) || (width == m_paperWidth && height == m_paperHeight))
        return;
    m_paperWidth = width;
    m_paperHeight = height;
    m_modified = true;
}

void PageFormat::SetOrientation(Orientation o)
{
    if ((o != kPortrait && o != kLandscape) || o == m_orientation)
        return;
    m_orientation = o;
    m_modified = true;
}

void PageFormat::SetScale(int16_t percent)
{
    if (percent < 1 || percent > 10000 || percent == m_scale)
        return;
    m_scale = percent;
    m_modified = true;
}

void PageFormat::SetMargins(const Margins& m)
{
    if (m == m_margins || m.top < 0 || m.left < 0 || m.bottom < 0 || m.right < 0)
        return;
    m_margins = m;
    m_modified = true;
}
