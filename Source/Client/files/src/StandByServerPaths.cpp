/*
 * Builds, splits and compares network paths that can name a standby server beside their host. The
 * standby is a path element marked with a leading $$, which
 * GetUniversalPathWithHostNameIfApplicable writes and FindStandByServerAddress reads back.
 * Comparing favorites and listing the paths to try both rest on that reading.
 */
#include "files/StandByServerPaths.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/RCNetAddress.h"

namespace {

const Vireo::UniversalPath kEmptyPath;

Vireo::UniversalPath NetworkPath(const std::string& host, const std::string& remaining)
{
    return Vireo::UniversalPath(Vireo::UniversalPath::kType_TNNet, "/" + host + "/" + remaining);
}

}

Vireo::unistring FindStandByServerAddress(const Vireo::UniversalPath& path)
{
    const size_t n = path.CountPathElements();
    if (n < 3)
        return {};
    // Element 1 is the host, so the search starts behind it. The first marked element wins: $$beta
    // gives beta, while a bare $$ is too short and is passed over.
    for (size_t i = 2; i < n; ++i) {
        const std::string element = path.GetPathElement(i);
        if (element.size() >= 3 && element.compare(0, 2, "$$") == 0)
            return Vireo::unistring::FromUTF8(element.substr(2));
    }
    return {};
}

bool CompareFavorites(const Vireo::UniversalPath& a, const Vireo::UniversalPath& b)
{
    if (a.GetRemainingPart() != b.GetRemainingPart())
        return false;
    const bool netA = a.IsOfKind(Vireo::UniversalPath::kType_TNNet);
    if (netA != b.IsOfKind(Vireo::UniversalPath::kType_TNNet))
        return false;
    const Vireo::unistring hostA = Vireo::unistring::FromUTF8(a.GetPathElement(1));
    const Vireo::unistring hostB = Vireo::unistring::FromUTF8(b.GetPathElement(1));
    const Vireo::unistring standbyA = FindStandByServerAddress(a), standbyB = FindStandByServerAddress(b);
    if (hostA == hostB)
        return true;
    // Two paths match when they name the same pair the other way round: alpha with standby beta,
    // and beta with standby alpha. Failing that, b matches if it names no standby and its host is
    // the standby of a.
    if (hostA == standbyB && standbyA == hostB)
        return true;
    return standbyB.empty() && hostB == standbyA;
}

std::vector<Vireo::UniversalPath> GetPathListForStandByServerAddress(const Vireo::UniversalPath& path)
{
    // The empty path gives an empty list, and a path off the network gives a list of just itself.
    if (path == kEmptyPath)
        return {};
    if (!path.IsOfKind(Vireo::UniversalPath::kType_TNNet))
        return { path };
    // The named host comes before the standby, both with the same remaining part.
    std::vector<Vireo::UniversalPath> out { NetworkPath(path.GetPathElement(1), path.GetRemainingPart()) };
    const Vireo::unistring standby = FindStandByServerAddress(path);
    if (!standby.empty())
        out.push_back(NetworkPath(standby.ToUTF8(), path.GetRemainingPart()));
    return out;
}

Vireo::UniversalPath GetUniversalPathWithHostNameIfApplicable(const Vireo::DBFileUser* fileUser)
{
    if (!fileUser)
        return kEmptyPath;
    const Vireo::DBHostConnection* connection = fileUser->GetHostConnection();
    // A file that is not remote, or has no connection, is named by its platform path.
    if (fileUser->GetFileKind() != Vireo::DBFileUser::kRemoteFile || !connection) {
        return Vireo::UniversalPath(Vireo::UniversalPath::kType_FilePlatform, fileUser->GetFile().GetPath().string());
    }
    // A hosted file is known to its host by its name without the extension.
    Vireo::RCNetAddress host;
    host.SetAddress(connection->hostName);
    host.SetPort(connection->port);
    std::string location = "/" + host.GetAddressAndPortText().ToUTF8() + "/";
    // The marker must stay the one FindStandByServerAddress looks for. Sales.ext with standby beta
    // ends in /$$beta/Sales.
    if (!connection->standbyName.empty())
        location += "$$" + connection->standbyName.ToUTF8() + "/";
    return Vireo::UniversalPath(Vireo::UniversalPath::kType_TNNet,
        location + fileUser->GetFile().GetPath().stem().string());
}
