#pragma once

#include "TempDir.h"
#include "docwindow/TNDocWindow.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tn::test {

// A session whose windows are document windows.
class DocSession : public Vireo::TNSession {
public:
    Vireo::DBError Authenticate(const Vireo::DBError& error, LoginFlags, const std::filesystem::path&,
        Vireo::DBAuthenticationInfo& info, Vireo::unistring*&, int) override;
    Vireo::RefCountedObjPtr<Vireo::TNWindowModel> CreateWindowObject(const Vireo::TNFileUser& fu,
        const Vireo::HBAbstractKey& layout, const Vireo::unistring* name, const Vireo::XRect* frame, int flags) override;
    // The application's layer over the engine's runtime.
    std::unique_ptr<Vireo::ScriptRuntimeBase> CreateScriptRuntime() override;
};

// The primary file opened in a temporary folder; the members of every
// window note their life in one log.
class DocWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the copy of the primary file into m_file; a test may open it elsewhere (on a host).
    virtual Vireo::DBError OpenFile(const std::filesystem::path& copy) { return m_session.OpenFileUser(m_file, { copy }); }
    TNDocWindow* Open(const char16_t* layoutName = nullptr);
    uint32_t LayoutKey(const char16_t* name);
    // The layout as the file holds it, read by a session of its own.
    Vireo::RefCountedObjPtr<Vireo::TNLayout> StoredLayout(uint32_t key);

    TempDir m_dir;
    DocSession m_session;
    Vireo::DBFileUserPtr m_file;
    Vireo::TNFileUser* m_fu = nullptr;
    std::vector<std::string> m_life;
};

}
