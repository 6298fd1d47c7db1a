#pragma once

#include "Carbon/AppleEvents.h"

#include <utility>

// A descriptor with an ownership flag: once its contents are handed over
// (TakeDesc) the holder no longer disposes of them.
class CSAEDescriptor {
public:
    CSAEDescriptor() = default;
    ~CSAEDescriptor()
    {
        if (mOwner && mDesc.dataHandle)
            AEDisposeDesc(&mDesc);
    }
    CSAEDescriptor(const CSAEDescriptor&) = delete;
    CSAEDescriptor& operator=(const CSAEDescriptor&) = delete;

    AEDesc TakeDesc()
    {
        mOwner = false;
        return std::move(mDesc);
    }
    bool IsOwner() const { return mOwner; }

    AEDesc mDesc;

private:
    bool mOwner = true;
};
