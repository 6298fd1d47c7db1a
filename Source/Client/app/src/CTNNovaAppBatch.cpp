/*
 * Opens files in batches that run in two passes. BatchOpenBegin pushes a level, BatchOpenNextFile
 * sorts each path into that level's open or convert list, and BatchOpenEnd converts the old files,
 * opens windows for the whole open list and drops the level. Errors on the way go through
 * BatchOpenHandleError, whose result tells the caller whether to carry on. Begin and End must be
 * paired even when a file stops the batch, since the levels are shared static state and the local
 * key cache is cleared only when the last one goes.
 */
#include "app/CTNNovaApp.h"

#include "Plinth/UniversalPath.h"
#include "Trellis/TNTranslationData.h"
#include "Trellis/TNImportManager.h"
#include "files/OpenMgr.h"
#include "files/StandByServerPaths.h"

#include "app/TNAppSession.h"
#include "Stratum/DBError.h"
#include "Stratum/HBFile.h"
#include "Trellis/TNWindowModel.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace {

constexpr int16_t kSkipSilently = 711;

// The paths a batch entry is opened by in turn: a hosted path naming a
// standby server is tried on its host, then on the standby; each try names
// the other server as its standby.
std::vector<std::filesystem::path> StandbyTries(const std::filesystem::path& path)
{
    // Fewer than two addresses means there is no standby to fall back on, so the path is tried
    // once, unchanged. With hosts a and b the loop gives "/a/$$b/file" first and "/b/$$a/file"
    // second, each turned back into the text form a user would type, which is what
    // OpenDatabaseWindow parses.
    const Vireo::UniversalPath typed = Vireo::UniversalPath::FromText(Vireo::unistring::FromUTF8(path.string()));
    const std::vector<Vireo::UniversalPath> tries = GetPathListForStandByServerAddress(typed);
    if (tries.size() < 2)
        return { path };
    std::vector<std::filesystem::path> out;
    for (size_t i = 0; i < tries.size(); ++i) {
        const Vireo::UniversalPath& other = tries[1 - i];
        const std::string withStandby = "/" + tries[i].GetPathElement(1) + "/$$" + other.GetPathElement(1) + "/"
            + tries[i].GetRemainingPart();
        out.emplace_back(Vireo::UniversalPath(Vireo::UniversalPath::kType_TNNet, withStandby).GetUserEntryText().ToUTF8());
    }
    return out;
}
constexpr int16_t kNoNewDatabases = 2022;
constexpr int16_t kAskGoOnAfterCancel = 4551;
constexpr int16_t kAskGoOnAfterError = 4552;
constexpr int kOpenPanelOptions = 130;

// One batch in progress. data stays empty until the user has answered the question about old
// files. openList holds what opens as it is, convertList the old files; a converted file is
// appended to openList, so it opens after those already there.
struct BatchLevel {
    std::optional<CTNNovaApp::BatchOpenData> data;
    std::vector<CTNNovaApp::BatchOpenEntry> openList;
    std::vector<CTNNovaApp::BatchOpenEntry> convertList;
};

// Batches nest: a trigger script may open files while one is ending.
std::vector<BatchLevel>& Levels()
{
    static std::vector<BatchLevel> levels;
    return levels;
}

TNAppSession* Session()
{
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

Vireo::unistring PathText(const std::filesystem::path& p) { return Vireo::unistring::FromUTF8(p.string()); }

void ParamText(const Vireo::unistring& p1, const Vireo::unistring& p2 = {})
{
    if (TNAppSession* session = Session())
        session->ErrorParamText(p1, p2, {}, {});
}

void Show(const Vireo::DBError& error)
{
    if (TNAppSession* session = Session())
        session->HandleError(error);
}

// Answer 1 means go on. Without a session nobody can be asked, and the batch stops.
bool AskGoOn(int16_t alert)
{
    TNAppSession* session = Session();
    return session && session->ConfirmAction(Vireo::DBError(alert)) == 1;
}

// The error of a file that could not be read for its version.
Vireo::DBError VersionError(const Vireo::DBError& error, const std::filesystem::path& path)
{
    // Codes 805 to 807 keep their number and gain the path. A cancel passes through untouched, so
    // that BatchOpenHandleError still recognises it. Any other code becomes kNotEngineFile with
    // the first code kept inside: a read error 100, say, is reported as kNotEngineFile carrying
    // 100.
    int16_t code = error.Code();
    Vireo::DBFileError nested;
    Vireo::unistring text = Vireo::DBFileError::Retrieve(error, nested) ? nested.text : Vireo::unistring();
    if (code >= 805 && code <= 807)
        return Vireo::DBFileError::Make(code, Vireo::DBFileError(code, PathText(path), text));
    if (code == Vireo::DBErr::kCancelled)
        return error;
    if (code == Vireo::DBErr::kNeedsConversion)
        return Vireo::DBFileError::HandleNonConvertibleFile(PathText(path), text);
    return Vireo::DBFileError::Make(Vireo::DBErr::kNotEngineFile, Vireo::DBFileError(code, PathText(path), text));
}

uint32_t GuessFileType(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of a UTF-8 name can be. "Stock.TNP12" counts as a database, "stock.txt" as
    // kFileTypeNone.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".tnp12" ? CTNNovaApp::kFileTypeDatabase : CTNNovaApp::kFileTypeNone;
}

}

Vireo::TNWindowModel* CTNNovaApp::OpenDatabase(const std::vector<std::filesystem::path>& paths, uint32_t type)
{
    BatchOpenBegin();
    for (size_t i = 0; i < paths.size(); ++i) {
        // A fresh copy for each path: BatchOpenNextFile writes its guess back, and the next path
        // must start from the caller's type again. For three paths the remaining count runs 2, 1,
        // 0.
        uint32_t fileType = type;
        if (!BatchOpenNextFile(paths[i], fileType, paths.size() - i - 1, {}, {}))
            break;
    }
    bool anyOpened = false;
    // Runs after an early break too: files gathered before the stop still open, unless the lists
    // were emptied, and the level has to be removed in any case.
    BatchOpenEnd(&anyOpened);
    return anyOpened ? TopDocumentWindow(false, true) : nullptr;
}

Vireo::TNWindowModel* CTNNovaApp::AskOpenDatabase(uint32_t type)
{
    TNAppSession* session = Session();
    std::vector<std::filesystem::path> paths;
    if (!session || !session->GetUI().AskOpenFilePaths(kOpenPanelOptions, paths) || paths.empty())
        return nullptr;
    return OpenDatabase(paths, type);
}

void CTNNovaApp::BatchOpenBegin()
{
    // One password asked for the files of a batch that share it.
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    // Only the outermost batch switches the cache on; BatchOpenEnd clears it when no level is
    // left, so a nested batch shares the keys of the outer one.
    if (Levels().empty() && app)
        app->EnableLocalKeyCache(false);
    Levels().emplace_back();
}

bool CTNNovaApp::BatchOpenStarted() { return !Levels().empty(); }

bool CTNNovaApp::BatchOpenHaveData() { return !Levels().empty() && Levels().back().data.has_value(); }

// The list belongs to the innermost level. The pointer must not be kept across a BatchOpenBegin or
// BatchOpenEnd, which can move or destroy the levels.
const std::vector<CTNNovaApp::BatchOpenEntry>* CTNNovaApp::BatchOpenList(bool convertList)
{
    if (Levels().empty())
        return nullptr;
    return convertList ? &Levels().back().convertList : &Levels().back().openList;
}

// Asks at most once per level: the first answer is stored and returned for each later path. The
// folder offered is that of the path that raised the question. Null means no batch, no session or
// a cancelled question; a cancel is not stored, so a later call asks again.
const CTNNovaApp::BatchOpenData* CTNNovaApp::BatchOpenGetData(const std::filesystem::path& path)
{
    if (Levels().empty())
        return nullptr;
    BatchLevel& level = Levels().back();
    if (level.data)
        return &*level.data;
    TNAppSession* session = Session();
    if (!session)
        return nullptr;
    BatchOpenData data;
    data.folder = path.parent_path();
    if (!session->GetUI().AskBatchOpen(data.sameFolder, data.folder))
        return nullptr;
    level.data = data;
    return &*level.data;
}

bool CTNNovaApp::BatchOpenNextFile(const std::filesystem::path& path, uint32_t& type, size_t remaining,
    const Vireo::unistring& account, const Vireo::unistringSecure& password)
{
    if (Levels().empty())
        return false;
    // One secret shared by pointer: copies of an entry add a holder, not another copy of the
    // password text.
    const auto secret = std::make_shared<const Vireo::unistringSecure>(std::u16string_view(password.str()));
    // A hosted file ("tnnet:/host/file") opens as it is.
    if (Vireo::UniversalPath::FromText(Vireo::unistring::FromUTF8(path.string()))
            .IsOfKind(Vireo::UniversalPath::kType_TNNet)) {
        Levels().back().openList.push_back({ path, account, secret, kFileTypeDatabase });
        return true;
    }
    std::error_code ec;
    // With the error code form a missing path does not throw; it is simply no folder and goes on
    // as a file, whose own error is then reported.
    if (std::filesystem::is_directory(path, ec))
        return BatchOpenFolder(path, remaining);
    // Settled before the entry is built, so that the entry stores the guessed type and the caller
    // sees it as well.
    if (type == kFileTypeNone || type == kFileTypeAll)
        type = GuessFileType(path);
    Vireo::DBError error;
    if (type == kFileTypeDatabase) {
        BatchOpenEntry entry { path, account, secret, type };
        int16_t version = 0;
        error = Vireo::HBFile::ReadVersion(path, version);
        if (error) {
            ParamText(PathText(path));
            error = VersionError(error, path);
        } else if (version > Vireo::HBFile::kLastOldVersion) {
            Levels().back().openList.push_back(entry);
        } else {
            // The question is worth asking only when more files follow. A single old file, or an
            // old one that comes last with no answer yet, goes to the convert list unasked, and
            // its destination is chosen during the conversion.
            if (remaining > 0 && !BatchOpenHaveData()) {
                const BatchOpenData* data = BatchOpenGetData(path);
                if (!data) {
                    // A cancelled question calls off the whole batch: with both lists empty,
                    // BatchOpenEnd has nothing to convert or open.
                    Levels().back().openList.clear();
                    Levels().back().convertList.clear();
                    return false;
                }
                // Left as they are: this one and the rest are not opened.
                if (data->sameFolder)
                    return false;
            }
            auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
            // Converting makes a new database, so it is refused where new ones are not allowed.
            if (!Session() || !app || app->GetNoNewDatabases()) {
                ParamText(PathText(path));
                error = Vireo::DBError(kNoNewDatabases);
            } else if (!BatchOpenHaveData() || !Levels().back().data->sameFolder) {
                Levels().back().convertList.push_back(entry);
            }
        }
    } else if (type != kFileTypeNone) {
        error = Vireo::DBError(Vireo::DBErr::kAlreadyExists);
    } else if (const Vireo::QuadChar foreign = Vireo::TNImportManager::GuessFileType(path);
               foreign != Vireo::TNTranslationData::FTNone && OpenMgr::sOpenForeignFile) {
        // A file of another kind opens as a new database made from it.
        error = OpenMgr::sOpenForeignFile(path, foreign);
    }
    if (!error)
        return true;
    bool goOn = BatchOpenHandleError(error, remaining, path);
    if (goOn && error.Code() == Vireo::DBErr::kCancelled)
        error = Vireo::DBError();
    return goOn;
}

// Returns whether the batch goes on. With files remaining, 711 passes without a word, a cancel
// asks straight away, and other errors are shown before the question. For the last file there is
// nothing left to stop, so the result is true whatever was shown.
bool CTNNovaApp::BatchOpenHandleError(Vireo::DBError& error, size_t remaining, const std::filesystem::path& path)
{
    int16_t code = error.Code();
    if (!code)
        return true;
    if (remaining > 0) {
        if (code == kSkipSilently)
            return true;
        if (code == Vireo::DBErr::kCancelled) {
            ParamText(PathText(path));
            return AskGoOn(kAskGoOnAfterCancel);
        }
        Show(error);
        ParamText({}, PathText(path));
        return AskGoOn(kAskGoOnAfterError);
    }
    if (code == kSkipSilently && BatchOpenHaveData())
        return true;
    Show(error);
    return true;
}

bool CTNNovaApp::BatchOpenFolder(const std::filesystem::path& folder, size_t remaining)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return true;
    // Only the files directly inside, in name order; enclosed folders are
    // not entered.
    std::vector<std::filesystem::path> files;
    // A folder that cannot be read gives an empty iteration, hence no files and a result of true.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec))
        if (item.is_regular_file(ec))
            files.push_back(item.path());
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i < files.size(); ++i) {
        // The type is guessed anew for each file. In a folder of three files given last, the first
        // two get a remaining count of 1 and the third 0; what counts is whether it is zero. A
        // false result also ends the caller's batch.
        uint32_t type = kFileTypeNone;
        // Every file but the last has at least one more after it.
        if (!BatchOpenNextFile(files[i], type, i + 1 < files.size() ? remaining + 1 : remaining, {}, {}))
            return false;
    }
    return true;
}

void CTNNovaApp::BatchOpenEnd(bool* anyOpened)
{
    if (anyOpened)
        *anyOpened = false;
    if (Levels().empty())
        return;
    // Indexes, not references: a trigger script may begin and end a batch
    // of its own while a file opens, which moves the levels.
    const size_t mine = Levels().size() - 1;
    auto level = [mine]() -> BatchLevel& { return Levels()[mine]; };
    bool stopped = false;
    // Files still to come, for the question after a failure. A converted file stays counted
    // because it has yet to open; a failed one is taken off first. With two files to convert and
    // one to open, a failure of the first leaves 2, so the user is asked.
    size_t count = level().convertList.size() + level().openList.size();
    for (size_t i = 0; i < level().convertList.size(); ++i) {
        // Copied, because a nested batch may move the vector that holds the entry while the
        // conversion runs.
        BatchOpenEntry entry = level().convertList[i];
        std::filesystem::path converted;
        Vireo::DBError error = AttemptFileConversion(entry.path, converted, false);
        if (!error) {
            level().openList.push_back({ converted, entry.account, entry.password, entry.type });
        } else {
            if (count > 0)
                --count;
            ParamText(PathText(entry.path));
            stopped = !BatchOpenHandleError(error, count, entry.path);
        }
        if (stopped)
            break;
    }
    // Stopping during conversion also gives up the files that were ready to open.
    if (!stopped && !sExitNutshell) {
        for (size_t i = 0; i < level().openList.size(); ++i) {
            BatchOpenEntry entry = level().openList[i];
            Vireo::DBError error;
            bool opened = false;
            for (const std::filesystem::path& path : StandbyTries(entry.path)) {
                static const Vireo::unistringSecure kNone {};
                // The plain text is lent for this one try and goes out of scope with it; an entry
                // without a password lends the empty one.
                const Vireo::SecretLoan password(entry.password ? *entry.password : kNone);
                opened = OpenDatabaseWindow(path, error, entry.account, password.Text(), false, false);
                // A refused certificate or login is not asked again of the standby.
                if (opened || error.Code() == Vireo::DBErr::kCancelled || error.Code() == Vireo::DBErr::kLoginInvalid)
                    break;
            }
            // Used: the secret goes with its last holder.
            entry.password.reset();
            level().openList[i].password.reset();
            if (opened) {
                if (anyOpened)
                    *anyOpened = true;
                continue;
            }
            // A file can fail to open with no error set, as when OpenDatabaseWindow drops
            // kNotUnique. The batch then goes on silently.
            if (error && !BatchOpenHandleError(error, level().openList.size() - i - 1, entry.path))
                break;
        }
    }
    // Erases from this level upwards, so a nested batch that was begun but never ended goes as
    // well.
    Levels().erase(Levels().begin() + std::ptrdiff_t(mine), Levels().end());
    if (Levels().empty())
        if (auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp))
            app->DisableAndClearLocalKeyCache();
}
