/*
 * Appends time-stamped, tab-separated lines to a log file. The file-name method and the
 * numbered-message overload each build a string and hand it to Log(line), the one place that
 * writes to the stream.
 */
#include "Stratum/DBLogger.h"

#include "Stratum/DBResource.h"

#include <ctime>

namespace Vireo {

DBLogger::DBLogger(std::filesystem::path path, bool truncate)
    : m_path(std::move(path)), m_out(m_path, truncate ? std::ios::trunc : std::ios::app)
{
}

void DBLogger::SetCheckedFileName(const unistring& name) { Log("File: " + name.ToUTF8()); }

void DBLogger::Log(const std::string& line)
{
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    m_out << stamp << '\t' << line << '\n';
    // Flushed after each line, so a crash later on does not lose lines still held in the stream's
    // buffer.
    m_out.flush();
}

void DBLogger::Log(int16_t list, int16_t index, int32_t code, std::initializer_list<unistring> params)
{
    unistring text = DBResource::GetResourceString(list, index);
    int at = 0;
    for (const unistring& p : params)
        text = DBResource::SetParamText(text, p, at++);
    Log(std::to_string(code) + '\t' + text.ToUTF8());
}

}
