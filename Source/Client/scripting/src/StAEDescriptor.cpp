/*
 * Owns one AEDesc and releases it on destruction. The methods that load a new value call Dispose
 * first, so the old one is not leaked. A missing optional value leaves the descriptor null, while
 * a failure on a required one throws.
 */
#include "scripting/StAEDescriptor.h"

#include "AEThrow.h"

StAEDescriptor::StAEDescriptor(DescType type, const void* data, int size)
{
    ThrowIfOSErr(AECreateDesc(type, data, size_t(size), &mDesc));
}

StAEDescriptor::StAEDescriptor(const AEDesc& source, AEKeyword keyword, DescType desiredType)
{
    if (source.descriptorType == typeNull)
        return;
    // Events and records are read directly, and any error, a failed coercion included, leaves this
    // descriptor null.
    if (source.descriptorType == typeAppleEvent || source.descriptorType == typeAERecord) {
        const OSErr e = source.descriptorType == typeAppleEvent ? AEGetParamDesc(&source, keyword, desiredType, &mDesc)
                                                                : AEGetKeyDesc(&source, keyword, desiredType, &mDesc);
        if (e != noErr)
            mDesc = {};
        return;
    }
    // Other types must first become a record. Here only a missing key gives a null descriptor;
    // other errors throw.
    AEDesc record;
    ThrowIfOSErr(AECoerceDesc(&source, typeAERecord, &record));
    OSErr e = AEGetKeyDesc(&record, keyword, desiredType, &mDesc);
    AEDisposeDesc(&record);
    if (e == errAEDescNotFound) {
        mDesc = {};
        return;
    }
    ThrowIfOSErr(e);
}

StAEDescriptor::~StAEDescriptor()
{
    Dispose();
}

void StAEDescriptor::Assign(const StAEDescriptor& other)
{
    // Without this test, Dispose would destroy the very data about to be copied.
    if (&other == this)
        return;
    Dispose();
    ThrowIfOSErr(AEDuplicateDesc(&other.mDesc, &mDesc));
}

OSErr StAEDescriptor::Dispose()
{
    if (mDesc.descriptorType == typeNull && !mDesc.dataHandle)
        return noErr;
    OSErr e = AEDisposeDesc(&mDesc);
    // Reset even when disposal reports an error, so a second Dispose, such as the destructor's,
    // does nothing.
    mDesc = {};
    return e;
}

void StAEDescriptor::GetParamDesc(const AEDesc& event, AEKeyword keyword, DescType desiredType)
{
    Dispose();
    ThrowIfOSErr(AEGetParamDesc(&event, keyword, desiredType, &mDesc));
}

void StAEDescriptor::GetOptionalParamDesc(const AEDesc& event, AEKeyword keyword, DescType desiredType)
{
    Dispose();
    OSErr e = AEGetParamDesc(&event, keyword, desiredType, &mDesc);
    // Absence is accepted, but a parameter that is present and cannot be coerced to desiredType
    // still throws.
    if (e == errAEDescNotFound) {
        mDesc = {};
        return;
    }
    ThrowIfOSErr(e);
}
