#pragma once

#include <filesystem>
#include <string>

namespace Vireo {

// The namespace of the records grammar that XML exports write and XML
// imports read: <records table count><fields><field name type/>...</fields>
// <record id><value>text</value>...</record>...</records>.
inline constexpr const char* kTNRecordsNamespace = "urn:tablinum-nova:records";

// Transforms an XML text by an XSLT style sheet file. The sheet may read
// no file and reach no network, neither while it loads (no DTD, no
// entities, no imports) nor while it runs.
enum class TNStyleSheetResult { kDone, kBadStyleSheet, kBadInput };
TNStyleSheetResult TNApplyStyleSheet(const std::filesystem::path& sheet, std::string& bytes);
// The same with the style sheet's own text.
TNStyleSheetResult TNApplyStyleSheetText(const std::string& sheet, std::string& bytes);

// An http or https address (any case).
bool TNIsWebAddress(const std::string& location);
// A typed address without its surrounding blanks when it is one line of an
// http or https address, else empty.
std::string TNTypedWebAddress(std::string text);

// Fetches a style sheet (or an import's source) from an http or https
// address, redirects included; no other scheme is read, and an https
// server's certificate must verify. Nothing is kept past the size limit
// or the time-out.
struct TNFetchLimits {
    size_t maxBytes = size_t(1) << 20;
    long seconds = 30;
};
enum class TNFetchResult { kDone, kRefused, kTooLarge, kTimedOut, kUntrusted, kFailed };
TNFetchResult TNFetchStyleSheet(const std::string& url, std::string& text, const TNFetchLimits& limits = {});

}
