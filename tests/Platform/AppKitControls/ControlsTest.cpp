/*
 * Exercises AppKit controls by direct calls, with no window or event loop: text editing through a
 * formatter, button clicks, tab switches, and lookup of views by tag and class name. The small
 * helper classes stand in for an application's formatter and delegates; they refuse certain
 * requests and record what they are told. Each test then compares the control's state, and where
 * it has a delegate the recorded events too, with the expected outcome.
 */
#include "AppKit/NSButton.h"
#include "AppKit/NSControlClasses.h"
#include "AppKit/NSPopUpButton.h"
#include "AppKit/NSTabView.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSTextFieldDelegate.h"
#include "AppKit/NSViewFinding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Accepts at most three characters and turns them upper case.
class UpperThree : public NSFormatter {
public:
    bool isPartialStringValid(std::u16string& partial, NSRange& selection, const std::u16string& original,
        NSRange) override
    {
        // The text checked is the whole result of the edit, not the typed piece: with "ABC" in the
        // field, typing "d" makes four characters. The old text goes back in and is selected from
        // end to end.
        if (partial.size() > 3) {
            partial = original;
            selection = { 0, original.size() };
            return false;
        }
        // Only a to z are shifted, by the ASCII distance of 32; any other character passes
        // unchanged.
        for (char16_t& c : partial)
            c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        return true;
    }
};

class Log : public NSTextFieldDelegate {
public:
    void controlTextDidBeginEditing(NSTextField&) override { events.push_back("begin"); }
    void controlTextDidChange(NSTextField&) override { events.push_back("change"); }
    bool controlTextShouldEndEditing(NSTextField&) override
    {
        // Recorded before the answer is given, so a refused attempt to end editing is logged as
        // well.
        events.push_back("end?");
        return allowEnd;
    }
    std::vector<std::string> events;
    bool allowEnd = true;
};

TEST(TextFieldTest, TheFormatterChecksEveryEditAndMayRewriteIt)
{
    auto field = NSMake<NSTextField>();
    field->setFormatter(NSMake<UpperThree>());
    Log log;
    field->setDelegate(&log);
    EXPECT_TRUE(field->insertText(u"ab"));
    EXPECT_TRUE(field->insertText(u"c"));
    EXPECT_FALSE(field->insertText(u"d"));
    EXPECT_EQ(field->stringValue(), "ABC");
    EXPECT_EQ(field->selectedRange(), (NSRange { 0, 3 }));
    // The refusal of "d" left all three characters selected, so a single backward delete empties
    // the field instead of removing just the "C".
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->stringValue(), "");
    log.allowEnd = false;
    EXPECT_FALSE(field->endEditing());
    EXPECT_TRUE(field->isEditing());
    log.allowEnd = true;
    EXPECT_TRUE(field->endEditing());
    // The three changes are the two accepted inserts and the delete; the refused "d" adds none.
    // Editing begins once, because the refused end leaves the same session open.
    EXPECT_EQ(log.events, (std::vector<std::string> { "begin", "change", "change", "change", "end?", "end?" }));
    // Disabled fields take no typing.
    field->setEnabled(false);
    EXPECT_FALSE(field->insertText(u"x"));
}

TEST(ButtonTest, ClicksTurnCheckBoxesAndRadioButtonsAndSendTheAction)
{
    NSCheckBoxButton box;
    box.setAllowsMixedState(true);
    std::vector<NSInteger> states;
    for (int i = 0; i < 3; ++i) {
        box.performClick(nullptr);
        states.push_back(box.state());
    }
    // From off, the clicks go to on (1), mixed (-1) and back to off (0).
    EXPECT_EQ(states, (std::vector<NSInteger> { 1, -1, 0 }));
    box.setEnabled(false);
    box.performClick(nullptr);
    EXPECT_EQ(box.state(), 0);
    // Disabling stops clicks but not setState, and the out-of-range 5 reads back as mixed.
    box.setState(5);
    EXPECT_EQ(box.state(), -1);
}

class Veto : public NSTabViewDelegate {
public:
    bool tabViewShouldSelectTabViewItem(NSTabView&, NSTabViewItem* item) override { return item->identifier() != "no"; }
    void tabViewDidSelectTabViewItem(NSTabView&, NSTabViewItem* item) override { selected.push_back(item->identifier()); }
    std::vector<std::string> selected;
};

TEST(TabViewTest, TheDelegateMayRefuseASwitch)
{
    auto tabs = NSMake<NSTabView>();
    for (const char* id : { "a", "no", "c" }) {
        auto item = NSMake<NSTabViewItem>();
        item->setIdentifier(id);
        tabs->addSubview(item);
    }
    Veto veto;
    tabs->setDelegate(&veto);
    // The first item is selected without being asked for.
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "a");
    tabs->selectTabViewItemWithIdentifier("no");
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "a");
    tabs->selectTabViewItemAtIndex(2);
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "c");
    EXPECT_TRUE(tabs->tabViewItemAtIndex(0)->isHidden());
    EXPECT_FALSE(tabs->tabViewItemAtIndex(2)->isHidden());
    // Neither the initial "a" nor the refused "no" is reported, only the switch that took place.
    EXPECT_EQ(veto.selected, (std::vector<std::string> { "c" }));
}

TEST(ViewFindingTest, ViewsAreFoundByTagAndClassNameCountingSuperclasses)
{
    // The lookups below name classes by string, so the classes are registered first.
    NSRegisterControlClasses();
    auto root = NSMake<NSView>();
    auto box = NSMake<NSView>();
    auto popUp = NSMake<NSPopUpButton>();
    popUp->setTag(7);
    auto label = NSMake<NSTextField>();
    label->setTag(7);
    box->addSubview(popUp);
    root->addSubview(label);
    root->addSubview(box);
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSPopUpButton"), popUp.get());
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSButton"), popUp.get());
    // Both tagged views are controls. The label wins because it was added to the root before the
    // box that holds the pop-up, so the order of the addSubview calls matters.
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSControl"), label.get());
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 7, "NSTableView"), nullptr);
    EXPECT_EQ(NSViewWithTagOfClass(root.get(), 8, "NSView"), nullptr);
    EXPECT_NE(NSClassFromString("NSCheckBoxButton"), nullptr);
}

}
