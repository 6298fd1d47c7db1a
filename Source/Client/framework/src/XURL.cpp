#include "framework/XURL.h"

#include "framework/CocoaBridge.h"
#include "framework/XResString.h"
#include "framework/XRunProgram.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace {

struct ServiceEntry {
    std::u16string_view prefix;
    uint16_t service;
};

// Compared in this order: "mailto://" must come before "mailto:".
constexpr ServiceEntry sServiceTable[] = {
    { u"ftp://", kXURLServiceFTP },
    { u"http://", kXURLServiceWeb },
    { u"https://", kXURLServiceWeb },
    { u"gopher://", kXURLServiceGopher },
    { u"shttp://", kXURLServiceWeb },
    { u"file://", kXURLServiceFile },
    { u"mailto://", kXURLServiceMail },
    { u"mailto:", kXURLServiceMail },
    { u"news://", kXURLServiceNews },
    { u"nntp://", kXURLServiceNNTP },
    { u"telnet://", kXURLServiceTelnet },
    { u"ldap://", kXURLServiceLDAP },
    { u"ldaps://", kXURLServiceLDAP },
};

constexpr int16_t kAlertList = 329;
constexpr int16_t kConfirmTitle = 3160;
constexpr int16_t kConfirmMessage = 3161;
constexpr int16_t kConfirmOpen = 3162;
constexpr int16_t kConfirmCancel = 3163;

std::string& Opener()
{
    static std::string opener = "xdg-open";
    return opener;
}

// Space, line and paragraph separators and the controls tab ... return.
bool IsDelimiter(char16_t c)
{
    if (c >= 0x09 && c <= 0x0D)
        return true;
    switch (c) {
    case 0x20: case 0xA0: case 0x1680: case 0x202F: case 0x205F: case 0x3000: case 0x2028: case 0x2029:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool HasPrefix(std::u16string_view s, std::u16string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != prefix[i])
            return false;
    }
    return true;
}

// The schemes opened without asking.
bool OpensDirectly(std::u16string_view address)
{
    return HasPrefix(address, u"http://") || HasPrefix(address, u"https://") || HasPrefix(address, u"mailto:");
}

bool IsLegalEscapedChar(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("-_.~!*'();:@&=+$,/?%#[]").find(char(c)) != std::string_view::npos;
}

bool UserConfirms(const Vireo::unistring& address)
{
    Vireo::unistring title = XGetResString(kAlertList, kConfirmTitle);
    Vireo::unistring message = XGetResString(kAlertList, kConfirmMessage);
    message.ReplaceAll(u"\u007F0", address.str());
    Vireo::unistring open = XGetResString(kAlertList, kConfirmOpen);
    Vireo::unistring cancel = XGetResString(kAlertList, kConfirmCancel);
    const Vireo::unistring* buttons[] = { &open, &cancel };
    return CocoaStandardAlert(0, title, message, nullptr, buttons, nullptr, 2) == 1;
}

} // namespace

bool XFindURL(Vireo::unistring& address, const Vireo::TextBuffer& text, uint32_t selStart, uint32_t selEnd)
{
    uint32_t length = text.Length();
    uint32_t start = std::min(selStart, length), end = std::min(selEnd, length);
    if (start == end) {
        while (start > 0 && !IsDelimiter(text.At(start - 1)) && text.At(start - 1) != u'<')
            --start;
        while (end < length && !IsDelimiter(text.At(end)) && text.At(end) != u'>')
            ++end;
    }
    while (start < end && IsDelimiter(text.At(start)))
        ++start;
    while (end > 0 && IsDelimiter(text.At(end - 1)))
        --end;
    if (end == 0 || start >= end)
        return false;

    address = Vireo::unistring(std::u16string(text.DataAt(start), end - start));
    uint16_t service = 0, port = 0;
    Vireo::unistring host, path;
    return XParseURL(service, host, path, port, address);
}

bool XParseURL(uint16_t& service, Vireo::unistring& host, Vireo::unistring& path, uint16_t& port,
    const Vireo::unistring& address)
{
    service = kXURLServiceNone;
    std::u16string_view s = address.str();
    size_t prefixLength = 0;
    for (const ServiceEntry& entry : sServiceTable) {
        if (HasPrefix(s, entry.prefix)) {
            service = entry.service;
            prefixLength = entry.prefix.size();
            break;
        }
    }
    if (service == kXURLServiceNone)
        return false;

    std::u16string_view rest = s.substr(prefixLength);
    port = 0;
    if (service == kXURLServiceFile) {
        host = Vireo::unistring();
        path = Vireo::unistring(std::u16string(rest));
        return true;
    }
    size_t slash = rest.find(u'/');
    std::u16string_view hostPart = slash == std::u16string_view::npos ? rest : rest.substr(0, slash);
    path = Vireo::unistring(slash == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(slash)));
    size_t colon = hostPart.rfind(u':');
    if (colon != std::u16string_view::npos) {
        uint32_t value = 0;
        for (size_t i = colon + 1; i < hostPart.size() && hostPart[i] >= u'0' && hostPart[i] <= u'9'; ++i)
            value = value * 10 + uint32_t(hostPart[i] - u'0');
        port = uint16_t(value);
        hostPart = hostPart.substr(0, colon);
    }
    host = Vireo::unistring(std::u16string(hostPart));
    return true;
}

bool XURLMac_AlreadyHasPercentEncoding(const std::string& utf8)
{
    if (utf8.find('%') == std::string::npos)
        return false;
    for (unsigned char c : utf8) {
        if (!IsLegalEscapedChar(c))
            return false;
    }
    return true;
}

std::string XURLAddPercentEscapes(const std::string& utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (unsigned char c : utf8) {
        if (c != '%' && IsLegalEscapedChar(c)) {
            out.push_back(char(c));
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

int16_t XSendURL(const Vireo::unistring& address)
{
    if (address.empty())
        return -1;
    std::string utf8 = address.ToUTF8();
    if (utf8.empty() || utf8.find('\0') != std::string::npos)
        return -1;
    std::string url = XURLMac_AlreadyHasPercentEncoding(utf8) ? utf8 : XURLAddPercentEscapes(utf8);
    if (!OpensDirectly(address.str()) && !UserConfirms(address))
        return kXURLUserCanceled;
    return XURLRunOpener(url);
}

namespace {

int16_t RunWaiting(const std::string& program, const std::vector<std::string>& arguments)
{
    return XRunProgram(program, arguments) ? 0 : kXURLOpenerFailed;
}

}

int16_t XURLRunOpener(const std::string& url)
{
    return RunWaiting(Opener(), { url });
}

int16_t XURLRunMailer(const std::string& attachment)
{
    std::error_code error;
    if (attachment.empty() || !std::filesystem::is_regular_file(attachment, error))
        return -1;
    // The mail program stays open while the user writes: it is not waited for.
    return XStartProgram("xdg-email", { "--attach", attachment }) ? 0 : kXURLOpenerFailed;
}

void XURLSetOpener(std::string program)
{
    Opener() = std::move(program);
}

const std::string& XURLGetOpener()
{
    return Opener();
}
