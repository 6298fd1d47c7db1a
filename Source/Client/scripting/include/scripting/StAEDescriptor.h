#pragma once

#include "Carbon/AppleEvents.h"

// Owns one descriptor and disposes of it when it drops its contents.
class StAEDescriptor {
public:
    StAEDescriptor() = default;
    // Throws the manager's failure.
    StAEDescriptor(DescType type, const void* data, int size);
    // A parameter of an event or record (see the source for which failures
    // leave the wrapper empty and which are thrown).
    StAEDescriptor(const AEDesc& source, AEKeyword keyword, DescType desiredType);
    ~StAEDescriptor();
    StAEDescriptor(const StAEDescriptor&) = delete;
    StAEDescriptor& operator=(const StAEDescriptor&) = delete;

    void Assign(const StAEDescriptor& other);
    OSErr Dispose();
    void GetParamDesc(const AEDesc& event, AEKeyword keyword, DescType desiredType);
    void GetOptionalParamDesc(const AEDesc& event, AEKeyword keyword, DescType desiredType);

    DescType DescriptorType() const { return mDesc.descriptorType; }
    bool IsNull() const { return mDesc.descriptorType == typeNull; }
    operator AEDesc&() { return mDesc; }
    operator const AEDesc&() const { return mDesc; }

    AEDesc mDesc;
};
