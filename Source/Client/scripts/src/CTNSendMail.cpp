/*
 * Sends mail from a step's options, or hands a message to the external mail program.
 * SendFromOptions evaluates the options per record and passes each result to DoSendMail, which
 * wraps the send in a progress task if the options ask for one. AcceptCertificate decides whether
 * a send may go on after a certificate error. SendMailViaEmailClient leads to DoCreateEmail, which
 * checks addresses and attachment before it builds the message. Failures come back as the returned
 * error.
 */
#include "scripts/CTNSendMail.h"

#include "Carbon/LaunchServices.h"
#include "dialogs/TNError.h"
#include "dialogs/TNTaskHandler.h"

#include "ExternalEmailClient.h"
#include "scripts/ScriptRuntime.h"

#include "Stratum/DBError.h"
#include "Stratum/DBPermittedListManager.h"

#include "Trellis/CSendMailBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNMailOptions.h"
#include "Trellis/TNRowSet.h"
#include "Trellis/TNWindowModel.h"

#include <filesystem>
#include <string>

namespace {


}

namespace {

constexpr int32_t kSendMailTask = 1291;

}

Vireo::Error CTNSendMail::DoSendMail(Vireo::TNMailOptions& options, Vireo::TNWindowModel& window, bool withDialog,
    bool flag)
{
    if (!options.sendWithTask)
        return _DoSendMail(options, window, withDialog, flag);
    // Progress of the send, with its recipients, and a way to stop it.
    TNTaskHandler handler;
    // The task refers to the handler, so the handler is declared first and destroyed last; both
    // live until the send returns.
    Vireo::Task task(&handler, kSendMailTask, true);
    const Vireo::unistring to = options.GetText(Vireo::Mail::kTo);
    task.Begin(&to);
    return _DoSendMail(&task, options, window, withDialog, flag);
}

bool CTNSendMail::AcceptCertificate(const Vireo::Error& error, const Vireo::unistring& host)
{
    Vireo::DBCertificateError info;
    // An error that carries no certificate can't be put to the user, so it is not accepted.
    if (!Vireo::DBCertificateError::Retrieve(error, info) || info.certificate.IsEmpty())
        return false;
    const std::string& fingerprint = info.certificate.GetFingerprint();
    // The certificates the user chose to always trust, as the file open keeps them.
    Vireo::DBPermittedListManager& trusted = Vireo::DBPermittedListManager::TheManager();
    // The lookup takes host and fingerprint together, so a certificate allowed for one host isn't
    // thereby allowed for another.
    if (trusted.IsPermitted(host.ToUTF8(), fingerprint))
        return true;
    bool alwaysTrust = false;
    // In a script the runtime decides. Without a runtime, or with one of another type, the cast
    // gives null and the user sees the alert, where 1 means accepted.
    auto* runtime = dynamic_cast<ScriptRuntime*>(GetRuntime());
    const bool accepted = runtime ? runtime->RetrySendingMail(error, host, alwaysTrust)
                                  : TNError::ShowCertificateAlert(error, host, info.certificate, alwaysTrust) == 1;
    // Both answers are needed to store the certificate. One accepted just this once is asked about
    // again next time.
    if (accepted && alwaysTrust)
        trusted.SetValue(host.ToUTF8(), fingerprint, info.text.ToUTF8());
    return accepted;
}

Vireo::Error CTNSendMail::SendFromOptions(const Vireo::TNMailOptions& options, Vireo::TNWindowModel& window)
{
    using namespace Vireo::Mail;
    Vireo::TNFileUser& file = window.GetFileUser();
    // The record ids are copied before anything is sent, so the loops below work on a fixed list.
    // Without a row set it stays empty.
    std::vector<uint64_t> records;
    if (const auto& rows = window.GetRowSet())
        for (int64_t i = 0; i < rows->GetRowCount(); ++i)
            records.push_back(rows->GetRowAt(i));
    // Evaluates the options for one record and sends the result. With collect on, the address
    // slots marked for it are filled from all the records instead of this one.
    const auto sendOne = [&](uint64_t rid, bool collect) -> Vireo::Error {
        Vireo::TNMailOptions evaluated;
        if (Vireo::Error e = options.Evaluate(file, rid, evaluated))
            return e;
        const std::pair<bool, MailCalculations> slots[] = { { options.collectTo, kTo }, { options.collectCC, kCC },
            { options.collectBCC, kBCC } };
        for (const auto& [on, slot] : slots) {
            if (!collect || !on)
                continue;
            Vireo::unistring all;
            for (uint64_t other : records) {
                Vireo::TNMailOptions each;
                if (Vireo::Error e = options.Evaluate(file, other, each))
                    return e;
                if (!all.empty())
                    all += u"\r";
                // Three records that give A, B and C make "A\rB\rC". This replaces what the slot
                // held for the record itself.
                all += each.GetText(slot);
            }
            evaluated.SetText(slot, std::move(all));
        }
        return DoSendMail(evaluated, window, true, true);
    };
    // Without sendMode a single mail goes out for the current record, with collected addresses.
    // With it each record gets its own mail and nothing is collected.
    if (!options.sendMode)
        return sendOne(window.GetCurrentRecordID(), true);
    // The first error ends the loop; mails already sent for earlier records are not taken back.
    for (uint64_t rid : records)
        if (Vireo::Error e = sendOne(rid, false))
            return e;
    return {};
}

Vireo::Error CTNSendMail::SendMailViaEmailClient(const Vireo::unistring& to, const Vireo::unistring& cc,
    const Vireo::unistring& bcc, const Vireo::unistring& subject, const Vireo::unistring& body,
    const Vireo::UniversalPath& attachment, bool flag)
{
    return DoCreateEmail(to, cc, bcc, subject, body, attachment, flag);
}

// True for applications and for an empty path. An item whose information can't be read gives
// false, as it can't be told to be an application.
bool AE_ExceptAppsFilter(const std::filesystem::path& item)
{
    if (item.empty())
        return true;
    LSItemInfoRecord info;
    if (LSCopyItemInfoForURL(item, kLSRequestTypeCreator, info) != 0)
        return false;
    return (info.flags & kLSItemInfoIsApplication) || info.filetype == Vireo::QuadChar('A', 'P', 'P', 'L');
}

// The addresses are checked first, then the attachment, and only then is the message handed over.
// One refused address in any of the three lists stops the whole message.
Vireo::Error DoCreateEmail(const Vireo::unistring& to, const Vireo::unistring& cc, const Vireo::unistring& bcc,
    const Vireo::unistring& subject, const Vireo::unistring& body, const Vireo::UniversalPath& attachment, bool)
{
    // What the server route would refuse is not handed on either.
    for (const Vireo::unistring* list : { &to, &cc, &bcc })
        for (const std::string& address : Vireo::CSendMailBase::SplitAddresses(*list))
            if (!Vireo::CSendMailBase::IsPlainAddress(address))
                return Vireo::Error(Vireo::CSendMailBase::kErrNotSent);
    ExternalEmailMessage message;
    message.SetSubject(subject);
    message.SetContent(body);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kTo, to);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kCC, cc);
    IncorporateRecipientsListIntoMessage(message, ExternalEmailMessage::kBCC, bcc);
    // An empty path means that there is no attachment, which is no error.
    if (!attachment.GetPath().empty()) {
        // Said before anything starts: the mail program would only open
        // without it, or not at all. It gets the file by its canonical path.
        std::error_code error;
        // canonical resolves links and fails for a path that doesn't exist; with the error code it
        // reports this without throwing. The second test turns away folders and other items that
        // aren't regular files.
        const std::filesystem::path file = std::filesystem::canonical(attachment.GetPath(), error);
        if (error || !std::filesystem::is_regular_file(file, error))
            return Vireo::Error(ExternalEmailClient::kErrNoMailApplication);
        message.AddAttachment(file.string());
    }
    // The mail program stays open as long as the user writes: it is not waited for.
    return ExternalEmailClient::SendMessage(message);
}

void IncorporateRecipientsListIntoMessage(ExternalEmailMessage& message, ExternalEmailMessage::ERecipient kind,
    const Vireo::unistring& list)
{
    // Without this, the loop would add one empty recipient for an empty list.
    if (list.empty())
        return;
    size_t start = 0;
    // Runs one step past the end, so the last address is added without a separator after it: "A;B"
    // gives A at index 1 and B at index 3, the length.
    for (size_t i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != u';' && list[i] != u'\n' && list[i] != u'\r')
            continue;
        message.AddRecipient(kind, {}, list.substr(start, i - start));
        start = i + 1;
    }
}
