/*
 * Builds the type codes and extensions for a bit mask of file formats and decides whether a path
 * may be chosen. A table ties each format bit to string resource items, and the two populate
 * methods walk it to fill their lists. isThisFileAllowed compares against the extension list, so
 * PopulateExtensionsList has to run after the formats change.
 */
#include "text/MiscFileFilter.h"

#include "framework/XResString.h"

#include "Stratum/HBEngine.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace {

constexpr int16_t kStrings = 329;

// Item 0 marks an unused slot, so a format can have one or two types and extensions.
struct FormatItems {
    uint32_t format;
    int16_t types[2];
    int16_t extensions[2];
};
// Each row carries a single bit: a mask of 5 selects the rows for 1 and 4.
const FormatItems kFormats[] = {
    { 1, { 2574, 0 }, { 2575, 0 } }, { 2, { 2577, 0 }, { 2578, 0 } }, { 4, { 2580, 0 }, { 2581, 0 } },
    { 8, { 2583, 0 }, { 2584, 0 } }, { 16, { 2587, 0 }, { 2588, 0 } }, { 32, { 2591, 2594 }, { 2592, 2595 } },
    { 64, { 2597, 0 }, { 2598, 0 } }, { 128, { 2600, 0 }, { 2601, 0 } }, { 256, { 2603, 0 }, { 2604, 0 } },
    { 512, { 2620, 0 }, { 2621, 0 } }, { 1024, { 2623, 0 }, { 2624, 0 } }, { 2048, { 2626, 0 }, { 2627, 0 } },
};

bool SameText(const Vireo::unistring& a, const Vireo::unistring& b)
{
    UErrorCode status = U_ZERO_ERROR;
    // Case folding makes TXT and txt equal. The lengths are UTF-16 units, so the strings need no
    // terminator.
    return u_strCaseCompare(reinterpret_cast<const UChar*>(a.str().data()), int32_t(a.size()),
               reinterpret_cast<const UChar*>(b.str().data()), int32_t(b.size()), U_FOLD_CASE_DEFAULT, &status)
        == 0;
}

}

MiscFileFilter::MiscFileFilter() { m_formats = kDefaultFormats; }

void MiscFileFilter::SetEnforcedExtensionFormat(uint32_t format)
{
    m_enforcedExtension.clear();
    // Needs an exact row value. A combination such as 3 matches no row and leaves the extension
    // empty, which GetEnforcedExtension reports as false. Only the first extension of a row is
    // used.
    for (const FormatItems& f : kFormats)
        if (f.format == format)
            m_enforcedExtension = XGetResString(kStrings, f.extensions[0]);
}

void MiscFileFilter::PopulateQuadCharTypesList()
{
    m_types.clear();
    // The any-format bit selects the whole table, but a strict filter ignores it and keeps to the
    // bits it names.
    const bool any = (m_formats & kAnyFormat) && !m_strict;
    for (const FormatItems& f : kFormats) {
        if (!(m_formats & f.format) && !any)
            continue;
        for (int16_t item : f.types) {
            const Vireo::unistring text = item ? XGetResString(kStrings, item) : Vireo::unistring();
            // A code needs four characters; this also skips unused slots.
            if (text.size() < 4)
                continue;
            uint32_t code = 0;
            // The first character ends up in the top byte: TEXT becomes 0x54455854. The mask keeps
            // only the low byte of each UTF-16 unit.
            for (size_t i = 0; i < 4; ++i)
                code = (code << 8) | (text[i] & 0xFF);
            m_types.push_back(code);
        }
    }
}

void MiscFileFilter::PopulateExtensionsList()
{
    m_extensions.clear();
    const bool any = (m_formats & kAnyFormat) && !m_strict;
    for (const FormatItems& f : kFormats) {
        if (!(m_formats & f.format) && !any)
            continue;
        for (int16_t item : f.extensions) {
            const Vireo::unistring text = item ? XGetResString(kStrings, item) : Vireo::unistring();
            if (!text.empty())
                m_extensions.push_back(text);
        }
    }
    if ((m_formats & kDatabaseFormats) || any) {
        Vireo::unistring ext = Vireo::HBEngine::sEngine.GetFileExtension();
        // The dot goes, because isThisFileAllowed also strips it before comparing.
        if (!ext.empty() && ext[0] == u'.')
            ext = ext.substr(1);
        m_extensions.push_back(ext);
    }
}

bool MiscFileFilter::isThisFileAllowed(const Vireo::unistring&, const std::filesystem::path& path, const void*) const
{
    // A strict filter keeps to its own formats even with the any-format bit.
    if ((m_formats & kAnyFormat) && !m_strict)
        return true;
    if (path.empty())
        return false;
    // extension() keeps the dot, so notes.TXT gives .TXT and is compared as TXT.
    std::string ext = path.extension().string();
    if (!ext.empty() && ext[0] == '.')
        ext.erase(0, 1);
    const Vireo::unistring e = Vireo::unistring::FromUTF8(ext);
    return std::any_of(m_extensions.begin(), m_extensions.end(), [&](const Vireo::unistring& x) { return SameText(x, e); });
}

bool MiscFileFilter::OnlyOneFileTypeWanted() const
{
    // The whole mask must equal one of these values, so 4 passes while 0 and 6 do not.
    for (uint32_t one : { 1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 1024u, 2048u, 0x20000000u, 0x80000000u })
        if (m_formats == one)
            return true;
    return false;
}
