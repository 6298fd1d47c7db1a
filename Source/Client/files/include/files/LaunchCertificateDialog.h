#pragma once

#include "Plinth/Certificate.h"
#include "Plinth/unistring.h"

// Shows a host's certificate (subject and SHA-256 fingerprint) in the
// certificate panel; the user closes it with OK.
void LaunchCertificateDialog(const Vireo::Certificate& certificate, const Vireo::unistring& host);
