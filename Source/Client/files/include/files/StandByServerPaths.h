#pragma once

#include "Plinth/UniversalPath.h"

#include <vector>

namespace Vireo {
class DBFileUser;
}

// Network paths may name a standby server of their host in an element
// "$$server" after the host.

// The standby server a path names, or empty.
Vireo::unistring FindStandByServerAddress(const Vireo::UniversalPath& path);
// Whether two paths name the same hosted file, allowing for a standby server.
bool CompareFavorites(const Vireo::UniversalPath& a, const Vireo::UniversalPath& b);
// The paths to try in order when opening: the host's, then the standby's.
std::vector<Vireo::UniversalPath> GetPathListForStandByServerAddress(const Vireo::UniversalPath& path);
// The path of the file user's file; for a hosted file with the host and
// the standby server the connection names written into it.
Vireo::UniversalPath GetUniversalPathWithHostNameIfApplicable(const Vireo::DBFileUser* fileUser);
