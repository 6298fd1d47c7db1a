/*
 * Copies an Apple event descriptor's data into a caller's buffer, coercing it first when its type
 * differs, and throws when coercion or copying fails.
 */
#include "scripting/UExtractFromAEDesc.h"

#include "AEThrow.h"

#include <algorithm>

void UExtractFromAEDesc::TheData(const AEDesc& desc, DescType type, void* buffer, long size)
{
    if (desc.descriptorType == type) {
        ThrowIfOSErr(::AEGetDescData(&desc, buffer, size_t(size)));
        return;
    }
    AEDesc coerced;
    if (AECoerceDesc(&desc, type, &coerced) != noErr)
        ThrowOSErr(errAETypeError);
    // The error is held until the coerced copy is disposed; throwing first would leak it.
    OSErr e = ::AEGetDescData(&coerced, buffer, size_t(size));
    AEDisposeDesc(&coerced);
    ThrowIfOSErr(e);
}

void UExtractFromAEDesc::ThePString(const AEDesc& desc, unsigned char* out, int size)
{
    AEDesc text;
    if (desc.descriptorType == typeChar)
        text = desc;
    else if (AECoerceDesc(&desc, typeChar, &text) != noErr)
        ThrowOSErr(errAETypeError);
    // One byte is kept for the length: size 10 with 20 bytes of text copies 9.
    const size_t length = std::min({ size_t(std::max(size - 1, 0)), size_t(255), ::AEGetDescDataSize(&text) });
    out[0] = static_cast<unsigned char>(length);
    ThrowIfOSErr(::AEGetDescData(&text, out + 1, length));
}
