#pragma once

#include "Plinth/Certificate.h"
#include "Plinth/Error.h"
#include "Plinth/unistring.h"

// Asks the user whether to go on with a host whose certificate did not
// verify: true when the user accepts it, alwaysTrust then whether to trust
// it from now on.
class CertificateAlert {
public:
    virtual ~CertificateAlert() = default;
    virtual bool AskAcceptCertificate(const Vireo::Error&, const Vireo::unistring&, const Vireo::Certificate&,
        bool& alwaysTrust)
        = 0;
};
