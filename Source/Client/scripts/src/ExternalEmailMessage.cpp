/*
 * Collects the parts of a mail and turns them into xdg-email arguments: attachments first, then a
 * single mailto address carrying the rest.
 */
#include "scripts/ExternalEmailMessage.h"

#include <algorithm>

// Works on UTF-8 bytes, so one character can give several escapes: "é" is the bytes C3 A9 and
// becomes "%C3%A9". The unsigned loop variable matters, as c >> 4 on a negative char would index
// outside kHex.
std::string ExternalEmailMessage::PercentEncode(const Vireo::unistring& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text.ToUTF8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += char(c);
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

void ExternalEmailMessage::AddRecipient(ERecipient kind, Vireo::unistring name, Vireo::unistring address)
{
    m_recipients.push_back({ kind, std::move(name), std::move(address) });
}

std::vector<std::string> ExternalEmailMessage::CommandLine() const
{
    // Blanks around an address are no part of it; an empty piece names nobody.
    std::string lists[3];
    for (const Recipient& r : m_recipients) {
        const std::u16string& address = r.address.str();
        const size_t first = address.find_first_not_of(u" \t");
        if (first == std::u16string::npos)
            continue;
        const size_t last = address.find_last_not_of(u" \t");
        // The comma between addresses is added after encoding, so it stays a separator, while a
        // comma inside an address becomes "%2C".
        lists[r.kind] += (lists[r.kind].empty() ? "" : ",")
            + PercentEncode(Vireo::unistring(address.substr(first, last - first + 1)));
    }
    std::string query;
    const auto add = [&query](const char* key, const std::string& value) {
        // The first field follows "?", later ones "&": with a copy list and a subject, the result
        // reads "?cc=...&subject=...". Values must arrive encoded, or an "&" in the text would
        // start a new field.
        query += (query.empty() ? "?" : "&") + std::string(key) + "=" + value;
    };
    if (!lists[kCC].empty())
        add("cc", lists[kCC]);
    if (!lists[kBCC].empty())
        add("bcc", lists[kBCC]);
    // The subject stays on one line.
    std::u16string subject = m_subject.str();
    std::replace_if(subject.begin(), subject.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }, u' ');
    if (!subject.empty())
        add("subject", PercentEncode(Vireo::unistring(std::move(subject))));
    if (!m_content.empty())
        add("body", PercentEncode(m_content));
    std::vector<std::string> out;
    for (const std::string& path : m_attachments) {
        out.push_back("--attach");
        out.push_back(path);
    }
    out.push_back("mailto:" + lists[kTo] + query);
    return out;
}
