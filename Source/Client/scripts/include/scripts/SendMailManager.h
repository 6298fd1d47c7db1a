#pragma once

#include "Plinth/Error.h"

namespace Vireo {
class TNLayout;
class TNMailOptions;
class TNWindowModel;
}

// Runs the Send Mail and SMTP options dialogs modally over a mail-options
// record. Both answer 1 for OK, 2 for Cancel, -1 when the window could not
// be made.
class SendMailManager {
public:
    static SendMailManager& TheManager();

    int InvokeSendMailModalDialog(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options, bool scriptStep,
        const Vireo::TNLayout* layout);
    int InvokeSMTPOptionsModalDialog(Vireo::TNWindowModel* window, Vireo::TNMailOptions& options,
        const Vireo::TNLayout* layout);

private:
    SendMailManager() = default;
};

// The window's file's mail options in the Send Mail dialog; on OK they are
// stored and the mail goes out.
Vireo::Error DoSendMailCommand(Vireo::TNWindowModel& window);
