/*
 * Keeps the Mac's print settings in step with the platform-neutral half in PrintSettingsCommon,
 * and stores both. The neutral half is written first, followed by tagged records for the platform
 * data, the destination and a key. That key, m_key, tells whether the neutral half has changed
 * since the two last agreed: ExtractCommonSettings copies platform values up,
 * IncorporateCommonSettingsAsNeeded copies neutral values down, and both end by renewing it. The
 * printer and destination pass to and from a print session through the install and save methods.
 */
#include "DesignSurface/PrintSettingsMac.h"

#include "DesignSurface/PrintJob.h"
#include "DesignSurface/TNMacPrinting.h"
#include "Stratum/HBPosition.h"

#include <algorithm>
#include <cctype>

const Vireo::QuadChar PrintSettingsMac::sMacPrintManagerDataTag = Vireo::QuadChar('M', '_', 'P', 'M');
const Vireo::QuadChar PrintSettingsMac::sMacPrintManagerDstTag = Vireo::QuadChar('M', '_', 'P', 'D');
const Vireo::QuadChar PrintSettingsMac::sMacPrintManagerModKeyTag = Vireo::QuadChar('M', 'M', 'o', 'd');

namespace {

constexpr uint32_t kMaxDataBytes = 64 * 1024;
// Type, and the two lengths.
constexpr uint32_t kDestinationFixedBytes = 10;
constexpr uint32_t kMaxStringBytes = 8192;

PMPrintSession& Session() { return *PrintJob::GetPMPrintSession(); }

// UTF-16 with its byte-order mark, big-endian.
std::vector<uint8_t> ExternalForm(const std::optional<Vireo::unistring>& s)
{
    // An absent string gives no bytes, while an empty one still gives its two-byte mark, so the
    // reader can tell them apart. "A" becomes FE FF 00 41.
    std::vector<uint8_t> out;
    if (!s)
        return out;
    out = { 0xFE, 0xFF };
    for (char16_t c : s->str()) {
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c & 0xFF));
    }
    return out;
}

std::optional<Vireo::unistring> FromExternalForm(const std::vector<uint8_t>& bytes)
{
    // An odd byte count cannot be UTF-16 and gives no string. Either byte-order mark is taken and
    // skipped, so FF FE 41 00 reads as "A"; without a mark the bytes are read as big-endian.
    if (bytes.size() % 2)
        return std::nullopt;
    size_t i = 0;
    bool little = false;
    if (bytes.size() >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE))) {
        little = bytes[0] == 0xFF;
        i = 2;
    }
    std::u16string s;
    for (; i < bytes.size(); i += 2)
        s.push_back(little ? char16_t(bytes[i] | bytes[i + 1] << 8) : char16_t(bytes[i] << 8 | bytes[i + 1]));
    return Vireo::unistring(s);
}

// A scheme, a colon and the rest, without controls or spaces.
bool LooksLikeURL(const std::string& s)
{
    // This tests the form and not whether the scheme is known: "ipp:x" passes, while ":x", "1a:b"
    // and "ipp:a b" fail. The casts to uint8_t keep bytes above 0x7F from being negative, which
    // the ctype functions do not accept.
    const size_t colon = s.find(':');
    if (colon == 0 || colon == std::string::npos || !std::isalpha(uint8_t(s[0])))
        return false;
    auto schemeChar = [](char c) { return std::isalnum(uint8_t(c)) || c == '+' || c == '-' || c == '.'; };
    auto plain = [](char c) { return uint8_t(c) > 0x20 && c != 0x7F; };
    return std::all_of(s.begin(), s.begin() + colon, schemeChar) && std::all_of(s.begin(), s.end(), plain);
}

// One length-prefixed string of the destination record, within what is left
// of it.
bool ReadDestinationString(Vireo::HBCharIStream& stream, uint32_t& left, std::vector<uint8_t>& bytes)
{
    // The count left is checked before each read, so a damaged length cannot run into the next
    // record. A negative length becomes a large unsigned one and fails the test below.
    if (left < 4)
        return false;
    const uint32_t n = uint32_t(stream.GetInt32());
    left -= 4;
    if (n > left || n > kMaxStringBytes)
        return false;
    bytes.resize(n);
    left -= n;
    return n == 0 || stream.Read(bytes.data(), n);
}

}

PMPrintSettingsRef ReadPMPrintSettingsFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag)
{
    // Data over kMaxDataBytes is not taken; a null result tells the caller to keep what it has.
    std::vector<uint8_t> data;
    if (!Vireo::ReadTaggedData(stream, tag, kMaxDataBytes, data))
        return nullptr;
    return PMPrintSettingsCreateWithDataRepresentation(data);
}

void WritePMPrintSettingsToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag,
    const PMPrintSettings* settings)
{
    if (settings)
        Vireo::WriteTaggedData(stream, tag, PMPrintSettingsCreateDataRepresentation(*settings));
}

bool ReadPMPrintDestinationFromStream(Vireo::HBCharIStream& stream, const Vireo::QuadChar& tag,
    PMDestinationType& type, std::optional<Vireo::unistring>& format, std::optional<Vireo::unistring>& location)
{
    uint32_t left = 0;
    if (!Vireo::ScanForTag(stream, tag, left) || left < kDestinationFixedBytes)
        return false;
    const auto stored = PMDestinationType(uint16_t(stream.GetInt16()));
    left -= 2;
    // Both strings are read into locals and the type is checked before an output is touched, so a
    // refused record leaves the caller's values as they were.
    std::vector<uint8_t> formatBytes, locationBytes;
    if (!ReadDestinationString(stream, left, formatBytes) || !ReadDestinationString(stream, left, locationBytes))
        return false;
    // Running a process named by a file is not taken from the file.
    if (stored < kPMDestinationPrinter || stored >= kPMDestinationProcessPDF)
        return false;
    type = stored;
    format = formatBytes.empty() ? std::nullopt : FromExternalForm(formatBytes);
    // A location that does not decode or does not look like a URL is dropped, but the record still
    // counts as read, with its type and format.
    location.reset();
    if (std::optional<Vireo::unistring> url = locationBytes.empty() ? std::nullopt : FromExternalForm(locationBytes))
        if (LooksLikeURL(url->ToUTF8()))
            location = url;
    return true;
}

void WritePMPrintDestinationToStream(Vireo::HBCharOStream& stream, const Vireo::QuadChar& tag,
    PMDestinationType type, const std::optional<Vireo::unistring>& format,
    const std::optional<Vireo::unistring>& location)
{
    // The strings are encoded first because the header carries the record's length ahead of its
    // body. A format of "A" and no location make 4 + 0 + 10 = 14 bytes, where the 10 are two for
    // the type and four for each length.
    const std::vector<uint8_t> f = ExternalForm(format), u = ExternalForm(location);
    Vireo::WriteTaggedHeader(stream, tag, uint32_t(f.size() + u.size() + kDestinationFixedBytes));
    stream.PutInt16(int16_t(type));
    stream.PutInt32(int32_t(f.size()));
    stream.Write(f.data(), f.size());
    stream.PutInt32(int32_t(u.size()));
    stream.Write(u.data(), u.size());
}

PrintSettingsMac::PrintSettingsMac()
{
    CreateDefaultSettings();
}

PrintSettingsMac::PrintSettingsMac(Vireo::HBCharIStream& stream)
{
    // The call names the base class because this class's own Read would go on to the platform
    // records as well.
    const bool common = PrintSettingsCommon::Read(stream);
    // As the page format does: a changed common half is carried over at once.
    if (common && ReadCorePrintingSettings(stream, stream.Tell())) {
        IncorporateCommonSettingsAsNeeded();
        return;
    }
    if (common && WasReadFromOlderForm()) {
        // The older form's values and job name carry over; the new form is
        // written at the next save.
        PMCreatePrintSettings(m_settings);
        PMSessionDefaultPrintSettings(Session(), *m_settings);
        PMPrintSettingsSetJobName(*m_settings, GetOlderFormJobName());
        IncorporateCommonSettingsAsNeeded();
        return;
    }
    CreateDefaultSettings();
}

// The platform settings are copied into an object of their own, so a change to one copy does not
// show in the other. The key comes along, as both halves are copied in the same state.
PrintSettingsMac::PrintSettingsMac(const PrintSettingsMac& other)
    : PrintSettingsCommon(other)
    , m_hasDestination(other.m_hasDestination)
    , m_destinationType(other.m_destinationType)
    , m_destinationFormat(other.m_destinationFormat)
    , m_destinationLocation(other.m_destinationLocation)
    , m_key(other.m_key)
{
    if (other.m_settings) {
        PMCreatePrintSettings(m_settings);
        PMCopyPrintSettings(*other.m_settings, *m_settings);
    }
}

PrintSettingsMac::~PrintSettingsMac()
{
    ReleaseSettings();
}

PMPrintSessionRef& PrintSettingsMac::GetPMPrintSession()
{
    return PrintJob::GetPMPrintSession();
}

void PrintSettingsMac::ReleaseSettings()
{
    m_settings.reset();
    m_destinationFormat.reset();
    m_destinationLocation.reset();
}

bool PrintSettingsMac::Read(Vireo::HBCharIStream& stream)
{
    // If the common half cannot be read, nothing of the platform half is touched.
    if (!PrintSettingsCommon::Read(stream))
        return false;
    // Without platform data in the stream the present m_settings stay in use. They then take the
    // older form's job name, if there is one, and the common values in the step below.
    if (!ReadCorePrintingSettings(stream, stream.Tell()) && WasReadFromOlderForm() && m_settings)
        PMPrintSettingsSetJobName(*m_settings, GetOlderFormJobName());
    IncorporateCommonSettingsAsNeeded();
    return true;
}

bool PrintSettingsMac::ReadCorePrintingSettings(Vireo::HBCharIStream& stream, size_t recordsStart)
{
    // Each record is looked for from the same start, so the order of the three in the stream does
    // not matter.
    stream.Seek(recordsStart);
    PMPrintSettingsRef settings = ReadPMPrintSettingsFromStream(stream, sMacPrintManagerDataTag);
    const bool found = bool(settings);
    if (found) {
        // The new settings are decoded and validated before the old ones are released; if no data
        // is found the old ones stay. The key is read only together with the settings it
        // describes.
        PMSessionValidatePrintSettings(Session(), *settings, nullptr);
        ReleaseSettings();
        m_settings = std::move(settings);
        stream.Seek(recordsStart);
        m_key.Set(stream, sMacPrintManagerModKeyTag);
    }
    stream.Seek(recordsStart);
    // The destination is a record of its own and is looked for even when the platform settings
    // were not found. The result replaces the flag, so a stream without one clears it.
    m_hasDestination = ReadPMPrintDestinationFromStream(stream, sMacPrintManagerDstTag, m_destinationType,
        m_destinationFormat, m_destinationLocation);
    return found;
}

void PrintSettingsMac::Write(Vireo::HBCharOStream& stream)
{
    // The common half must come first, since the readers take the position after it as the start
    // of the tagged records.
    PrintSettingsCommon::Write(stream);
    WritePMPrintSettingsToStream(stream, sMacPrintManagerDataTag, m_settings.get());
    if (m_hasDestination)
        WritePMPrintDestinationToStream(stream, sMacPrintManagerDstTag, m_destinationType, m_destinationFormat,
            m_destinationLocation);
    if (m_key.IsValid())
        m_key.Write(stream, sMacPrintManagerModKeyTag);
}

void PrintSettingsMac::CreateDefaultSettings()
{
    ReleaseSettings();
    PMCreatePrintSettings(m_settings);
    PMSessionDefaultPrintSettings(Session(), *m_settings);
    // The common half is filled from the fresh defaults, which also sets m_key, so the two halves
    // start in agreement.
    ExtractCommonSettings();
}

int PrintSettingsMac::GetDestinationType() const
{
    // The codes returned are fixed numbers of this method and not the PM constants; a type not
    // listed here counts as 0.
    switch (m_destinationType) {
    case kPMDestinationFile: return 2;
    case kPMDestinationFax: return 4;
    case kPMDestinationPreview: return 1;
    case kPMDestinationProcessPDF: return 3;
    default: return 0;
    }
}

void PrintSettingsMac::ExtractCommonSettings()
{
    if (!m_settings)
        return;
    // The modified mark is saved here and put back after the setters, since copying the platform's
    // values up is no edit by itself.
    const bool modified = IsModified();
    uint32_t copies = 1, first = 1, last = kPMPrintAllPages;
    bool collate = true;
    PMGetCopies(*m_settings, copies);
    PMGetFirstPage(*m_settings, first);
    PMGetLastPage(*m_settings, last);
    PMGetCollate(*m_settings, collate);
    // The platform counts in 32 bits and the common half in 16. Without the limit 40000 copies
    // would turn into -25536; with it they become 32767.
    SetCopies(int16_t(std::min<uint32_t>(copies, 0x7FFF)));
    SetPageRange(int32_t(std::min<uint32_t>(first, kPMPrintAllPages)), int32_t(std::min<uint32_t>(last, kPMPrintAllPages)));
    // Both ends must be open: pages 2 to the end are a range and not all pages.
    SetPrintAllPages(first == 1 && last == kPMPrintAllPages);
    SetCollate(collate);
    SetModified(modified);
    // Taken after the setters, so that the next IncorporateCommonSettingsAsNeeded finds equal keys
    // and does not write the same values back.
    m_key = GetModKey();
}

void PrintSettingsMac::IncorporateCommonSettingsAsNeeded()
{
    // Equal keys mean that the platform half already has the common values. Leaving early also
    // keeps its destination, which the full pass sets again from IsPrintToFile.
    if (!m_settings || GetModKey() == m_key)
        return;
    // The false in these calls is the lock flag: the values stay open to change in the print
    // dialog.
    PMSetCopies(*m_settings, uint32_t(GetCopies()), false);
    PMSetFirstPage(*m_settings, uint32_t(GetFirstPage()), false);
    PMSetLastPage(*m_settings, uint32_t(GetLastPage()), false);
    // This must follow the two page calls above, whose range it replaces with 1 to
    // kPMPrintAllPages.
    if (IsPrintAllPages()) {
        PMSetFirstPage(*m_settings, 1, false);
        PMSetLastPage(*m_settings, kPMPrintAllPages, false);
    }
    PMSetCollate(*m_settings, GetCollate());
    PMSessionSetDestination(Session(), *m_settings, IsPrintToFile() ? kPMDestinationFile : kPMDestinationPrinter,
        std::nullopt, std::nullopt);
    PMSessionValidatePrintSettings(Session(), *m_settings, nullptr);
    // Tested before the key is renewed: an invalid key means none was stored with these settings,
    // so they are marked for saving.
    if (!m_key.IsValid())
        SetModified(true);
    m_key = GetModKey();
}

void PrintSettingsMac::UpdateSettingsAsNeeded()
{
    // For use after the platform half has been changed. The extraction restores the old modified
    // mark, so the mark has to be set after it.
    ExtractCommonSettings();
    SetModified(true);
}

void PrintSettingsMac::SetJobName(const Vireo::unistring& name)
{
    if (!m_settings || GetJobName() == name)
        return;
    PMPrintSettingsSetJobName(*m_settings, name);
    // The name lives only in the platform half, which is stored with it.
    SetModified(true);
}

Vireo::unistring PrintSettingsMac::GetJobName() const
{
    Vireo::unistring name;
    if (m_settings)
        PMPrintSettingsGetJobName(*m_settings, name);
    return name;
}

void PrintSettingsMac::InstallPrinterIntoSession(PMPrintSession* session)
{
    // An empty printer name or a missing saved destination leaves that part of the session alone.
    if (!session)
        return;
    if (!GetPrinterName().empty())
        TNMacSetPrinter(session, GetPrinterName());
    if (m_hasDestination)
        TNMacSetPrintDestination(session, m_settings.get(), m_destinationType, m_destinationFormat,
            m_destinationLocation);
}

void PrintSettingsMac::InstallPrinterIntoSession(NSPrintInfo& info) const
{
    if (!GetPrinterName().empty())
        TNMacSetPrinter(info, GetPrinterName());
    if (m_hasDestination)
        TNMacSetPrintDestination(info, m_settings.get(), m_destinationType, m_destinationFormat,
            m_destinationLocation);
}

void PrintSettingsMac::SavePrinterFromSession(PMPrintSession* session)
{
    if (!session)
        return;
    if (std::optional<Vireo::unistring> printer = TNMacGetPrinter(session))
        SetPrinterName(*printer);
    if (!m_settings)
        return;
    // The session is read into locals, and a nonzero status from one of the three calls ends the
    // method. The saved destination is thus replaced whole or not at all, though the printer name
    // above may already have changed.
    PMDestinationType type = kPMDestinationPrinter;
    std::optional<Vireo::unistring> format, location;
    if (PMSessionGetDestinationType(*session, *m_settings, type)
        || PMSessionCopyDestinationFormat(*session, *m_settings, format)
        || PMSessionCopyDestinationLocation(*session, *m_settings, location))
        return;
    m_destinationType = type;
    m_destinationFormat = std::move(format);
    m_destinationLocation = std::move(location);
    m_hasDestination = true;
}
