/*
 * Opens the help address for a context in the browser, or shows an alert when there is no internet
 * connection.
 */
#include "app/TNHelp.h"

#include "app/TNHelpMac.h"
#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "framework/XURL.h"
#include "scripts/ExternalEmailMessage.h"

namespace {

constexpr int16_t kStrings = 329, kHelpBaseAddress = 1158;
constexpr int16_t kInternetRequired = 4049;

}

Vireo::unistring TNHelp::HelpAddressFor(const Vireo::unistring& helpContext)
{
    Vireo::unistring address = XGetResString(kStrings, kHelpBaseAddress);
    // The context is percent-encoded because spaces and reserved characters would break the
    // address. An empty context gives the base address.
    if (!helpContext.empty())
        address += Vireo::unistring::FromUTF8(ExternalEmailMessage::PercentEncode(helpContext));
    return address;
}

void TNHelp::ShowHelpFor(const Vireo::unistring& helpContext)
{
    if (!TNHelpMac::HasInternet()) {
        InformUserInternetRequiredForHelp();
        return;
    }
    XSendURL(HelpAddressFor(helpContext));
}

void TNHelp::InformUserInternetRequiredForHelp() { TNError::DisplayAlert(TNError(kInternetRequired)); }
