#pragma once

#include "Plinth/Certificate.h"
#include "Plinth/unistring.h"

#include <vector>

// What the certificate panel shows: the certificate itself, then its
// issuers from the topmost down to the direct one. The walk ends at a
// self-issued certificate or after a few steps; a certificate that does not
// encode is left out.
std::vector<const Vireo::Certificate*> CertificatePanelList(const Vireo::Certificate& certificate);

// Shows a host's certificate and its issuers (subject and SHA-256
// fingerprint of each) in the certificate panel; the user closes it with OK.
void LaunchCertificateDialog(const Vireo::Certificate& certificate, const Vireo::unistring& host);
