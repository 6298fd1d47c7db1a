#include "TempDir.h"
#include "app/CTNRegistry.h"
#include "app/TNPlugIns.h"
#include "Stratum/DBPlugIn.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using tn::test::TempDir;
using Vireo::QuadChar;

// Lays a built library out as the bundle "<name>.tnplugin/<name>.so".
void InstallBundle(const std::filesystem::path& folder, const std::string& name, const char* library)
{
    auto bundle = folder / (name + ".tnplugin");
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(library, bundle / (name + ".so"));
}

class PlugInLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = gTNPlugInFolders;
        gTNPlugInFolders = { m_app / "Extensions", m_user / "Extensions", m_system / "Extensions" };
    }
    void TearDown() override
    {
        TNPlugInsShutdownAll();
        gTNPlugInFolders = m_saved;
    }

    static const TNLoadedPlugIn* Find(const std::string& bundle)
    {
        for (const auto& p : TNPlugInsLoaded())
            if (p.path.parent_path().filename() == bundle)
                return &p;
        return nullptr;
    }
    static const TNPlugInCallbacks* GivenCallbacks(const TNLoadedPlugIn& p)
    {
        using Fn = const TNPlugInCallbacks* (*)();
        auto fn = reinterpret_cast<Fn>(dlsym(p.handle, "TNPlugInGivenCallbacks"));
        return fn ? fn() : nullptr;
    }

    TempDir m_app, m_user, m_system;
    TNPlugInFolders m_saved;
};

TEST_F(PlugInLoadTest, PlugInsOfTheThreeFoldersLoadInOrderHonouringTheSwitchedOffList)
{
    InstallBundle(gTNPlugInFolders.application, "Alpha", TN_PLUGIN_A);
    InstallBundle(gTNPlugInFolders.user, "Beta", TN_PLUGIN_B);
    InstallBundle(gTNPlugInFolders.system, "Gamma", TN_PLUGIN_A);

    TNPlugInsLoadAll({ QuadChar('T', 'N', 'P', 'B') });

    const auto& loaded = TNPlugInsLoaded();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].path.parent_path().filename(), "Alpha.tnplugin");
    EXPECT_EQ(loaded[1].path.parent_path().filename(), "Beta.tnplugin");
    EXPECT_EQ(loaded[2].path.parent_path().filename(), "Gamma.tnplugin");
    EXPECT_EQ(loaded[0].identifier, QuadChar('T', 'N', 'P', 'A'));
    EXPECT_EQ(loaded[0].status, Vireo::DBPlugIn::kOn);
    EXPECT_EQ(loaded[1].status, Vireo::DBPlugIn::kOff);
    // The same plug-in from a second folder is offered to the engine again.
    EXPECT_EQ(loaded[2].status, Vireo::DBPlugIn::kOn);
    ASSERT_EQ(Vireo::DBPlugIn::sPlugIns.size(), 3u);
    // The engine's records carry the identifier and the status themselves:
    // the preferences read them.
    const auto& records = Vireo::DBPlugIn::sPlugIns;
    EXPECT_EQ(QuadChar(uint32_t(records[0]->GetID())), QuadChar('T', 'N', 'P', 'A'));
    EXPECT_EQ(QuadChar(uint32_t(records[1]->GetID())), QuadChar('T', 'N', 'P', 'B'));
    EXPECT_EQ(records[0]->GetStatus(), Vireo::DBPlugIn::kOn);
    EXPECT_EQ(records[1]->GetStatus(), Vireo::DBPlugIn::kOff);
    std::vector<QuadChar> off;
    CTNRegistry().GetCurrentPlugInState(off);
    EXPECT_EQ(off, (std::vector<QuadChar> { QuadChar('T', 'N', 'P', 'B') }));
    EXPECT_FALSE(records[0]->SetStatus(7));
    EXPECT_EQ(records[0]->GetStatus(), Vireo::DBPlugIn::kOn);

    // Plug-ins that are on are handed the callbacks; a switched-off one is not.
    EXPECT_NE(GivenCallbacks(loaded[0]), nullptr);
    EXPECT_EQ(GivenCallbacks(loaded[1]), nullptr);

    // An opened library gives its description and preferences entry, which
    // runs only while the plug-in is on.
    TempDir marks;
    const auto marker = marks / "marks.txt";
    setenv("TN_PLUGIN_MARKER", marker.c_str(), 1);
    const auto marked = [&marker] {
        std::ifstream in(marker);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(records[0]->GetDescription(), u"Test plug-in TNPA");
    EXPECT_TRUE(records[0]->HasPreferences());
    EXPECT_TRUE(Vireo::DBPlugIn::DoApplicationPreferences(records[0]->GetID()));
    EXPECT_FALSE(Vireo::DBPlugIn::DoApplicationPreferences(records[1]->GetID())) << "switched off";
    EXPECT_EQ(marked(), "preferences TNPA\n");
    ASSERT_TRUE(records[0]->SetStatus(Vireo::DBPlugIn::kOff));
    EXPECT_FALSE(Vireo::DBPlugIn::DoApplicationPreferences(records[0]->GetID()));
    EXPECT_EQ(marked(), "preferences TNPA\n");
    unsetenv("TN_PLUGIN_MARKER");
    // A plug-in whose library is gone cannot be switched on again.
    std::filesystem::remove(loaded[0].path);
    EXPECT_FALSE(records[0]->SetStatus(Vireo::DBPlugIn::kOn));
    EXPECT_EQ(records[0]->GetStatus(), Vireo::DBPlugIn::kOff);

    TNPlugInsShutdownAll();
    EXPECT_TRUE(TNPlugInsLoaded().empty());
    EXPECT_TRUE(Vireo::DBPlugIn::sPlugIns.empty());
}

TEST_F(PlugInLoadTest, TheRefusedIdentifierAndEntriesThatAreNoPlugInsAreNotKept)
{
    auto folder = gTNPlugInFolders.user;
    InstallBundle(folder, "Refused", TN_PLUGIN_REFUSED);
    InstallBundle(folder, "Good", TN_PLUGIN_A);
    // A bundle without its library, a loose library, a text file as a
    // library and a folder of another kind.
    std::filesystem::create_directories(folder / "Empty.tnplugin");
    std::filesystem::copy_file(TN_PLUGIN_A, folder / "Loose.so");
    std::filesystem::create_directories(folder / "Text.tnplugin");
    std::ofstream(folder / "Text.tnplugin" / "Text.so") << "not a library";
    std::filesystem::create_directories(folder / "Other.bundle");

    LoadTNPlugIns(folder, {});

    ASSERT_EQ(TNPlugInsLoaded().size(), 1u);
    EXPECT_NE(Find("Good.tnplugin"), nullptr);
    ASSERT_EQ(Vireo::DBPlugIn::sPlugIns.size(), 1u);
    EXPECT_EQ(Vireo::DBPlugIn::sPlugIns[0]->GetPath().parent_path().filename(), "Good.tnplugin");
}

// Code that another user could have put or changed is never run, and a
// plug-in switched off or refused by the identifier its bundle keeps is not
// opened: no constructor of theirs runs.
TEST_F(PlugInLoadTest, OnlyTheUsersOwnPlugInsThatAreOnRun)
{
    TempDir marks;
    const auto marker = marks / "opened.txt";
    setenv("TN_PLUGIN_MARKER", marker.c_str(), 1);
    const auto opened = [&]() {
        std::ifstream in(marker);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    struct Case {
        const char* what;
        const char* library;
        std::function<void(const std::filesystem::path& folder, const std::filesystem::path& bundle)> arrange;
        std::vector<QuadChar> off;
        const char* marks;
        size_t loaded;
        const char* says; // on standard error, why nothing was loaded
    };
    constexpr const char* kUntrusted = "closed to writing by group and others";
    const auto mode = [](const std::filesystem::path& p, mode_t m) { ASSERT_EQ(::chmod(p.c_str(), m), 0) << p; };
    const auto keep = [](const std::filesystem::path& bundle, const char* id) { std::ofstream(bundle / "identifier") << id; };
    for (const Case& c : std::vector<Case> {
             { "a plug-in of the user's own", TN_PLUGIN_A, [](auto&, auto&) {}, {}, "TNPA\n", 1, "" },
             { "a bundle others may write in", TN_PLUGIN_A, [&](auto&, auto& b) { mode(b, 0777); }, {}, "", 0, kUntrusted },
             { "a library others may write", TN_PLUGIN_A, [&](auto&, auto& b) { mode(b / "P.so", 0666); }, {}, "", 0, kUntrusted },
             { "a library the group may write", TN_PLUGIN_A, [&](auto&, auto& b) { mode(b / "P.so", 0664); }, {}, "", 0, kUntrusted },
             { "a plug-in folder others may write in", TN_PLUGIN_A, [&](auto& f, auto&) { mode(f, 0777); }, {}, "", 0, kUntrusted },
             { "a library that is a link", TN_PLUGIN_A,
                 [&](auto&, auto& b) {
                     std::filesystem::remove(b / "P.so");
                     std::filesystem::create_symlink(TN_PLUGIN_A, b / "P.so");
                 },
                 {}, "", 0, kUntrusted },
             { "switched off, its identifier kept", TN_PLUGIN_B, [&](auto&, auto& b) { keep(b, "TNPB\n"); },
                 { QuadChar('T', 'N', 'P', 'B') }, "", 1, "" },
             { "refused, its identifier kept", TN_PLUGIN_REFUSED, [&](auto&, auto& b) { keep(b, "TNAU"); }, {}, "", 0, "refused" },
             { "a library that is not the plug-in kept", TN_PLUGIN_B, [&](auto&, auto& b) { keep(b, "TNPA"); },
                 { QuadChar('T', 'N', 'P', 'B') }, "TNPB\n", 0, "not the one its bundle keeps" },
         }) {
        TempDir base;
        const auto folder = base / "Extensions";
        InstallBundle(folder, "P", c.library);
        c.arrange(folder, folder / "P.tnplugin");
        std::filesystem::remove(marker);
        ::testing::internal::CaptureStderr();
        LoadTNPlugIns(folder, c.off);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened(), c.marks) << c.what;
        if (*c.says)
            EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        else
            EXPECT_EQ(said, "") << c.what;
        EXPECT_EQ(TNPlugInsLoaded().size(), c.loaded) << c.what;
        if (c.loaded && !c.off.empty()) {
            EXPECT_EQ(TNPlugInsLoaded()[0].status, Vireo::DBPlugIn::kOff) << c.what;
            EXPECT_EQ(TNPlugInsLoaded()[0].identifier, c.off[0]) << c.what;
        }
        TNPlugInsShutdownAll();
    }

    // A plug-in opened once to learn its identifier keeps it: switched off
    // later, it is not opened again.
    TempDir base;
    const auto folder = base / "Extensions";
    InstallBundle(folder, "P", TN_PLUGIN_B);
    std::filesystem::remove(marker);
    LoadTNPlugIns(folder, {});
    TNPlugInsShutdownAll();
    LoadTNPlugIns(folder, { QuadChar('T', 'N', 'P', 'B') });
    EXPECT_EQ(opened(), "TNPB\n");
    ASSERT_EQ(TNPlugInsLoaded().size(), 1u);
    EXPECT_EQ(TNPlugInsLoaded()[0].status, Vireo::DBPlugIn::kOff);
    unsetenv("TN_PLUGIN_MARKER");
}

// The deployment locks plug-ins with a line of the program folder's
// "Lockdown", in a file no one else may change.
TEST_F(PlugInLoadTest, TheDeploymentLocksPlugInsThroughItsOwnFile)
{
    const struct {
        const char* text; // null: no file
        mode_t mode;
        bool locked;
    } cases[] = {
        { nullptr, 0644, false },
        { "plugins\n", 0644, true },
        { "sharing\nplugins\n", 0600, true },
        { "sharing\n", 0644, false },
        { "plugins\n", 0666, false },
    };
    for (const auto& c : cases) {
        TempDir program;
        if (c.text) {
            std::ofstream(program / "Lockdown") << c.text;
            ASSERT_EQ(::chmod((program / "Lockdown").c_str(), c.mode), 0);
        }
        EXPECT_EQ(TNPlugInsLockedByDeployment(program.path()), c.locked) << (c.text ? c.text : "no file") << c.mode;
    }
}

TEST_F(PlugInLoadTest, MissingFoldersLoadNothing)
{
    LoadTNPlugIns(m_app / "nowhere", {});
    LoadTNPlugIns({}, {});
    TNPlugInsLoadAll({});
    EXPECT_TRUE(TNPlugInsLoaded().empty());
}

TEST_F(PlugInLoadTest, TheStartScriptCallbackAnswersWithoutAFileOrASession)
{
    InstallBundle(gTNPlugInFolders.application, "Alpha", TN_PLUGIN_A);
    TNPlugInsLoadAll({});
    ASSERT_EQ(TNPlugInsLoaded().size(), 1u);
    const TNPlugInCallbacks* cb = GivenCallbacks(TNPlugInsLoaded()[0]);
    ASSERT_NE(cb, nullptr);
    // No file name: 5; a file that is not open: 100.
    EXPECT_EQ(cb->startScript(nullptr, "Show Patient List", 0, nullptr), 5);
    EXPECT_EQ(cb->startScript("Praxis", "Show Patient List", 0, nullptr), 100);
}

TEST_F(PlugInLoadTest, InstallingAPlugInNeedsTheUsersConfirmation)
{
    // Without a session nobody can confirm: nothing is installed.
    TempDir source;
    InstallBundle(source.path(), "Delta", TN_PLUGIN_B);
    EXPECT_EQ(TNPlugInInstall(source / "Delta.tnplugin").Code(), 1);
    EXPECT_FALSE(std::filesystem::exists(gTNPlugInFolders.user / "Delta.tnplugin"));
    // Something that is no plug-in bundle is refused before asking.
    EXPECT_EQ(TNPlugInInstall(source.path()).Code(), 100);
    // Nor is anything installed while the deployment locks plug-ins.
    gTNPlugInsLocked = true;
    EXPECT_EQ(TNPlugInInstall(source / "Delta.tnplugin").Code(), 2021);
    gTNPlugInsLocked = false;
    // The folder it installs into is one the loader trusts, whatever the umask.
    const mode_t saved = ::umask(002);
    std::filesystem::path folder;
    const Vireo::DBError made = TNPlugInGetInstallationFolder(folder);
    ::umask(saved);
    ASSERT_FALSE(made.IsError());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & (S_IWGRP | S_IWOTH), 0u);
}

}
