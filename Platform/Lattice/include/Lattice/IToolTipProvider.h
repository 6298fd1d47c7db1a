#pragma once

#include "Plinth/unistring.h"

// A view that has a say in the tooltip shown over it. The innermost view
// under the pointer that has a tooltip decides, even with an empty text,
// so an object without one hides the tooltip of the view it lies in.
class IToolTipProvider {
public:
    virtual ~IToolTipProvider() = default;
    virtual bool HasToolTip() const = 0;
    virtual Vireo::unistring GetToolTipUnistring() const = 0;
};
