#pragma once

#include "scripts/ExternalEmailMessage.h"
#include "Trellis/CSendMailBase.h"

#include <filesystem>

// The application's mail sender: the library sends through SMTP, the
// user's mail application gets the rest.
class CTNSendMail : public Vireo::CSendMailBase {
public:
    using Vireo::CSendMailBase::CSendMailBase;

    Vireo::Error DoSendMail(Vireo::TNMailOptions& options, Vireo::TNWindowModel& window, bool withDialog,
        bool flag) override;
    Vireo::Error SendMailViaEmailClient(const Vireo::unistring& to, const Vireo::unistring& cc,
        const Vireo::unistring& bcc, const Vireo::unistring& subject, const Vireo::unistring& body,
        const Vireo::UniversalPath& attachment, bool flag) override;
    // A server certificate that did not verify: accepted once the user
    // accepts it (through the script's runtime when a script sends), or
    // when the user chose to always trust it for that server before (as
    // for a host of files).
    bool AcceptCertificate(const Vireo::Error& error, const Vireo::unistring& host) override;
    // Sends mail of stored options, each text a calculation evaluated on
    // the window's current record: the recipients of a collecting slot
    // from every record of the found set, or with the send mode one
    // message for each record.
    Vireo::Error SendFromOptions(const Vireo::TNMailOptions& options, Vireo::TNWindowModel& window);
};

// The attachment panel's filter: hides applications (and nothing
// without a path is offered); an item it cannot read stays offered.
bool AE_ExceptAppsFilter(const std::filesystem::path& item);

// Composes the message in the user's mail application (xdg-email, started
// with an argument vector). Error 3 when none takes it.
Vireo::Error DoCreateEmail(const Vireo::unistring& to, const Vireo::unistring& cc, const Vireo::unistring& bcc,
    const Vireo::unistring& subject, const Vireo::unistring& body, const Vireo::UniversalPath& attachment, bool flag);

// Adds each piece of the list between ";", line feeds and carriage returns
// as a recipient of the kind, as it stands (empty pieces too).
void IncorporateRecipientsListIntoMessage(ExternalEmailMessage& message, ExternalEmailMessage::ERecipient kind,
    const Vireo::unistring& list);
