#pragma once

#include "CorePrinting/PMPaper.h"
#include "CorePrinting/PMTypes.h"
#include "Plinth/RefCountedObj.h"

#include <cstdint>
#include <vector>

// The paper, orientation and scale of pages. Page coordinates start at the
// top left of the area the printer images.
class PMPageFormat : public Vireo::RefCountedObj {
public:
    PMPaper paper;
    PMOrientation orientation = kPMPortrait;
    // Percent.
    double scale = 100;
};

using PMPageFormatRef = Vireo::RefCountedObjPtr<PMPageFormat>;

OSStatus PMCreatePageFormat(PMPageFormatRef& format);
OSStatus PMCreatePageFormatWithPMPaper(PMPageFormatRef& format, const PMPaper& paper);
OSStatus PMCopyPageFormat(const PMPageFormat& source, PMPageFormat& dest);

OSStatus PMGetOrientation(const PMPageFormat& format, PMOrientation& orientation);
OSStatus PMSetOrientation(PMPageFormat& format, PMOrientation orientation, bool lock);
OSStatus PMGetScale(const PMPageFormat& format, double& percent);
OSStatus PMSetScale(PMPageFormat& format, double percent);
OSStatus PMGetPageFormatPaper(const PMPageFormat& format, PMPaper& paper);
// The imageable area and the whole sheet, turned as the orientation turns
// them; the adjusted forms are in scaled page units.
OSStatus PMGetUnadjustedPageRect(const PMPageFormat& format, PMRect& rect);
OSStatus PMGetUnadjustedPaperRect(const PMPageFormat& format, PMRect& rect);
OSStatus PMGetAdjustedPageRect(const PMPageFormat& format, PMRect& rect);
OSStatus PMGetAdjustedPaperRect(const PMPageFormat& format, PMRect& rect);

// The format flattened as an XML property list; empty when it cannot be.
std::vector<uint8_t> PMPageFormatCreateDataRepresentation(const PMPageFormat& format);
// Null when the data is not a flattened format.
PMPageFormatRef PMPageFormatCreateWithDataRepresentation(const std::vector<uint8_t>& data);
