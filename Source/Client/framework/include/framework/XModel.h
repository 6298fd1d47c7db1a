#pragma once

#include "framework/XSubject.h"

#include "Plinth/unistring.h"

// The base of the program's dialog models.
class XModel : public XSubject {
public:
    // The help context of a page; empty unless a model says otherwise.
    virtual Vireo::unistring GetHelpContextIDForPage(long page) const;
};
