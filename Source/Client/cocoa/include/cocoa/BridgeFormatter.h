#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

// A platform-neutral validator behind a Cocoa formatter: true accepts the
// input, output then holds the text to keep. A refusal explains itself in
// the message or the error, each only when asked for.
class BridgeFormatter {
public:
    virtual ~BridgeFormatter() = default;
    virtual bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output,
        Vireo::unistring* message) = 0;
    virtual bool GetStringValue(const Vireo::unistring& input, Vireo::unistring& output, Vireo::Error* error) = 0;
};
