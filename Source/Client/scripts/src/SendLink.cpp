/*
 * Offers the user an e-mail containing a link to the shared file in the window. DoSendLink
 * collects the machine's addresses, has MakeSendLinkMessage compose link, subject and body, and
 * hands these to the mail program. If that does not work, it shows the text in a dialog from which
 * the link can be copied. The composing step takes the addresses as an argument and does no
 * network lookup of its own.
 */
#include "scripts/SendLink.h"

#include "scripts/CSendLinkDialog.h"
#include "scripts/CTNSendMail.h"
#include "scripts/ExternalEmailMessage.h"

#include "DesignSurface/DSFileUser.h"
#include "dialogs/TNError.h"
#include "framework/XResString.h"
#include "text/XScrap.h"

#include "Plinth/ParamText.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNWindowModel.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace {

constexpr int16_t kErrNotShared = 906;
// The lines from kFirstLine to kLastFixedLine, 2683 to 2686, are read in a loop, so their resource
// numbers must stay consecutive.
constexpr int16_t kList = 329, kProtocol = 2681, kSubject = 2682, kFirstLine = 2683, kLastFixedLine = 2686,
                  kNoGuestLine = 2687, kClosingLine = 2688;

// A host name or address as a link's authority holds it (IPv6 in brackets).
std::string HostPart(const std::string& host)
{
    in6_addr v6 {};
    // Without brackets, the colons of an IPv6 address would be confused with the one that
    // introduces a port.
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return "[" + host + "]";
    return ExternalEmailMessage::PercentEncode(Vireo::unistring::FromUTF8(host));
}

}

Vireo::unistring SendLinkLocalAddresses()
{
    Vireo::unistring out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // An interface may have no address at all, so the null test has to come before the family
        // is read. What remains is IPv4 on interfaces that are up and not loopback.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || (it->ifa_flags & IFF_LOOPBACK)
            || !(it->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr, text, sizeof text);
        if (!out.empty())
            out += u"\r";
        out += Vireo::unistring::FromASCII(text);
    }
    freeifaddrs(list);
    return out;
}

Vireo::Error MakeSendLinkMessage(const DSFileUser& file, const Vireo::unistring& localAddresses,
    SendLinkMessage& out)
{
    if (!file.IsCurrentlyPeerToPeerNetworked())
        return Vireo::Error(kErrNotShared);
    const Vireo::unistring name = file.GetName();
    std::string host;
    // Without a host connection the first local address is used: a list "A\rB" gives "A". When
    // there is no separator, find returns npos and substr takes the whole list.
    if (const Vireo::DBHostConnection* connection = file.GetHostConnection())
        host = connection->hostName.ToUTF8();
    else
        host = localAddresses.substr(0, localAddresses.find(u'\r')).ToUTF8();
    out.link = XGetResString(kList, kProtocol);
    out.link += Vireo::unistring::FromUTF8("://" + HostPart(host) + "/" + ExternalEmailMessage::PercentEncode(name));
    out.subject = XGetResString(kList, kSubject);
    Vireo::Unicode::ParamText(out.subject, name, {}, {}, {});
    out.body = out.link + u"\r\r";
    const auto line = [&](int16_t index) {
        out.body += XGetResString(kList, index);
        out.body += u"\r";
    };
    for (int16_t index = kFirstLine; index <= kLastFixedLine; ++index)
        line(index);
    if (!Vireo::DBUserAccountCatalog(file.GetFile()).GuestEnabled())
        line(kNoGuestLine);
    line(kClosingLine);
    return {};
}

void DoSendLink(Vireo::TNWindowModel* window)
{
    if (!window)
        return;
    const auto* file = dynamic_cast<const DSFileUser*>(&window->GetFileUser());
    if (!file)
        return;
    SendLinkMessage message;
    if (Vireo::Error e = MakeSendLinkMessage(*file, SendLinkLocalAddresses(), message)) {
        TNError::HandleError(TNError(e));
        return;
    }
    const Vireo::Error e = DoCreateEmail({}, {}, {}, message.subject, message.body, {}, true);
    // Codes 0 and 1 end the command here; any code from 2 up leads to the dialog instead.
    if (e.Code() < 2)
        return;
    if (CSendLinkDialog(message.body).DoModal() != 1)
        return;
    // The dialog shows the whole body, but only the link goes onto the clipboard, replacing what
    // was there.
    XScrap::Clear();
    XScrap::PutText(message.link);
}
