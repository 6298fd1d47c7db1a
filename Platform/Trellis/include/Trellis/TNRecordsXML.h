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

}
