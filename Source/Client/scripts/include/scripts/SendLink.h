#pragma once

#include "Plinth/Error.h"
#include "Plinth/unistring.h"

namespace Vireo {
class TNWindowModel;
}
class DSFileUser;

// An invitation to open a shared file: the link, its subject and the
// message (the link, an empty line, then the lines of text, each ending
// in CR).
struct SendLinkMessage {
    Vireo::unistring link;
    Vireo::unistring subject;
    Vireo::unistring body;
};

// The message for the file; localAddresses (this machine's addresses, one
// a line) name a file that is not opened from a host. Error 906 when the
// file is not shared now.
Vireo::Error MakeSendLinkMessage(const DSFileUser& file, const Vireo::unistring& localAddresses,
    SendLinkMessage& out);
// This machine's IPv4 addresses other than loopback, CR between them.
Vireo::unistring SendLinkLocalAddresses();
// Hands the invitation for the window's file to the mail application, or
// shows it with a button that copies the link. Reports its own errors.
void DoSendLink(Vireo::TNWindowModel* window);
