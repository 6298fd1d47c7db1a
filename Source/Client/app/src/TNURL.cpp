#include "app/TNURL.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNWindowModel.h"

#include <cstdlib>

const Vireo::unistring TNURL::s_TNProtocol(u"tnp");
std::filesystem::path TNURL::sUserFolder;
std::filesystem::path TNURL::sHostedFolder;

namespace {

constexpr int16_t kErrNotProductURL = 5;
constexpr int16_t kErrCancelled = 1;
constexpr int16_t kErrNoScript = 104;
// The confirmation of a URL from outside, with the file as parameter text 1
// and the script (or nothing) as parameter text 2.
constexpr int16_t kConfirmOpenURL = 1111;

TNAppSession* Session()
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A URL-encoded UTF-8 text; a "%" not followed by two hex digits stays.
Vireo::unistring DecodeUTF8URL(const Vireo::unistring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
            continue;
        }
        out += Vireo::unistring(std::u16string(1, c)).ToUTF8();
    }
    return Vireo::unistring::FromUTF8(out);
}

void Wipe(Vireo::unistring& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0;
    s.str().clear();
    s.str().shrink_to_fit();
}

bool IsLocalHost(const Vireo::unistring& a)
{
    return a == u"*" || a == u"localhost" || a == u"127.0.0.1" || a == u"::1" || a.empty();
}

std::filesystem::path UserFolder()
{
    if (!TNURL::sUserFolder.empty())
        return TNURL::sUserFolder;
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / "Documents" : std::filesystem::path();
}

std::filesystem::path HostedFolder()
{
    if (!TNURL::sHostedFolder.empty())
        return TNURL::sHostedFolder;
    return CTNNovaApp::GetPrimaryFilePath().parent_path();
}

std::filesystem::path PathOf(const Vireo::unistring& name) { return std::filesystem::path(name.ToUTF8()); }

}

bool TNURL::Parse(const Vireo::unistring& text)
{
    m_valid = false;
    m_scheme = m_address = m_port = m_filePath = {};
    WipeCredentials();
    size_t colon = text.find(u"://");
    if (colon == Vireo::unistring::npos || colon == 0)
        return false;
    m_scheme = text.substr(0, colon);
    Vireo::unistring rest = text.substr(colon + 3);
    size_t slash = rest.find(u'/');
    Vireo::unistring authority = slash == Vireo::unistring::npos ? rest : rest.substr(0, slash);
    m_filePath = slash == Vireo::unistring::npos ? Vireo::unistring() : rest.substr(slash + 1);
    if (size_t at = authority.rfind(u'@'); at != Vireo::unistring::npos) {
        Vireo::unistring user = authority.substr(0, at);
        authority = authority.substr(at + 1);
        size_t c = user.find(u':');
        m_account = DecodeUTF8URL(user.substr(0, c));
        if (c != Vireo::unistring::npos)
            m_password = DecodeUTF8URL(user.substr(c + 1));
        Wipe(user);
    }
    if (authority.starts_with(u"[")) {
        size_t close = authority.find(u']');
        if (close == Vireo::unistring::npos)
            return false;
        m_address = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == u':')
            m_port = authority.substr(close + 2);
    } else if (size_t c = authority.rfind(u':');
               c != Vireo::unistring::npos && authority.find(u':') == c && c + 1 < authority.size()) {
        m_address = authority.substr(0, c);
        m_port = authority.substr(c + 1);
    } else {
        m_address = authority;
    }
    m_valid = true;
    return !m_address.empty();
}

bool TNURL::SetWithURLString(const Vireo::unistring& text)
{
    if (!Parse(text)) {
        InsureAddressIsFilledIn();
        if (!IsTNURL())
            return false;
    }
    ExtractQuery(text, m_scriptName, m_scriptParameter, m_variables);
    return true;
}

bool TNURL::IsTNURL() const { return m_valid && Vireo::StringCaseCompare(m_scheme, s_TNProtocol) == 0; }

void TNURL::InsureAddressIsFilledIn()
{
    if (IsTNURL() && m_address.empty())
        m_address = u"*";
}

void TNURL::SetToOpenAsGuest()
{
    InsureAddressIsFilledIn();
    m_account = Vireo::DBUserAccount::sGuestAccountName;
    m_password = Vireo::DBUserAccount::sGuestAccountName;
}

bool TNURL::ExtractQuery(const Vireo::unistring& text, Vireo::unistring& script, Vireo::unistring& parameter,
    Vireo::DBVarMap& variables)
{
    script = {};
    parameter = {};
    variables.Clear();
    size_t q = text.find(u'?');
    if (q == Vireo::unistring::npos)
        return true;
    Vireo::unistring query = text.substr(q + 1);
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find(u'&', start);
        Vireo::unistring item = query.substr(start, amp == Vireo::unistring::npos ? Vireo::unistring::npos : amp - start);
        start = amp == Vireo::unistring::npos ? query.size() + 1 : amp + 1;
        size_t eq = item.find(u'=');
        if (eq == Vireo::unistring::npos || item.find(u'=', eq + 1) != Vireo::unistring::npos)
            continue;
        Vireo::unistring name = DecodeUTF8URL(item.substr(0, eq));
        Vireo::unistring value = DecodeUTF8URL(item.substr(eq + 1));
        if (Vireo::StringCaseCompare(name, u"script") == 0)
            script = value;
        else if (Vireo::StringCaseCompare(name, u"param") == 0)
            parameter = value;
        else if (name.size() >= 2 && name[0] == u'$' && name[1] != u'$')
            variables.SetVariableValue(name, value, true);
    }
    return true;
}

Vireo::unistring TNURL::GetNetworkAddress() const
{
    Vireo::unistring address = m_address;
    if (m_port.empty())
        return address;
    if (address.find(u':') != Vireo::unistring::npos && address.find(u'[') == Vireo::unistring::npos)
        address = Vireo::unistring(u"[") + address + u"]";
    return address + u":" + m_port;
}

Vireo::unistring TNURL::GetFileName() const
{
    Vireo::unistring name = m_filePath.substr(0, m_filePath.find(u'?'));
    name.ReplaceAll(u"+", u" ");
    return DecodeUTF8URL(name);
}

void TNURL::WipeCredentials()
{
    Wipe(m_account);
    Wipe(m_password);
}

Vireo::DBError TNURL::HandleOpen(Origin origin)
{
    if (!IsTNURL()) {
        WipeCredentials();
        return Vireo::DBError(kErrNotProductURL);
    }
    Vireo::unistring name = GetFileName();
    TNAppSession* session = Session();
    std::filesystem::path path;
    if (m_address == u"$" && session) {
        Vireo::DBFileUserPtr user;
        if (!session->FindFileUser(user, name).IsError() && user)
            path = user->GetFile().GetPath();
    } else if (m_address == u"~") {
        // A name only: no folders and no way out of the user's folder.
        if (name.empty() || name.find(u'/') != Vireo::unistring::npos || name.find(u"..") != Vireo::unistring::npos
            || name.find(u'\\') != Vireo::unistring::npos) {
            WipeCredentials();
            return Vireo::DBError(kErrNotProductURL);
        }
        path = UserFolder() / PathOf(name);
    }
    if (path.empty()) {
        if (!IsLocalHost(m_address) || name.empty() || name.find(u"..") != Vireo::unistring::npos) {
            WipeCredentials();
            return Vireo::DBError(kErrNotProductURL);
        }
        path = HostedFolder() / PathOf(name);
    }
    if (origin == kFromOutside) {
        if (!session) {
            WipeCredentials();
            return Vireo::DBError(kErrCancelled);
        }
        session->GetUI().ErrorParamText(name, m_scriptName);
        if (session->GetUI().ConfirmAlert(Vireo::DBError(kConfirmOpenURL)) != 1) {
            WipeCredentials();
            return Vireo::DBError(kErrCancelled);
        }
    }
    Vireo::DBError error(kErrNotProductURL);
    Vireo::TNWindowModel* window
        = CTNNovaApp::OpenDatabaseWindow(path, error, m_account, m_password, false, false, nullptr);
    WipeCredentials();
    if (!window || m_scriptName.empty() || !session)
        return error;
    auto script = window->GetFileUser().GetScriptCatalog().FindScriptByName(m_scriptName);
    if (!script)
        return Vireo::DBError(kErrNoScript);
    Vireo::ScriptRuntimeBase* runtime = session->GetScriptRuntime();
    if (!runtime)
        return Vireo::DBError(kErrNoScript);
    Vireo::ScriptStackElement* element = nullptr;
    // The URL's variables become the called script's locals.
    Vireo::Error e = runtime->CallScript(window, script->GetKey(), m_scriptParameter, 0, false, nullptr, &element,
        false, &m_variables);
    return Vireo::DBError(e);
}
