/*
 * Checks what an open file user remembers and answers: page and print setup stored in the file,
 * sharing, the stale mark of the scripts menu, and environment values by id. The fixture's Open
 * and Close can be called in mid-test to see what survives in the file, and tests go to the stored
 * data through HBFile while the file user is closed. Sharing preference, network host, general
 * preferences and environment variables belong to the whole process, so they carry over between
 * tests unless they are put back.
 */
#include "HeadlessApp.h"
#include "SessionTestUI.h"
#include "TempDir.h"
#include "app/TNAppFileUser.h"
#include "app/GenPrefsType.h"
#include "app/TNAppSession.h"
#include "app/TNNetSharing.h"
#include "DesignSurface/PageFormat.h"
#include "DesignSurface/PrintSettings.h"
#include "AppKit/NSApplication.h"
#include "Stratum/DBCatalog.h"
#include "Stratum/DBData.h"
#include "Stratum/DBUserAccountCatalog.h"
#include "Stratum/HBEngine.h"
#include "Stratum/HBPosition.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

namespace {

using tn::test::HeadlessApp;
using tn::test::ScriptedSessionUI;
using tn::test::TempDir;

class FileUserStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Moves the XDG configuration folder into the temporary one, so that code following that
        // convention keeps its settings there and not in the user's own.
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
        // A global that outlives the fixture; reset here and in TearDown so that one test's
        // sharing preference does not reach the next.
        gTNNetSharingFromRegistry = 0;
        auto ui = std::make_unique<ScriptedSessionUI>();
        // Taken before the move, since the session owns the UI afterwards; this pointer is
        // borrowed.
        m_ui = ui.get();
        m_session.SetUI(std::move(ui));
        m_path = m_dir / "State.tnp12";
        std::filesystem::copy_file(TN_PRIMARY_FILE, m_path);
        Open();
    }
    void TearDown() override
    {
        Close();
        gTNNetSharingFromRegistry = 0;
        Vireo::HBEngine::sEngine.SetNetworkHost(false);
    }
    void Open()
    {
        ASSERT_FALSE(m_session.OpenFileUser(m_user, { m_path }));
    }
    void Close() { m_session.CloseFileUser(m_user); }
    // Needs an open file, as it dereferences m_user; another type of file user would throw
    // std::bad_cast. Call it afresh after Close and Open instead of keeping the reference or what
    // its getters returned.
    TNAppFileUser& User() { return dynamic_cast<TNAppFileUser&>(*m_user); }
    // Works on the open file. The fixture has no way to take the privilege back, so a test must
    // check the state without it first.
    void GiveNetworkPrivilege()
    {
        ASSERT_FALSE(Vireo::DBPrivilegeExtensions(User().GetFile(), Vireo::DBPrivilegeExtensions::kNetworkAccess)
                         .SetPrivilegeSetInList(Vireo::KIndex, true));
    }

    // Declared before the session, so it exists before the session is built and goes away after
    // it.
    HeadlessApp m_headless { 600 };
    TempDir m_dir;
    TNAppSession m_session;
    ScriptedSessionUI* m_ui = nullptr;
    std::filesystem::path m_path;
    Vireo::DBFileUserPtr m_user;
};

TEST_F(FileUserStateTest, PageFormatAndPrintSettingsAreStoredWhenTheFileClosesAndOnlyWhenChanged)
{
    PageFormat* format = User().GetPageFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(User().GetPageFormat(), format) << "kept after the first use";
    // The default paper is US Letter: 8.5 inches at 72 points each make 612.
    EXPECT_EQ(format->GetPaperWidth(), 612);
    EXPECT_EQ(format->GetOrientation(), PageFormat::kPortrait);
    EXPECT_EQ(User().GetPrintSettings()->GetCopies(), 1);
    // Unchanged: nothing is written.
    Close();
    {
        // The inner block ends this second access to the file before Open opens the same path
        // again.
        Vireo::HBFile file(m_path);
        ASSERT_FALSE(file.Open(Vireo::HBFile::kReadOnly));
        EXPECT_FALSE(file.Exists(Vireo::KStatus + Vireo::KPageFormat));
        EXPECT_FALSE(file.Exists(Vireo::KStatus + Vireo::KPrintSettings));
    }
    Open();
    User().GetPageFormat()->SetOrientation(PageFormat::kLandscape);
    // The third number comes back below as the paper height: 842, not 842 + 36 = 878.
    User().GetPageFormat()->SetUnadjustedPaperRect({ -36, -36, 842, 595 });
    User().GetPrintSettings()->SetCopies(3);
    User().GetPrintSettings()->SetPageRange(2, 5);
    User().GetPrintSettings()->SetPrintAllPages(false);
    User().GetPrintSettings()->SetJobName(u"Invoices – März");
    User().GetPrintSettings()->SetPageNumberingOffset(4);
    Close();
    Open();
    EXPECT_EQ(User().GetPageFormat()->GetOrientation(), PageFormat::kLandscape);
    EXPECT_EQ(User().GetPageFormat()->GetPaperHeight(), 842);
    // Reading the stored format back must not mark it as changed, or an unchanged file would be
    // written again on closing.
    EXPECT_FALSE(User().GetPageFormat()->IsModified());
    PrintSettings* settings = User().GetPrintSettings();
    EXPECT_EQ(settings->GetCopies(), 3);
    EXPECT_EQ(settings->GetFirstPage(), 2);
    EXPECT_EQ(settings->GetLastPage(), 5);
    EXPECT_EQ(settings->GetJobName(), Vireo::unistring(u"Invoices – März"));
    EXPECT_EQ(settings->GetPageNumberingOffset(), 4);
    Close();

    // Settings stored before the page-numbering offset existed still read, numbering from 1.
    {
        // Written straight into the closed file, because a file user writes its settings in the
        // current form; the block closes the file before it is opened again.
        Vireo::HBFile file(m_path);
        ASSERT_FALSE(file.Open());
        ASSERT_FALSE(file.Put(Vireo::KStatus + Vireo::KPrintSettings,
            std::vector<uint8_t> { 1, 0, 3, 0, 0, 0, 2, 0, 0, 0, 5, 1, 0, 0, 0, 0 }));
    }
    Open();
    EXPECT_EQ(User().GetPrintSettings()->GetCopies(), 3);
    EXPECT_EQ(User().GetPrintSettings()->GetLastPage(), 5);
    EXPECT_EQ(User().GetPrintSettings()->GetPageNumberingOffset(), 0);
}

TEST_F(FileUserStateTest, DamagedStoredPrintSetupGivesTheDefaults)
{
    // SetUp has opened the file; it is closed so that the cases can put their bytes into it
    // directly.
    Close();
    // One pair of stored values, with a name that is printed when an expectation fails. A case may
    // damage one of the two and leave the other empty, which must give defaults as well.
    struct Case {
        const char* what;
        std::vector<uint8_t> format;
        std::vector<uint8_t> settings;
    };
    const Case cases[] = {
        { "empty", {}, {} },
        { "unknown version", { 9, 0, 0 }, { 9 } },
        { "cut short", { 1, 0, 0, 2 }, { 1, 0, 3, 0, 0 } },
        // Zero paper width; a job name longer than what is stored.
        { "out of range", { 1, 0, 0, 0, 0, 0, 0, 3, 24, 0, 1, 0, 100, 0, 0, 0, 36, 0, 0, 0, 36, 0, 0, 0, 36, 0, 0, 0, 36 },
            { 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x7f, 0 } },
        { "negative page-numbering offset", {}, { 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0xff, 0xff } },
    };
    for (const Case& c : cases) {
        {
            Vireo::HBFile file(m_path);
            ASSERT_FALSE(file.Open());
            ASSERT_FALSE(file.Put(Vireo::KStatus + Vireo::KPageFormat, c.format));
            // Both values are replaced in each round, so nothing from the case before is left to
            // influence this one.
            ASSERT_FALSE(file.Put(Vireo::KStatus + Vireo::KPrintSettings, c.settings));
        }
        Open();
        // Two values stand for the page format and two for the print settings. Damaged data must
        // neither keep the file from opening nor leave part of itself in the result.
        EXPECT_EQ(User().GetPageFormat()->GetPaperWidth(), 612) << c.what;
        EXPECT_EQ(User().GetPageFormat()->GetScale(), 100) << c.what;
        EXPECT_EQ(User().GetPrintSettings()->GetCopies(), 1) << c.what;
        EXPECT_TRUE(User().GetPrintSettings()->GetJobName().empty()) << c.what;
        Close();
    }
    // TearDown closes the file without asking whether it is open, so the test leaves it open.
    Open();
}

TEST_F(FileUserStateTest, SharingAnswersForHostedRestrictedAndGuestedFiles)
{
    // A hosted file cannot change, and its flags stay.
    auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
    User().SetHostConnection(host);
    uint32_t flags = User().GetSharingFlags();
    // Turning sharing on is refused with code 3, while turning it off is answered with 0; neither
    // request touches the flags.
    EXPECT_EQ(User().SetShareable(true).Code(), 3);
    EXPECT_EQ(User().SetShareable(false).Code(), 0);
    EXPECT_EQ(User().GetSharingFlags(), flags);
    // True with no network host set and no privilege given, both of which a file that is not
    // hosted needs in the next test.
    EXPECT_TRUE(User().IsCurrentlyPeerToPeerNetworked());
    // Without the connection the file user answers for a local file again, as the rest of the test
    // needs.
    User().SetHostConnection(nullptr);

    // Network sharing off in the preferences: shared on this computer only.
    WriteTNNetSharingToRegistry(false);
    EXPECT_FALSE(User().SetShareable(true));
    // The mask picks two bits: 0x2 is set while sharing is off, 0x4 when it stays on this
    // computer. So 0x4 means shared locally and 0 shared on the network too. SetShareable takes up
    // the preference, hence the new call after each change of it.
    EXPECT_EQ(User().GetSharingFlags() & 0x6, 0x4u);
    WriteTNNetSharingToRegistry(true);
    EXPECT_FALSE(User().SetShareable(true));
    EXPECT_EQ(User().GetSharingFlags() & 0x6, 0u);
    WriteTNNetSharingToRegistry(false);
    // With the privilege given and network sharing off, the two calls below differ in one point:
    // the unrestricted file may be shared, the restricted one answers 4000.
    GiveNetworkPrivilege();
    EXPECT_FALSE(User().SetShareable(true)) << "a file that is not restricted";
    // A second file user on the same open file, with the last argument marking it restricted. It
    // is local, so it goes away before TearDown closes the file it points into.
    TNAppFileUser restricted(m_session, &User().GetFile(), &User().GetHBFile(), true);
    EXPECT_EQ(restricted.SetShareable(true).Code(), 4000);

    // Guests connected: the guests dialog decides; left alone, they keep
    // the file shared and the answer is "cancelled".
    WriteTNNetSharingToRegistry(true);
    // Starts the guest cases from a shared file, so that a clear 0x2 bit afterwards shows that
    // sharing stayed on.
    ASSERT_FALSE(User().SetShareable(true));
    User().SetGuests({ u"Ines" });
    // Queued beforehand, because SetShareable does not return until its dialog has been answered.
    m_headless.answerModal(NSModalAnswer { NSModalResponseCancel, 0, {} });
    EXPECT_EQ(User().SetShareable(false).Code(), 1);
    EXPECT_EQ(User().GetSharingFlags() & 0x2, 0u);
    // The last guest leaves while the dialog is up: sharing goes off.
    m_headless.at(0.1, [&] { User().SetGuests({}); });
    EXPECT_FALSE(User().SetShareable(false));
    EXPECT_EQ(User().GetSharingFlags() & 0x2, 0x2u);
}

// The conditions are added one at a time, then taken away one at a time, so each answer depends on
// a single change. The privilege comes last because it cannot be withdrawn here.
TEST_F(FileUserStateTest, PeerToPeerNetworkingNeedsTheHostSharingAndANetworkPrivilege)
{
    WriteTNNetSharingToRegistry(true);
    ASSERT_FALSE(User().SetShareable(true));
    EXPECT_FALSE(User().IsCurrentlyPeerToPeerNetworked()) << "no network host in this process";
    Vireo::HBEngine::sEngine.SetNetworkHost(true);
    EXPECT_FALSE(User().IsCurrentlyPeerToPeerNetworked()) << "no privilege set may use the network";
    GiveNetworkPrivilege();
    EXPECT_TRUE(User().IsCurrentlyPeerToPeerNetworked());
    WriteTNNetSharingToRegistry(false);
    // Shares the file again so that its flags take up the changed preference.
    ASSERT_FALSE(User().SetShareable(true));
    EXPECT_FALSE(User().IsCurrentlyPeerToPeerNetworked());
    // The preference is turned on again first, so that the final answer comes from the file not
    // being shared.
    WriteTNNetSharingToRegistry(true);
    ASSERT_FALSE(User().SetShareable(false));
    EXPECT_FALSE(User().IsCurrentlyPeerToPeerNetworked());
}

TEST_F(FileUserStateTest, AChangeOfTheScriptCatalogRefillsTheScriptsMenu)
{
    // The first request fills the menu and clears the stale mark, which gives the later checks a
    // known start.
    XMenu* menu = User().GetScriptsMenu(false);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(User().HasStateFlag(TNAppFileUser::kStateScriptsMenuStale));
    // A change of one script member leaves the menu; of the catalog refills it.
    User().OnCatalogChange(Vireo::KScriptDefs, Vireo::HBAbstractKey::Serial(1));
    EXPECT_FALSE(User().HasStateFlag(TNAppFileUser::kStateScriptsMenuStale));
    User().OnCatalogChange(Vireo::KLayoutDefs, Vireo::KNull);
    EXPECT_FALSE(User().HasStateFlag(TNAppFileUser::kStateScriptsMenuStale));
    User().OnCatalogChange(Vireo::KScriptDefs, Vireo::KNull);
    EXPECT_TRUE(User().HasStateFlag(TNAppFileUser::kStateScriptsMenuStale));
    // The menu is refilled in place when next asked for, so a pointer obtained earlier stays good;
    // the change itself just sets the mark.
    EXPECT_EQ(User().GetScriptsMenu(false), menu);
    EXPECT_FALSE(User().HasStateFlag(TNAppFileUser::kStateScriptsMenuStale));
}

TEST_F(FileUserStateTest, EnvironmentValuesComeFromTheContextWindowAndNeedOne)
{
    auto get = [&](int32_t id, Vireo::DBData& out) { return User().GetValue(id, nullptr, 1, out); };
    // Starts with text so that the first id shows that the old value is cleared and not left
    // standing.
    Vireo::DBData value = Vireo::DBData::Text(u"stale");
    for (int32_t id : { 1015, 1023, 1024, 1025, 1066, 1067, 1085, 1096, 1091, 1092, 4711 }) {
        // Without a window these ids give an empty value and no error.
        EXPECT_FALSE(get(id, value)) << id;
        EXPECT_EQ(value.GetKind(), Vireo::DBData::Kind::kEmpty) << id;
    }
    ASSERT_FALSE(get(1113, value));
    EXPECT_EQ(value.GetKind(), Vireo::DBData::Kind::kNumber);
    EXPECT_EQ(value.GetNumber(), 1);
    // A print system that does not answer names no printer.
    const char* server = getenv("CUPS_SERVER");
    // Copied into a string, because setenv may invalidate what getenv returned.
    const std::string kept = server ? server : "";
    // Points CUPS at a socket that does not exist, so the result does not depend on the printers
    // of the machine.
    setenv("CUPS_SERVER", (m_dir / "no-server.sock").c_str(), 1);
    ASSERT_FALSE(get(1018, value));
    EXPECT_EQ(value.GetText(), Vireo::unistring(u"unnamed")) << "no printer to name";
    // A variable that was not set is removed again, not left behind as an empty one.
    server ? setenv("CUPS_SERVER", kept.c_str(), 1) : unsetenv("CUPS_SERVER");

    Vireo::TNWindowModel* window = m_session.OpenWindow(User(), false, true);
    ASSERT_NE(window, nullptr);
    // Chosen so that the differences are easy to tell apart: 640 - 40 = 600 is expected for id
    // 1066 and 860 - 60 = 800 for id 1067. The scale factor 1.5 is expected as the text 150.
    window->SetFrame({ 40, 60, 640, 860 });
    window->SetDataEntryScaleFactor(1.5);
    uint16_t options = gGenPrefs.options;
    // A null text means that a number is expected; an empty text is still a text, as for id 1096.
    // The flag decides whether option bit 0x10 is set, which adds the asterisk to 150.
    struct Case {
        int32_t id;
        bool flag;
        const char16_t* text;
        double number;
    } cases[] = {
        { 1085, false, u"150", 0 },
        { 1085, true, u"150*", 0 },
        { 1066, false, nullptr, 600 },
        { 1067, false, nullptr, 800 },
        { 1015, false, nullptr, 1 },
        { 1014, false, nullptr, 0 },
        { 1096, false, u"", 0 },
    };
    for (const Case& c : cases) {
        // Changes one bit and leaves the user's other options alone; the saved value goes back
        // after the loop.
        gGenPrefs.options = c.flag ? (options | 0x10) : (options & ~0x10);
        ASSERT_FALSE(get(c.id, value)) << c.id;
        if (c.text) {
            EXPECT_EQ(value.GetKind(), Vireo::DBData::Kind::kText) << c.id;
            EXPECT_EQ(value.GetText(), Vireo::unistring(c.text)) << c.id;
        } else {
            EXPECT_EQ(value.GetKind(), Vireo::DBData::Kind::kNumber) << c.id;
            EXPECT_EQ(value.GetNumber(), c.number) << c.id;
        }
    }
    gGenPrefs.options = options;
    // The screen of the window: its frame and a depth of 16 or 32.
    ASSERT_FALSE(get(1024, value));
    EXPECT_GT(value.GetNumber(), 0);
    ASSERT_FALSE(get(1023, value));
    EXPECT_TRUE(value.GetNumber() == 16 || value.GetNumber() == 32);
}

}
