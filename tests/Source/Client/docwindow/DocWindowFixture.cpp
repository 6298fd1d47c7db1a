/*
 * Gives document window tests a session, a private copy of the primary file and a log of object
 * lifetimes. SetUp copies and opens the file, then points the logs of the window's parts at the
 * fixture's vector. Open asks the session for a window, which the session's factory builds as a
 * TNDocWindow, so the cast back succeeds. TearDown closes the file first and unhooks the logs
 * last.
 */
#include "DocWindowFixture.h"

#include "DesignSurface/NovaLayoutObjectRenderProxyManager.h"
#include "docwindow/ControlMgr.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "docwindow/DocWinControllerMac.h"
#include "docwindow/DocWindowStatusController.h"
#include "docwindow/DocWindowStatusModel.h"
#include "layoutmode/DocWindowPropMgr.h"
#include "layoutmode/LMU_CommandFactory.h"
#include "layoutmode/SelectionPropMgr.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNLayout.h"
#include "Trellis/TNLayoutCatalog.h"

#include <filesystem>

namespace tn::test {

Vireo::DBError DocSession::Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
    Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int)
{
    // With an error passed in, error 1 goes back and no account is filled in.
    if (error)
        return Vireo::DBError(1);
    info.SetToUserNamePassword(u"Admin", u"");
    return {};
}

Vireo::RefCountedObjPtr<Vireo::TNWindowModel> DocSession::CreateWindowObject(const Vireo::TNFileUser& fu,
    const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags)
{
    return Vireo::MakeRefCounted<TNDocWindow>(fu, uint32_t(layout.GetSerialKeyValue()), name, frame, flags);
}

std::unique_ptr<Vireo::ScriptRuntimeBase> DocSession::CreateScriptRuntime()
{
    return std::make_unique<DSScriptRuntimeBase>(*this);
}

void DocWindowTest::SetUp()
{
    auto copy = m_dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, copy);
    ASSERT_FALSE(OpenFile(copy));
    m_fu = dynamic_cast<Vireo::TNFileUser*>(m_file.get());
    ASSERT_NE(m_fu, nullptr);
    // These static pointers outlive a single test, so TearDown must clear them before m_life is
    // destroyed.
    ControlMgr::sLifeLog = DocWindowStatusModel::sLifeLog = DocWindowStatusController::sLifeLog = &m_life;
    DocWinControllerMac::sLifeLog = SelectionPropMgr::sLifeLog = DocWindowPropMgr::sLifeLog = &m_life;
    NovaLayoutObjectRenderProxyManager::sLifeLog = LMU_CommandFactory::sLifeLog = &m_life;
}

void DocWindowTest::TearDown()
{
    // TearDown also runs after a failed assertion in SetUp, when m_file may still be null.
    if (m_file)
        m_session.CloseFileUser(m_file);
    ControlMgr::sLifeLog = DocWindowStatusModel::sLifeLog = DocWindowStatusController::sLifeLog = nullptr;
    DocWinControllerMac::sLifeLog = SelectionPropMgr::sLifeLog = DocWindowPropMgr::sLifeLog = nullptr;
    NovaLayoutObjectRenderProxyManager::sLifeLog = LMU_CommandFactory::sLifeLog = nullptr;
}

uint32_t DocWindowTest::LayoutKey(const char16_t* name)
{
    auto l = m_fu->GetLayoutCatalog().FindLayoutByName(name);
    return l ? l->GetKey() : 0;
}

Vireo::RefCountedObjPtr<Vireo::TNLayout> DocWindowTest::StoredLayout(uint32_t key)
{
    DocSession other;
    Vireo::DBFileUserPtr file;
    // EXPECT is used because ASSERT cannot leave a function that returns a value; a failed open
    // gives a null layout.
    EXPECT_FALSE(other.OpenFileUser(file, { m_fu->GetFile().GetPath() }));
    auto* fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
    Vireo::RefCountedObjPtr<Vireo::TNLayout> stored = fu ? fu->GetLayoutCatalog().GetLayout(key) : nullptr;
    if (file)
        other.CloseFileUser(file);
    return stored;
}

TNDocWindow* DocWindowTest::Open(const char16_t* layoutName)
{
    Vireo::TNWindowModel* w = nullptr;
    // A null name and a name the catalog lacks both give key 0.
    uint32_t key = layoutName ? LayoutKey(layoutName) : 0;
    EXPECT_FALSE(m_session.OpenWindow(*m_fu, key, nullptr, nullptr, 0, &w));
    return dynamic_cast<TNDocWindow*>(w);
}

}
