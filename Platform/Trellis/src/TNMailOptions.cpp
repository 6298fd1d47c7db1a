/*
 * Fills a set of mail options from the current script step or from settings kept in a file, stores
 * them back, and works out their formulas for a record. The step loader puts finished results into
 * m_texts, while Evaluate reads m_texts as formulas and writes the results into a second object.
 * Encode and Decode must agree on field order and on kPassword being the last slot. The password
 * text stays out of those bytes and goes through PasswordKeychain.
 */
#include "Trellis/TNMailOptions.h"

#include "Trellis/ScriptRuntimeBase.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include "TNSolutionCodec.h"

#include "Plinth/PasswordKeychain.h"
#include "Stratum/DBCalcFormula.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/HBFile.h"

#include <string>
#include "Stratum/DBError.h"

namespace Vireo {

namespace {

constexpr uint8_t kMailVersion = 1;

const HBAbstractKey& MailSettingsKey()
{
    // Built on the first call and shared by loading and saving, so both use the same key.
    static const HBAbstractKey key = KLocalToFile + KMessage;
    return key;
}

// The mail password of a file is a keyring item of its own, beside the
// file's login item.
std::filesystem::path KeychainPath(const DBFileUser& user)
{
    // A file at /data/a gets the lookup name /data/a#smtp.
    return std::filesystem::path(user.GetHBFile().GetPath().string() + "#smtp");
}

}

TNMailOptions::~TNMailOptions()
{
    m_texts[Mail::kPassword].SecureClear();
}

Error TNMailOptions::LoadSettings(ScriptRuntimeBase& runtime)
{
    const TNScriptStep* step = runtime.GetCurrentStep();
    if (!step)
        return Error(ScriptRuntimeBase::kErrStepUnavailable);
    sendViaSMTP = step->option == kViaSMTP;
    int64_t number = 0;
    // A setting the step lacks leaves the member at its former value.
    if (step->GetNumericData(kAuthenticationSetting, number))
        authentication = int16_t(number);
    if (step->GetNumericData(kEncryptionSetting, number))
        encryption = uint8_t(number);
    // Each result is read from the runtime's scratch data, so it must be copied out before the
    // next calculation is solved. A failure returns at once, with the earlier slots already
    // replaced.
    for (uint16_t slot = 0; slot < Mail::kCalculationCount; ++slot) {
        if (Error e = runtime.SolveCalculation(uint16_t(kFirstSlotSetting + slot)))
            return e;
        m_texts[slot].SecureClear();
        m_texts[slot] = runtime.GetScratchData().GetAsText();
    }
    // The password is the last slot solved, so its result must not stay behind in the shared
    // scratch data.
    runtime.GetScratchData() = DBData();
    attachments.clear();
    const unistring attachment = step->GetTextData(kAttachmentSetting);
    if (attachment.empty())
        return {};
    UniversalPath path = UniversalPath::FromText(attachment);
    if (const TNWindowModel* window = runtime.GetWindow(false))
        path.SetAbsoluteFrom(window->GetFileUser().GetFile().GetPath().string());
    attachments.push_back(std::move(path));
    return {};
}

std::vector<uint8_t> TNMailOptions::Encode() const
{
    solution::Writer w;
    w.U8(kMailVersion);
    // One bit per switch: collectTo with sendViaSMTP gives 1 + 16 = 17.
    w.U8(uint8_t((collectTo ? 1 : 0) | (collectCC ? 2 : 0) | (collectBCC ? 4 : 0) | (sendMode ? 8 : 0)
        | (sendViaSMTP ? 16 : 0)));
    w.U16(uint16_t(authentication));
    w.U8(encryption);
    for (uint16_t slot = 0; slot < Mail::kPassword; ++slot) {
        w.Text(m_texts[slot]);
        w.Text(m_contexts[slot].InternalKeyToText());
    }
    // For the password only the context key is written; Decode likewise reads no text for that
    // slot.
    w.Text(m_contexts[Mail::kPassword].InternalKeyToText());
    w.U32(uint32_t(attachments.size()));
    for (const UniversalPath& path : attachments)
        w.Text(path.GetUserEntryText());
    return w.Data();
}

bool TNMailOptions::Decode(const std::vector<uint8_t>& bytes)
{
    solution::Reader r(bytes);
    uint8_t version = 0, flags = 0, crypt = 0;
    uint16_t auth = 0;
    if (!r.U8(version) || version != kMailVersion || !r.U8(flags) || !r.U16(auth) || !r.U8(crypt))
        return false;
    // Read into locals first, so that short or malformed input returns false with the object
    // unchanged.
    std::array<unistring, Mail::kCalculationCount> texts;
    std::array<HBAbstractKey, Mail::kCalculationCount> contexts;
    for (uint16_t slot = 0; slot < Mail::kCalculationCount; ++slot) {
        unistring key;
        if ((slot < Mail::kPassword && !r.Text(texts[slot])) || !r.Text(key))
            return false;
        contexts[slot] = HBAbstractKey::TextToInternalKey(key);
    }
    uint32_t count = 0;
    if (!r.Count(count, 4))
        return false;
    std::vector<UniversalPath> paths;
    for (uint32_t i = 0; i < count; ++i) {
        unistring line;
        if (!r.Text(line))
            return false;
        paths.push_back(UniversalPath::FromText(line));
    }
    if (!r.AtEnd())
        return false;
    collectTo = flags & 1;
    collectCC = flags & 2;
    collectBCC = flags & 4;
    sendMode = flags & 8;
    sendViaSMTP = flags & 16;
    authentication = int16_t(auth);
    encryption = crypt;
    // Stops before kPassword, so a password already held survives decoding.
    for (uint16_t slot = 0; slot < Mail::kPassword; ++slot)
        m_texts[slot] = std::move(texts[slot]);
    m_contexts = std::move(contexts);
    attachments = std::move(paths);
    return true;
}

Error TNMailOptions::LoadSettings(DBFileUser& user, const HBAbstractKey& tableAlias)
{
    const HBFile& file = user.GetHBFile();
    // Having no stored settings is not an error: the current members then stay.
    if (file.Exists(MailSettingsKey())) {
        std::vector<uint8_t> bytes;
        if (file.Get(MailSettingsKey(), bytes) || !Decode(bytes))
            return Error(DBErr::kDamaged);
    }
    // Cleared before the lookup, so that a failed one leaves the password empty instead of keeping
    // an earlier one.
    m_texts[Mail::kPassword].SecureClear();
    unistring account;
    unistringSecure password;
    if (PasswordKeychain::LookupPassword(KeychainPath(user), account, password, false) == PasswordKeychain::kOK)
        m_texts[Mail::kPassword] = unistring(password.str());
    // Only contexts still unknown take the given table; a KNull alias changes none.
    for (HBAbstractKey& key : m_contexts)
        if (key == KUnknown && tableAlias != KNull)
            key = tableAlias;
    return {};
}

Error TNMailOptions::SaveSettings(DBFileUser& user) const
{
    if (Error e = user.GetHBFile().Put(MailSettingsKey(), Encode()))
        return e;
    const unistring& password = m_texts[Mail::kPassword];
    if (password.empty()) {
        PasswordKeychain::RemovePassword(KeychainPath(user));
        return {};
    }
    unistringSecure secret;
    secret.Assign(password.str());
    // The settings are kept; a password the keyring refuses is reported,
    // never written anywhere else.
    if (PasswordKeychain::AddOrUpdatePassword(KeychainPath(user), m_texts[Mail::kAccount], secret,
            unistring::FromASCII("Mail server password"), true, false)
        != PasswordKeychain::kOK)
        return Error(kErrPasswordNotKept);
    return {};
}

// The out object must not be this one, because each slot of out is cleared before the formula in
// the same slot here is read. On an error, the slots after the failing one keep what out held
// before.
Error TNMailOptions::Evaluate(DBFileUser& user, uint64_t rid, TNMailOptions& out) const
{
    out.collectTo = collectTo;
    out.collectCC = collectCC;
    out.collectBCC = collectBCC;
    out.sendMode = sendMode;
    out.sendViaSMTP = sendViaSMTP;
    out.sendWithTask = sendWithTask;
    out.authentication = authentication;
    out.encryption = encryption;
    out.attachments = attachments;
    out.m_contexts = m_contexts;
    for (uint16_t slot = 0; slot < Mail::kCalculationCount; ++slot) {
        out.m_texts[slot].SecureClear();
        if (m_texts[slot].empty())
            continue;
        const HBAbstractKey& context = m_contexts[slot];
        // With no known context the alias is 0, and the formula is evaluated with record 0 instead
        // of rid.
        const uint64_t alias = context == KUnknown || context == KNull ? 0 : context.GetSerialKeyValue();
        DBCalcFormula formula;
        if (Error e = formula.Parse(m_texts[slot], alias, user.GetSchema()))
            return e;
        DBData value;
        if (Error e = formula.Evaluate(user, alias ? rid : 0, value))
            return e;
        out.m_texts[slot] = value.GetAsText();
    }
    return {};
}

}
