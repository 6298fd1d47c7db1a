#pragma once

#include "cocoa/BridgeFormatter.h"
#include "cocoa/TNXBridgeFormatter.h"

#include "Plinth/unistring.h"

// Names of layout objects: at most 100 characters and unique on the front
// window's layout, trailing spaces dropped; an empty name is always taken.
class ObjectNameFormatter : public BridgeFormatter {
public:
    static constexpr size_t kMaxNameLength = 100;

    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::unistring* message) override;
    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::Error* error) override;
    bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::unistring* message,
        Vireo::Error* error);
};

// The Cocoa formatter of object-name fields.
class TNXObjectNameFormatter : public TNXBridgeFormatter {
    NS_DECLARE_CLASS(TNXObjectNameFormatter)
public:
    TNXObjectNameFormatter();
};
