#pragma once

#include <string>

// Help access from the Cocoa side.
class TNHelpMac {
public:
    // Whether the help host can be reached now: its name resolves and the
    // system has a route to one of its addresses (nothing is sent). The
    // host is the preference "Help" / "Host".
    static bool HasInternet();
    static bool IsReachable(const std::string& host);
    static std::string HelpHost();
};
