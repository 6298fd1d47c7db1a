#include "scripts/ExternalEmailMessage.h"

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
    std::string lists[3];
    bool any[3] = {};
    for (const Recipient& r : m_recipients) {
        lists[r.kind] += (any[r.kind] ? "," : "") + PercentEncode(r.address);
        any[r.kind] = true;
    }
    std::string query;
    const auto add = [&query](const char* key, const std::string& value) {
        query += (query.empty() ? "?" : "&") + std::string(key) + "=" + value;
    };
    if (any[kCC])
        add("cc", lists[kCC]);
    if (any[kBCC])
        add("bcc", lists[kBCC]);
    if (!m_subject.empty())
        add("subject", PercentEncode(m_subject));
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
