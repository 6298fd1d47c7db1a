/*
 * Builds small engine files, stamps them with old version numbers and runs the program's
 * conversion on them, directly and through the dialogs a user would meet. The helpers write and
 * read the spelling options word, whose value tells whether the conversion step changed it. Each
 * conversion test reads the old file's bytes first and compares them at the end, since a
 * conversion must write to a new file only. Modal answers, key presses and timed steps are queued
 * before the call that consumes them, because that call does not return until they are handled.
 */
#include "ProgramShellApp.h"
#include "TempDir.h"
#include "HeadlessApp.h"

#include "app/CTNNovaApp.h"
#include "app/TNFileConverter.h"
#include "app/CConversionDlog.h"
#include "dialogs/TNTaskHandler.h"
#include "framework/CocoaBridge.h"
#include "text/SpellManager.h"

#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSSavePanel.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBFile.h"
#include "Stratum/DBPrivileges.h"
#include "Stratum/DBFileUser.h"
#include "Stratum/DBSession.h"
#include "Stratum/HBFile.h"
#include "Trellis/TNWindowModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using tn::test::HeadlessApp;
using tn::test::TempDir;

// A file that cannot be opened reads as an empty string, not as an error.
std::string Bytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetVersion(const std::filesystem::path& path, int16_t version)
{
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    ASSERT_FALSE(Vireo::DBFile::Open(path, Vireo::HBFile::kReadWrite, file));
    ASSERT_FALSE(file->GetHBFile().SetVersion(version));
}

// An engine file of the version whose spelling options word is options.
void MakeFile(const std::filesystem::path& path, int16_t version, int16_t options)
{
    // The ASSERT macros return from this helper only, so the calling test carries on after a
    // failed step here.
    Vireo::DBSession s;
    Vireo::DBFileUserPtr u;
    ASSERT_FALSE(s.CreateFileUser(u, path, Vireo::DBAuthenticationInfo(u"Admin", u"pw")));
    SpellManager spelling;
    spelling.Options() = options;
    // Write answers true on success, while the engine calls around it return an error that tests
    // true on failure; hence the opposite macros.
    ASSERT_TRUE(spelling.Write(u->GetHBFile()));
    // Files up to 1203 always held the mobile privilege.
    if (version <= 1203) {
        Vireo::DBPrivilegeExtensionsCatalog extensions(u->GetFile());
        Vireo::HBAbstractKey made;
        ASSERT_FALSE(extensions.CreateMember(u"tnmobile", made));
    }
    // Stamped after the other writes, so they are made before the file carries an old number. Only
    // the number becomes old; the contents are what the current engine writes.
    ASSERT_FALSE(u->GetHBFile().SetVersion(version));
    ASSERT_FALSE(s.CloseFileUser(u));
}

// Answers -1 when the file cannot be opened or holds no readable settings; a failed open skips the
// read.
int16_t SpellingOptions(const std::filesystem::path& path)
{
    Vireo::HBFile file(path);
    SpellManager spelling;
    if (file.Open(Vireo::HBFile::kReadOnly) || !spelling.Read(file))
        return -1;
    return spelling.GetOptions();
}

}

// Files up to 1200 carry the older spelling options word, which becomes the
// current one; later files keep theirs. A file too old to convert reports
// its own version in the error.
TEST(FileConversionTest, TheProgramsStepsAndTheErrorsItReports)
{
    HeadlessApp headless;
    TempDir dir;
    // The word 7 becomes 8 in versions 1200 and 11 but stays 7 in 1201, and 6 stays 6 even in
    // 1200, so both version and value decide. In the last row the -1 is never compared, as the
    // loop leaves a failed case early.
    const struct {
        int16_t version;
        int16_t options;
        int16_t code;
        int16_t after;
    } cases[] = {
        { 1200, 7, 0, 8 }, { 11, 7, 0, 8 }, { 1201, 7, 0, 7 }, { 1200, 6, 0, 6 }, { 6, 7, 806, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.options));
        // The options are part of the name because version 1200 occurs twice: v1200-7.tnp12 and
        // v1200-6.tnp12 must not collide.
        const auto source = dir / ("v" + std::to_string(c.version) + "-" + std::to_string(c.options) + ".tnp12");
        MakeFile(source, c.version, c.options);
        const std::string before = Bytes(source);
        std::filesystem::path dest;
        // The destination goes in empty and comes back as the path chosen, for example "v1200-7
        // Converted.tnp12".
        const Vireo::DBError error = CTNNovaApp::AttemptFileConversion(source, dest, false);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(Bytes(source), before);
        if (c.code) {
            Vireo::DBFileError nested;
            ASSERT_TRUE(Vireo::DBFileError::Retrieve(error, nested));
            EXPECT_EQ(nested.text.ToUTF8(), std::to_string(c.version) + ".0") << "the version shown in the alert";
            EXPECT_EQ(nested.path.ToUTF8(), source.string());
            continue;
        }
        EXPECT_EQ(dest.filename().string(), source.stem().string() + " Converted.tnp12");
        EXPECT_EQ(SpellingOptions(dest), c.after);
        const std::string log = Bytes(dir / "Conversion.log");
        EXPECT_NE(log.find("Converting the spelling settings."), std::string::npos) << log;
    }
}

// Where the converted file goes without asking: the batch's folder keeps
// the old name when it is free, a script step without its dialog writes
// beside the old file; neither overwrites a file.
TEST(FileConversionTest, DestinationsChosenWithoutTheDialog)
{
    TempDir dir, batch;
    auto old = dir / "Old.tnp12";
    std::ofstream(old) << "x";
    std::filesystem::path dest;
    ASSERT_TRUE(TNFileConverter::GetDestinationPath(old, dest, &batch.path()));
    EXPECT_EQ(dest, batch / "Old.tnp12");
    std::ofstream(batch / "Old.tnp12") << "taken";
    // The destination still holds the first answer here and must be replaced, not taken as a wish.
    ASSERT_TRUE(TNFileConverter::GetDestinationPath(old, dest, &batch.path()));
    EXPECT_EQ(dest, batch / "Old Converted.tnp12");
    // With both "Old.tnp12" and "Old Converted.tnp12" present in the old file's folder, the next
    // name tried is "Old Converted 2.tnp12".
    std::ofstream(dir / "Old Converted.tnp12") << "taken";
    {
        // The block ends this object's life right after the one call it is meant for.
        TNFileConverter::WithoutDialog quiet;
        NSModalAnswers::clear();
        ASSERT_TRUE(TNFileConverter::GetDestinationPath(old, dest, nullptr));
    }
    EXPECT_EQ(dest, dir / "Old Converted 2.tnp12");
    EXPECT_EQ(old, dir / "Old.tnp12");
}

// In the program, opening an older file asks with the conversion dialog and
// the save panel, converts and opens the new file; Cancel converts nothing.
TEST(FileConversionTest, OpeningAnOlderFileAsksConvertsAndOpensTheNewFile)
{
    HeadlessApp headless(60);
    ProgramShellApp app;
    TempDir dir;
    const auto old = dir / "Praxis.tnp12";
    std::filesystem::copy_file(TN_PRIMARY_FILE, old);
    SetVersion(old, Vireo::HBFile::kLastOldVersion);
    // Read after the version is stamped, as the stamp itself changes the file.
    const std::string before = Bytes(old);
    headless.at(0.2, [&] {
        auto answerDialog = [](int button) {
            // The button is captured by value because the answer runs later, when answerDialog has
            // already returned.
            NSModalAnswers::push({ NSModalResponseStop, 0, [button](NSWindow* w) {
                                      ASSERT_NE(w, nullptr);
                                      CocoaPerformClick(w->contentView()->viewWithTag(button));
                                  } });
        };
        Vireo::DBError error;
        answerDialog(2);
        EXPECT_EQ(CTNNovaApp::OpenDatabaseWindow(old, error, u"Admin", u"", false, true), nullptr);
        EXPECT_EQ(error.Code(), Vireo::DBErr::kCancelled);
        // An empty queue shows that the dialog did appear and used its answer.
        EXPECT_EQ(NSModalAnswers::count(), 0u);

        answerDialog(1);
        std::string proposed;
        // Pushed after the dialog's answer, in the order the two windows appear. It accepts the
        // proposed name in the folder the panel already shows, which must be the old file's.
        NSModalAnswers::push({ NSModalResponseOK, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSSavePanel>(w);
                                  proposed = panel->nameFieldStringValue();
                                  panel->setURL(panel->directoryURL() / proposed);
                              } });
        Vireo::TNWindowModel* window = CTNNovaApp::OpenDatabaseWindow(old, error, u"Admin", u"", false, true);
        ASSERT_NE(window, nullptr) << error.Code();
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        EXPECT_EQ(proposed, "Praxis Converted.tnp12");
        EXPECT_EQ(window->GetFileUser().GetFile().GetPath(), dir / "Praxis Converted.tnp12");
        EXPECT_TRUE(std::filesystem::exists(dir / "Conversion.log"));
    });
    headless.at(0.4, [&] { ChooseMenuItem(57665); });
    app.Main(0, nullptr);
    // False means that Main ended through the menu command, not by running out of time.
    EXPECT_FALSE(headless.horizonReached());
    EXPECT_EQ(Bytes(old), before);
}

// A conversion the user cancels (the cancel key) answers 817; one onto the
// old file or onto a file already there is refused with 807 on the old
// file. Neither changes a byte of the files that were there.
TEST(FileConversionTest, ACancelledOrRefusedConversionLeavesTheFilesAsTheyWere)
{
    HeadlessApp headless;
    TempDir dir;
    const auto old = dir / "Old.tnp12";
    MakeFile(old, 1200, 7);
    const auto taken = dir / "Taken.tnp12";
    std::ofstream(taken) << "taken";
    const std::string oldBytes = Bytes(old), takenBytes = Bytes(taken);
    const struct {
        const char* name;
        std::filesystem::path dest;
        bool cancel;
        int16_t code;
    } cases[] = {
        { "cancelled", dir / "Fresh.tnp12", true, Vireo::DBErr::kAlreadyExists },
        { "onto the old file", old, false, 807 },
        { "onto the old file by another name", dir / "." / "Old.tnp12", false, 807 },
        { "onto a file already there", taken, false, 807 },
    };
    TNTaskHandler& tasks = TNTaskHandler::GetDefaultHandler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the conversion may write to its destination argument and the table is
        // const.
        std::filesystem::path dest = c.dest;
        // Polling is forced only for the cancelled case, so that the waiting key is noticed even
        // in a short conversion. The handler is shared, so it is switched back right after the
        // call.
        tasks.SetPollAlways(c.cancel);
        if (c.cancel)
            headless.keyDown("\x1b", 53);
        const Vireo::DBError error = CTNNovaApp::AttemptFileConversion(old, dest, false);
        tasks.SetPollAlways(false);
        EXPECT_EQ(error.Code(), c.code);
        if (c.code == 807) {
            Vireo::DBFileError nested;
            ASSERT_TRUE(Vireo::DBFileError::Retrieve(error, nested));
            // The error names the old file even when Taken.tnp12 is what stands in the way.
            EXPECT_EQ(nested.path.ToUTF8(), old.string());
        } else {
            EXPECT_FALSE(std::filesystem::exists(dest)) << "no half-converted file";
        }
        EXPECT_EQ(Bytes(old), oldBytes);
        EXPECT_EQ(Bytes(taken), takenBytes);
    }
}
