#pragma once

#include "Plinth/unistring.h"
#include "Stratum/DBError.h"
#include "Stratum/DBVarMap.h"

#include <cstdint>
#include <filesystem>

// A URL of the product's own scheme:
//   tnp://[account[:password]@]address[:port]/file[?script=..&param=..&$var=..]
// The address "$" names a file already open, "~" a file in the user's
// folder; any other address names a host. Account and password are wiped
// as soon as the open has used them.
class TNURL {
public:
    // The product's scheme, compared without regard to case.
    static const Vireo::unistring s_TNProtocol;
    // The folder of "~" addresses; by default $HOME/Documents.
    static std::filesystem::path sUserFolder;
    // The folder of files hosted here ("*", "localhost", "127.0.0.1" or
    // "::1"); by default the program's folder.
    static std::filesystem::path sHostedFolder;

    // Where the URL came from: a URL from outside (an Apple event, a field
    // link, the open-URL step) opens and runs only after the user confirms.
    enum Origin : bool { kFromInside = false, kFromOutside = true };

    TNURL() = default;
    explicit TNURL(const Vireo::unistring& text) { SetWithURLString(text); }
    ~TNURL() { WipeCredentials(); }
    TNURL(const TNURL&) = delete;
    TNURL& operator=(const TNURL&) = delete;

    bool SetWithURLString(const Vireo::unistring& text);
    bool IsTNURL() const;
    void InsureAddressIsFilledIn();
    void SetToOpenAsGuest();
    static bool ExtractQuery(const Vireo::unistring& text, Vireo::unistring& script, Vireo::unistring& parameter,
        Vireo::DBVarMap& variables);
    // Opens the file and calls its script: 5 (not a product URL or a
    // refused name), 1 (the user did not confirm), 104 (no such script) or
    // the open's error.
    Vireo::DBError HandleOpen(Origin origin = kFromOutside);

    const Vireo::unistring& GetScheme() const { return m_scheme; }
    const Vireo::unistring& GetAddress() const { return m_address; }
    const Vireo::unistring& GetPort() const { return m_port; }
    const Vireo::unistring& GetFilePath() const { return m_filePath; }
    const Vireo::unistring& GetAccount() const { return m_account; }
    const Vireo::unistring& GetPassword() const { return m_password; }
    const Vireo::unistring& GetScriptName() const { return m_scriptName; }
    const Vireo::unistring& GetScriptParameter() const { return m_scriptParameter; }
    const Vireo::DBVarMap& GetVariables() const { return m_variables; }
    // The address with the port appended (IPv6 literals bracketed).
    Vireo::unistring GetNetworkAddress() const;
    // The file path cut at "?", with "+" read as a space.
    Vireo::unistring GetFileName() const;

private:
    bool Parse(const Vireo::unistring& text);
    void WipeCredentials();

    bool m_valid = false;
    Vireo::unistring m_scheme;
    Vireo::unistring m_address;
    Vireo::unistring m_port;
    Vireo::unistring m_filePath;
    Vireo::unistring m_account;
    Vireo::unistring m_password;
    Vireo::unistring m_scriptName;
    Vireo::unistring m_scriptParameter;
    Vireo::DBVarMap m_variables;
};
