#include "scripting/OMApplication.h"

#include "Stratum/DBSession.h"
#include "app/TNAppSession.h"
#include "framework/CMacApp.h"
#include "scripting/CSApplication.h"
#include "scripting/OSLDirector.h"

#include <vector>

Vireo::DBSession* OMApplication::GetSession()
{
    if (gCMacApp)
        if (TNAppSession* session = gCMacApp->GetSession())
            return session;
    return OSLDirector::GetAESession();
}

int OMApplication::GetNrOpenedDocuments()
{
    Vireo::DBSession* session = GetSession();
    return session ? int(session->GetFileUserCount()) : 0;
}

bool OMApplication::GetIndexedDocument(short n, Vireo::DBFileUser*& file)
{
    file = nullptr;
    Vireo::DBSession* session = GetSession();
    if (!session || n < 1)
        return false;
    std::vector<Vireo::DBFileUserPtr> users;
    session->GetFileUserListCopy(users);
    if (size_t(n) > users.size())
        return false;
    file = users[size_t(n) - 1].get();
    return true;
}

bool OMApplication::GetNamedDocument(const Vireo::unistring& name, Vireo::DBFileUser*& file)
{
    file = nullptr;
    Vireo::DBSession* session = GetSession();
    Vireo::DBFileUserPtr found;
    if (!session || session->FindFileUser(found, name) || !found)
        return false;
    file = found.get();
    return true;
}

void InitOM(Vireo::DBSession& session)
{
    CocoaScriptingConfigureSession(&session);
}
