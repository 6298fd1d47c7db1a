/*
 * Feeds nib XML held in strings to NSNib::loadNibData and checks the object tree that comes out,
 * the outlets set on an owner and the error text. The owner registers its setters with the class
 * system, so that the loader can reach them by selector name. One test follows a full document
 * from the menu and window down to nested views; the others hand in malformed, over-deep or
 * unfindable nibs and expect false with a telling message.
 */
#include "AppKit/NSApplication.h"
#include "AppKit/NSMenu.h"
#include "AppKit/NSNib.h"
#include "AppKit/NSView.h"
#include "AppKit/NSWindow.h"
#include "HeadlessApp.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using tn::test::HeadlessApp;

// An outlet in the nib reaches its owner through a setter selector: outlet="panel" ends in
// setPanel:. Both pointers are raw, so the owner does not keep the loaded objects alive.
class Owner : public NSObject {
    NS_DECLARE_CLASS(Owner)
public:
    // NSDynamicCast yields null for an object of another kind, so a non-null menu later proves
    // both the connection and the type.
    void setMainMenuBar(NSObject* m) { menu = NSDynamicCast<NSMenu>(m); }
    void setPanel(NSObject* w) { panel = NSDynamicCast<NSWindow>(w); }
    NSMenu* menu = nullptr;
    NSWindow* panel = nullptr;
};
void OwnerActions(NSClass& cls)
{
    cls.addMethod<Owner>("setMainMenuBar:", &Owner::setMainMenuBar);
    cls.addMethod<Owner>("setPanel:", &Owner::setPanel);
}
NS_DEFINE_CLASS(Owner, NSObject, OwnerActions)

const char* kNib = R"(<?xml version="1.0" encoding="UTF-8"?>
<nib>
  <menu name="MainMenu" main="true" outlet="mainMenuBar">
    <item title="App">
      <menu title="App">
        <item title="Quit" tag="57665" key="q" action="dispatchMenuCommand:"/>
        <separator/>
        <item title="Hidden" tag="0x80280000" modifiers="command,shift" target="owner" action="x:"/>
        <item title=" " tag="7" action="dispatchMenuCommand:"><view class="NSView"/></item>
      </menu>
    </item>
  </menu>
  <window name="IDD_TEST" title="Test" x="10" y="20" width="300" height="200" outlet="panel">
    <view class="NSView" tag="5" x="10" y="10" width="100" height="50">
      <view tag="6" x="1" y="2" width="10" height="10" hidden="true"/>
      <view tag="010"/>
    </view>
  </window>
</nib>)";

TEST(NSNibTest, LoadsMenusWindowsViewsAndConnectsOutlets)
{
    HeadlessApp app;
    auto owner = NSMake<Owner>();
    NSNibContents contents;
    std::string error;
    ASSERT_TRUE(NSNib::loadNibData(kNib, owner.get(), contents, &error)) << error;
    // The main menu and the window; submenus, items and views hang below these two and are not
    // counted.
    EXPECT_EQ(contents.topLevelObjects.size(), 2u);
    ASSERT_NE(owner->menu, nullptr);
    // The menu is marked main="true", so loading also installs it as the application's main menu.
    EXPECT_EQ(NSApp->mainMenu(), owner->menu);
    NSMenu* appMenu = owner->menu->itemAtIndex(0)->submenu();
    ASSERT_NE(appMenu, nullptr);
    NSMenuItem* quit = appMenu->itemWithTag(57665);
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->keyEquivalent(), "q");
    EXPECT_EQ(quit->action(), SEL("dispatchMenuCommand:"));
    // Quit names no target in the nib, so its target stays null; the item below says
    // target="owner" and gets the owner itself.
    EXPECT_EQ(quit->target(), nullptr);
    EXPECT_TRUE(appMenu->itemAtIndex(1)->isSeparatorItem());
    NSMenuItem* hidden = appMenu->itemAtIndex(2);
    // The tag is written as 32 unsigned bits and held signed: 0x80280000 is 2150105088, which
    // becomes -2144862208.
    EXPECT_EQ(hidden->tag(), long(int32_t(0x80280000u)));
    EXPECT_EQ(hidden->target(), owner.get());
    EXPECT_EQ(hidden->keyEquivalentModifierMask(), NSUInteger(NSEventModifierFlagCommand | NSEventModifierFlagShift));
    EXPECT_NE(appMenu->itemWithTag(7)->view(), nullptr) << "an item drawn by its own view";
    EXPECT_EQ(hidden->view(), nullptr);

    NSWindow* window = contents.windowNamed("IDD_TEST");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(owner->panel, window);
    EXPECT_EQ(window->frame(), CGRectMake(10, 20, 300, 200));
    EXPECT_EQ(window->title(), "Test");
    // The search by tag goes down the tree: tag 6 sits inside the view tagged 5, not directly in
    // the content view.
    NSView* inner = window->contentView()->viewWithTag(6);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->isHidden());
    EXPECT_EQ(inner->superview()->tag(), 5);
    EXPECT_EQ(inner->window(), window);
    // tag="010" is read as decimal 10; the leading zero does not make it octal 8.
    EXPECT_NE(window->contentView()->viewWithTag(10), nullptr);
}

TEST(NSNibTest, BadInputIsRefusedWithAReasonAndConnectsNothing)
{
    HeadlessApp app;
    struct Case {
        const char* xml;
        const char* reason;
    };
    // Each reason is a fragment the error text must contain, so a row also fails if its input is
    // refused for some other cause.
    const Case cases[] = {
        { "<nib><menu", "line" },
        { "<?xml version=\"1.0\"?><!DOCTYPE nib [<!ENTITY x \"boom\">]><nib><menu title=\"&x;\"/></nib>", "document type" },
        { "<other/>", "root element" },
        { "<nib><window><view class=\"NoSuchView\"/></window></nib>", "unknown class" },
        { "<nib><window><view class=\"NSMenu\"/></window></nib>", "not a kind of NSView" },
        { "<nib><window><view tag=\"12x\"/></window></nib>", "whole number" },
        { "<nib><window><view tag=\"99999999999\"/></window></nib>", "out of range" },
        { "<nib><window width=\"nan\"/></nib>", "coordinate" },
        { "<nib><menu><item modifiers=\"hyper\"/></menu></nib>", "modifier" },
        { "<nib><menu><bogus/></menu></nib>", "unknown element" },
        { "<nib><menu><item><view class=\"NSMenu\"/></item></menu></nib>", "not a kind of NSView" },
        { "<nib><menu><item><view/><menu/></item></menu></nib>", "nothing else" },
        { "<nib><menu outlet=\"nothing\"/></nib>", "no outlet" },
        { "<nib><menu outlet=\"mainMenuBar\"/><menu outlet=\"nothing\"/></nib>", "no outlet" },
    };
    for (const Case& c : cases) {
        // A fresh owner and contents per row, so nothing left by an earlier row can mask or fake a
        // connection.
        auto owner = NSMake<Owner>();
        NSNibContents contents;
        std::string error;
        EXPECT_FALSE(NSNib::loadNibData(c.xml, owner.get(), contents, &error)) << c.xml;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.xml << " -> " << error;
        // The last row is the telling one: its first menu has a valid outlet and its second does
        // not, so outlets may be set only once the whole document has been accepted.
        EXPECT_EQ(owner->menu, nullptr) << c.xml;
        EXPECT_TRUE(contents.topLevelObjects.empty());
    }
}

TEST(NSNibTest, LimitsDepthAndNames)
{
    HeadlessApp app;
    std::string deep = "<nib><window>";
    // With the nib and window elements around them, these views make the document kMaxDepth + 2
    // elements deep.
    for (int i = 0; i < NSNib::kMaxDepth; ++i)
        deep += "<view>";
    // Closing the tags keeps the XML well formed, so the refusal comes from the depth and not from
    // a syntax error.
    for (int i = 0; i < NSNib::kMaxDepth; ++i)
        deep += "</view>";
    deep += "</window></nib>";
    NSNibContents contents;
    std::string error;
    EXPECT_FALSE(NSNib::loadNibData(deep, nullptr, contents, &error));
    EXPECT_NE(error.find("deeply"), std::string::npos) << error;

    for (const char* name : { "../secret", "a/b", "", ".." })
        EXPECT_FALSE(NSNib::loadNibNamed(name, nullptr, contents, &error)) << name;
    // A plain name gets as far as opening the file, and the error says that this is the step that
    // failed.
    EXPECT_FALSE(NSNib::loadNibNamed("NoSuchNib", nullptr, contents, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}
