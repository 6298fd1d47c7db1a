#include "Trellis/ItemImportEventLogger.h"

#include "Stratum/DBFile.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBResource.h"

#include <chrono>
#include <ctime>
#include <string>

namespace Vireo {

namespace {

constexpr int16_t kStrings = 329;
constexpr int16_t kErrorLine = 1227, kImportedAsLine = 1228;

// One line an event whatever the names hold.
std::string OneLine(const unistring& text)
{
    std::string out = text.ToUTF8();
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return out;
}

std::string Now()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    localtime_r(&t, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}

ItemImportEventLogger::ItemImportEventLogger(const DBFileUser& file)
    : m_path(LogPathFor(file)), m_names { file.GetName() }
{
}

ItemImportEventLogger::~ItemImportEventLogger() { Flush(); }

std::filesystem::path ItemImportEventLogger::LogPathFor(const DBFileUser& file)
{
    std::error_code ec;
    std::filesystem::path folder = file.IsRemote() || file.GetFile().GetPath().empty()
        ? std::filesystem::temp_directory_path(ec)
        : file.GetFile().GetPath().parent_path();
    return folder / "Import.log";
}

void ItemImportEventLogger::SetItemName(const unistring& name) { m_names.assign(1, name); }

void ItemImportEventLogger::PushItemName(const unistring& name) { m_names.push_back(name); }

void ItemImportEventLogger::PopItemName()
{
    if (m_names.size() > 1)
        m_names.pop_back();
}

const unistring& ItemImportEventLogger::GetItemName() const { return m_names.back(); }

void ItemImportEventLogger::LogMessage(int16_t strID, const unistring& param)
{
    WriteLine(DBResource::SetParamText(kStrings, strID, 1, param));
}

void ItemImportEventLogger::LogText(const unistring& text) { WriteLine(text); }

void ItemImportEventLogger::LogError(const Error& error, const unistring& detail)
{
    ++m_errors;
    unistring text = DBResource::SetParamText(kStrings, kErrorLine, 1,
        unistring::FromUTF8(std::to_string(error.Code())), detail);
    WriteLine(text);
}

void ItemImportEventLogger::LogItemImportedAs(const unistring& name, const unistring& newName)
{
    ++m_renamed;
    WriteLine(DBResource::SetParamText(kStrings, kImportedAsLine, 1, name, newName));
}

void ItemImportEventLogger::WriteLine(const unistring& text)
{
    if (!m_out.is_open()) {
        m_out.open(m_path, std::ios::app);
        if (!m_out)
            return;
    }
    m_out << Now() << '\t' << OneLine(m_names.front()) << '\t' << (m_names.size() > 1 ? OneLine(m_names.back()) : "")
          << '\t' << OneLine(text) << '\n';
}

void ItemImportEventLogger::Flush()
{
    if (m_out.is_open())
        m_out.flush();
}

}
