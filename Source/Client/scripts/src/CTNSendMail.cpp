#include "scripts/CTNSendMail.h"

#include "framework/XRunProgram.h"

#include "Trellis/TNMailOptions.h"

namespace {

constexpr int16_t kErrNoMailApplication = 3;
constexpr const char* kMailOpener = "xdg-email";

}

Vireo::Error CTNSendMail::DoSendMail(Vireo::TNMailOptions& options, Vireo::TNWindowModel& window, bool withDialog,
    bool flag)
{
    return _DoSendMail(options, window, withDialog, flag);
}

Vireo::Error CTNSendMail::SendMailViaEmailClient(const Vireo::unistring& to, const Vireo::unistring& cc,
    const Vireo::unistring& bcc, const Vireo::unistring& subject, const Vireo::unistring& body,
    const Vireo::UniversalPath& attachment, bool flag)
{
    return DoCreateEmail(to, cc, bcc, subject, body, attachment, flag);
}

Vireo::Error DoCreateEmail(const Vireo::unistring& to, const Vireo::unistring& cc, const Vireo::unistring& bcc,
    const Vireo::unistring& subject, const Vireo::unistring& body, const Vireo::UniversalPath& attachment, bool)
{
    ExternalEmailMessage message;
    message.SetSubject(subject);
    message.SetContent(body);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kTo, to);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kCC, cc);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kBCC, bcc);
    if (!attachment.GetPath().empty())
        message.AddAttachment(attachment.GetPath());
    return XRunProgram(kMailOpener, message.CommandLine()) ? Vireo::Error() : Vireo::Error(kErrNoMailApplication);
}

void IncorporateRecipientsListIntoMessage(ExternalEmailMessage& message, ExternalEmailMessage::ERecipient kind,
    const Vireo::unistring& list)
{
    if (list.empty())
        return;
    size_t start = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != u';' && list[i] != u'\n' && list[i] != u'\r')
            continue;
        message.AddRecipient(kind, {}, list.substr(start, i - start));
        start = i + 1;
    }
}
