#include "Trellis/TNImportTranslator.h"

namespace Vireo {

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

}
