#pragma once

#include "Plinth/unistring.h"

// The online help: one page per help context.
class TNHelp {
public:
    // Opens the help page of the context, or tells the user that help
    // needs the internet when the help host cannot be reached.
    static void ShowHelpFor(const Vireo::unistring& helpContext);
    // The page address for a context: the base address, then the context
    // percent-encoded.
    static Vireo::unistring HelpAddressFor(const Vireo::unistring& helpContext);
    static Vireo::unistring HelpContextIDForApp() { return {}; }
    static void InformUserInternetRequiredForHelp();
};
