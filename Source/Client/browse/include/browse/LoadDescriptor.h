#pragma once

#include "WebKit/WebViewTypes.h"

#include <cstdint>
#include <memory>
#include <string>

// One request for a web view: a URL, or content with its MIME type.
class LoadDescriptor {
public:
    enum Type : int16_t { kURL = 1, kReadableData = 2, kOtherData = 3 };

    static std::shared_ptr<LoadDescriptor> ForURL(std::string url);
    static std::shared_ptr<LoadDescriptor> ForData(Vireo::WebBytes data, std::string mimeType, std::string encoding);
    // Text types: those ending in /html, /text, /plain, /rtf, /richtext or /svg.
    static bool IsReadableMimeType(const std::string& mimeType);

    Type GetType() const { return m_type; }
    const std::string& GetURL() const { return m_url; }
    const Vireo::WebBytes& GetData() const { return m_data; }
    const std::string& GetMimeType() const { return m_mimeType; }
    const std::string& GetEncoding() const { return m_encoding; }
    // The URL; readable content as UTF-8; otherwise (or for text that is not
    // UTF-8) the fallback text.
    std::string Description() const;

private:
    Type m_type = kURL;
    std::string m_url;
    Vireo::WebBytes m_data;
    std::string m_mimeType;
    std::string m_encoding;
};
