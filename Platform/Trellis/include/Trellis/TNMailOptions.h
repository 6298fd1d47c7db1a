#pragma once

#include "Plinth/Error.h"
#include "Plinth/UniversalPath.h"
#include "Plinth/unistring.h"
#include "Stratum/HBAbstractKey.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vireo {

class DBFileUser;
class ScriptRuntimeBase;

namespace Mail {
// The text slots of a mail's options.
enum MailCalculations : uint16_t { kTo = 0, kCC, kBCC, kSubject, kMessage, kSenderName, kSenderAddress, kReplyTo,
    kServer, kPort, kAccount, kPassword, kCalculationCount };
}

// What one e-mail is and how it goes out: its texts, attachments, and the
// route (the user's mail application or an SMTP server).
class TNMailOptions {
public:
    enum Encryption : uint8_t { kNoEncryption = 0, kSSL = 1, kStartTLS = 2 };
    // Stored as the authentication pop-up's index + 1.
    enum Authentication : int16_t { kNoAuthentication = 1, kPlainAuthentication = 2 };
    // The step's settings: each text slot is a calculation from this
    // setting on; the attachment a text; the two kinds numbers.
    static constexpr uint16_t kFirstSlotSetting = 20;
    static constexpr uint16_t kAttachmentSetting = 40;
    static constexpr uint16_t kAuthenticationSetting = 41;
    static constexpr uint16_t kEncryptionSetting = 42;
    // The step's option: 1 the mail application, 2 SMTP.
    static constexpr uint16_t kViaClient = 1;
    static constexpr uint16_t kViaSMTP = 2;
    // The keyring refused the mail password ("could not be kept").
    static constexpr int16_t kErrPasswordNotKept = 4577;

    TNMailOptions() = default;
    TNMailOptions(const TNMailOptions&) = delete;
    TNMailOptions& operator=(const TNMailOptions&) = delete;
    // The password does not outlive the options.
    ~TNMailOptions();

    // Fills the options from the running step of the runtime, each text
    // slot the result of its calculation. The first calculation's error.
    Error LoadSettings(ScriptRuntimeBase& runtime);
    // The options last stored in the file (the defaults when none are);
    // slots without a context take the table occurrence. The password comes
    // from the keyring, never from the file. Error 805 for a damaged record.
    Error LoadSettings(DBFileUser& user, const HBAbstractKey& tableAlias);
    // Stores the options in the file, the password in the keyring; when the
    // keyring refuses it the options are stored and the error says so.
    Error SaveSettings(DBFileUser& user) const;
    // The options with every text slot replaced by the result of its
    // calculation on the record (each in its slot's context).
    Error Evaluate(DBFileUser& user, uint64_t rid, TNMailOptions& out) const;

    // The stored record of the options (without the password), and back.
    std::vector<uint8_t> Encode() const;
    bool Decode(const std::vector<uint8_t>& bytes);

    const unistring& GetText(Mail::MailCalculations slot) const { return m_texts[slot]; }
    void SetText(Mail::MailCalculations slot, unistring text) { m_texts[slot] = std::move(text); }

    // The table occurrence each slot's calculation is evaluated from.
    const HBAbstractKey& GetContextKey(Mail::MailCalculations slot) const { return m_contexts[slot]; }
    void SetContextKey(Mail::MailCalculations slot, HBAbstractKey key) { m_contexts[slot] = std::move(key); }

    // The recipients of the slot are gathered from every record of the found set.
    bool collectTo = false, collectCC = false, collectBCC = false;
    // One message for each record of the found set.
    bool sendMode = false;
    bool sendViaSMTP = false;
    bool sendWithTask = false;
    int16_t authentication = kNoAuthentication;
    uint8_t encryption = kNoEncryption;
    std::vector<UniversalPath> attachments;

private:
    std::array<unistring, Mail::kCalculationCount> m_texts;
    std::array<HBAbstractKey, Mail::kCalculationCount> m_contexts { KUnknown, KUnknown, KUnknown, KUnknown, KUnknown,
        KUnknown, KUnknown, KUnknown, KUnknown, KUnknown, KUnknown, KUnknown };
};

}
