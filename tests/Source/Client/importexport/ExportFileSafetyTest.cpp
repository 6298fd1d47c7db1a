#include "../app/ProgramShellFixture.h"

#include "FileLocks.h"
#include "FileSizeLimit.h"
#include "SqliteCli.h"

#include "app/AppCommand.h"
#include "browse/ActiveObject.h"
#include "browse/BRWS.h"
#include "dialogs/CTNAlert.h"
#include "docwindow/DSScriptRuntimeBase.h"
#include "framework/XURL.h"
#include "importexport/IMPEXP.h"

#include "AppKit/NSAlert.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSPopUpButton.h"
#include "Stratum/DBData.h"
#include "Stratum/DBFileUser.h"
#include "Trellis/FieldLayoutObject.h"
#include "Trellis/TNFileUser.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNScriptCatalog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tn::test::HeadlessApp;
namespace fs = std::filesystem;

constexpr Vireo::LayoutObject::Key kPhoto = 35, kLastName = 4;
constexpr uint32_t kNamesFile = 0x20, kOpenFile = 0x20000000;

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every name below the folder, with the size of each file but the open
// database's own (which the engine changes as it likes).
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_regular_file() && name.find("Praxis.tnp12") != 0)
            name += " " + std::to_string(entry.file_size());
        names.insert(name);
    }
    return names;
}

Vireo::Error RunStep(TNDocWindow& window, int16_t id, uint32_t bits, const std::string& file)
{
    auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
    EXPECT_NE(runtime, nullptr);
    Vireo::TNScriptStep step(id);
    step.optionBits = bits;
    step.SetTextData(1, Vireo::unistring::FromUTF8(file));
    Vireo::ScriptStackElement frame;
    return runtime ? runtime->DispatchStep(frame, step) : Vireo::Error(3);
}

// The patient form with a picture in the photo field, from the file's folder.
fs::path WithPhoto(TNDocWindow& window)
{
    EXPECT_FALSE(window.GotoLayout(1));
    const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
    std::system(("convert -size 12x8 xc:green '" + (folder / "green.png").string() + "'").c_str());
    EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
    EXPECT_FALSE(RunStep(window, 56, kNamesFile, "image:green.png"));
    return folder;
}

// A fresh folder outside the temporary one and the user's documents: below
// the build folder, unless that lies below the temporary one (a clone in
// /tmp), else below /var/tmp. Empty when none could be made.
fs::path OutsideFolder()
{
    std::error_code ec;
    const fs::path temp = fs::weakly_canonical(fs::temp_directory_path(ec));
    auto below = [](const fs::path& p, const fs::path& base) {
        return fs::weakly_canonical(p).string().rfind(base.string(), 0) == 0;
    };
    const fs::path base = below(fs::current_path(), temp) ? fs::path("/var/tmp") : fs::current_path();
    const std::string pattern = (base / "hosted-out-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return {};
    const fs::path made = name.data();
    EXPECT_FALSE(below(made, temp)) << made << " is below " << temp;
    return made;
}

}

// A container holding a plug-in package's archive exports as the unpacked
// package, never over an existing one; an archive whose entries would climb
// out, are links or lie beside the package writes nothing;
// a value that is no archive is written as it is.
TEST(ExportFileSafetyTest, AStoredPluginPackageIsExportedUnpackedAndNeverWritesOutsideIt)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        ASSERT_FALSE(window.GotoLayout(1));
        const fs::path folder = window.GetFileUser().GetFile().GetPath().parent_path();
        const fs::path source = folder.parent_path() / (folder.filename().string() + "-src");
        fs::create_directories(source / "Tool.tnplugin" / "lib");
        fs::create_directories(source / "Other.tnplugin");
        std::ofstream(source / "Tool.tnplugin" / "lib" / "Tool.so") << "binary";
        std::ofstream(source / "Tool.tnplugin" / "Info.txt") << "info";
        auto bsdtar = [&](const std::string& archive, const std::string& args) {
            const std::string command = "cd '" + source.string() + "' && bsdtar --format xar -cf '"
                + (folder / archive).string() + "' " + args;
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            ASSERT_TRUE(fs::exists(folder / archive)) << command;
        };
        auto insertAndExport = [&](const std::string& archive, const std::string& target) {
            EXPECT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            EXPECT_EQ(RunStep(window, 131, kNamesFile, archive).Code(), 0) << archive;
            return RunStep(window, 132, kNamesFile, target).Code();
        };

        bsdtar("Tool.tnplugin.xar", "Tool.tnplugin");
        ASSERT_EQ(insertAndExport("Tool.tnplugin.xar", "Out.tnplugin"), 0);
        EXPECT_TRUE(fs::is_directory(folder / "Out.tnplugin"));
        EXPECT_EQ(Bytes(folder / "Out.tnplugin" / "lib" / "Tool.so"), "binary");
        EXPECT_EQ(Bytes(folder / "Out.tnplugin" / "Info.txt"), "info");
        const std::set<std::string> before = Listing(folder);
        EXPECT_EQ(RunStep(window, 132, kNamesFile, "Out.tnplugin").Code(), 800) << "never over an existing package";
        EXPECT_EQ(Listing(folder), before);

        fs::create_symlink("/etc/passwd", source / "Tool.tnplugin" / "passwd");
        const struct {
            const char* name;
            std::string args;
        } bad[] = {
            { "climb", "-s ',^Tool.tnplugin/Info.txt$,Tool.tnplugin/../../climbed.txt,' -P Tool.tnplugin/Info.txt" },
            { "link", "Tool.tnplugin" },
            { "beside", "Tool.tnplugin Other.tnplugin" },
        };
        for (const auto& c : bad) {
            const std::string archive = std::string(c.name) + ".tnplugin.xar";
            bsdtar(archive, c.args);
            const std::set<std::string> was = Listing(folder);
            EXPECT_EQ(insertAndExport(archive, "Bad.tnplugin"), 800) << c.name;
            EXPECT_EQ(Listing(folder), was) << c.name;
        }
        EXPECT_FALSE(fs::exists(folder.parent_path() / "climbed.txt"));

        std::ofstream(folder / "plain.tnplugin.xar") << "not an archive";
        EXPECT_EQ(insertAndExport("plain.tnplugin.xar", "Plain.tnplugin"), 0);
        EXPECT_EQ(Bytes(folder / "Plain.tnplugin"), "not an archive") << "kept as it is";
        fs::remove_all(source);
    });
}

// A referenced picture or file whose file is gone offers, when played, to
// insert it again: cancelled nothing changes; chosen, the field holds the
// new one; under a script that captures errors the missing file is the
// answer and nothing is asked.
TEST(ExportFileSafetyTest, PlayingAReferenceWhoseFileIsGoneOffersToInsertItAgain)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = WithPhoto(window);
        fs::copy_file(folder / "green.png", folder / "gone.png");
        std::ofstream(folder / "gone.txt") << "letter";
        std::ofstream(folder / "again.txt") << "again";
        const struct {
            int16_t step;
            const char* prefix;
            const char* file;
            const char* chosen;
        } cases[] = { { 56, "image:", "gone.png", "green.png" }, { 131, "", "gone.txt", "again.txt" } };
        for (const auto& c : cases) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            ASSERT_FALSE(RunStep(window, c.step, kNamesFile | 0x800, c.prefix + std::string(c.file))) << c.file;
            fs::remove(folder / c.file);
            ActiveObject* active = BRWS_GetActive(window);
            ASSERT_NE(active, nullptr);
            const Vireo::DBData before = active->GetData();

            int asked = 0;
            headless.answerModal({ NSModalResponseCancel, 0, [&](NSWindow*) { ++asked; } });
            EXPECT_EQ(active->DoPlayAction(false, true).Code(), 1) << c.file;
            EXPECT_EQ(asked, 1) << "the insert panel was offered for " << c.file;
            EXPECT_TRUE(BRWS_GetActive(window)->GetData() == before) << c.file;

            headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                      NSDynamicCast<NSOpenPanel>(w)->setURL(folder / c.chosen);
                                  } });
            EXPECT_FALSE(BRWS_GetActive(window)->DoPlayAction(false, true)) << c.file;
            EXPECT_EQ(NSModalAnswers::count(), 0u);
            EXPECT_FALSE(BRWS_GetActive(window)->GetData() == before) << "the field holds " << c.chosen;

            ASSERT_FALSE(RunStep(window, c.step, kNamesFile | 0x800, c.prefix + std::string(c.chosen)));
            fs::rename(folder / c.chosen, folder / (std::string(c.chosen) + ".kept"));
            auto* runtime = dynamic_cast<DSScriptRuntimeBase*>(window.GetScriptRuntime());
            ASSERT_NE(runtime, nullptr);
            runtime->SetSuppressErrorDialogs(true);
            EXPECT_EQ(BRWS_GetActive(window)->DoPlayAction(false, true).Code(), 100) << c.chosen;
            runtime->SetSuppressErrorDialogs(false);
            fs::rename(folder / (std::string(c.chosen) + ".kept"), folder / c.chosen);
        }
    });
}

// An Export Field Contents step naming a folder, the file's own folder or a
// path with ".." that comes back to one is refused with the can't-write
// error, and nothing in the folder changes; from the panel, a folder chosen
// is where the name is asked again.
TEST(ExportFileSafetyTest, AFolderNamedForAnExportIsRefusedAndNothingIsDeleted)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = WithPhoto(window);
        fs::create_directory(folder / "Letters");
        std::ofstream(folder / "Letters" / "referral.txt") << "Please see the patient.";
        const std::set<std::string> before = Listing(folder);
        ASSERT_TRUE(before.count("Letters/referral.txt 23"));
        const std::string up = "../" + folder.filename().string();
        for (Vireo::LayoutObject::Key field : { kPhoto, kLastName })
            for (const std::string& path : { std::string("."), std::string("Letters"), std::string("Letters/"),
                     std::string("Letters/.."), up, folder.string(), std::string("Letters/../Letters") }) {
                ASSERT_FALSE(window.GetDataEntryModel().GotoObject(field, 1));
                EXPECT_EQ(RunStep(window, 132, kNamesFile, path).Code(), 800) << path << " from field " << field;
                EXPECT_EQ(Listing(folder), before) << path << " from field " << field;
            }
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // The panel's folder: the name is asked again inside it.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        std::string proposed, again;
        fs::path secondFolder;
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(folder / "Letters");
                              } });
        headless.answerModal({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  again = panel->nameFieldStringValue();
                                  secondFolder = panel->directoryURL();
                                  panel->setURL(folder / "Letters" / again);
                              } });
        EXPECT_TRUE(AppExecuteCommand(&window, 50217, Scripted::No, Confirm::Yes));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the panel was shown twice";
        EXPECT_EQ(proposed, "green.png");
        EXPECT_EQ(again, proposed);
        EXPECT_EQ(secondFolder, folder / "Letters");
        EXPECT_EQ(Bytes(folder / "Letters" / "green.png"), Bytes(folder / "green.png"));
        EXPECT_EQ(Bytes(folder / "Letters" / "referral.txt"), "Please see the patient.");
    });
}

// A write that fails part way (the file may grow no further) answers the
// can't-write error, for a picture, text and a referenced file's copy, and
// the file it would have replaced keeps its contents; no part-written file
// is left behind.
TEST(ExportFileSafetyTest, AnExportThatCannotBeWrittenWholeSaysSoAndKeepsTheOldFile)
{
    WithBrowseWindow(0.5, [](HeadlessApp&, TNDocWindow& window) {
        const fs::path folder = WithPhoto(window);
        const fs::path kept = folder / "kept.bin";
        std::ofstream(kept) << "old contents";
        const std::set<std::string> before = Listing(folder);
        auto failsAndKeeps = [&](Vireo::LayoutObject::Key field, const char* what) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(field, 1));
            Vireo::Error e;
            {
                // The mark of the text fits, its first letter no more.
                tn::test::FileSizeLimit limit(3);
                e = RunStep(window, 132, kNamesFile, "kept.bin");
            }
            EXPECT_EQ(e.Code(), 800) << what;
            EXPECT_EQ(Bytes(kept), "old contents") << what;
            EXPECT_EQ(Listing(folder), before) << what;
        };
        failsAndKeeps(kPhoto, "an embedded picture");
        failsAndKeeps(kLastName, "text");
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        ASSERT_FALSE(RunStep(window, 131, kNamesFile | 0x800, "green.png"));
        ASSERT_EQ(window.GetDataEntryModel().GetActiveObject()->GetData().GetBinary().GetStreamCount(), 0u);
        failsAndKeeps(kPhoto, "a copy of a referenced file");
        // Without the limit the same export replaces the file.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 132, kNamesFile, "kept.bin"));
        EXPECT_EQ(Bytes(kept), Bytes(folder / "green.png"));
    });
}

// "Open automatically" hands a file that runs (here a desktop launcher) to
// the opener only after the question that opening a container asks; a
// plain file opens without it.
TEST(ExportFileSafetyTest, OpeningAnExportedFileThatRunsAsksFirst)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = WithPhoto(window);
        const fs::path log = folder / "opened.txt", opener = folder / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const std::string saved = XURLGetOpener();
        XURLSetOpener(opener.string());

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_FALSE(RunStep(window, 132, kNamesFile | kOpenFile, "card.desktop"));
        EXPECT_EQ(NSModalAnswers::count(), 0u) << "the question was asked";
        EXPECT_TRUE(fs::exists(folder / "card.desktop")) << "the export itself is done";

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 132, kNamesFile | kOpenFile, "photo.png"));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        for (int i = 0; i < 250 && !fs::exists(log); ++i)
            headless.runFor(0.02);
        EXPECT_EQ(Bytes(log), (folder / "photo.png").string() + "\n") << "only the plain file was opened";

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_FALSE(RunStep(window, 132, kNamesFile | kOpenFile, "card.desktop"));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        for (int i = 0; i < 250 && Bytes(log).find("card") == std::string::npos; ++i)
            headless.runFor(0.02);
        EXPECT_EQ(Bytes(log), (folder / "photo.png").string() + "\n" + (folder / "card.desktop").string() + "\n");
        XURLSetOpener(saved);
    });
}

// The steps of a file on a host use a path on this machine below the
// temporary folder (where the file is here) freely; anywhere else only once
// the user agrees, asked once for the file; a path with ".." never.
TEST(ExportFileSafetyTest, AHostedFilesStepsReachOutsideTheUsersFoldersOnlyWhenAllowed)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path folder = WithPhoto(window);
        fs::create_directory(folder / "Letters");
        std::error_code ec;
        const fs::path around = OutsideFolder(), outside = around / "out";
        ASSERT_FALSE(around.empty());
        fs::create_directory(outside);
        std::system(("convert -size 4x4 xc:red '" + (outside / "red.png").string() + "'").c_str());
        auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
        host->hostName = u"db.example.org";
        window.GetFileUser().SetHostConnection(host);

        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 132, kNamesFile, "inside.png")) << "beside the file, below the temporary folder";
        EXPECT_TRUE(fs::exists(folder / "inside.png"));
        const std::string climbed = folder.filename().string() + "-climbed.png";
        for (const std::string& path : { "../" + climbed, "Letters/../../" + climbed }) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            EXPECT_EQ(RunStep(window, 132, kNamesFile, path).Code(), 800) << path;
        }
        EXPECT_FALSE(fs::exists(folder.parent_path() / climbed));
        fs::remove(folder.parent_path() / climbed, ec);

        // Declined: neither written nor read.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_EQ(RunStep(window, 132, kNamesFile, (outside / "out.png").string()).Code(), 1);
        EXPECT_FALSE(fs::exists(outside / "out.png"));
        const Vireo::DBData photo = window.GetDataEntryModel().GetActiveObject()->GetData();
        headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
        EXPECT_EQ(RunStep(window, 56, kNamesFile, "image:" + (outside / "red.png").string()).Code(), 1);
        EXPECT_EQ(window.GetDataEntryModel().GetActiveObject()->GetData(), photo);
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        // Allowed once, for the file's later steps too; ".." stays refused.
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        headless.answerModal({ NSAlertFirstButtonReturn, 0, nullptr });
        EXPECT_FALSE(RunStep(window, 132, kNamesFile, (outside / "out.png").string()));
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(Bytes(outside / "out.png"), Bytes(folder / "green.png"));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 132, kNamesFile, (outside / "again.png").string())) << "not asked again";
        EXPECT_TRUE(fs::exists(outside / "again.png"));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_EQ(RunStep(window, 132, kNamesFile, (outside / ".." / "climbed.png").string()).Code(), 800);
        EXPECT_FALSE(fs::exists(around / "climbed.png"));

        // A file of this machine's own is not asked about.
        window.GetFileUser().SetHostConnection(nullptr);
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 132, kNamesFile, "Letters/../local.png"));
        EXPECT_TRUE(fs::exists(folder / "local.png"));
        fs::remove_all(around, ec);
    });
}

// Every step of a hosted file that names a file on this machine outside
// the user's folders asks before it writes, reads, opens or hands it on;
// declined, the step ends cancelled and nothing is done.
TEST(ExportFileSafetyTest, EveryStepOfAHostedFileThatNamesAPathOutsideAsksFirst)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        IMPEXP_Install();
        const fs::path around = OutsideFolder();
        ASSERT_FALSE(around.empty());
        const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removed(&around, [](const fs::path* p) {
            std::error_code ec;
            fs::remove_all(*p, ec);
        });
        fs::copy_file(TN_PRIMARY_FILE, around / "Other.tnp12");
        std::ofstream(around / "in.tab") << "Zander\tMia\n";
        std::ofstream(around / "note.txt") << "Please call back.";
        auto host = Vireo::MakeRefCounted<Vireo::DBHostConnection>();
        host->hostName = u"db.example.org";
        window.GetFileUser().SetHostConnection(host);
        ASSERT_FALSE(window.GotoLayout(1));
        const int64_t records = window.GetRowSet()->GetRowCount();
        const size_t windows = window.GetSession().GetWindowCount();
        Vireo::ScriptRuntimeBase* runtime = window.GetScriptRuntime();
        ASSERT_NE(runtime, nullptr);

        constexpr uint16_t kFileSetting = 1, kPathList = Vireo::TNScriptStep::kPathList;
        const struct {
            const char* step;
            int16_t id;
            uint16_t setting;
            fs::path file;
        } cases[] = {
            { "Export Records", 36, kFileSetting, around / "out.tab" },
            { "Save Records as Excel", 143, kFileSetting, around / "out.xlsx" },
            { "Import Records", 35, kPathList, around / "in.tab" },
            { "Import Records, its file named the older way", 35, kFileSetting, around / "in.tab" },
            { "Open File", 33, kPathList, around / "Other.tnp12" },
            { "Send Event", 57, kPathList, around / "note.txt" },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.step);
            auto script = Vireo::MakeRefCounted<Vireo::TNScript>();
            script->SetName(Vireo::unistring::FromUTF8(c.step));
            Vireo::TNScriptStep& step = script->GetSteps().emplace_back(c.id);
            step.optionBits = Vireo::TNScriptStep::kWithoutDialog;
            step.SetTextData(c.setting, Vireo::unistring::FromUTF8(c.file.string()));
            ASSERT_FALSE(window.GetFileUser().GetScriptCatalog().AddScript(script));
            sAlert.ClearLastRequest();
            headless.answerModal({ NSAlertSecondButtonReturn, 0, nullptr });
            EXPECT_EQ(runtime->CallScript(&window, script->GetKey(), {}, 0, false, nullptr, nullptr, false).Code(), 1)
                << "declined";
            EXPECT_EQ(NSModalAnswers::count(), 0u) << "asked";
            NSModalAnswers::clear();
            if (!sAlert.GetLastRequest().has_value()) {
                ADD_FAILURE() << "no question";
                continue;
            }
            EXPECT_NE(sAlert.GetLastRequest()->params[0].ToUTF8().find(c.file.string()), std::string::npos)
                << "the question names the path: " << sAlert.GetLastRequest()->params[0].ToUTF8();
        }
        EXPECT_FALSE(fs::exists(around / "out.tab"));
        EXPECT_FALSE(fs::exists(around / "out.xlsx"));
        EXPECT_EQ(window.GetRowSet()->GetRowCount(), records) << "nothing imported";
        EXPECT_EQ(window.GetSession().GetWindowCount(), windows) << "nothing opened";
    });
}

namespace {

bool HoldsLock(const fs::path& file) { return tn::test::HoldsLock(getpid(), file); }

// Lists the folder through the panel, as a panel that shows it does, and cancels.
NSModalAnswer ListAndCancel(fs::path folder, size_t* listed)
{
    return { NSModalResponseCancel, 0, [folder, listed](NSWindow* w) {
                auto* panel = NSDynamicCast<NSSavePanel>(w);
                std::vector<fs::path> items = panel->offeredItems(folder);
                // Every type the pop-up offers, where it has one.
                NSPopUpButton* popup = panel->accessoryView() && !panel->accessoryView()->subviews().empty()
                    ? NSDynamicCast<NSPopUpButton>(panel->accessoryView()->subviews().front().get())
                    : nullptr;
                for (NSInteger i = 0; popup && i < popup->numberOfItems(); ++i) {
                    popup->selectItemAtIndex(i);
                    popup->performClick(popup);
                    for (const fs::path& item : panel->offeredItems(folder))
                        items.push_back(item);
                }
                for (const auto& entry : fs::directory_iterator(folder))
                    panel->offersItem(entry.path());
                *listed += items.size();
            } };
}

}

// The panels that show the open file's folder (Import Records, Export
// Records, Insert File) look at what is there without opening the database
// file or its log, and no export or insert opens them either: the program
// keeps its lock, and another user of the file then cannot check the log
// away from under it.
TEST(ExportFileSafetyTest, ThePanelsKeepTheProgramsLockOnTheOpenFile)
{
    WithBrowseWindow(0.5, [](HeadlessApp& headless, TNDocWindow& window) {
        const fs::path file = window.GetFileUser().GetFile().GetPath();
        const fs::path folder = file.parent_path();
        const fs::path wal = file.string() + "-wal", shm = file.string() + "-shm";
        ASSERT_TRUE(fs::exists(wal));
        ASSERT_TRUE(HoldsLock(file)) << "the engine's shared lock";
        ASSERT_TRUE(HoldsLock(shm));
        size_t listed = 0;
        struct Panel {
            unsigned command;
            int layout;
        };
        for (const Panel& p : { Panel { 50170, 3 }, Panel { 50167, 3 }, Panel { 50216, 1 }, Panel { 50257, 1 } }) {
            ASSERT_FALSE(window.GotoLayout(p.layout));
            if (p.layout == 1) {
                ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            }
            headless.answerModal(ListAndCancel(folder, &listed));
            AppExecuteCommand(&window, p.command, Scripted::No, Confirm::Yes);
            EXPECT_EQ(NSModalAnswers::count(), 0u) << p.command;
            EXPECT_TRUE(HoldsLock(file)) << "after the panel of " << p.command;
            EXPECT_TRUE(HoldsLock(shm)) << "after the panel of " << p.command;
        }
        EXPECT_GT(listed, 0u);

        // Nor is the open file written over, read into a field, or copied
        // from a reference: it is in use.
        ASSERT_FALSE(window.GotoLayout(1));
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        const Vireo::DBData photo = window.GetDataEntryModel().GetActiveObject()->GetData();
        const uintmax_t size = fs::file_size(file);
        for (const char* name : { "Praxis.tnp12", "Praxis.tnp12-wal", "Praxis.tnp12-shm" }) {
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kLastName, 1));
            EXPECT_EQ(RunStep(window, 132, kNamesFile, name).Code(), 20407) << name;
            ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
            EXPECT_EQ(RunStep(window, 131, kNamesFile, name).Code(), 20407) << name;
            EXPECT_EQ(window.GetDataEntryModel().GetActiveObject()->GetData(), photo) << name;
        }
        EXPECT_EQ(fs::file_size(file), size);
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_FALSE(RunStep(window, 131, kNamesFile | 0x800, "Praxis.tnp12")) << "a reference reads nothing";
        ASSERT_FALSE(window.GetDataEntryModel().GotoObject(kPhoto, 1));
        EXPECT_EQ(RunStep(window, 132, kNamesFile, "copy.tnp12").Code(), 20407);
        EXPECT_FALSE(fs::exists(folder / "copy.tnp12"));
        EXPECT_TRUE(HoldsLock(file));
        EXPECT_TRUE(HoldsLock(shm));
        EXPECT_EQ(tn::test::Cli(file, "SELECT count(*) > 0 FROM sqlite_master;", false), "1");
        EXPECT_TRUE(fs::exists(wal)) << "the other user could not take the file to itself";
        EXPECT_TRUE(fs::exists(shm));
    });
}
