/*
 * Keeps the copies, page range, collation, job name and destination of a print job, and stores all
 * but the destination as a property list. The setters check one value at a time, while the reader
 * checks the page range as a pair and refuses the whole list for one bad entry. Job names are cut
 * to the same byte limit when set and when written, which is the limit the reader applies.
 */
#include "CorePrinting/PMPrintSettings.h"

#include "PropertyList.h"

#include "Plinth/UTF8Text.h"

namespace {

constexpr int64_t kMaxCopies = 9999;
constexpr size_t kMaxJobNameBytes = 1024;

// Takes 64-bit values so that 32-bit arguments widen without loss and stored numbers are tested
// before they are narrowed.
bool InRange(int64_t v, int64_t low, int64_t high) { return v >= low && v <= high; }

// A job name as stored: at most kMaxJobNameBytes of UTF-8, cut before a
// character that would not fit.
std::string StoredJobName(const Vireo::unistring& name)
{
    // With a limit of 1024, a name of 1023 ASCII letters and one two-byte character is stored as
    // the 1023 letters.
    return std::string(Vireo::UTF8Text::Prefix(name.ToUTF8(), kMaxJobNameBytes));
}

}

OSStatus PMCreatePrintSettings(PMPrintSettingsRef& settings)
{
    settings = Vireo::MakeRefCounted<PMPrintSettings>();
    return kPMNoError;
}

OSStatus PMCopyPrintSettings(const PMPrintSettings& source, PMPrintSettings& dest)
{
    // A field added to the settings needs a line here too, or copies lose it.
    dest.copies = source.copies;
    dest.firstPage = source.firstPage;
    dest.lastPage = source.lastPage;
    dest.collate = source.collate;
    dest.jobName = source.jobName;
    dest.destinationType = source.destinationType;
    dest.destinationFormat = source.destinationFormat;
    dest.destinationLocation = source.destinationLocation;
    return kPMNoError;
}

OSStatus PMGetCopies(const PMPrintSettings& settings, uint32_t& copies)
{
    copies = settings.copies;
    return kPMNoError;
}

OSStatus PMSetCopies(PMPrintSettings& settings, uint32_t copies, bool)
{
    // Accepts 1 to 9999; 0 and 10000 are refused and the old count stays.
    if (!InRange(copies, 1, kMaxCopies))
        return kPMInvalidParameter;
    settings.copies = copies;
    return kPMNoError;
}

OSStatus PMGetFirstPage(const PMPrintSettings& settings, uint32_t& first)
{
    first = settings.firstPage;
    return kPMNoError;
}

OSStatus PMSetFirstPage(PMPrintSettings& settings, uint32_t first, bool)
{
    // Not compared with lastPage, so a range can be moved one end at a time: going from 3-5 to
    // 8-10 passes through 8-5.
    if (!InRange(first, 1, kPMPrintAllPages))
        return kPMInvalidParameter;
    settings.firstPage = first;
    return kPMNoError;
}

OSStatus PMGetLastPage(const PMPrintSettings& settings, uint32_t& last)
{
    last = settings.lastPage;
    return kPMNoError;
}

OSStatus PMSetLastPage(PMPrintSettings& settings, uint32_t last, bool)
{
    // kPMPrintAllPages is itself accepted and stands for an open end, the value the session's
    // defaults use.
    if (!InRange(last, 1, kPMPrintAllPages))
        return kPMInvalidParameter;
    settings.lastPage = last;
    return kPMNoError;
}

OSStatus PMGetCollate(const PMPrintSettings& settings, bool& collate)
{
    collate = settings.collate;
    return kPMNoError;
}

OSStatus PMSetCollate(PMPrintSettings& settings, bool collate)
{
    settings.collate = collate;
    return kPMNoError;
}

OSStatus PMPrintSettingsGetJobName(const PMPrintSettings& settings, Vireo::unistring& name)
{
    name = settings.jobName;
    return kPMNoError;
}

OSStatus PMPrintSettingsSetJobName(PMPrintSettings& settings, const Vireo::unistring& name)
{
    // The limit counts UTF-8 bytes, hence the way there and back. PMPrintSettingsGetJobName then
    // returns the shortened name.
    settings.jobName = Vireo::unistring::FromUTF8(StoredJobName(name));
    return kPMNoError;
}

std::vector<uint8_t> PMPrintSettingsCreateDataRepresentation(const PMPrintSettings& settings)
{
    // Never longer than a reader takes, so the settings always read back.
    std::string name = StoredJobName(settings.jobName);
    // PropertyList::Get compares types exactly, so the numbers go in as int64_t and collate as
    // bool, just as the reader asks for them.
    return PropertyList::Write({
        { "PMCopies", int64_t(settings.copies) },
        { "PMFirstPage", int64_t(settings.firstPage) },
        { "PMLastPage", int64_t(settings.lastPage) },
        { "PMCopyCollate", settings.collate },
        { "PMJobName", std::move(name) },
    });
}

PMPrintSettingsRef PMPrintSettingsCreateWithDataRepresentation(const std::vector<uint8_t>& data)
{
    PropertyList::Dict dict;
    if (!PropertyList::Read(data, dict))
        return nullptr;
    using PropertyList::Get;
    int64_t copies = 0, first = 0, last = 0;
    bool collate = true;
    std::string name;
    // No default replaces a missing or mistyped entry. The last page is measured against the
    // first, so a stored 5 to 3 is refused here, where PMSessionValidatePrintSettings would mend
    // it to 5 to 5.
    if (!Get(dict, "PMCopies", copies) || !Get(dict, "PMFirstPage", first) || !Get(dict, "PMLastPage", last)
        || !Get(dict, "PMCopyCollate", collate) || !Get(dict, "PMJobName", name) || name.size() > kMaxJobNameBytes
        || !InRange(copies, 1, kMaxCopies) || !InRange(first, 1, kPMPrintAllPages)
        || !InRange(last, first, kPMPrintAllPages))
        return nullptr;
    PMPrintSettingsRef settings;
    PMCreatePrintSettings(settings);
    // Narrowing is lossless only because the ranges were checked above.
    settings->copies = uint32_t(copies);
    settings->firstPage = uint32_t(first);
    settings->lastPage = uint32_t(last);
    settings->collate = collate;
    settings->jobName = Vireo::unistring::FromUTF8(name);
    return settings;
}
