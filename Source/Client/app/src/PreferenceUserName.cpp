/*
 * Picks the name stored in the preferences when their option bit is set, else the real name from
 * the account record of the current user.
 */
#include "app/PreferenceUserName.h"

#include "app/GenPrefsType.h"

#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint16_t kUseUserName = 0x0008;

}

Vireo::unistring GetPreferenceUserName(const GenPrefsType* prefs)
{
    if (prefs && (prefs->options & kUseUserName))
        return prefs->userName;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? size_t(size) : 16384);
    passwd pw {};
    passwd* found = nullptr;
    // A lookup without a matching entry can return 0 and leave found null, so both are tested.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_gecos)
        return {};
    // The real name is the first comma-separated field.
    std::string gecos(found->pw_gecos);
    return Vireo::unistring::FromUTF8(gecos.substr(0, gecos.find(',')));
}
