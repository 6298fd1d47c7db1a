/*
 * Gives a dialog test a headless application, a dialog holding a list and a pop-up, and a newly
 * created file. SetUp puts the dialog up before it calls Open, so a derived fixture that overrides
 * Open finds the window there, and TearDown takes the dialog down before it closes the file.
 */
#pragma once

#include "HeadlessApp.h"
#include "TempDir.h"

#include "framework/CMacComboBox.h"
#include "framework/CMacListCtrl.h"
#include "framework/XDialog.h"

#include "Trellis/TNFileUser.h"
#include "Trellis/TNSession.h"

#include <gtest/gtest.h>

namespace tn::test {

// The number dialog's list (1030) and pop-up (1020).
class ListDialog : public XDialog {
public:
    static constexpr unsigned kList = 1030;
    static constexpr short kPopup = 1020;
    ListDialog() : XDialog(1498, nullptr, nullptr)
    {
        AddCtlDynamic(kList, MAC_RUNTIME_CLASS(CMacListCtrl));
        AddCtlDynamic(unsigned(kPopup), MAC_RUNTIME_CLASS(XDropListCtl));
    }
    CMacListCtrl* List() { return MAC_DYNAMIC_DOWNCAST(CMacListCtrl, GetDlgItem(kList)); }
    XDropListCtl* PopUp() { return MAC_DYNAMIC_DOWNCAST(XDropListCtl, GetDlgItem(unsigned(kPopup))); }
};

// A headless application with the list dialog up and a new, empty file.
class NewFileFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(dialog.CreateDialog(), 1);
        ASSERT_FALSE(Open());
        fu = dynamic_cast<Vireo::TNFileUser*>(file.get());
        ASSERT_NE(fu, nullptr);
    }
    void TearDown() override
    {
        dialog.DestroyWindow();
        // TearDown also runs after an ASSERT ended SetUp early, when file may still be empty.
        if (file)
            session.CloseFileUser(file);
    }
    // Makes the file the test works on and opens it.
    virtual Vireo::Error Open() { return session.CreateFileUser(file, FilePath(), { u"Admin", u"pw" }); }
    std::filesystem::path FilePath() const { return dir / "Test.tnp12"; }

    // Members are destroyed from the last to the first, so app and dir outlive the session.
    HeadlessApp app;
    TempDir dir;
    ListDialog dialog;
    Vireo::TNSession session;
    Vireo::DBFileUserPtr file;
    Vireo::TNFileUser* fu = nullptr;
};

}
