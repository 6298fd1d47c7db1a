#pragma once

#include "Trellis/TNImportTranslator.h"

namespace Vireo {

// Tab-separated, comma-separated and merge text files. Records end at CR,
// LF or CR LF. Comma and merge values may be quoted ("" is a quote inside);
// a vertical tab is a line break inside a value. A merge
// file's first record always holds the field names.
class TNImportTextTranslator : public TNImportTranslator {
public:
    // Files larger than this are refused.
    static constexpr size_t kMaxFileSize = size_t(2) << 30;

    explicit TNImportTextTranslator(QuadChar fileType);
    QuadChar GetFileType() const override { return m_type; }
    Error Open(const std::filesystem::path& path) override;
    // Reads bytes already in memory (the name is used in errors).
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    Error Reread() override;
    void SetFirstRowIsNames(bool names) override;
    int64_t GetProgress() const override { return int64_t(m_pos); }
    int64_t GetProgressEnd() const override { return int64_t(m_text.size()); }
    // The set the text was read in.
    int16_t GetCharacterSetTaken() const { return m_taken; }
    // A byte-order mark, or UTF-16 shown by its NUL bytes, fixes the set
    // whatever is chosen; other text with NUL bytes is refused.
    bool IsCharacterSetFixed() const;

private:
    Error Decode();
    Error ReadRecord(std::vector<unistring>& values, bool& end);
    Error ReadQuoted(std::u16string& value);

    QuadChar m_type;
    std::filesystem::path m_path;
    std::string m_bytes;
    std::u16string m_text;
    size_t m_pos = 0;
    int64_t m_nextLine = 1;
    int16_t m_taken = -1;
};

}
