/*
 * Reads a dBASE table held whole in memory and hands out its records one at a time. OpenBytes
 * stores the bytes, checks the header and field list in ReadHeader and sets the read position to
 * the start. NextRecord then cuts records out of the stored bytes at offsets ReadHeader worked
 * out, so a successful open must come first. Character fields go through the character set
 * decoder, other types through Value, and deleted records are skipped.
 */
#include "Trellis/TNImportDBaseTranslator.h"

#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"


namespace Vireo {

namespace {

// The caller must have checked that at + n lies within b. Bytes 2C 01 give 0x012C, which is 300.
uint32_t Little(std::string_view b, size_t at, size_t n)
{
    uint32_t v = 0;
    // Counts down from the highest byte, so each shift makes room for the next lower one.
    for (size_t i = n; i-- > 0;)
        v = v << 8 | uint8_t(b[at + i]);
    return v;
}

std::string_view Trim(std::string_view v)
{
    // NULs count as padding like spaces; a field of nothing but padding ends up empty.
    while (!v.empty() && (v.front() == ' ' || v.front() == '\0'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0'))
        v.remove_suffix(1);
    return v;
}

// Returns -1 for a byte it does not know, which ReadHeader turns into the DOS set.
int16_t SetOfLanguageByte(uint8_t b)
{
    switch (b) {
    case 0x01:
        return TNTextCharset::kDOS;
    case 0x03:
    case 0x57:
        return TNTextCharset::kWindows;
    case 0x13:
    case 0x7B:
        return TNTextCharset::kShiftJIS;
    default:
        return -1;
    }
}

}

TNImportDBaseTranslator::TNImportDBaseTranslator() { m_firstRowNames = true; }

QuadChar TNImportDBaseTranslator::GetFileType() const { return TNTranslationData::FTDBase; }

Error TNImportDBaseTranslator::Open(const std::filesystem::path& path)
{
    std::string bytes;
    if (Error e = ReadSource(path, kMaxFileSize, bytes))
        return e;
    return OpenBytes(std::move(bytes), path);
}

Error TNImportDBaseTranslator::OpenBytes(std::string bytes, const std::filesystem::path& name)
{
    m_path = name;
    m_bytes = std::move(bytes);
    if (Error e = ReadHeader())
        return e;
    return RestartFile();
}

Error TNImportDBaseTranslator::ReadHeader()
{
    m_columns.clear();
    m_columnNames.clear();
    std::string_view b = m_bytes;
    // 32 bytes of fixed header and at least one more; the fixed reads below rely on this.
    if (b.size() < 33)
        return Fail(kBadSource, m_path, 0, "the file is too short for a dBASE table");
    uint8_t level = uint8_t(b[0]) & 0x07;
    if (level < 3 || level > 5)
        return Fail(kBadSource, m_path, 0, "the file is not a dBASE table");
    m_count = Little(b, 4, 4);
    m_headerLength = Little(b, 8, 2);
    m_recordLength = Little(b, 10, 2);
    m_headerSet = SetOfLanguageByte(uint8_t(b[29]));
    if (m_headerLength > b.size() || m_headerLength < 33 || m_recordLength < 1)
        return Fail(kBadSource, m_path, 0, "the dBASE header gives a wrong header length");
    // Fields start at 1 because byte 0 of a record is its deletion mark.
    size_t offset = 1;
    for (size_t at = 32; at + 32 <= m_headerLength && b[at] != '\x0D'; at += 32) {
        std::string_view field = b.substr(at, 32);
        std::string_view name = field.substr(0, 11);
        name = name.substr(0, name.find('\0'));
        Column c { field[11], offset, uint8_t(field[16]) };
        // Lengths above 255 spill into the next byte: 0x2C and 0x01 make 300.
        if (c.type == 'C')
            c.length |= size_t(uint8_t(field[17])) << 8; // long character fields
        offset += c.length;
        m_columns.push_back(c);
        m_columnNames.push_back(unistring::FromUTF8(std::string(Trim(name))));
    }
    if (m_columns.empty())
        return Fail(kBadSource, m_path, 0, "the dBASE table has no fields");
    // NextRecord cuts fields by offset and length without checks of its own, so the fields must
    // fill the record exactly.
    if (offset != m_recordLength)
        return Fail(kBadSource, m_path, 0, "the dBASE header's record length does not match its fields");
    // The records run to the end marker or the end of the file, whatever
    // count the header gives: some writers leave it short.
    const std::string_view records = b.substr(m_headerLength);
    size_t held = 0;
    // Counts whole records, stopping early at one that starts with the end marker 0x1A.
    while ((held + 1) * m_recordLength <= records.size() && records[held * m_recordLength] != '\x1A')
        ++held;
    const std::string_view tail = records.substr(held * m_recordLength);
    if (m_count > held)
        return Fail(kBadSource, m_path, 0, "the dBASE table is shorter than its header says");
    // Leftover bytes that begin like a record mean a cut file; other trailing bytes are ignored.
    if (!tail.empty() && (tail[0] == ' ' || tail[0] == '*'))
        return Fail(kBadSource, m_path, 0, "the dBASE table ends inside a record");
    m_count = held;
    m_columnCount = m_columns.size();
    // A character set chosen beforehand wins over the header's.
    if (m_characterSet < 0)
        m_characterSet = m_headerSet >= 0 ? m_headerSet : int16_t(TNTextCharset::kDOS);
    return {};
}

Error TNImportDBaseTranslator::RestartFile()
{
    m_record = 0;
    m_line = 0;
    return {};
}

unistring TNImportDBaseTranslator::Value(const Column& c, std::string_view raw) const
{
    std::string_view v = Trim(raw);
    switch (c.type) {
    case 'D':
        // "20240301" becomes "3/1/2024"; stoi drops the leading zeros. Text that is not eight
        // digits is passed on unchanged.
        if (v.size() == 8) {
            auto num = [&](size_t at, size_t n) { return std::to_string(std::stoi(std::string(v.substr(at, n)))); };
            if (v.find_first_not_of("0123456789") == std::string_view::npos)
                return unistring::FromUTF8(num(4, 2) + "/" + num(6, 2) + "/" + num(0, 4));
        }
        return unistring::FromUTF8(std::string(v));
    case 'L':
        if (v == "T" || v == "t" || v == "Y" || v == "y")
            return u"1";
        if (v == "F" || v == "f" || v == "N" || v == "n")
            return u"0";
        // An undecided value such as "?" becomes empty, not false.
        return {};
    case 'M':
    case 'B':
    case 'G':
        return {}; // memo blocks live in a file of their own
    default:
        break;
    }
    return unistring::FromUTF8(std::string(v));
}

Error TNImportDBaseTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    values.clear();
    while (m_record < m_count) {
        std::string_view rec = std::string_view(m_bytes).substr(m_headerLength + m_record * m_recordLength, m_recordLength);
        // Advanced before the checks, so m_line counts from 1 and deleted records keep their
        // numbers in error messages.
        ++m_record;
        m_line = int64_t(m_record);
        if (rec[0] == '*')
            continue;
        if (rec[0] != ' ')
            return Fail(kBadSource, m_path, m_line, "a record of the dBASE table is damaged");
        for (const Column& c : m_columns) {
            std::string_view raw = rec.substr(c.offset, c.length);
            if (c.type == 'C') {
                unistring text;
                size_t bad = 0;
                if (!TNTextCharset::Decode(std::string(Trim(raw)), m_characterSet, text, bad))
                    return Fail(kBadSource, m_path, m_line,
                        "the text holds bytes that are not valid in its character set");
                values.push_back(std::move(text));
            } else {
                // Numbers, dates and logicals need no character set, so they bypass the decoder.
                values.push_back(Value(c, raw));
            }
        }
        end = false;
        return {};
    }
    // Reached after the last record, or when the remaining ones are all deleted; values is empty
    // then.
    end = true;
    return {};
}

}
