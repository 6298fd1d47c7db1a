#pragma once

#include "Plinth/unistring.h"

#include <string>

namespace Vireo {

// A text that holds a secret: its characters are wiped before they are
// freed, and it never grows in place (a growing buffer would leave copies).
class unistringSecure {
public:
    unistringSecure() = default;
    explicit unistringSecure(const unistring& text) : m_s(text.str()) {}
    explicit unistringSecure(std::u16string_view text) : m_s(text) {}
    unistringSecure(const unistringSecure&) = delete;
    unistringSecure& operator=(const unistringSecure&) = delete;
    ~unistringSecure() { Wipe(); }

    void Assign(std::u16string_view text)
    {
        Wipe();
        m_s.assign(text);
    }
    void Wipe();
    bool empty() const { return m_s.empty(); }
    size_t size() const { return m_s.size(); }
    const std::u16string& str() const { return m_s; }
    bool Equals(const unistring& other) const { return m_s == other.str(); }
    // The secret as UTF-8 into a buffer the caller wipes the same way.
    void ToUTF8(std::string& out) const;

private:
    std::u16string m_s;
};

// A secret lent as plain text to a call that takes it so: the copy is
// wiped when the loan ends.
class SecretLoan {
public:
    explicit SecretLoan(const unistringSecure& secret) : m_text(secret.str()) {}
    SecretLoan(const SecretLoan&) = delete;
    SecretLoan& operator=(const SecretLoan&) = delete;
    ~SecretLoan() { m_text.SecureClear(); }
    const unistring& Text() const { return m_text; }

private:
    unistring m_text;
};

// Overwrites a byte buffer so that the compiler cannot drop the writes.
void SecureWipe(std::string& bytes);

}
