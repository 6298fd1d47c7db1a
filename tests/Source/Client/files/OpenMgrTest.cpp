/*
 * Drives the open and save panels without a user. A test queues an answer that runs as a callback
 * while the modal panel is up; there it inspects the panel, works its pop-up and sets the chosen
 * files, and the OpenMgr call then returns with the outcome. The answer must be queued before the
 * call that shows the panel. The open tests share a folder with one item for each way a file can
 * be recognised, and the save tests use a folder of their own.
 */
#include "files/OpenMgr.h"

#include "files/COpenMgrGetDlg.h"
#include "files/COpenMgrPutDlg.h"
#include "files/IXMacAccessoryViewModel.h"
#include "files/TNOpenNewAccessoryViewModel.h"
#include "importexport/ImportPopup.h"

#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"
#include "Trellis/TNTranslationData.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>
#include <string>

using Vireo::TNTranslationData;

namespace {

// The stream is a temporary, so the file is flushed and closed by the end of the statement and
// complete before a panel looks at it.
void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

void WriteDatabase(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Opening alone would leave an empty file. The table makes SQLite write real content, so the
    // file can be recognised whatever its name is.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(a); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A folder of every kind of item an open panel must tell apart.
class OpenPanelFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        Write(m_dir / "a.csv", "Name,Age\nAnna,31\n");
        // The length is given so that exactly these four bytes are taken; the zeros after them
        // only add size.
        Write(m_dir / "b.xlsx", std::string("PK\3\4", 4) + std::string(40, '\0'));
        WriteDatabase(m_dir / "c.tnp12");
        // A database under a foreign extension: it can be recognised only by what is in it.
        WriteDatabase(m_dir / "data.bak");
        // Upper-case extension, to show that the match ignores case.
        Write(m_dir / "E.DBF", std::string("\x03\x7e\x01\x01", 4) + std::string(40, '\0'));
        Write(m_dir / "notes", "plain words\n");
        // Binary data that fits no known type. Without the length the string would end at its
        // second byte, which is zero.
        Write(m_dir / "blob", std::string("\x01\x00\x02\x00", 4));
        // This file and the .cache folder appear in no expected list, since hidden items are not
        // offered for any type.
        Write(m_dir / ".hidden.csv", "x,y\n");
        std::filesystem::create_directory(m_dir / "sub");
        std::filesystem::create_directory(m_dir / ".cache");
    }
    // The pop-up outlives a single panel, so it is dropped here and does not carry over into the
    // next test.
    void TearDown() override { DestroyImportPopup(); }

    // Runs the panel for the options, choosing the pop-up position first
    // (0 keeps it) and picking the item; answers what the panel offered.
    std::set<std::string> Offered(uint16_t options, int position, const std::string& pick, bool& ok,
        Vireo::QuadChar& type)
    {
        std::set<std::string> names;
        // The callback holds references to locals. That works because the panel runs, and the
        // callback with it, before AskOpenFilePath returns below.
        m_app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                               auto* panel = NSDynamicCast<NSSavePanel>(window);
                               // A failed ASSERT leaves only the callback; the call under test
                               // still goes on and returns.
                               ASSERT_NE(panel, nullptr);
                               if (position > 0) {
                                   ASSERT_NE(panel->accessoryView(), nullptr);
                                   auto* popup = NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().at(0).get());
                                   ASSERT_NE(popup, nullptr);
                                   // Positions count from 1 so that 0 can mean "leave it":
                                   // position 4 selects index 3.
                                   popup->selectItemAtIndex(position - 1);
                                   // Selecting an item from code does not send the control's
                                   // action in AppKit; the click does, and it is what makes the
                                   // panel change its type.
                                   popup->performClick(popup);
                               }
                               // Listed after the pop-up has changed, so the names match the type
                               // just selected.
                               for (const auto& item : panel->offeredItems(m_dir.path()))
                                   names.insert(item.filename().string());
                               if (!pick.empty())
                                   panel->setURL(m_dir / pick);
                           } });
        // The path goes in as the starting place and comes back as the choice, so it begins with a
        // file in the test folder.
        std::filesystem::path chosen = m_dir / "a.csv";
        bool created = false;
        ok = OpenMgr::AskOpenFilePath(chosen, type, created, options, 0, {});
        return names;
    }

    tn::test::HeadlessApp m_app;
    tn::test::TempDir m_dir;
};

constexpr uint16_t kOwn = OpenMgr::kOnlyOwnFiles | 0x0002;
constexpr uint16_t kImport = OpenMgr::kImportPopup | OpenMgr::kShowForeign | OpenMgr::kHideOtherFiles;

}

TEST_F(OpenPanelFolder, EachTypeOffersItsOwnItems)
{
    // The folder sub is in each list because a user must be able to walk into it. The file notes
    // has no extension and counts as text, so it is offered for comma-separated import, while blob
    // shows up only when other files are not hidden.
    const struct {
        const char* what;
        uint16_t options;
        int position;
        std::set<std::string> offered;
    } table[] = {
        { "own files, others shown", kOwn, 0, { "E.DBF", "a.csv", "b.xlsx", "blob", "c.tnp12", "data.bak", "notes", "sub" } },
        { "own files only, by extension or content", kOwn | OpenMgr::kHideOtherFiles, 0, { "c.tnp12", "data.bak", "sub" } },
        { "import, all available", kImport, 0, { "E.DBF", "a.csv", "b.xlsx", "c.tnp12", "data.bak", "notes", "sub" } },
        { "import, own files", kImport, 2, { "c.tnp12", "data.bak", "sub" } },
        { "import, comma-separated", kImport, 4, { "a.csv", "notes", "sub" } },
        { "import, Excel workbooks", kImport, 7, { "b.xlsx", "sub" } },
        { "import, dBASE in any case", kImport, 8, { "E.DBF", "sub" } },
    };
    for (const auto& row : table) {
        bool ok = false;
        // Set afresh for each row, since the call may write to it.
        Vireo::QuadChar type = TNTranslationData::FTAllAvailable;
        EXPECT_EQ(Offered(row.options, row.position, "", ok, type), row.offered) << row.what;
        // The panel is answered with OK, yet without a file there is nothing to return, so the
        // call must still report false.
        EXPECT_FALSE(ok) << row.what << ": nothing was picked";
        EXPECT_EQ(OpenMgr::IsFileDialogUp(), false) << row.what;
    }
}

TEST_F(OpenPanelFolder, TheChosenTypeAndFileComeBack)
{
    // For rows with ok false, the type column is not compared. In the last row the pop-up is moved
    // to an entry it does not accept, so the type stays "all available" and the pick still
    // succeeds.
    const struct {
        const char* what;
        uint16_t options;
        int position;
        const char* pick;
        bool ok;
        Vireo::QuadChar type;
    } table[] = {
        { "a database file", kOwn, 0, "c.tnp12", true, TNTranslationData::FTTNNova },
        { "all available gives the type to guess", kImport, 0, "b.xlsx", true, TNTranslationData::FTAllAvailable },
        { "the pop-up's type", kImport, 4, "a.csv", true, TNTranslationData::FTCommaSep },
        { "an item the type does not offer cannot be picked", kImport, 7, "a.csv", false, TNTranslationData::FTAllAvailable },
        { "a hidden file cannot be picked", kImport, 0, ".hidden.csv", false, TNTranslationData::FTAllAvailable },
        { "the pop-up refuses a type nothing reads", kImport, 10, "a.csv", true, TNTranslationData::FTAllAvailable },
    };
    for (const auto& row : table) {
        bool ok = false;
        Vireo::QuadChar type = TNTranslationData::FTAllAvailable;
        // The offered names are of no interest here; the call is made for ok and type.
        Offered(row.options, row.position, row.pick, ok, type);
        EXPECT_EQ(ok, row.ok) << row.what;
        if (row.ok) {
            EXPECT_EQ(type, row.type) << row.what;
        }
    }
}

// The open panel's remote action runs the open-remote dialog: a file chosen
// there ends the panel as its answer; after a cancelled dialog the panel
// goes on to the user's own choice.
TEST_F(OpenPanelFolder, TheRemoteActionAnswersWithTheFileTheOpenRemoteDialogChose)
{
    // The dialog hook is shared by the whole program, so the installed one is kept and put back at
    // the end. The loop uses only EXPECT outside the panel callback, so a failed check cannot skip
    // that step.
    const auto installed = OpenMgr::sRunOpenRemoteDialog;
    // Static, so that the lambda below can read it without a capture.
    static bool sChooses = false;
    OpenMgr::sRunOpenRemoteDialog = [](std::filesystem::path& chosen) {
        if (sChooses)
            chosen = "tnnet:/db.example:5432/Clinic";
        return sChooses;
    };
    // did is the value expected in sDlgDid afterwards: 2 when the remote dialog supplied the file,
    // 0 when the panel's own choice counts.
    const struct {
        bool chooses;
        std::filesystem::path answer;
        int32_t did;
    } cases[] = {
        { true, "tnnet:/db.example:5432/Clinic", 2 },
        { false, m_dir / "a.csv", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooses);
        sChooses = c.chooses;
        // Starts as true, so the later check for false also proves that the callback got as far as
        // asking the model.
        bool offered = true;
        m_app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                               auto* panel = NSDynamicCast<NSSavePanel>(window);
                               ASSERT_NE(panel, nullptr);
                               ASSERT_NE(panel->accessoryView(), nullptr);
                               auto* popup = NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().at(0).get());
                               ASSERT_NE(popup, nullptr);
                               auto* model = dynamic_cast<TNOpenNewAccessoryViewModel*>(popup->target());
                               ASSERT_NE(model, nullptr);
                               offered = model->presentsRemoteAction();
                               // Called directly, since the model does not present the action for
                               // a user to click.
                               model->performRemoteAction(nullptr);
                               // Set in both cases: after a successful remote choice this local
                               // file must be ignored, and after a cancelled one it is the answer.
                               panel->setURL(m_dir / "a.csv");
                           } });
        std::vector<std::filesystem::path> paths;
        // Starts with a type other than the expected one, so the change to the database type is
        // visible.
        Vireo::QuadChar type = TNTranslationData::FTCommaSep;
        bool created = false;
        EXPECT_TRUE(OpenMgr::AskOpenFilePaths(paths, type, created, kImport, 0, {}, false));
        EXPECT_FALSE(offered) << "the action is never offered";
        EXPECT_EQ(OpenMgr::sDlgDid, c.did);
        EXPECT_EQ(paths, std::vector<std::filesystem::path> { c.answer });
        if (c.chooses) {
            EXPECT_EQ(type, TNTranslationData::FTTNNova) << "a hosted database file";
        }
    }
    OpenMgr::sRunOpenRemoteDialog = installed;
}

TEST_F(OpenPanelFolder, ThePanelIsCountedOnlyWhileUpAndNeverWithoutALocalPanel)
{
    bool upInside = false;
    m_app.answerModal({ NSModalResponseCancel, 0, [&](NSWindow*) { upInside = OpenMgr::IsFileDialogUp(); } });
    // The path and the created flag start with leftovers, to show that a cancelled panel clears
    // them both.
    std::vector<std::filesystem::path> paths { m_dir / "a.csv" };
    Vireo::QuadChar type = TNTranslationData::FTCommaSep;
    bool created = true;
    EXPECT_FALSE(OpenMgr::AskOpenFilePaths(paths, type, created, kImport, 0, {}, true));
    EXPECT_TRUE(upInside);
    EXPECT_FALSE(OpenMgr::IsFileDialogUp());
    EXPECT_TRUE(paths.empty()) << "a cancelled panel leaves no path";
    EXPECT_FALSE(created);

    // No answer is queued for this call, because with kNoLocalPanel it must fail without putting
    // up a panel.
    EXPECT_FALSE(OpenMgr::AskOpenFilePaths(paths, type, created, OpenMgr::kNoLocalPanel, 0, {}, false));
    EXPECT_EQ(NSModalAnswers::count(), 0u);
}

TEST_F(OpenPanelFolder, MultipleSelectionKeepsEveryOfferedPickAndSingleTheFirst)
{
    for (bool multiple : { true, false }) {
        m_app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                               // blob is picked between two databases. It is not among the offered
                               // files, so it is left out, and the order of the others is kept.
                               NSDynamicCast<NSSavePanel>(window)->setURLs(
                                   { m_dir / "c.tnp12", m_dir / "blob", m_dir / "data.bak" });
                           } });
        std::vector<std::filesystem::path> paths;
        Vireo::QuadChar type;
        bool created = false;
        // ASSERT here, because the paths mean nothing if the call fails.
        ASSERT_TRUE(OpenMgr::AskOpenFilePaths(paths, type, created, kOwn | OpenMgr::kHideOtherFiles, 0, {}, multiple));
        std::vector<std::filesystem::path> expected { m_dir / "c.tnp12" };
        if (multiple)
            expected.push_back(m_dir / "data.bak");
        EXPECT_EQ(paths, expected) << multiple;
        EXPECT_EQ(type, TNTranslationData::FTTNNova);
    }
}

namespace {

// An accessory that names a control for the panel and counts the kind it saw.
class CountingModel : public IXMacAccessoryViewModel {
public:
    NSRef<NSView> MakeAccessoryView(NSSavePanel&) override
    {
        ++made;
        return NSMake<NSView>();
    }
    const char* GetCocoaNibName() const override { return "IDD_OPEN_TYPE"; }
    // The kind comes by reference and could be changed here; this model only notes it, so the
    // panel works with the number it was given.
    void TranslateDlgID(int16_t& kind) override { seenKind = kind; }
    int made = 0;
    // None of the cases uses -1, so it would show that the model was never asked.
    int16_t seenKind = -1;
};

// The save panel: the proposed name's extension is the one type allowed
// (any type without one); kind 0 has no accessory even with a model; the
// panel starts in the path's folder, asks before replacing unless told not
// to, and is counted only while it is up.
TEST(SavePanelTest, TheSavePanelTakesItsNameTypesAccessoryAndFolder)
{
    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
    // Types and otherTypes go together: a name without an extension gives an empty list and allows
    // any type. In the fourth row a model comes with kind 0, so it is asked about the kind but
    // must not make a view.
    const struct {
        const char* name;
        int16_t kind;
        bool model, dontConfirm, ok;
        std::vector<std::string> types;
        bool otherTypes, accessory;
    } cases[] = {
        { "notes.txt", 0, false, false, true, { "txt" }, false, false },
        { "notes", 0, false, false, true, {}, true, false },
        { "Praxis Copy.tnp12", 24011, true, true, true, { "tnp12" }, false, true },
        { "Untitled.tab", 0, true, false, true, { "tab" }, false, false },
        { "Untitled.tab", 24000, true, false, false, { "tab" }, false, true },
    };
    for (const auto& c : cases) {
        CountingModel model;
        std::vector<std::string> types;
        bool otherTypes = false, accessory = false, confirms = false, upInside = false;
        std::string shownName, folder, title;
        app.answerModal({ c.ok ? NSModalResponseOK : NSModalResponseCancel, 0, [&](NSWindow* window) {
                             auto* panel = NSDynamicCast<NSSavePanel>(window);
                             types = panel->allowedFileTypes();
                             otherTypes = panel->allowsOtherFileTypes();
                             accessory = panel->accessoryView() != nullptr;
                             confirms = panel->confirmsReplacement();
                             shownName = panel->nameFieldStringValue();
                             folder = panel->directoryURL().string();
                             title = panel->title();
                             upInside = OpenMgr::IsFileDialogUp();
                             // Set even when the panel is cancelled, so the unchanged path checked
                             // below shows that the choice was really thrown away.
                             panel->setURL(dir / "chosen.out");
                         } });
        std::filesystem::path path = dir / "start.tnp12";
        // 465 is the number of the title text and goes only with a kind other than 0; those cases
        // must show "Save a Copy" and the rest an empty title.
        const bool ok = OpenMgr::PutFileDialog(Vireo::unistring::FromUTF8(c.name), c.kind ? 465 : 0, c.kind, path,
            c.model ? &model : nullptr);
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(path, c.ok ? dir / "chosen.out" : dir / "start.tnp12") << "Cancel leaves the path";
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(otherTypes, c.otherTypes);
        EXPECT_EQ(accessory, c.accessory);
        // The view must be made once per panel, not each time the panel is consulted.
        EXPECT_EQ(model.made, c.accessory ? 1 : 0);
        if (c.model) {
            EXPECT_EQ(model.seenKind, c.kind);
        }
        EXPECT_TRUE(confirms);
        EXPECT_EQ(shownName, c.name);
        // The path passed in names a file in this folder, and the panel has to open in the folder
        // that holds it.
        EXPECT_EQ(folder, dir.path().string());
        EXPECT_EQ(title, c.kind ? "Save a Copy" : "");
        EXPECT_TRUE(upInside);
        EXPECT_FALSE(OpenMgr::IsFileDialogUp());
    }

    // Told not to confirm, the panel saves over a file without asking.
    bool confirms = true;
    app.answerModal({ NSModalResponseOK, 0, [&](NSWindow* window) {
                         auto* panel = NSDynamicCast<NSSavePanel>(window);
                         confirms = panel->confirmsReplacement();
                         panel->setURL(dir / "x.tab");
                     } });
    std::filesystem::path path = dir.path();
    COpenMgrPutDlg dialog(u"x.tab", {}, path);
    // Has to come before DoModal, since the panel is set up and run inside that call. The dialog
    // is used directly here because PutFileDialog is given no such choice.
    dialog.SetDontConfirmReplacement(true);
    EXPECT_TRUE(dialog.DoModal());
    EXPECT_FALSE(confirms);

    // A new database file is proposed as Untitled with the file extension.
    std::string proposed;
    app.answerModal({ NSModalResponseCancel, 0, [&](NSWindow* window) {
                         proposed = NSDynamicCast<NSSavePanel>(window)->nameFieldStringValue();
                     } });
    // Cancelled, so only the proposed name matters; it is read while the panel is still up.
    EXPECT_FALSE(OpenMgr::AskNewFilePath(path, {}, 0));
    EXPECT_EQ(proposed, "Untitled.tnp12");
}

}
