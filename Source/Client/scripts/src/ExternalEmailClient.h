#pragma once

#include "Plinth/Error.h"

#include <string>

class ExternalEmailMessage;

// The desktop's mail program, reached through xdg-utils: xdg-mime names
// the handler of mailto: addresses, xdg-email hands it the message. Every
// program runs with an argument vector, never through a shell.
class ExternalEmailClient {
public:
    // No mail program takes the message.
    static constexpr int16_t kErrNoMailApplication = 3;
    // How long a starting xdg-email is watched for a failure before it is
    // left to run on its own, as the mail program it starts may stay open.
    static constexpr int kStartGraceMilliseconds = 300;

    // The desktop entry that handles mailto: addresses; empty when none does.
    static std::string GetPreferredEmailClient();
    // Whether xdg-email is on the PATH.
    static bool ConnectToHelper();
    // Hands the message on: error 3 without a handler or xdg-email, when it
    // cannot start or when it fails at once. The mail program is not waited for.
    static Vireo::Error SendMessage(const ExternalEmailMessage& message);
};
