#pragma once

#include "Trellis/TNImportTranslator.h"

#include <fstream>
#include <memory>

struct UConverter;

namespace Vireo {

// Tab-separated, comma-separated and merge text files. Records end at CR,
// LF or CR LF. Comma and merge values may be quoted ("" is a quote inside);
// a vertical tab is a line break inside a value. A merge
// file's first record always holds the field names.
// The file is read and decoded a chunk at a time: memory does not grow
// with the file.
class TNImportTextTranslator : public TNImportTranslator {
public:
    // Files larger than this are refused.
    static constexpr size_t kMaxFileSize = size_t(2) << 30;
    // Bytes read at a time; the first of them (64 KiB at least) show a
    // mark or UTF-16.
    static constexpr size_t kChunkSize = size_t(256) << 10;

    explicit TNImportTextTranslator(QuadChar fileType);
    ~TNImportTextTranslator() override;
    QuadChar GetFileType() const override { return m_type; }
    Error Open(const std::filesystem::path& path) override;
    // Reads bytes already in memory (the name is used in errors).
    Error OpenBytes(std::string bytes, const std::filesystem::path& name);
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    Error Reread() override;
    void SetFirstRowIsNames(bool names) override;
    // In bytes of the source.
    int64_t GetProgress() const override;
    int64_t GetProgressEnd() const override { return int64_t(m_size); }
    // The set the text was read in.
    int16_t GetCharacterSetTaken() const { return m_taken; }
    // A byte-order mark, or UTF-16 shown by its NUL bytes, fixes the set
    // whatever is chosen; other text with NUL bytes is refused.
    bool IsCharacterSetFixed() const { return m_fixed; }
    // The chunk size of translators made after the call (0: kChunkSize).
    static void SetChunkSizeForTesting(size_t bytes);

private:
    struct ConverterCloser {
        void operator()(UConverter* c) const;
    };

    // Chooses the set (detect) and starts reading from the first byte.
    Error Begin(bool detect);
    Error Choose(const std::string& head);
    Error Rewind();
    // Up to m_chunk bytes of the source from where it was left.
    Error ReadChunk(std::string& bytes);
    // Decodes the next chunk onto m_text; false at the end or at an error
    // (kept in m_failed) with no text before it.
    bool DecodeMore();
    // Whether the text has a character at m_pos + ahead.
    bool Have(size_t ahead = 0);
    void CountBreaks(const char16_t* text, size_t size);
    void DecodeFailed(int16_t code, const char* what);
    Error ReadRecord(std::vector<unistring>& values, bool& end);
    Error ReadFields(std::vector<unistring>& values, bool& end);
    Error ReadQuoted(std::u16string& value);
    // The characters from m_pos up to special, a line break or a vertical
    // tab (none: false), taken onto value at once.
    bool TakePlainRun(std::u16string& value, char16_t special);
    // The fields of the widest record into m_columnCount, the values left
    // unmade; the errors are those ReadRecord meets.
    Error CountColumns();

    QuadChar m_type;
    std::filesystem::path m_path;
    // The source: bytes in memory, or the file.
    bool m_inMemory = false;
    std::string m_bytes;
    std::ifstream m_file;
    size_t m_size = 0;
    size_t m_read = 0;
    size_t m_chunk;
    std::unique_ptr<UConverter, ConverterCloser> m_converter;
    bool m_wide = false;
    bool m_flushed = false;
    // Line breaks in the text decoded so far (for the line of a bad byte).
    int64_t m_breaks = 0;
    bool m_lastCR = false;
    Error m_failed;
    // Set when reading needs the text past m_failed's cause.
    bool m_failedReached = false;
    unistring m_failedDetail;
    // The decoded text not yet read; m_pos is the next character.
    std::u16string m_text;
    size_t m_pos = 0;
    // Bytes per character of the last chunk, for the progress.
    double m_bytesPerChar = 1;
    mutable int64_t m_progress = 0;
    int64_t m_nextLine = 1;
    int16_t m_taken = -1;
    bool m_fixed = false;
    // Whether m_columnCount is that of the text in the set taken.
    bool m_counted = false;
    // While the records are counted: a value keeps its first character only.
    bool m_countOnly = false;
    // The value being read, in the buffer of a value read before.
    std::u16string m_value;
};

}
