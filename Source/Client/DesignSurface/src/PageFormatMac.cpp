/*
 * Keeps a page format in two halves, the common one shared by all platforms and the Core Printing
 * one that actually prints, and brings them into step. ExtractCommonFormat copies from platform to
 * common, and IncorporateCommonFormatAsNeeded copies the other way. A modification key remembers
 * the state in which the halves last agreed, so a differing key shows that the common half has
 * changed since. In a stream the common half comes first, followed by tagged platform records.
 */
#include "DesignSurface/PageFormatMac.h"

#include "DesignSurface/PrintJob.h"
#include "Stratum/HBPosition.h"

#include <cmath>
#include <utility>

// These tags identify the records in stored files, so changing one makes existing records
// unfindable.
const Vireo::QuadChar PageFormatMac::sMacPrintManagerDataTag = Vireo::QuadChar('M', '_', 'P', 'M');
const Vireo::QuadChar PageFormatMac::sMacPrintManagerModKeyTag = Vireo::QuadChar('M', 'M', 'o', 'd');

namespace {

// Edges closer than this are the same paper.
constexpr double kPaperTolerance = double(float(0.0001));
// The older form kept whole points.
constexpr double kOlderFormTolerance = 0.5;
// Upper limit handed to the tagged read for one platform record.
constexpr uint32_t kMaxDataBytes = 64 * 1024;

PMPrintSession& Session() { return *PrintJob::GetPMPrintSession(); }

Vireo::PageFormatCommon::Orientation CommonOrientation(PMOrientation o)
{
    switch (o) {
    case kPMLandscape: return Vireo::PageFormatCommon::kLandscape;
    case kPMReversePortrait: return Vireo::PageFormatCommon::kReversePortrait;
    case kPMReverseLandscape: return Vireo::PageFormatCommon::kReverseLandscape;
    default: return Vireo::PageFormatCommon::kPortrait;
    }
}

PMOrientation PlatformOrientation(int16_t common)
{
    switch (common) {
    case Vireo::PageFormatCommon::kReversePortrait: return kPMReversePortrait;
    case Vireo::PageFormatCommon::kLandscape: return kPMLandscape;
    case Vireo::PageFormatCommon::kReverseLandscape: return kPMReverseLandscape;
    default: return kPMPortrait;
    }
}

// Rounds to single precision and back, so that the paper edges are compared at the precision of a
// float.
double Single(double v) { return double(float(v)); }

}

PMPageFormatRef ReadPMPageFormatFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag)
{
    std::vector<uint8_t> data;
    if (!Vireo::ReadTaggedData(stream, tag, kMaxDataBytes, data))
        return nullptr;
    return PMPageFormatCreateWithDataRepresentation(data);
}

// A null format writes no record at all.
void WritePMPageFormatToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag, const PMPageFormat* format)
{
    if (format)
        Vireo::WriteTaggedData(stream, tag, PMPageFormatCreateDataRepresentation(*format));
}

PageFormatMac::PageFormatMac()
{
    CreateDefaultFormat();
}

PageFormatMac::PageFormatMac(Vireo::HBCharIStream& stream)
{
    const bool common = PageFormatCommon::Read(stream);
    // A common half changed since the halves were last in step is carried
    // over at once: the platform format is what prints.
    if (common && ReadCorePrintingSettings(stream, stream.Tell())) {
        IncorporateCommonFormatAsNeeded(kPaperTolerance);
        return;
    }
    if (common && WasReadFromOlderForm()) {
        // A file of the older form keeps its paper, orientation and scale:
        // the defaults are brought to them, and with no key yet the new
        // form is written at the next save.
        PMCreatePageFormat(m_format);
        PMSessionDefaultPageFormat(Session(), *m_format);
        IncorporateCommonFormatAsNeeded(kOlderFormTolerance);
        return;
    }
    CreateDefaultFormat();
}

// Unlike the constructor, this succeeds even without a platform record: the platform format
// already held is then adjusted to the common half just read.
bool PageFormatMac::Read(Vireo::HBCharIStream& stream)
{
    if (!PageFormatCommon::Read(stream))
        return false;
    ReadCorePrintingSettings(stream, stream.Tell());
    IncorporateCommonFormatAsNeeded(WasReadFromOlderForm() ? kOlderFormTolerance : kPaperTolerance);
    return true;
}

bool PageFormatMac::ReadCorePrintingSettings(Vireo::HBCharIStream& stream, size_t recordsStart)
{
    stream.Seek(recordsStart);
    // Read into a local first, so a missing or unreadable record leaves the present format and key
    // untouched.
    PMPageFormatRef format = ReadPMPageFormatFromStream(stream, sMacPrintManagerDataTag);
    if (!format)
        return false;
    PMSessionValidatePageFormat(Session(), *format, nullptr);
    m_format = std::move(format);
    // The search for the format moved the stream, so the key is looked for from the start of the
    // records again.
    stream.Seek(recordsStart);
    m_key.Set(stream, sMacPrintManagerModKeyTag);
    return true;
}

void PageFormatMac::WriteCorePrintingSettings(Vireo::HBCharOStream& stream)
{
    WritePMPageFormatToStream(stream, sMacPrintManagerDataTag, m_format.get());
    if (m_key.IsValid())
        m_key.Write(stream, sMacPrintManagerModKeyTag);
}

void PageFormatMac::Write(Vireo::HBCharOStream& stream)
{
    // The common half must come first, since reading takes the position after it as the start of
    // the tagged records.
    PageFormatCommon::Write(stream);
    WriteCorePrintingSettings(stream);
    if (m_key.IsValid())
        m_key.Write(stream, sMacPrintManagerModKeyTag);
}

OSStatus PageFormatMac::CreateDefaultFormat()
{
    // Dropped before the attempt, so on failure there is no platform format; the getters then
    // answer with 0 sizes, a scale of 100 and empty margins.
    m_format.reset();
    PMPageFormatRef format;
    if (OSStatus status = PMCreatePageFormat(format))
        return status;
    m_format = std::move(format);
    PMSessionDefaultPageFormat(Session(), *m_format);
    ExtractCommonFormat();
    return kPMNoError;
}

void PageFormatMac::ExtractCommonFormat()
{
    if (!m_format)
        return;
    // Copying is not an edit by the user, so the modified flag is saved here and put back after
    // the setters have run.
    const bool modified = IsModified();
    PMOrientation orientation = kPMPortrait;
    PMGetOrientation(*m_format, orientation);
    SetOrientation(CommonOrientation(orientation));
    double percent = 100;
    PMGetScale(*m_format, percent);
    // The platform counts in percent and the common half in fractions: 75 becomes 0.75.
    SetScaling(percent / 100);
    PMRect page, paper;
    PMGetAdjustedPageRect(*m_format, page);
    SetPrintableSize(page.right - page.left, page.bottom - page.top);
    PMGetUnadjustedPaperRect(*m_format, paper);
    SetUnadjustedPaperRect({ paper.left, paper.top, paper.right - paper.left, paper.bottom - paper.top });
    SetModified(modified);
    // Taken last, so that it stands for the values just copied and the next comparison finds the
    // halves in step.
    m_key = GetModKey();
}

void PageFormatMac::UpdateSettingsAsNeeded()
{
    ExtractCommonFormat();
    // Must follow the extraction, which restores the earlier flag.
    SetModified(true);
}

void PageFormatMac::IncorporateCommonFormatAsNeeded(double paperTolerance)
{
    if (!m_format || GetModKey() == m_key)
        return;
    // The paper comes first because a new paper size replaces the whole platform format; an
    // orientation or scale set earlier would be lost with it.
    IncorporatePaperRect(paperTolerance);
    IncorporateOrientation();
    PMSetScale(*m_format, GetScaling() * 100);
    PMSessionValidatePageFormat(Session(), *m_format, nullptr);
    // No valid key means the platform half was never stored alongside this one, so the format is
    // marked for saving.
    if (!m_key.IsValid())
        SetModified(true);
    m_key = GetModKey();
}

void PageFormatMac::IncorporatePaperRect(double tolerance)
{
    const Rect& r = GetUnadjustedPaperRect();
    const PMRect target { Single(r.y), Single(r.x), Single(r.y + r.height), Single(r.x + r.width) };
    PMRect current;
    PMGetUnadjustedPaperRect(*m_format, current);
    // Whether the paper changed is judged by the strict limit; the tolerance passed in only widens
    // the search for a listed paper. An older whole-point width of 595 differs from 595.28 and
    // starts a search, which with a tolerance of 0.5 finds that paper.
    const double limit = kPaperTolerance;
    if (std::fabs(target.top - current.top) > limit || std::fabs(target.left - current.left) > limit
        || std::fabs(target.bottom - current.bottom) > limit || std::fabs(target.right - current.right) > limit)
        SetPhysicalPaperSize(target, tolerance);
}

void PageFormatMac::IncorporateOrientation()
{
    PMSetOrientation(*m_format, PlatformOrientation(GetOrientation()), false);
}

// Looks for a listed paper of this size, or else makes a custom one, and builds a new platform
// format from it. The present format is replaced only at the end, so each false return leaves it
// as it was.
bool PageFormatMac::SetPhysicalPaperSize(const PMRect& target, double tolerance)
{
    // A landscape target of 792 by 612 is looked up as 612 by 792.
    double width = std::fabs(target.right - target.left);
    double height = std::fabs(target.bottom - target.top);
    // Papers are listed upright; the rectangle is turned with the page.
    if (GetOrientation() == kLandscape || GetOrientation() == kReverseLandscape)
        std::swap(width, height);
    PMPrinter printer { std::string() };
    std::vector<PMPaper> papers;
    // The status calls return nonzero on failure, so either one failing ends the attempt.
    if (PMSessionGetCurrentPrinter(Session(), printer) || PMPrinterGetPaperList(printer, papers))
        return false;
    const PMPaper* match = nullptr;
    for (const PMPaper& p : papers)
        if (std::fabs(p.width - width) <= tolerance && std::fabs(p.height - height) <= tolerance) {
            // The first paper within tolerance wins, even if a later one is closer.
            match = &p;
            break;
        }
    PMPaper paper;
    if (match)
        paper = *match;
    else if (PMPaperCreateCustom(printer, PMPaper::kCustomIdentifier, PMPaper::kCustomName, width, height,
                 { PMPaper::kCustomMargin, PMPaper::kCustomMargin, PMPaper::kCustomMargin, PMPaper::kCustomMargin },
                 paper))
        return false;
    PMPageFormatRef format;
    if (PMCreatePageFormatWithPMPaper(format, paper))
        return false;
    m_format = std::move(format);
    return true;
}

double PageFormatMac::GetPaperWidth() const
{
    return m_format ? m_format->paper.width : 0;
}

double PageFormatMac::GetPaperHeight() const
{
    return m_format ? m_format->paper.height : 0;
}

double PageFormatMac::GetScale() const
{
    return m_format ? m_format->scale : 100;
}

PageFormatMac::Margins PageFormatMac::GetMargins() const
{
    if (!m_format)
        return {};
    PMRect page, paper;
    PMGetUnadjustedPageRect(*m_format, page);
    PMGetUnadjustedPaperRect(*m_format, paper);
    // Both rectangles are the unadjusted ones and share one origin, so each margin is the gap
    // between matching edges: a paper top of -18 and a page top of 0 give 18.
    return { page.top - paper.top, page.left - paper.left, paper.bottom - page.bottom, paper.right - page.right };
}
