#pragma once

#include "framework/UserInteraction.h"

#include "Carbon/AppleEvents.h"
#include "Plinth/unistring.h"
#include "Stratum/DBFieldSpec.h"

#include <memory>

class TNError;

// Reading, converting and combining descriptors for the scripting objects,
// and the Apple-event errors of failures. Failures are thrown as OSErr
// unless a function returns its result.

struct AEDescUniquePtr_deleter {
    void operator()(AEDesc* desc) const
    {
        if (desc && desc->dataHandle)
            AEDisposeDesc(desc);
    }
};
using AEDescUniquePtr = std::unique_ptr<AEDesc, AEDescUniquePtr_deleter>;

// The descriptor as text; the flag tells whether it was Unicode text.
bool ExtractUniStringFromAEDesc(const AEDesc& desc, Vireo::unistring& text, bool* isUnicode = nullptr);
// A URL: percent escapes before the first "?" are decoded, the query is
// left as it stands.
bool ExtractURLFromAEDesc(const AEDesc& desc, Vireo::unistring& url);

// The type a value is wanted in: a list's first item, else the own type.
DescType GetBestType(const AEDesc& requested);
OSErr AE_ChangeDescType(AEDesc* desc, DescType type);
OSErr AE_ConvertDescType(const AEDesc* source, DescType type, AEDesc* target);
// Exact comparison of UTF-16 code units; false whenever lhs is shorter.
bool CompareAsUnicodeText(const AEDesc& lhs, DescType comparisonOperator, const AEDesc& rhs);

// A field id, or a list {table id, field id[, repetition]}; ids are reals.
void GetDBFieldSpecFromAE(const AEDesc& desc, uint64_t tableKey, Vireo::DBFieldSpec& spec);
// A list {record id, field specification}.
void GetDBCellSpecFromAE(const AEDesc& desc, uint64_t tableKey, uint64_t& recordKey, Vireo::DBFieldSpec& spec);

enum eCombineTypes { kCombineNone = 0, kCombineWithTabs = 1, kCombineWithReturns = 2, kCombineSizes = 3 };
// Replaces a list by one joined text or one sum; anything it cannot
// combine stays as it is.
void CombineAEDesc(AEDesc& desc, int kind);

// The text of an error number; a few numbers are reported as others.
void AE_GetAEErrorString(OSErr& error, Vireo::unistring& text);
OSErr AE_TNToAEErr(const TNError& error);
