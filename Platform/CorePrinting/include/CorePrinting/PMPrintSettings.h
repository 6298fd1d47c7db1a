/*
 * Holds what a print job asks for in one reference-counted object and declares the calls that
 * create, copy, read, change and flatten it. The calls returning OSStatus hand their results back
 * through reference parameters, so the return value is left for the outcome.
 */
#pragma once

#include "CorePrinting/PMTypes.h"
#include "Plinth/RefCountedObj.h"
#include "Plinth/unistring.h"

#include <cstdint>
#include <optional>
#include <vector>

// Copies, page range, collation, job name and where a job goes.
class PMPrintSettings : public Vireo::RefCountedObj {
public:
    uint32_t copies = 1;
    uint32_t firstPage = 1;
    // The default is a marker for no upper end, not a real page; a plain last - first + 1 would
    // give 2147483647 pages.
    uint32_t lastPage = kPMPrintAllPages;
    bool collate = true;
    Vireo::unistring jobName;
    PMDestinationType destinationType = kPMDestinationPrinter;
    // An unset value differs from an empty string, here and in the location below, so test
    // has_value before reading.
    std::optional<Vireo::unistring> destinationFormat;
    std::optional<Vireo::unistring> destinationLocation;
};

using PMPrintSettingsRef = Vireo::RefCountedObjPtr<PMPrintSettings>;

OSStatus PMCreatePrintSettings(PMPrintSettingsRef& settings);
OSStatus PMCopyPrintSettings(const PMPrintSettings& source, PMPrintSettings& dest);

OSStatus PMGetCopies(const PMPrintSettings& settings, uint32_t& copies);
OSStatus PMSetCopies(PMPrintSettings& settings, uint32_t copies, bool lock);
OSStatus PMGetFirstPage(const PMPrintSettings& settings, uint32_t& first);
OSStatus PMSetFirstPage(PMPrintSettings& settings, uint32_t first, bool lock);
OSStatus PMGetLastPage(const PMPrintSettings& settings, uint32_t& last);
OSStatus PMSetLastPage(PMPrintSettings& settings, uint32_t last, bool lock);
OSStatus PMGetCollate(const PMPrintSettings& settings, bool& collate);
OSStatus PMSetCollate(PMPrintSettings& settings, bool collate);
OSStatus PMPrintSettingsGetJobName(const PMPrintSettings& settings, Vireo::unistring& name);
OSStatus PMPrintSettingsSetJobName(PMPrintSettings& settings, const Vireo::unistring& name);

// Flattened as an XML property list (the destination is not part of it);
// empty when it cannot be.
std::vector<uint8_t> PMPrintSettingsCreateDataRepresentation(const PMPrintSettings& settings);
PMPrintSettingsRef PMPrintSettingsCreateWithDataRepresentation(const std::vector<uint8_t>& data);
