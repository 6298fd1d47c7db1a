/*
 * Describes one page load, either an address or a block of data with its MIME type and encoding,
 * and gives a text for it. ForData settles whether the data is readable, and Description relies on
 * that choice.
 */
#include "browse/LoadDescriptor.h"

#include "Stratum/DBResource.h"

#include <algorithm>
#include <cctype>
#include <unicode/utf8.h>

namespace {

// Only text is lowered before comparing, so the suffix must be given in lower case.
bool EndsWithNoCase(const std::string& text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - std::ptrdiff_t(suffix.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// U8_NEXT moves i forward itself and sets c below zero on a malformed sequence. Empty data passes.
bool IsUTF8(const Vireo::WebBytes& bytes)
{
    int32_t i = 0;
    const auto length = int32_t(bytes.size());
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes.data(), i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

}

std::shared_ptr<LoadDescriptor> LoadDescriptor::ForURL(std::string url)
{
    auto d = std::make_shared<LoadDescriptor>();
    d->m_type = kURL;
    d->m_url = std::move(url);
    return d;
}

std::shared_ptr<LoadDescriptor> LoadDescriptor::ForData(Vireo::WebBytes data, std::string mimeType, std::string encoding)
{
    auto d = std::make_shared<LoadDescriptor>();
    // The type must be tested here, before mimeType is moved away below.
    d->m_type = IsReadableMimeType(mimeType) ? kReadableData : kOtherData;
    d->m_data = std::move(data);
    d->m_mimeType = std::move(mimeType);
    d->m_encoding = std::move(encoding);
    return d;
}

bool LoadDescriptor::IsReadableMimeType(const std::string& mimeType)
{
    // The match is at the end: "text/HTML" passes, while "text/html; charset=utf-8" does not.
    for (std::string_view suffix : { "/html", "/text", "/plain", "/rtf", "/richtext", "/svg" }) {
        if (EndsWithNoCase(mimeType, suffix))
            return true;
    }
    return false;
}

std::string LoadDescriptor::Description() const
{
    if (m_type == kURL)
        return m_url;
    if (m_type == kReadableData && IsUTF8(m_data))
        return std::string(m_data.begin(), m_data.end());
    return Vireo::DBResource::GetResourceString(129, 67).ToUTF8();
}
