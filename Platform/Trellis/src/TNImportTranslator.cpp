/*
 * Holds what import translators can share: reading a whole file within a size limit, wording an
 * error, and passing records on as typed data.
 */
#include "Trellis/TNImportTranslator.h"

#include <fstream>
#include <iterator>

namespace Vireo {

Error TNImportTranslator::ReadSource(const std::filesystem::path& path, size_t maxSize, std::string& bytes)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    // Checked before reading, so an oversized file is never loaded.
    if (size > maxSize)
        return Fail(kBadSource, path, 0, "the file is too large to import");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail(kUnreadable, path, 0, "the file cannot be read");
    return {};
}

Error TNImportTranslator::Fail(int16_t code, const std::filesystem::path& path, int64_t line, const char* what)
{
    std::string text = path.filename().string();
    if (line > 0)
        text += ", line " + std::to_string(line);
    text += ": ";
    text += what;
    m_errorDetail = unistring::FromUTF8(text);
    return Error(code);
}

Error TNImportTranslator::NextRecordData(std::vector<DBData>& values, bool& end)
{
    std::vector<unistring> texts;
    Error e = NextRecord(texts, end);
    // Each value is passed on as text, and an error from NextRecord is returned after whatever
    // values it left are converted.
    values.clear();
    for (unistring& text : texts)
        values.push_back(DBData::Text(std::move(text)));
    return e;
}

}
