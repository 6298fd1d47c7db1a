#include "app/CFileRecover.h"

#include "app/CTNNovaApp.h"

#include "Plinth/Task.h"
#include "dialogs/NamingHelpers.h"
#include "dialogs/TNTaskHandler.h"
#include "files/OpenMgr.h"
#include "framework/CocoaBridge.h"
#include "framework/XResString.h"

#include "Stratum/DBDamagedFile.h"
#include "Stratum/DBError.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBFile.h"
#include "Stratum/HBAbstractKey.h"
#include "Stratum/HBFile.h"
#include "Stratum/HRecoverStats.h"
#include "Stratum/RecoverInfo.h"
#include "Trellis/TNSolutionStore.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

CFileRecover::Summary CFileRecover::sLastSummary;

namespace {

constexpr int32_t kRecoverTask = 170;
constexpr int16_t kLogList = 151;
constexpr int16_t kTextList = 329;
constexpr int16_t kRecoveredPattern = 468;
constexpr int16_t kDamagedPattern = 471;
constexpr uint16_t kChooseDamaged = OpenMgr::kDamagedFile | OpenMgr::kOnlyOwnFiles | OpenMgr::kHideOtherFiles;
constexpr uint32_t kRecoverDialogDelay = 0;
constexpr uint32_t kNormalDialogDelay = 2;

// The files SQLite keeps beside a database: they belong to its name.
constexpr const char* kSideFiles[] = { "-wal", "-shm", "-journal" };

std::filesystem::path Side(const std::filesystem::path& path, const char* suffix)
{
    std::filesystem::path side = path;
    side += suffix;
    return side;
}

bool Taken(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return true;
    for (const char* suffix : kSideFiles)
        if (std::filesystem::exists(Side(path, suffix), ec))
            return true;
    return false;
}

bool MoveOne(const std::filesystem::path& path, const std::filesystem::path& name)
{
    return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
}

Vireo::unistring Name(const std::filesystem::path& path)
{
    return Vireo::unistring::FromUTF8(path.filename().string());
}

Vireo::unistring Number(uint64_t n)
{
    return Vireo::unistring::FromUTF8(std::to_string(n));
}

TNError FileError(int16_t code, const std::filesystem::path& path, int16_t nested = 0)
{
    return Vireo::DBFileError::Make(code, Vireo::DBFileError(nested, Vireo::unistring::FromUTF8(path.string())));
}

bool IsFileError(const Vireo::Error& e)
{
    Vireo::DBFileError info;
    return Vireo::DBFileError::Retrieve(e, info);
}

uint64_t Problems(const Vireo::HRecoverStats& s)
{
    return uint64_t(s.s[0]) + s.s[1] + s.s[2] + s.s[3] + s.s[7];
}

void ShowSummary(const Vireo::HRecoverStats& s, const Vireo::RecoverInfo& info, uint64_t mended, const std::filesystem::path& logPath)
{
    auto text = [](int16_t index, std::initializer_list<Vireo::unistring> params) {
        Vireo::unistring t = XGetResString(kTextList, index);
        int at = 0;
        for (const Vireo::unistring& p : params)
            t = Vireo::DBResource::SetParamText(t, p, at++);
        return t;
    };
    const uint64_t problems = Problems(s);
    const bool found = problems || mended || s.s[8] || info.c1 || info.c2 || info.c3 || info.c4;
    Vireo::unistring body = text(863, { Number(s.s[5]), Number(problems) });
    if (s.s[7])
        body += text(865, { Number(s.s[7]) });
    if (s.s[8])
        body += text(867, { Number(s.s[8]) });
    if (mended)
        body += text(864, { Number(mended) });
    body += text(866, { Number(info.c1 + info.c2 + info.c3) });
    body += text(868, { Number(info.c4) });
    body += text(870, {});
    CFileRecover::sLastSummary = { found ? 2 : 1, text(found ? 861 : 857, {}) + body };
    const Vireo::unistring ok = XGetResString(kTextList, 903);
    const Vireo::unistring openLog = XGetResString(kTextList, 871);
    const Vireo::unistring* buttons[] = { &ok, &openLog };
    const Vireo::unistring title = XGetResString(kTextList, 872);
    if (CocoaStandardAlert(found ? 2 : 1, title, CFileRecover::sLastSummary.text, nullptr, buttons, nullptr, 2) == 2)
        TNTaskHandler::OpenLogFile(logPath.string());
}

}

std::filesystem::path CFileRecover::UniqueName(const std::filesystem::path& path, int16_t pattern)
{
    std::filesystem::path candidate = path;
    MakeDupFileName(candidate, kTextList, pattern, Taken);
    return candidate;
}

TNError CFileRecover::MapError(const Vireo::Error& error, const std::filesystem::path& path)
{
    const int16_t code = error.Code();
    int16_t to = 0;
    switch (code) {
    case 805: case 824:
        to = 807;
        break;
    case 20402: case 20404: case 20406: case 20407:
        to = 300;
        break;
    case 20302: case 20403: case 20405: case 20410:
        to = 100;
        break;
    case 20414:
        return FileError(802, path, code);
    default:
        return error;
    }
    return Vireo::DBFileError::Make(to, Vireo::DBFileError(0, Vireo::unistring::FromUTF8(path.string()), Name(path)));
}

bool CFileRecover::RenameFile(const std::filesystem::path& path, const std::filesystem::path& name)
{
    // Never over a file that is there, nor beside a log SQLite would take
    // for the moved file's; the file's own log moves with it.
    if (Taken(name) || !MoveOne(path, name))
        return false;
    std::vector<const char*> moved;
    std::error_code ec;
    for (const char* suffix : kSideFiles) {
        if (!std::filesystem::exists(Side(path, suffix), ec))
            continue;
        if (!MoveOne(Side(path, suffix), Side(name, suffix))) {
            for (const char* back : moved)
                MoveOne(Side(name, back), Side(path, back));
            MoveOne(name, path);
            return false;
        }
        moved.push_back(suffix);
    }
    return true;
}

void CFileRecover::ReportRecoveryStats(const Vireo::HRecoverStats& s, Vireo::RecoverInfo& info, uint64_t mended)
{
    Vireo::DBLogger& log = info.GetLogger();
    const uint32_t checks = info.options & 0x3, indexChecks = info.options & 0xFE8;
    const bool copyMode = info.options & Vireo::RecoverInfo::kCopyModes;
    const uint64_t total = copyMode ? 0 : Problems(s);
    const bool checkFound = checks && (info.c1 || info.c2 || info.c3 || info.c4);
    if (total || checkFound || mended || s.s[8]) {
        log.Log(kLogList, 129, 8495);
        if (copyMode || !checks || !indexChecks)
            log.Log(kLogList, 130);
    } else if (copyMode || !checks || !indexChecks) {
        log.Log(kLogList, 131);
        log.Log(kLogList, 130);
    } else {
        log.Log(kLogList, 132);
        log.Log(kLogList, 133);
    }
    if (!copyMode) {
        if (s.s[5] == s.s[6])
            log.Log(kLogList, 134, 0, { Number(s.s[5]), Number(total) });
        else
            log.Log(kLogList, 135, 0, { Number(s.s[5]), Number(s.s[6]), Number(total) });
        if (total) {
            for (int i = 0; i < 4; ++i)
                log.Log(kLogList, int16_t(136 + i), 0, { Number(s.s[i]) });
            log.Log(kLogList, 149, 0, { Number(s.s[7]) });
        }
        if (s.s[8])
            log.Log(kLogList, 150, 0, { Number(s.s[8]) });
        if (s.s[4])
            log.Log(kLogList, 140, 0, { Number(s.s[4]) });
    }
    if (checks) {
        if (checkFound) {
            log.Log(kLogList, 142);
            log.Log(kLogList, 143, 0, { Number(info.c3) });
            log.Log(kLogList, 144, 0, { Number(info.c2) });
            log.Log(kLogList, 145, 0, { Number(info.c1) });
        } else {
            log.Log(kLogList, 141);
        }
    }
    if (indexChecks)
        log.Log(kLogList, 146, 0, { Number(info.c4) });
    log.Log(kLogList, 147, 0, { Number(info.recoveredSize) });
}

TNError CFileRecover::Recover(const std::optional<ScriptRequest>& script)
{
    TNTaskHandler& handler = TNTaskHandler::GetDefaultHandler();
    Vireo::Task task(&handler, kRecoverTask, true);
    TNError result;
    std::filesystem::path damaged;
    bool chosen = false;
    std::error_code ec;
    if (script && !script->files.empty()) {
        auto found = std::find_if(script->files.begin(), script->files.end(),
            [&](const std::filesystem::path& p) { return std::filesystem::is_regular_file(p, ec); });
        if (found != script->files.end()) {
            damaged = *found;
            chosen = true;
        } else {
            damaged = script->files.front();
            result = TNError(int16_t(100));
        }
    }
    if (!chosen) {
        if (script && script->withoutDialog) {
            result = TNError(int16_t(100));
        } else {
            Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
            bool created = false;
            std::filesystem::path path = damaged.empty() ? damaged : damaged.parent_path();
            if (OpenMgr::AskOpenFilePath(path, type, created, kChooseDamaged, 0, {})) {
                damaged = path;
                chosen = true;
                result = {};
            } else {
                result = TNError(int16_t(1));
            }
        }
    }
    std::filesystem::path recovered;
    if (chosen) {
        recovered = UniqueName(damaged, kRecoveredPattern);
        if (recovered == damaged) {
            result = TNError(int16_t(800));
        } else {
            const int fd = open(recovered.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0)
                result = FileError(800, recovered, int16_t(Vireo::DBErr::kDiskIO));
            else
                close(fd);
        }
    }
    if (chosen && !result) {
        handler.SetDialogDelay(kRecoverDialogDelay);
        const Vireo::unistring damagedName = Name(damaged);
        task.Begin(&damagedName);
        const std::filesystem::path logPath = recovered.parent_path() / Vireo::DBResource::GetResourceString(kLogList, 0).ToUTF8();
        Vireo::RecoverInfo info(logPath, false);
        TNTaskHandler::SetLogFilePath(logPath.string());
        Vireo::DBLogger& log = info.GetLogger();
        log.SetCheckedFileName(damagedName);
        log.Log(kLogList, 3, 0, { damagedName });
        log.Flush();
        log.Log(kLogList, 10);
        Vireo::HRecoverStats stats;
        size_t mended = 0;
        auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
        if (app)
            app->EnableLocalKeyCache(true);
        const Vireo::DBError engine = Vireo::DBDamagedFile(damaged).Recover(recovered, stats, info);
        if (app)
            app->DisableAndClearLocalKeyCache();
        switch (engine.Code()) {
        case 0:
            log.Log(kLogList, 11);
            break;
        case 1: case 20407: case 20414:
            break;
        case 412: case 807:
            log.Log(kLogList, 13, engine.Code());
            break;
        default:
            log.Log(kLogList, 12, engine.Code());
            break;
        }
        if (engine) {
            result = MapError(engine, damaged);
        } else if (!task.Continue()) {
            result = TNError(int16_t(1));
        } else {
            // The new file must open as a file of this program, with the
            // layouts, scripts and menus it could keep.
            Vireo::RefCountedObjPtr<Vireo::DBFile> file;
            Vireo::DBError open = Vireo::DBFile::Open(recovered, Vireo::HBFile::kReadWrite, file);
            if (!open) {
                log.Log(kLogList, 20);
                open = Vireo::TNSolutionStore::Repair(*file, mended);
                if (mended)
                    log.Log(kLogList, 21, 0, { Number(mended) });
                // A recovered file is no copy of a hosted file.
                std::vector<uint8_t> tag;
                if (!open && !file->GetHBFile().Get(Vireo::KStatus + Vireo::KHostedTag, tag) && !tag.empty())
                    open = file->GetHBFile().Put(Vireo::KStatus + Vireo::KHostedTag, {});
                file.reset();
            }
            if (open) {
                result = MapError(open, recovered);
            } else {
                info.recoveredSize = std::filesystem::file_size(recovered, ec);
                ReportRecoveryStats(stats, info, mended);
                log.Log(kLogList, 4, 0, { Name(recovered) });
            }
        }
        if (result) {
            std::filesystem::remove(recovered, ec);
            if (result.Code() == Vireo::DBErr::kCancelled)
                log.Log(kLogList, 5, 1, { damagedName });
            else
                log.Log(kLogList, 6, result.Code(), { damagedName });
        } else {
            // The recovered file takes the damaged file's name only once
            // that is free; a failure keeps both files where they are.
            const std::filesystem::path aside = UniqueName(damaged, kDamagedPattern);
            if (!RenameFile(damaged, aside)) {
                result = FileError(800, damaged);
            } else if (!RenameFile(recovered, damaged)) {
                RenameFile(aside, damaged);
                result = FileError(800, damaged);
            }
            if (result)
                log.Log(kLogList, 6, result.Code(), { damagedName });
            else
                log.Log(kLogList, 148, 0, { Name(aside) });
        }
        task.End();
        handler.SetDialogDelay(kNormalDialogDelay);
        if (!result && !(script && script->withoutDialog)) {
            log.Flush();
            ShowSummary(stats, info, mended, logPath);
        }
        TNTaskHandler::ClearLogFilePath();
    }
    if (result.Code() == Vireo::DBErr::kCancelled)
        if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp))
            app->SetLaunchRecovery(false);
    if (result && !IsFileError(result))
        result = FileError(result.Code(), damaged);
    return result;
}
