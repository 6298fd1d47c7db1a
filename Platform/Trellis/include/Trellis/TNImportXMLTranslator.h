#pragma once

#include "Trellis/TNImportTranslator.h"
#include "Trellis/TNRecordsXML.h"

#include <string>

namespace Vireo {

// A document of the records grammar (Trellis/TNRecordsXML.h), first
// transformed by a style sheet when one is chosen: its fields are the
// columns, named and typed as they say. The document is read without DTD,
// entities or network, within limits of size and depth; one of another
// grammar, or that is not well formed, is refused whole.
class TNImportXMLTranslator : public TNImportTranslator {
public:
    // The XML cannot be read as records: the error detail says why.
    static constexpr int16_t kBadXML = 721;
    static constexpr size_t kMaxFileSize = size_t(512) << 20;
    static constexpr size_t kMaxFields = 10000;
    // The most a source read from the web may hold.
    static constexpr size_t kMaxWebSize = size_t(64) << 20;

    QuadChar GetFileType() const override;
    // The style sheet the source goes through (empty: none).
    void SetStyleSheet(const std::filesystem::path& sheet) { m_styleSheet = sheet; }
    const std::filesystem::path& GetStyleSheet() const { return m_styleSheet; }
    // The source, or the style sheet, read from an http or https address
    // in place of a file (empty: the file). A web style sheet is held to
    // the export's limit for style sheets.
    void SetWebSource(std::string url) { m_webSource = std::move(url); }
    void SetWebStyleSheet(std::string url) { m_webStyleSheet = std::move(url); }
    const std::string& GetWebSource() const { return m_webSource; }
    void SetWebTimeout(long seconds) { m_webSeconds = seconds; }
    void SetWebSourceLimit(size_t bytes) { m_webLimit = bytes; }
    Error Open(const std::filesystem::path& path) override;
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    void SetFirstRowIsNames(bool) override {}
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_records.size()); }
    std::vector<DBDataType> GetColumnTypes() const override { return m_types; }
    // The table the document names.
    unistring GetDataSourceName() const override { return m_table; }

private:
    Error Fetch(const std::string& url, size_t limit, std::string& bytes);

    std::filesystem::path m_path;
    std::filesystem::path m_styleSheet;
    std::string m_webSource;
    std::string m_webStyleSheet;
    long m_webSeconds = 30;
    size_t m_webLimit = kMaxWebSize;
    unistring m_table;
    std::vector<DBDataType> m_types;
    std::vector<std::vector<unistring>> m_records;
    std::vector<int64_t> m_lines;
    size_t m_next = 0;
};

}
