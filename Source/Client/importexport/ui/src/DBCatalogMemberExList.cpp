/*
 * Copies the items of a source list into a database file as catalog members, in two passes:
 * CreateDestMembers makes the members, then ReadMembers fills them. m_readPosition marks how far
 * reading got, so that DeleteIncompleteDestMembers can drop the rest. Subclasses supply the
 * catalog, the member type and the errors that creation may pass over. Select serves the choosing
 * side, where the user picks a file and members in it; a file opened that way is closed by the
 * destructor.
 */
#include "importexport/DBCatalogMemberExList.h"

#include "app/CTNNovaApp.h"
#include "app/TNAppSession.h"
#include "dialogs/TNError.h"
#include "files/OpenMgr.h"
#include "framework/CMacApp.h"

#include "Stratum/DBCatalog.h"
#include "Stratum/DBResource.h"
#include "Stratum/DBSession.h"
#include "Trellis/DBCatalogMemberEx.h"
#include "Trellis/ItemImportEventLogger.h"
#include "Trellis/TNTranslationData.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kStrings = 329, kDoneLine = 1220;
constexpr int16_t kCancelled = 1, kNoFullAccess = 9;

TNAppSession* AppSession()
{
    // Null when there is no application object yet or it is of another class; the callers test for
    // that.
    auto* app = dynamic_cast<CTNNovaApp*>(gCMacApp);
    return app ? app->GetSession() : nullptr;
}

bool StillOpen(TNAppSession& session, const Vireo::DBFileUser* file)
{
    std::vector<Vireo::DBFileUserPtr> open;
    session.GetFileUserListCopy(open);
    return std::any_of(open.begin(), open.end(), [&](const Vireo::DBFileUserPtr& p) { return p.get() == file; });
}

bool Reachable(const Vireo::DBFileUser& file) { return !file.IsRemote() || file.GetHostConnection(); }

}

DBCatalogMemberExList::DBCatalogMemberExList(Vireo::DBFileUser* file, KeyList* keysOut)
    : m_keysOut(keysOut), m_file(file)
{
}

DBCatalogMemberExList::~DBCatalogMemberExList()
{
    if (!m_openedHere || !m_file)
        return;
    TNAppSession* session = AppSession();
    // The session may have closed the file in the meantime, so its list of open files is asked
    // before the file is closed from here.
    if (!session || !StillOpen(*session, m_file.get()) || !Reachable(*m_file))
        return;
    // The members refer to the file, so they go before it is closed.
    clear();
    session->CloseFileUser(m_file);
}

Vireo::DBCatalogMemberEx& DBCatalogMemberExList::Member(size_t i) const
{
    // The cast is unchecked: each element must be a DBCatalogMemberEx, and i must be below size().
    return static_cast<Vireo::DBCatalogMemberEx&>(*(*this)[i]);
}

Vireo::ItemImportEventLogger* DBCatalogMemberExList::GetItemImportEventLogger()
{
    // A logger already in place wins. Otherwise the first call makes one, which needs a file; only
    // that own logger is later given the imported count.
    if (m_logger)
        return m_logger;
    if (!m_file)
        return nullptr;
    m_ownedLogger = std::make_unique<Vireo::ItemImportEventLogger>(*m_file);
    m_logger = m_ownedLogger.get();
    return m_logger;
}

Vireo::Error DBCatalogMemberExList::CreateAndOrReadMembers(ItemExList& source, bool create, bool read,
    bool deleteIncomplete)
{
    if (source.empty())
        return {};
    Vireo::Error result;
    Vireo::DBCatalog* catalog = GetCatalog();
    bool opened = false;
    if (create) {
        if (!catalog) {
            result = Vireo::Error(Vireo::DBErr::kTableMissing);
        } else if (!catalog->IsOpen()) {
            result = catalog->Open(false);
            // Remembers that this call opened the catalog, so that it commits only then and leaves
            // a catalog opened by the caller to the caller.
            opened = !result;
        }
        if (result && m_logger)
            m_logger->LogError(result);
        if (!result)
            result = CreateDestMembers(source);
    }
    // A tolerated creation error does not stop the reading, but a read error then takes its place
    // in the result.
    if (read && (!result || ContinueOnCreationError(result)))
        if (Vireo::Error e = ReadMembers(source))
            result = e;
    // Members made by this call stay when the result is a tolerated error. The outcome of the
    // deletion is dropped, so the caller sees what led to it.
    if (result && deleteIncomplete && (!create || !ContinueOnCreationError(result)))
        DeleteIncompleteDestMembers();
    // Commits after a failure as well; a commit error is reported only if nothing failed earlier.
    if (opened)
        if (Vireo::Error e = catalog->Commit(); e && !result)
            result = e;
    if (read) {
        const auto count = std::count_if(begin(), end(), [](const auto& item) { return item->IsUserVisible(); });
        if (m_logger)
            m_logger->LogText(Vireo::DBResource::SetParamText(kStrings, kDoneLine, 1,
                Vireo::DBResource::GetResourceString(kStrings, int16_t(GetItemTypeStrID())),
                Vireo::unistring::FromUTF8(std::to_string(count))));
        if (m_ownedLogger)
            m_ownedLogger->SetImportedCount(int64_t(count));
    }
    return result;
}

Vireo::Error DBCatalogMemberExList::CreateDestMembers(ItemExList& source)
{
    const unsigned kind = GetItemTypeStrID();
    SetTaskPhase(kCreateDest, int64_t(source.size()), kind, IsContainerItemList(), true);
    reserve(size() + source.size());
    Vireo::Error result;
    for (const auto& item : source) {
        if (result && !ContinueOnCreationError(result))
            break;
        // The first error is the one kept, and the loop goes on while the list tolerates it. A
        // cancel replaces it.
        if (Vireo::Error e = CreateDestMember(*item); e && !result)
            result = e;
        if (!IncrementTaskStep(kind)) {
            result = Vireo::Error(kCancelled);
            break;
        }
    }
    m_readPosition = 0;
    return result;
}

Vireo::Error DBCatalogMemberExList::CreateDestMember(const Vireo::ItemEx& source)
{
    std::unique_ptr<Vireo::DBCatalogMemberEx> member = CreateMemberEx();
    Vireo::Error e = member->Create(source);
    // Nothing of a member half made stays.
    if (e && member->IsValid())
        member->Delete();
    // A failed member is added too, which keeps the list in step with the source; ReadMembers
    // takes it out.
    push_back(std::move(member));
    return e;
}

Vireo::Error DBCatalogMemberExList::ReadMembers(ItemExList& source)
{
    const unsigned kind = GetItemTypeStrID();
    SetTaskPhase(kReadDest, int64_t(source.size()), kind, IsContainerItemList(), true);
    Vireo::Error result;
    size_t i = m_readPosition;
    for (auto from = source.begin(); from != source.end() && i < size(); ++from) {
        Vireo::DBCatalogMemberEx& member = Member(i);
        if (!member.IsValid()) {
            // The source moves on while i stays. With A, B, C where B failed, erasing index 1 puts
            // C there just as the source reaches C.
            erase(begin() + std::ptrdiff_t(i));
            continue;
        }
        Vireo::Error e = member.Read(**from);
        if (e && !result)
            result = e;
        if (e.Code() == kCancelled)
            break;
        if (!IncrementTaskStep(kind)) {
            result = Vireo::Error(kCancelled);
            break;
        }
        if (m_keysOut)
            m_keysOut->push_back(member.GetKey());
        // Passed only when no cancel came, so a member being read at a cancel counts as
        // incomplete. One with another read error counts as done and its key is handed out.
        m_readPosition = ++i;
    }
    return result;
}

Vireo::Error DBCatalogMemberExList::DeleteIncompleteDestMembers()
{
    const unsigned kind = GetItemTypeStrID();
    const size_t first = std::min(m_readPosition, size());
    SetTaskPhase(kDeleteIncomplete, int64_t(size() - first), kind, false, false);
    Vireo::Error result;
    for (size_t i = first; i < size(); ++i) {
        if (Vireo::Error e = Member(i).Delete(); e && !result)
            result = e;
        // A cancel is noted but does not end the loop, since the members left over must still be
        // deleted.
        if (!IncrementTaskStep(kind) && !result)
            result = Vireo::Error(kCancelled);
    }
    erase(begin() + std::ptrdiff_t(first), end());
    return result;
}

Vireo::Error DBCatalogMemberExList::SelectAndOpenFile()
{
    std::filesystem::path path;
    Vireo::QuadChar type = Vireo::TNTranslationData::FTTNNova;
    bool created = false;
    if (!OpenMgr::AskOpenFilePath(path, type, created, OpenMgr::kHideOtherFiles | OpenMgr::kOnlyOwnFiles, 0, {}))
        return Vireo::Error(kCancelled);
    Vireo::Error result;
    TNAppSession* session = AppSession();
    Vireo::DBFileUserPtr file;
    if (!session) {
        result = Vireo::Error(Vireo::DBErr::kTableMissing);
    } else if (session->FindFileUser(file, Vireo::unistring::FromUTF8(path.string())) || !file) {
        // Only a file the session does not have open yet is opened, and only then may the
        // destructor close it.
        result = session->OpenFileUser(file, { path });
        m_openedHere = !result && file && Reachable(*file);
    }
    // Set before the access test, because ImportPossible looks at the list's file.
    m_file = file;
    if (!result && m_file && !ImportPossible())
        result = Vireo::Error(kNoFullAccess);
    if (result.Code() > kCancelled)
        TNError::ErrorParamText({}, {}, {}, {});
    return result;
}

bool DBCatalogMemberExList::Select(Vireo::DBCatalog* catalog)
{
    Vireo::Error e = SelectAndOpenFile();
    if (!e && !SelectMembers(catalog))
        e = Vireo::Error(kCancelled);
    if (e)
        TNError::HandleError(TNError(e));
    return !e;
}
