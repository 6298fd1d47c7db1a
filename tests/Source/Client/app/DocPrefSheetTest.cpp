/*
 * Runs the document preferences sheet on its spelling page and checks what ends up in a spelling
 * mode, an options word and the user's visual spelling option. Run builds a model over the
 * fixture's mode and options, shows the sheet and writes the model's changed values back only when
 * DoModal returned 1. Since both variables are members, a second Run in the same test starts from
 * what the first one left.
 */
#include "app/CDocPrefModel.h"
#include "app/CDocPrefSheet.h"
#include "app/TNAppFileUser.h"
#include "app/TNAppSession.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSWindow.h"
#include "Stratum/DBFile.h"

#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DocPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
        ASSERT_FALSE(Vireo::DBFile::Create(home.path() / "Notes.tnp12", u"Admin", u"", file));
        user = new TNAppFileUser(session, file.get(), &file->GetHBFile(), false);
    }
    void TearDown() override { user = nullptr; }

    // Runs the dialog; the action runs inside it, then the button ends it.
    long Run(NSInteger button, std::function<void(CDocPrefSheet&)> action = {})
    {
        CDocPrefModel model(*user, mode, options);
        CDocPrefSheet sheet(DocPrefTitle(u"Notes"), &model, CDocPrefSheet::kPageSpelling, 0);
        // Scheduled before DoModal, because that call returns only once a button has ended the
        // sheet.
        app.at(0.5, [&] {
            if (action)
                action(sheet);
            sheet.ClickButton(int(button));
        });
        const long result = sheet.DoModal();
        if (result == 1)
            model.WriteDirtyPrefs();
        return result;
    }

    tn::test::TempDir home;
    tn::test::HeadlessApp app { 600 };
    TNAppSession session;
    Vireo::RefCountedObjPtr<Vireo::DBFile> file;
    Vireo::RefCountedObjPtr<TNAppFileUser> user;
    int16_t mode = CDocPrefModel::kSpellOff;
    uint16_t options = 0;
};

TEST_F(DocPrefsTest, AnUntouchedOkKeepsEverySpellingMode)
{
    struct Case {
        int16_t mode;
        int choice;
        int16_t after;
    };
    // Mode 6 shows choice 1 and stays 6 after OK. Mode 3 shows choice 0 like mode 8 and comes back
    // as 8.
    const Case cases[] = { { 6, 1, 6 }, { 7, 2, 7 }, { 8, 0, 8 }, { 3, 0, 8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        mode = c.mode;
        int shown = -1;
        EXPECT_EQ(Run(1, [&](CDocPrefSheet& sheet) { shown = sheet.m_spelling.GetCtlRadioGroup(100); }), 1);
        EXPECT_EQ(shown, c.choice);
        EXPECT_EQ(mode, c.after);
    }
}

TEST_F(DocPrefsTest, VisualSpellingIsStoredInTheOptionsWord)
{
    // Bit 0x10 is set while visual spelling is off: 0x0011 becomes 0x0001 with it on and 0x0011
    // again once box 103 is cleared. Bit 0x01 passes through untouched.
    options = 0x0011;
    user->SetVisualSpellingOption(true);
    ASSERT_EQ(Run(1), 1);
    EXPECT_EQ(options, 0x0001) << "visual spelling on clears bit 0x10";
    ASSERT_EQ(Run(1, [](CDocPrefSheet& sheet) { sheet.m_spelling.SetCtlCheck(103, 0); }), 1);
    EXPECT_FALSE(user->GetVisualSpellingOption());
    EXPECT_EQ(options, 0x0011);
}

TEST_F(DocPrefsTest, CancelChangesNothing)
{
    mode = CDocPrefModel::kSpellAsYouTypeMarked;
    options = 0x0010;
    EXPECT_EQ(Run(2, [](CDocPrefSheet& sheet) {
        sheet.m_spelling.SetCtlRadioGroup(100, 0);
        sheet.m_spelling.SetCtlCheck(103, 1);
    }),
        2);
    EXPECT_EQ(mode, CDocPrefModel::kSpellAsYouTypeMarked);
    EXPECT_EQ(options, 0x0010);
    EXPECT_FALSE(user->GetVisualSpellingOption());
}

}
