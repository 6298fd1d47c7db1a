// The custom select-file panel with the insert-file accessory: the options
// the file filter allows, the types each filter lets through, and what OK
// and Cancel leave in the model.
#include "HeadlessApp.h"
#include "TempDir.h"

#include "dialogs/CustomSelectFileModel.h"
#include "dialogs/InsertFileCustomAVController.h"

#include "Plinth/FileFilterSpec.h"

#include "AppKit/NSButton.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSSavePanel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using AV = InsertFileCustomAVController;

// The insert-file commands' kind of model, as far as the panel reads it.
class InsertModel : public CustomSelectFileModel, public InsertFileSelectOptions {
public:
    void SetCanMultipleSelect(bool on) override { multiple = on; }
    // The setters with empty bodies drop what the panel passes them, because no test here reads
    // those options back. The ones that store a value are those whose result a test compares, or
    // that a later getter has to repeat.
    void SetCanChooseFiles(bool) override {}
    void SetCanChooseFolders(bool) override {}
    void SetCanCreateFolders(bool) override {}
    void SetShouldResolveLinksToOriginalFile(bool) override {}
    void SetDialogTitle(const Vireo::unistring&) override {}
    void SetDialogBannerText(const Vireo::unistring&) override {}
    void SetOpenActionButtonTitle(const Vireo::unistring&) override {}
    void AddSelectedFile(const std::string& path) override { selected.push_back(path); }
    void ClearSelectedFiles() override { selected.clear(); }
    bool GetCanMultipleSelect() const override { return multiple; }
    bool GetCanChooseFiles() const override { return true; }
    bool GetCanChooseFolders() const override { return false; }
    bool GetCanCreateFolders() const override { return false; }
    bool GetShouldResolveLinksToOriginalFile() const override { return true; }
    Vireo::unistring GetDialogTitle() const override { return Vireo::unistring(u"Insert File"); }
    Vireo::unistring GetDialogBannerText() const override { return {}; }
    Vireo::unistring GetOpenActionButtonTitle() const override { return Vireo::unistring(u"Insert"); }
    std::vector<std::string> GetSelectedFiles() const override { return selected; }
    // The model names no file types of its own, so the types the tests see on the panel have to
    // come from the filter specification and the accessory's menu.
    std::optional<std::vector<std::string>> GetAllowedFileTypes() const override { return std::nullopt; }
    std::string GetAccessoryViewControllerName() const override { return accessoryClass; }
    std::string GetAccessoryViewNibName() const override { return "CSFAV_InsertFile"; }

    // Hands out a pointer into the model itself, never null here. An empty filter is therefore a
    // specification without entries, the state the last test uses, and the model has to outlive
    // the panel run.
    const Vireo::FileFilterSpec* GetFileFilter() const override { return &filter; }
    bool GetShouldInsertAsReference() const override { return asReference; }
    void SetShouldInsertAsReference(bool on) override { asReference = on; }
    void SetShouldCompress(bool on) override { compress = on; }

    Vireo::FileFilterSpec filter;
    // The accessory is asked for by this class name. A test swaps in a name that no class has, to
    // get a panel without an accessory view.
    std::string accessoryClass = "InsertFileCustomAVController";
    bool multiple = true;
    bool asReference = false;
    // Starts false, so a true found after OK must have come through SetShouldCompress.
    bool compress = false;
    std::vector<std::string> selected;
};

// Fixture that drives the modal panel without a user: a test queues an answer through Run, the
// panel consumes it, and the test then inspects the model. Answers live in one static queue, which
// is why it is emptied on both sides of a test.
class CustomSelectFileTest : public ::testing::Test {
protected:
    void SetUp() override { NSModalAnswers::clear(); }
    void TearDown() override
    {
        // An answer still queued means that a panel the test expected never opened. The clear that
        // follows keeps such a leftover from answering a panel in the next test.
        EXPECT_EQ(NSModalAnswers::count(), 0u);
        NSModalAnswers::clear();
    }
    std::filesystem::path File(const char* name)
    {
        const std::filesystem::path path = dir / name;
        // The temporary stream is destroyed at the end of this statement, so the byte is written
        // and the file closed before the path is returned. Calling again with the same name just
        // rewrites the file, as the first test does for its rows.
        std::ofstream(path) << "x";
        return path;
    }
    // Runs the panel; the answer works it and picks the files.
    bool Run(InsertModel& model, std::function<void(NSOpenPanel&)> work, std::vector<std::filesystem::path> urls,
        NSModalResponse button = NSModalResponseOK)
    {
        // The answer has to be queued before the panel is displayed, since the display call
        // returns only when the panel has ended. Capturing by reference works because the answer
        // is used up while Run and its parameters are still alive.
        NSModalAnswers::push({ button, 0, [&](NSWindow* w) {
                                  auto* panel = NSDynamicCast<NSOpenPanel>(w);
                                  // A failed ASSERT leaves only this lambda, not Run: the panel
                                  // then ends with the given button and without any files set.
                                  ASSERT_NE(panel, nullptr);
                                  if (work)
                                      work(*panel);
                                  // The files are set last, after the work has chosen a filter, so
                                  // they are picked under the types then in force. Handing over
                                  // three files while only PDF is allowed has to leave one in the
                                  // model.
                                  panel->setURLs(urls);
                              } });
        return DisplayCustomSelectFile(model);
    }
    // Finds a control of the accessory by its tag. Gives nullptr when the panel has no accessory
    // view, so a caller tests the control and need not look at the view first.
    template <class T> static T* Control(NSOpenPanel& panel, int tag)
    {
        return panel.accessoryView() ? NSDynamicCast<T>(panel.accessoryView()->viewWithTag(tag)) : nullptr;
    }

    tn::test::HeadlessApp app;
    tn::test::TempDir dir;
};

// Reads the two boxes as the panel first shows them and clicks nothing, so what reaches the model
// on OK follows from the settings and the starting reference flag alone.
TEST_F(CustomSelectFileTest, TheStorageAndCompressSettingsDecideWhatTheUserMayChoose)
{
    // The fourth row, for example, has storage 0 and compress 2 but starts as a reference: the
    // reference box is on and visible, and the compress box is visible, disabled and off. The
    // second row differs only in the start flag, and there the compress box is on.
    struct Case {
        int16_t storage, compress;
        bool startAsReference;
        // The boxes as shown: value, visible / value, enabled, hidden.
        bool refValue, refVisible, compValue, compEnabled, compHidden;
    } cases[] = {
        { 0, 0, false, false, true, false, true, false },
        { 0, 2, false, false, true, true, false, false },
        { 0, 1, false, false, true, false, false, true },
        { 0, 2, true, true, true, false, false, false },
        { 1, 0, false, true, false, false, false, false },
        { 2, 2, true, true, false, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "storage " << c.storage << " compress " << c.compress << " ref "
                                        << c.startAsReference);
        // A new model for each row, so that neither the flags nor the selected files of the row
        // before can satisfy this one.
        InsertModel model;
        model.filter.SetStorageSetting(c.storage);
        model.filter.SetCompressSetting(c.compress);
        model.asReference = c.startAsReference;
        const std::filesystem::path file = File("a.pdf");
        ASSERT_TRUE(Run(
            model,
            [&](NSOpenPanel& panel) {
                auto* ref = Control<NSButton>(panel, AV::kStoreAsReferenceTag);
                auto* comp = Control<NSButton>(panel, AV::kCompressTag);
                ASSERT_TRUE(ref && comp);
                EXPECT_EQ(ref->state() == NSControlStateValueOn, c.refValue);
                EXPECT_EQ(!ref->isHidden(), c.refVisible);
                EXPECT_EQ(comp->state() == NSControlStateValueOn, c.compValue);
                EXPECT_EQ(comp->isEnabled(), c.compEnabled);
                EXPECT_EQ(comp->isHidden(), c.compHidden);
            },
            { file }));
        EXPECT_EQ(model.selected, (std::vector<std::string> { file.string() }));
        // OK writes the boxes back even if they were not touched. In the fifth row, storage 1, the
        // flag starts false and ends true although the reference box is hidden.
        EXPECT_EQ(model.asReference, c.refValue);
        EXPECT_EQ(model.compress, c.compValue);
    }
}

// Clicks the reference box three times under compress setting 2. Compression goes off, on and off
// again, while its box stays disabled throughout, and the model gets the state after the third
// click.
TEST_F(CustomSelectFileTest, StoringAsAReferenceTurnsCompressionOffAndBack)
{
    InsertModel model;
    model.filter.SetCompressSetting(2);
    ASSERT_TRUE(Run(
        model,
        [&](NSOpenPanel& panel) {
            auto* ref = Control<NSButton>(panel, AV::kStoreAsReferenceTag);
            auto* comp = Control<NSButton>(panel, AV::kCompressTag);
            ASSERT_TRUE(ref && comp);
            ref->performClick(nullptr);
            EXPECT_EQ(comp->state(), NSControlStateValueOff);
            EXPECT_FALSE(comp->isEnabled());
            ref->performClick(nullptr);
            EXPECT_EQ(comp->state(), NSControlStateValueOn) << "setting 2 compresses again";
            EXPECT_FALSE(comp->isEnabled()) << "only setting 0 lets the user choose";
            // The odd number of clicks leaves the reference box on. The model started with the
            // flag false, so the check after OK can tell a written value from an untouched one.
            ref->performClick(nullptr);
        },
        { File("a.pdf") }));
    EXPECT_TRUE(model.asReference);
    EXPECT_FALSE(model.compress);
}

TEST_F(CustomSelectFileTest, EachFilterLetsItsTypesThroughInAnyCaseAndFoldersStayOpen)
{
    InsertModel model;
    // The case differs in both directions: the type PDF has to match report.pdf, and the type png
    // has to match scan.PNG.
    model.filter.AddFilter(Vireo::unistring(u"PDF documents"), { Vireo::unistring(u"PDF") });
    model.filter.AddFilter(Vireo::unistring(u"Pictures"), { Vireo::unistring(u"png"), Vireo::unistring(u"jpg") });
    // One star among the types opens the whole filter: the panel's list becomes empty, which
    // stands for no restriction, and the txt beside it is not passed on.
    model.filter.AddFilter(Vireo::unistring(u"Everything"), { Vireo::unistring(u"txt"), Vireo::unistring(u"*") });
    const std::filesystem::path pdf = File("report.pdf"), png = File("scan.PNG"), txt = File("notes.txt");
    // The ending pdfs is in none of the filters, so the folder can be offered only because it is a
    // folder, not because its name matches.
    std::filesystem::create_directories(dir / "Folder.pdfs");
    struct Case {
        int filter;
        std::vector<std::string> allowed;
        bool pdf, png, txt;
    } cases[] = {
        { 0, { "PDF" }, true, false, false },
        { 1, { "png", "jpg" }, false, true, false },
        { 2, {}, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<std::string> titles;
        // The panel is expected to succeed when at least one of the three files passes the filter,
        // which holds for each of the rows.
        ASSERT_EQ(Run(
                      model,
                      [&](NSOpenPanel& panel) {
                          auto* menu = Control<NSPopUpButton>(panel, AV::kFilterMenuTag);
                          ASSERT_NE(menu, nullptr);
                          EXPECT_EQ(menu->numberOfItems(), 3);
                          // Checked before the menu is touched. The model is shared by the rows,
                          // so this also shows that the choice made in one run does not carry over
                          // to the next panel.
                          EXPECT_EQ(panel.allowedFileTypes(), (std::vector<std::string> { "PDF" })) << "the first applies";
                          menu->selectItemAtIndex(c.filter);
                          // Selecting an item by program sends no action in AppKit. The click
                          // sends it, and that is how the accessory learns of the new filter.
                          menu->performClick(nullptr);
                          EXPECT_EQ(panel.allowedFileTypes(), c.allowed);
                          EXPECT_TRUE(panel.offersItem(dir / "Folder.pdfs"));
                      },
                      { pdf, png, txt }),
            c.pdf || c.png || c.txt);
        std::vector<std::string> expected;
        for (const auto& [path, on] : { std::pair { pdf, c.pdf }, { png, c.png }, { txt, c.txt } })
            if (on)
                expected.push_back(path.string());
        // The comparison includes order, and the model still held the previous row's files when
        // the panel opened. OK therefore has to replace the selection: the second row expects
        // scan.PNG alone, without report.pdf.
        EXPECT_EQ(model.selected, expected);
    }
}

TEST_F(CustomSelectFileTest, CancelLeavesTheModelAloneAndAnUnknownAccessoryGivesAPlainPanel)
{
    InsertModel model;
    model.selected = { "/before" };
    model.asReference = false;
    // The box is switched on and a file is picked before Cancel, so both the flag and the
    // selection would change if the panel wrote anything back.
    EXPECT_FALSE(Run(
        model,
        [](NSOpenPanel& panel) {
            if (auto* ref = Control<NSButton>(panel, AV::kStoreAsReferenceTag))
                ref->performClick(nullptr);
        },
        { File("a.pdf") }, NSModalResponseCancel));
    EXPECT_EQ(model.selected, (std::vector<std::string> { "/before" }));
    EXPECT_FALSE(model.asReference);

    model.accessoryClass = "NoSuchAccessoryController";
    const std::filesystem::path file = File("b.txt");
    EXPECT_TRUE(Run(model, [](NSOpenPanel& panel) { EXPECT_EQ(panel.accessoryView(), nullptr); }, { file }));
    // The earlier entry is gone, as OK replaces the list instead of adding to it.
    EXPECT_EQ(model.selected, (std::vector<std::string> { file.string() }));
    // Without filters the menu offers every file.
    model.accessoryClass = "InsertFileCustomAVController";
    // The filter was never filled in this test, so the menu falls back to a single entry and the
    // panel gets an empty type list.
    EXPECT_TRUE(Run(
        model,
        [](NSOpenPanel& panel) {
            auto* menu = Control<NSPopUpButton>(panel, AV::kFilterMenuTag);
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->numberOfItems(), 1);
            EXPECT_EQ(menu->stringValue(), "All Available");
            EXPECT_TRUE(panel.allowedFileTypes().empty());
        },
        { file }));
}

}
