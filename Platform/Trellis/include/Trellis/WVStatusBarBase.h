#pragma once

#include "Plinth/unistring.h"

namespace Vireo {

// The status bar a web viewer reports its page's message, progress and
// security to. The second argument of each call is whether the viewer's view
// is visible.
class WVStatusBarBase {
public:
    virtual ~WVStatusBarBase() = default;
    virtual void SetMessage(unistring message, bool visible) = 0;
    virtual void SetProgress(float progress, bool visible) = 0;
    virtual void SetSecure(bool secure, bool visible) = 0;
};

}
