#pragma once

#include "Stratum/RCNetAddress.h"

#include <string>

namespace Vireo {

// A host as the open-remote dialog lists it.
struct HostInfo {
    RCNetAddress address;
    unistring hostName;
    // File names, each ended by a carriage return; a text starting with a
    // carriage return holds a message instead.
    unistring fileNames;
    // The files come from listing the host; else fileNames is the list.
    bool listFromHost = true;
    // The user took the host's certificate for this listing: the leaf's
    // SHA-256 fingerprint, taken and no other.
    bool acceptCertificate = false;
    std::string acceptedFingerprint;
};

}
