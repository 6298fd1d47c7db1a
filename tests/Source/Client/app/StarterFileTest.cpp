// File > New from Starter File over the starter files the build makes into
// the help folder beside the program.
#include "ProgramShellFixture.h"

#include "app/AppCommand.h"
#include "app/AppUpdateCommand.h"
#include "app/CTNNovaApp.h"
#include "app/TNHelpFiles.h"
#include "files/OpenMgr.h"
#include "framework/XResString.h"

#include "CommandOutput.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr unsigned int kNewFromStarterFile = 49311;

bool Refuse() { return false; }

std::string Starter(int16_t index) { return XGetResString(329, index).ToUTF8(); }

}

// The starter files are copied into the documents' quick-start folder and
// the main one opens, an intact file; a second time nothing is copied over
// the user's copies; where no new files may be made nothing is copied.
TEST(StarterFileTest, NewFromStarterFileCopiesTheStarterFilesOnceAndOpensTheMainOne)
{
    tn::test::TempDir documents;
    const std::filesystem::path copies = documents / "Tablinum" / "QuickStart";
    const std::filesystem::path programFolder = CTNNovaApp::sApplicationFolder;
    WithBrowseWindow(0.3, [&](tn::test::HeadlessApp&, TNDocWindow&) {
        CTNNovaApp::sApplicationFolder = std::filesystem::path(TN_HELP_DIR).parent_path();
        gTNDocumentsFolder = documents.path();
        const std::filesystem::path main = copies / Starter(1164);
        ASSERT_TRUE(AppCommandEnabled(nullptr, kNewFromStarterFile, Scripted::No));

        auto* allowed = OpenMgr::sMayMakeNewDatabases;
        OpenMgr::sMayMakeNewDatabases = &Refuse;
        EXPECT_TRUE(AppExecuteCommand(nullptr, kNewFromStarterFile, Scripted::No, Confirm::Yes));
        OpenMgr::sMayMakeNewDatabases = allowed;
        EXPECT_FALSE(std::filesystem::exists(main)) << "no new databases";

        ASSERT_TRUE(AppExecuteCommand(nullptr, kNewFromStarterFile, Scripted::No, Confirm::Yes));
        for (int16_t index = 1164; index <= 1169; ++index)
            EXPECT_TRUE(std::filesystem::is_regular_file(copies / Starter(index))) << Starter(index);
        for (int16_t index = 1164; index <= 1168; ++index) {
            const std::string copy = (copies / Starter(index)).string();
            EXPECT_EQ(tn::test::CommandOutput("sqlite3 -cmd '.load " TN_SQLITE_EXTENSION "' '" + copy + "' 'PRAGMA integrity_check'"), "ok\n") << copy;
        }
        EXPECT_EQ(tn::test::CommandOutput("pdfinfo '" + (copies / Starter(1169)).string() + "' | grep -c '^Pages:'"), "1\n");
        Vireo::TNWindowModel* top = CTNNovaApp::TopDocumentWindow(false, true);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->GetFileUser().GetFile().GetPath(), main) << "the main file opens";

        const std::filesystem::path changed = copies / Starter(1166);
        std::filesystem::resize_file(changed, 0);
        EXPECT_TRUE(AppExecuteCommand(nullptr, kNewFromStarterFile, Scripted::No, Confirm::Yes));
        EXPECT_EQ(std::filesystem::file_size(changed), 0u) << "the user's copy is kept";
    });
    CTNNovaApp::sApplicationFolder = programFolder;
    gTNDocumentsFolder.clear();
}
