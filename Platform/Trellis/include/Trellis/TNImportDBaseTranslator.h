#pragma once

#include "Trellis/TNImportTranslator.h"

#include <string>

namespace Vireo {

// dBASE tables (levels III to 5): the header's fields are the columns, its
// field names the column names; deleted records are passed over. A header
// that does not agree with the file is refused.
class TNImportDBaseTranslator : public TNImportTranslator {
public:
    static constexpr size_t kMaxFileSize = size_t(2) << 30;

    TNImportDBaseTranslator();
    QuadChar GetFileType() const override;
    Error Open(const std::filesystem::path& path) override;
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    void SetFirstRowIsNames(bool) override {}
    int64_t GetProgress() const override { return int64_t(m_record); }
    int64_t GetProgressEnd() const override { return int64_t(m_count); }
    // The character set the header's language byte names, or -1.
    int16_t GetHeaderCharacterSet() const { return m_headerSet; }

private:
    struct Column {
        char type;
        size_t offset;
        size_t length;
    };
    Error ReadHeader();
    unistring Value(const Column& c, std::string_view raw) const;

    std::filesystem::path m_path;
    std::string m_bytes;
    std::vector<Column> m_columns;
    size_t m_headerLength = 0;
    size_t m_recordLength = 0;
    size_t m_count = 0;
    size_t m_record = 0;
    int16_t m_headerSet = -1;
};

}
