/*
 * Passes a message to the desktop's mail program, after checking that a mailto handler is set and
 * that the helper is on the PATH.
 */
#include "ExternalEmailClient.h"

#include "framework/XRunProgram.h"
#include "scripts/ExternalEmailMessage.h"

namespace {

constexpr const char* kQuery = "xdg-mime";
constexpr const char* kHelper = "xdg-email";

}

std::string ExternalEmailClient::GetPreferredEmailClient()
{
    std::string handler;
    if (!XProgramOnPath(kQuery)
        || !XProgramOutput(kQuery, { "query", "default", "x-scheme-handler/mailto" }, handler, 4096))
        return {};
    // One line naming a desktop entry.
    const size_t end = handler.find_first_of("\r\n");
    if (end != std::string::npos)
        handler.resize(end);
    const size_t first = handler.find_first_not_of(" \t");
    // Cuts blanks at both ends. An output of blanks alone counts as no handler, which also keeps
    // find_last_not_of from finding nothing.
    return first == std::string::npos ? std::string() : handler.substr(first, handler.find_last_not_of(" \t") - first + 1);
}

bool ExternalEmailClient::ConnectToHelper()
{
    return XProgramOnPath(kHelper);
}

Vireo::Error ExternalEmailClient::SendMessage(const ExternalEmailMessage& message)
{
    if (GetPreferredEmailClient().empty() || !ConnectToHelper())
        return Vireo::Error(kErrNoMailApplication);
    // Success means only that the helper started and did not fail within the grace time, not that
    // a mail was sent.
    if (!XStartProgramChecked(kHelper, message.CommandLine(), kStartGraceMilliseconds))
        return Vireo::Error(kErrNoMailApplication);
    return {};
}
