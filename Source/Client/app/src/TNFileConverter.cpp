/*
 * Chooses where a converted file goes and updates the spelling option stored in files up to
 * version 1200. GetDestinationPath takes the batch folder if there is one, else asks the user, or
 * proposes a path itself when dialogs are off or no session exists.
 */
#include "app/TNFileConverter.h"

#include "app/CFileRecover.h"
#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "framework/XResString.h"
#include "text/SpellManager.h"

#include "Stratum/HBFile.h"

#include <system_error>

namespace {

constexpr int16_t kTextList = 329;
constexpr int16_t kConvertedPattern = 470;
constexpr int16_t kSpellingLine = 2799;
constexpr int16_t kLastSpellingVersion = 1200;
constexpr int16_t kOldSpellingWord = 7, kNewSpellingWord = 8;

}

TNFileConverter::TNFileConverter(std::filesystem::path source, std::filesystem::path dest, AppInterface& app,
    const std::filesystem::path*)
    : DBFileConverter(std::move(source), std::move(dest), &app)
    , m_app(app)
{
}

std::filesystem::path TNFileConverter::ProposeDestination(const std::filesystem::path& source,
    const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path same = folder / source.filename();
    // The source's name is kept only in another folder where it is still free, so neither the
    // source nor a file already there is taken as the destination.
    if (folder != source.parent_path() && !std::filesystem::exists(same, ec))
        return same;
    return CFileRecover::UniqueName(same, kConvertedPattern);
}

bool TNFileConverter::GetDestinationPath(std::filesystem::path& source, std::filesystem::path& dest,
    const std::filesystem::path* batchDestination)
{
    if (batchDestination) {
        dest = ProposeDestination(source, *batchDestination);
        return true;
    }
    TNAppSession* session = nullptr;
    if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp))
        session = app->GetSession();
    if (WithoutDialog::IsActive() || !session) {
        dest = ProposeDestination(source, source.parent_path());
        return true;
    }
    return session->GetUI().AskConversionDestination(source, dest);
}

Vireo::DBError TNFileConverter::ConvertSpellingOption(Vireo::HBFile& file, Vireo::DBLogger* log)
{
    if (log)
        log->Log(XGetResString(kTextList, kSpellingLine).ToUTF8());
    SpellManager settings;
    // Only an option word of exactly 7 is rewritten, to 8; other values and files whose settings
    // cannot be read stay untouched.
    if (settings.Read(file) && settings.GetOptions() == kOldSpellingWord) {
        settings.Options() = kNewSpellingWord;
        settings.Write(file);
    }
    return {};
}

Vireo::DBError TNFileConverter::ConvertAppNodes(Vireo::HBFile& dest)
{
    // A file of version 1200 is still converted; one of 1201 is skipped.
    if (GetStoredVersion() > kLastSpellingVersion)
        return {};
    return ConvertSpellingOption(dest, &m_app.GetLogger());
}
