/*
 * Sends hand-made key events through an accelerator menu and checks which command each one runs. A
 * bar that exists only to hold menu 23 dispatches the key; a match ends in Record, the command
 * handler installed for the test, which adds the command's id to gRan. Both the dispatch's answer
 * and the gathered ids are compared, so a refused key must also run nothing. The handlers are
 * global state: they go in before the first dispatch and are taken out at the end.
 */
#include "framework/CMacApp.h"
#include "framework/CMacKeyDownEvent.h"
#include "framework/XMenu.h"
#include "framework/XMenuBar.h"
#include "framework/XUserModuleState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Ids of the commands run since the last clear. Record is passed as a plain function pointer and
// can capture nothing, so the list lives outside the test.
std::vector<unsigned int> gRan;

// A menu key has to arrive as an unscripted command with confirmation on, just as if the user had
// chosen it.
bool Record(TNDocWindow*, unsigned int id, Scripted scripted, Confirm confirm)
{
    EXPECT_EQ(scripted, Scripted::No);
    EXPECT_EQ(confirm, Confirm::Yes);
    gRan.push_back(id);
    return true;
}

class Key : public CMacKeyDownEvent {
public:
    Key(char16_t c, uint16_t modifiers) : m_c(c), m_modifiers(modifiers) {}
    Vireo::unistring GetInputText() const override { return Vireo::unistring(1, m_c); }
    char16_t GetInputChar() const override { return m_c; }
    // With no virtual key code and no Cocoa event to offer, matching can go only by the character
    // and the modifiers.
    bool GetVirtualKeyCode(unsigned int&) const override { return false; }
    bool GetCocoaEvent(void**) const override { return false; }
    uint16_t GetModifiers() const override { return m_modifiers; }
    std::unique_ptr<CMacKeyDownEvent> Duplicate() const override { return std::make_unique<Key>(*this); }

private:
    char16_t m_c;
    uint16_t m_modifiers;
};

// A bar without menus, only to carry the accelerator menu.
class KeyBar : public XMenuBar {
public:
    ~KeyBar() override = default;
};

TEST(AcceleratorTest, KeyEquivalentsRunTheirCommands)
{
    CMacApp_SetCommandHandlers(&Record, nullptr);
    auto* bar = new KeyBar;
    XMenu* keys = XMenu::Create(23);
    ASSERT_NE(keys, nullptr);
    bar->InstallAcceleratorMenu(keys);

    struct Case {
        char16_t c;
        uint16_t modifiers;
        bool handled;
        unsigned int id;
    };
    const Case cases[] = {
        { u'b', kMacCmdKey, true, 49155 },
        { u'B', kMacCmdKey, true, 49155 },                   // either case of a lower-case equivalent
        { u'b', kMacCmdKey | kMacShiftKey, false, 0 },       // but not with shift
        { u'b', 0, false, 0 },                               // the command key is part of it
        { u'K', kMacCmdKey | kMacShiftKey, true, 49330 },
        { u'k', kMacCmdKey, false, 0 },                      // an upper-case equivalent needs shift
        { char16_t(0xF700), kMacControlKey, true, 49250 },   // control-up: previous record
        { char16_t(0xF701), kMacControlKey, true, 49249 },   // control-down: next record
        { char16_t(0xF701), kMacControlKey | kMacShiftKey, false, 0 },
    };
    for (const Case& c : cases) {
        // Ids left from the case before would otherwise count against this one.
        gRan.clear();
        EXPECT_EQ(bar->DispatchAcceleratorMenu(Key(c.c, c.modifiers)), c.handled) << int(c.c);
        EXPECT_EQ(gRan, c.handled ? std::vector<unsigned int> { c.id } : std::vector<unsigned int> {}) << int(c.c);
    }
    bar->Destroy();
    CMacApp_SetCommandHandlers(nullptr, nullptr);
    XDestroyAllModuleStates();
}

}
