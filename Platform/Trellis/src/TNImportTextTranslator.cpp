#include "Trellis/TNImportTextTranslator.h"

#include "Trellis/TNTextCharset.h"
#include "Trellis/TNTranslationData.h"


namespace Vireo {

TNImportTextTranslator::TNImportTextTranslator(QuadChar fileType) : m_type(fileType)
{
    m_firstRowNames = fileType == TNTranslationData::FTMerge;
    m_characterSet = -1;
}

void TNImportTextTranslator::SetFirstRowIsNames(bool names)
{
    m_firstRowNames = m_type == TNTranslationData::FTMerge || names;
}

Error TNImportTextTranslator::Open(const std::filesystem::path& path)
{
    std::string bytes;
    if (Error e = ReadSource(path, kMaxFileSize, bytes))
        return e;
    return OpenBytes(std::move(bytes), path);
}

Error TNImportTextTranslator::OpenBytes(std::string bytes, const std::filesystem::path& name)
{
    m_path = name;
    m_bytes = std::move(bytes);
    if (Error e = Decode())
        return e;
    return RestartFile();
}

Error TNImportTextTranslator::Decode()
{
    // A mark, or NUL bytes, fix the set; otherwise the chosen one wins.
    const bool fixed = TNTextCharset::IsFixedByBytes(m_bytes);
    const int16_t code = !fixed && m_characterSet >= 0 ? m_characterSet
                                                       : TNTextCharset::Detect(m_bytes, TNTextCharset::kWindows);
    if (code == TNTextCharset::kUndecided)
        return Fail(kBadSource, m_path, 0, "the text holds NUL bytes but is no UTF-16 whose byte order shows");
    unistring text;
    size_t bad = 0;
    if (!TNTextCharset::Decode(m_bytes, code, text, bad)) {
        int64_t line = 1;
        for (size_t i = 0; i < bad && i < m_bytes.size(); ++i)
            line += m_bytes[i] == '\n' || (m_bytes[i] == '\r' && (i + 1 >= m_bytes.size() || m_bytes[i + 1] != '\n'));
        return Fail(kBadSource, m_path, line, "the text holds bytes that are not valid in its character set");
    }
    m_taken = code;
    m_text = std::move(text.str());
    return {};
}

bool TNImportTextTranslator::IsCharacterSetFixed() const
{
    return TNTextCharset::IsFixedByBytes(m_bytes);
}

Error TNImportTextTranslator::Reread()
{
    if (Error e = Decode())
        return e;
    return RestartFile();
}

Error TNImportTextTranslator::RestartFile()
{
    m_pos = 0;
    m_nextLine = 1;
    m_line = 0;
    m_columnNames.clear();
    m_columnCount = 0;
    // The column count is that of the widest record.
    std::vector<unistring> values;
    bool end = false;
    bool first = true;
    while (true) {
        if (Error e = ReadRecord(values, end))
            return e;
        if (end)
            break;
        if (first && m_firstRowNames)
            m_columnNames = values;
        first = false;
        m_columnCount = std::max(m_columnCount, values.size());
    }
    m_pos = 0;
    m_nextLine = 1;
    m_line = 0;
    if (m_firstRowNames) {
        bool none = false;
        return ReadRecord(values, none);
    }
    return {};
}

Error TNImportTextTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    return ReadRecord(values, end);
}

Error TNImportTextTranslator::ReadQuoted(std::u16string& value)
{
    // At the opening quote.
    ++m_pos;
    while (true) {
        if (m_pos >= m_text.size())
            return Fail(kBadSource, m_path, m_line, "a quoted value is not closed");
        char16_t c = m_text[m_pos++];
        if (c == u'"') {
            if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                value += u'"';
                ++m_pos;
                continue;
            }
            return {};
        }
        if (c == u'\n' || (c == u'\r' && !(m_pos < m_text.size() && m_text[m_pos] == u'\n')))
            ++m_nextLine;
        value += c == u'\v' ? u'\r' : c;
    }
}

Error TNImportTextTranslator::ReadRecord(std::vector<unistring>& values, bool& end)
{
    values.clear();
    end = m_pos >= m_text.size();
    if (end)
        return {};
    m_line = m_nextLine;
    const bool tab = m_type == TNTranslationData::FTTabSep;
    const char16_t sep = tab ? u'\t' : u',';
    std::u16string value;
    while (true) {
        if (!tab && m_pos < m_text.size() && m_text[m_pos] == u'"' && value.empty()) {
            if (Error e = ReadQuoted(value))
                return e;
            if (m_pos < m_text.size() && m_text[m_pos] != sep && m_text[m_pos] != u'\r' && m_text[m_pos] != u'\n')
                return Fail(kBadSource, m_path, m_line, "a quoted value is followed by other text");
        }
        if (m_pos >= m_text.size()) {
            values.emplace_back(std::move(value));
            return {};
        }
        char16_t c = m_text[m_pos++];
        if (c == sep) {
            values.emplace_back(std::move(value));
            value.clear();
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && m_pos < m_text.size() && m_text[m_pos] == u'\n')
                ++m_pos;
            ++m_nextLine;
            values.emplace_back(std::move(value));
            return {};
        }
        value += c == u'\v' ? u'\r' : c;
    }
}

}
