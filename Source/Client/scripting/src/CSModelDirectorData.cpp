/*
 * Builds the director and the application's root node, and links that node and its peer to each
 * other. The session is not a member: session() and setSession() go to OSLDirector's static one.
 */
#include "CSModelDirectorData.h"

#include "scripting/CSApplication.h"
#include "OSLApplication.h"
#include "scripting/OSLDirector.h"

CSModelDirectorData::CSModelDirectorData()
    : mDirector(std::make_unique<OSLDirector>())
    , mApplication(std::make_unique<OSLApplication>())
{
    NSRef<CSApplication> peer = NSMake<CSApplication>();
    mApplication->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = mApplication.get();
}

CSModelDirectorData::~CSModelDirectorData()
{
    // Left to themselves, the members would go in reverse order of declaration, application first;
    // the resets drop the director first.
    mDirector.reset();
    mApplication.reset();
}

CSApplication* CSModelDirectorData::csApplication() const
{
    return NSDynamicCast<CSApplication>(mApplication->GetCSModelObject());
}

Vireo::DBSession* CSModelDirectorData::session() const
{
    return OSLDirector::GetAESession();
}

void CSModelDirectorData::setSession(Vireo::DBSession* session)
{
    OSLDirector::SetAESession(session);
}
