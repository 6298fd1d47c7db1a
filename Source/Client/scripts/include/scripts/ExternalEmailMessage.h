#pragma once

#include "Plinth/unistring.h"

#include <string>
#include <vector>

// A message composed for the user's mail application, which gets it as one
// mailto: address (and the attachments) on the command line of xdg-email.
class ExternalEmailMessage {
public:
    enum ERecipient { kTo = 0, kCC = 1, kBCC = 2 };
    struct Recipient {
        ERecipient kind;
        Vireo::unistring name;
        Vireo::unistring address;
    };

    void SetSubject(Vireo::unistring subject) { m_subject = std::move(subject); }
    void SetContent(Vireo::unistring content) { m_content = std::move(content); }
    void AddRecipient(ERecipient kind, Vireo::unistring name, Vireo::unistring address);
    void AddAttachment(std::string path) { m_attachments.push_back(std::move(path)); }
    const std::vector<Recipient>& GetRecipients() const { return m_recipients; }

    // The arguments after the program's name. Every text travels inside the
    // address, percent-encoded, so none can be read as an option; addresses
    // are trimmed of blanks and empty ones left out, the subject is one line.
    std::vector<std::string> CommandLine() const;
    // Everything but the unreserved characters of a URL, as %XX of UTF-8.
    static std::string PercentEncode(const Vireo::unistring& text);

private:
    Vireo::unistring m_subject;
    Vireo::unistring m_content;
    std::vector<Recipient> m_recipients;
    std::vector<std::string> m_attachments;
};
