#pragma once

#include "Plinth/Error.h"
#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"

#include <string>
#include <vector>

namespace Vireo {

class ScriptRuntimeBase;
class Task;
class TNMailOptions;
class TNWindowModel;

// Sends the mail of a mail-options record: through an SMTP server, or by
// handing the message to the user's mail application (which the
// application does).
class CSendMailBase {
public:
    // Errors of the SMTP route.
    static constexpr int16_t kErrLoginRefused = 1501;
    static constexpr int16_t kErrConnectionRefused = 1502;
    static constexpr int16_t kErrNoSecureConnection = 1503;
    static constexpr int16_t kErrNeedsEncryption = 1504;
    static constexpr int16_t kErrNotSent = 1506;
    // The user stopped the send.
    static constexpr int16_t kErrCancelled = 1;

    explicit CSendMailBase(ScriptRuntimeBase* runtime) : m_runtime(runtime) {}
    virtual ~CSendMailBase() = default;

    virtual Error DoSendMail(TNMailOptions& options, TNWindowModel& window, bool withDialog, bool flag);
    // The mail application's route; not available here.
    virtual Error SendMailViaEmailClient(const unistring& to, const unistring& cc, const unistring& bcc,
        const unistring& subject, const unistring& body, const UniversalPath& attachment, bool flag);
    // One message to every recipient of the options. The server's
    // certificate is verified, and an account's password goes only over an
    // encrypted connection (1504 otherwise, before connecting). A
    // certificate that does not verify is put to AcceptCertificate with the
    // server's name before any login: refused, the send ends with 1503
    // carrying the certificate; accepted, it goes on to a server showing
    // that certificate's key only. With a task, the upload steps it and its
    // cancellation stops the send.
    virtual Error SendMailViaSMTP(const TNMailOptions& options, Task* task = nullptr);
    // Whether the server's certificate, carried by the error, may be used
    // this once; never here.
    virtual bool AcceptCertificate(const Error& error, const unistring& host);

    // Chooses the route from the options.
    Error _DoSendMail(TNMailOptions& options, TNWindowModel& window, bool withDialog, bool flag)
    {
        return _DoSendMail(nullptr, options, window, withDialog, flag);
    }
    Error _DoSendMail(Task* task, TNMailOptions& options, TNWindowModel& window, bool withDialog, bool flag);

    // The certificates the servers' ones are verified against (a PEM file);
    // empty for the system's.
    static void SetTrustedCertificates(std::string pemFile);

    // The addresses of a recipient list: pieces between ";", line feeds and
    // carriage returns, trimmed, empty ones left out.
    static std::vector<std::string> SplitAddresses(const unistring& list);
    // An address as a header or envelope takes it: no blanks, controls,
    // angle brackets or separators, one "@" with text on both sides.
    static bool IsPlainAddress(const std::string& address);
    // The message as sent: its header lines (texts kept to one line, words
    // outside ASCII encoded) and its body, with the attachments.
    static Error ComposeMessage(const TNMailOptions& options, std::string& out);

protected:
    ScriptRuntimeBase* GetRuntime() const { return m_runtime; }

private:
    ScriptRuntimeBase* m_runtime;
};

}
