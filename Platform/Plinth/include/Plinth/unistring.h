#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Vireo {

// The support library's string: UTF-16 code units. Every user-visible or
// stored text travels in it.
class unistring {
public:
    using value_type = char16_t;
    static constexpr size_t npos = std::u16string::npos;

    unistring() = default;
    unistring(const char16_t* s) : m_s(s ? s : u"") {}
    unistring(std::u16string s) : m_s(std::move(s)) {}
    unistring(std::u16string_view s) : m_s(s) {}
    unistring(const char16_t* s, size_t n) : m_s(s, n) {}
    unistring(size_t n, char16_t c) : m_s(n, c) {}

    // UTF-8 in and out. Ill-formed input becomes U+FFFD; nothing throws.
    static unistring FromUTF8(std::string_view utf8);
    std::string ToUTF8() const;

    // ASCII only, for literals in code.
    static unistring FromASCII(std::string_view ascii);

    size_t size() const { return m_s.size(); }
    size_t length() const { return m_s.size(); }
    bool empty() const { return m_s.empty(); }
    void clear() { m_s.clear(); }
    // Overwrites the characters before emptying, for passwords.
    void SecureClear()
    {
        volatile char16_t* p = m_s.data();
        for (size_t i = 0; i < m_s.size(); ++i)
            p[i] = 0;
        m_s.clear();
    }
    const char16_t* data() const { return m_s.data(); }
    const char16_t* c_str() const { return m_s.c_str(); }
    char16_t operator[](size_t i) const { return m_s[i]; }
    char16_t& operator[](size_t i) { return m_s[i]; }

    const std::u16string& str() const { return m_s; }
    std::u16string& str() { return m_s; }
    operator std::u16string_view() const { return m_s; }

    unistring substr(size_t pos, size_t n = npos) const { return unistring(m_s.substr(pos, n)); }
    size_t find(std::u16string_view s, size_t pos = 0) const { return m_s.find(s, pos); }
    size_t find(char16_t c, size_t pos = 0) const { return m_s.find(c, pos); }
    size_t rfind(char16_t c, size_t pos = npos) const { return m_s.rfind(c, pos); }
    bool starts_with(std::u16string_view s) const { return std::u16string_view(m_s).starts_with(s); }
    bool ends_with(std::u16string_view s) const { return std::u16string_view(m_s).ends_with(s); }

    unistring& append(std::u16string_view s) { m_s.append(s); return *this; }
    unistring& operator+=(std::u16string_view s) { m_s.append(s); return *this; }
    unistring& operator+=(char16_t c) { m_s.push_back(c); return *this; }
    void push_back(char16_t c) { m_s.push_back(c); }

    auto begin() const { return m_s.begin(); }
    auto end() const { return m_s.end(); }

    friend unistring operator+(const unistring& a, std::u16string_view b) { unistring r(a); r.m_s.append(b); return r; }
    friend bool operator==(const unistring& a, const unistring& b) = default;
    friend auto operator<=>(const unistring& a, const unistring& b) { return a.m_s <=> b.m_s; }
    friend bool operator==(const unistring& a, const char16_t* b) { return a.m_s == b; }

    // Case mapping in the root locale, by full Unicode rules.
    unistring Uppercase() const;
    unistring Lowercase() const;
    // Replaces every occurrence of from by to; answers how many.
    size_t ReplaceAll(std::u16string_view from, std::u16string_view to);
    // Turns CR LF pairs into CR, the engine's paragraph separator.
    void ReduceCRLFtoCR();
    // Readies a resource text for display: drops the mnemonic markers
    // ("&" before a letter; "&&" stands for one "&"). The option is kept
    // for the callers' sake and has no effect yet.
    unistring& CleanupString(int option = 0);

private:
    std::u16string m_s;
};

// Caseless comparison by full case folding: <0, 0 or >0.
int StringCaseCompare(std::u16string_view a, std::u16string_view b);

}

template <>
struct std::hash<Vireo::unistring> {
    size_t operator()(const Vireo::unistring& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};
