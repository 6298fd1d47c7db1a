// The colour wells the inspector's nib names: each variant's palette
// flags, colours compared by their bytes, Space opening the palette, and
// the focus ring.
#include "HeadlessApp.h"

#include "layoutmode/NSColorIGColor.h"
#include "layoutmode/SwatchPaletteView.h"
#include "layoutmode/TNXIViewColorWell.h"
#include "layoutmode/TNXIViewColorWellNoHexYesThemes.h"
#include "layoutmode/TNXIViewColorWellNoHexYesThemesNoTransparency.h"
#include "layoutmode/TNXIViewColorWellNoMenu.h"
#include "layoutmode/TNXIViewColorWellNoOpacity.h"
#include "layoutmode/TNXIViewColorWellNoOpacityUseNegativeColor.h"
#include "layoutmode/TNXIViewColorWellSpecialColorPanelLoop.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPicker.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemes.h"
#include "layoutmode/TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency.h"

#include "AppKit/NSApplication.h"
#include "AppKit/NSButton.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSColorPanel.h"
#include "AppKit/NSColorPicker.h"
#include "AppKit/NSEvent.h"
#include "AppKit/NSModalAnswers.h"
#include "AppKit/NSTextField.h"
#include "AppKit/NSScreen.h"
#include "AppKit/NSWindow.h"
#include "CoreGraphics/CGContext.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorWellVariantsTest, EachVariantMadeByNameCarriesItsPaletteFlags)
{
    // The other colour: 'a' the panel with opacity, 'o' without, 'm' the
    // modal chooser, 'l' the panel with opacity in a modal run (ended here
    // by closing the panel).
    const struct {
        // The two overrides take the values -1, 0 and 1 and are compared as numbers; the flags
        // after them are plain yes or no.
        const char* name;
        int hex, themes;
        bool noTransparency, negative, modalLoop;
        char other;
    } cases[] = {
        { "TNXIViewColorWell", 0, 0, false, false, false, 'a' },
        { "TNXIViewColorWellNoHexYesThemes", -1, 1, false, false, false, 'a' },
        { "TNXIViewColorWellNoHexYesThemesNoTransparency", -1, 1, true, false, false, 'a' },
        { "TNXIViewColorWellWithModalColorPicker", 0, 0, false, false, false, 'm' },
        { "TNXIViewColorWellWithModalColorPickerNoHexNoThemes", -1, -1, false, false, false, 'm' },
        { "TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency", -1, -1, true, false, false, 'm' },
        { "TNXIViewColorWellSpecialColorPanelLoop", 0, 0, false, false, true, 'l' },
        { "TNXIViewColorWellNoOpacity", 0, 0, true, false, false, 'o' },
        { "TNXIViewColorWellNoOpacityUseNegativeColor", 0, 0, true, true, false, 'o' },
    };
    // Linked in as the nib's controller does.
    const NSClass* linked[] = { &TNXIViewColorWellNoHexYesThemesNoTransparency::Class(),
        &TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency::Class(),
        &TNXIViewColorWellSpecialColorPanelLoop::Class(), &TNXIViewColorWellNoOpacityUseNegativeColor::Class(),
        &TNXIViewColorWellNoMenu::Class() };
    (void)linked;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A class is found by name only if it is linked into the program, so a null here means the
        // variant is missing from the build.
        const NSClass* cls = NSClassFromString(c.name);
        ASSERT_NE(cls, nullptr);
        NSRef<NSObject> made = cls->createInstance();
        // A plain pointer into the object that the reference above owns, valid to the end of this
        // pass.
        auto* well = NSDynamicCast<TNXIViewColorWell>(made.get());
        ASSERT_NE(well, nullptr);
        EXPECT_EQ(well->overrideHex(), c.hex);
        EXPECT_EQ(well->overrideThemeColors(), c.themes);
        EXPECT_EQ(well->noTransparency(), c.noTransparency);
        EXPECT_EQ(well->useNegativeColor(), c.negative);
        EXPECT_EQ(well->useModalColorPanelLoop(), c.modalLoop);
        // The answer queue is shared by all wells, so leftovers are dropped and a single cancel is
        // queued. Afterwards its count tells whether the modal chooser ran: 0 means the answer was
        // taken, 1 that nobody asked.
        NSColorPicker::clearAnswers();
        NSColorPicker::pushAnswer(std::nullopt);
        NSColorPanel* panel = NSColorPanel::sharedColorPanel();
        // The panel starts with the opposite of the expected opacity setting: on for 'o', off for
        // the others. The later check can then pass only if the well set it.
        panel->setShowsAlpha(c.other == 'o');
        panel->close();
        bool shownInTheRun = false, alphaInTheRun = false;
        // The handler runs inside the modal run and closes the panel, which ends it. What it sees
        // is kept in the two flags, because the panel is hidden again by the time the click
        // returns.
        if (c.other == 'l')
            NSModalAnswers::push({ NSModalResponseAbort, 0, [&](NSWindow* w) {
                shownInTheRun = w == panel && panel->isVisible() && well->isOpenModal();
                alphaInTheRun = panel->showsAlpha();
                panel->close();
            } });
        well->performClick(nullptr);
        EXPECT_EQ(NSColorPicker::answerCount(), c.other == 'm' ? 0u : 1u) << "the chooser ran";
        if (c.other == 'l') {
            EXPECT_TRUE(shownInTheRun) << "the panel ran modally";
            EXPECT_TRUE(alphaInTheRun);
            EXPECT_FALSE(panel->isVisible());
            EXPECT_FALSE(well->isOpenModal());
            // The modal run has already closed the panel, so the checks for a panel left open do
            // not apply.
            continue;
        }
        EXPECT_EQ(panel->isVisible(), c.other != 'm') << "the panel shown";
        if (c.other != 'm') {
            EXPECT_EQ(panel->showsAlpha(), c.other == 'a');
            EXPECT_EQ(panel->target(), well) << "the panel edits the well";
        }
        // The panel is shared and outlives the well, so the well lets go of it before being
        // released at the end of the pass.
        well->deactivate();
    }
    NSColorPicker::clearAnswers();
    NSRef<NSObject> plain = NSClassFromString("TNXIViewColorWellNoMenu")->createInstance();
    ASSERT_TRUE(NSDynamicCast<NSColorWell>(plain.get()));
    EXPECT_FALSE(NSDynamicCast<TNXIViewColorWell>(plain.get())) << "a plain well without the palette";
    // Switched off first, so that finding it on shows activate() did it.
    NSColorPanel::sharedColorPanel()->setShowsAlpha(false);
    NSDynamicCast<TNXIViewColorWellNoMenu>(plain.get())->activate();
    EXPECT_TRUE(NSColorPanel::sharedColorPanel()->showsAlpha());
}

TEST(ColorWellVariantsTest, ColoursAreComparedByTheirTruncatedBytes)
{
    // Each component is scaled to 255 and cut, not rounded, in the order red, green, blue, alpha.
    // 0.501 gives 127.755 and 0.5 gives 127.5, both 0x7F; rounding would make them 0x80.
    const struct {
        double r, g, b, a;
        uint32_t hex;
    } cases[] = {
        { 1, 0, 0.5, 1, 0xFF007FFF },
        { 0.501, 0.5, 0.5, 1, 0x7F7F7FFF },
        { 0, 0, 0, 0, 0 },
        { 0.2, 0.4, 0.6, 0.8, 0x336699CC },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncatedHex(*NSColor::colorWithDeviceRed(c.r, c.g, c.b, c.a)), c.hex) << c.r;

    // A colour of the same bytes is no change and draws nothing anew.
    tn::test::HeadlessApp app;
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 100));
    auto well = NSMake<TNXIViewColorWell>(CGRectMake(20, 40, 44, 24));
    window->contentView()->addSubview(well);
    well->setColorValue({ 0.5f, 0.5f, 0.5f, 1 });
    // Drawing once clears the display request of the new well, so any later request comes from
    // setting a colour.
    window->displayIfNeeded();
    ASSERT_FALSE(well->needsDisplay());
    // 0.501 and 0.5 share the byte 0x7F. The setter leaves not only the display but also the
    // stored value alone, so red stays exactly 0.5. The 0.6 further down is 0x99 and counts as a
    // change.
    well->setColorValue({ 0.501f, 0.5f, 0.5f, 1 });
    EXPECT_FALSE(well->needsDisplay());
    EXPECT_EQ(well->colorValue().red, 0.5f);
    well->setColorValue({ 0.6f, 0.5f, 0.5f, 1 });
    EXPECT_TRUE(well->needsDisplay());

    // The conversions keep the four components.
    const igColor ig { 0.25f, 0.5f, 0.75f, 1 };
    // The components are fractions that binary floating point holds exactly, so the round trip can
    // be compared for equality.
    EXPECT_EQ(IGColorValue(NSColorWithIGColor(ig).get()), ig);
    const Vireo::TNStyle::Color style = TNStyleColorValue(NSColorWithTNStyleColor({ 1, 0, 0.5f, 0.5f }).get());
    EXPECT_EQ(style, (Vireo::TNStyle::Color { 1, 0, 0.5f, 0.5f }));
    // No colour object at all converts to all zeros, which is transparent.
    EXPECT_EQ(IGColorValue(nullptr), (igColor { 0, 0, 0, 0 }));
}

// A model of one switch, as the inspector's key source holds it.
class Switch : public NSObject, public NSKeyValueObservable {
public:
    NSRef<NSObject> valueForKey(const std::string& key) override
    {
        // The switch is handed out as a number, and any other key gives a null reference.
        return key == "NumUseNegativeColor.value" ? NSRef<NSObject>(NSNumber::numberWithInt(on)) : NSRef<NSObject>();
    }
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key) override
    {
        // Another key, or a value that is not a number, is refused: the result is false and
        // neither the switch nor the count changes.
        auto* n = NSDynamicCast<NSNumber>(value.get());
        if (key != "NumUseNegativeColor.value" || !n)
            return false;
        on = n->boolValue();
        // Counts accepted writes, including one that stores the value already held.
        ++stores;
        return true;
    }
    bool on = false;
    int stores = 0;
};

TEST(ColorWellVariantsTest, TheNoColourBoxShowsTheNegativeColourSwitchInvertedAndCheckingItTurnsItOff)
{
    tn::test::HeadlessApp app;
    NSApplication::sharedApplication();
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 100));
    auto well = NSMake<TNXIViewColorWellNoOpacityUseNegativeColor>();
    well->setFrame(CGRectMake(20, 40, 44, 24));
    window->contentView()->addSubview(well);
    window->makeKeyAndOrderFront(nullptr);
    auto model = NSMake<Switch>();
    well->setRepresentedObject(model.get());
    // With the switch on, the box must show unchecked, and checking it turns the switch off. With
    // the switch off, the box shows checked, and unchecking it turns the switch on.
    for (bool on : { true, false }) {
        SCOPED_TRACE(on);
        // Set directly and not through storeValueForKey, so it does not add to the count of
        // stores. It comes before the palette opens so that the box shows this state.
        model->on = on;
        well->showPalette();
        ASSERT_NE(well->palette(), nullptr);
        EXPECT_EQ(well->palette()->noColorCheckboxValue(), !on);
        NSButton* box = well->palette()->noColorButton();
        ASSERT_NE(box, nullptr);
        box->setState(on ? NSControlStateValueOn : NSControlStateValueOff);
        // The box's state is changed by hand first, then the well is called with the box as
        // sender, as a click would do.
        well->colorSelected(box);
        EXPECT_FALSE(well->popover());
        EXPECT_EQ(model->on, !on) << "checking the box turns the switch off";
    }
    // One write per pass: the well stores a choice once and writes nothing when the palette merely
    // opens.
    EXPECT_EQ(model->stores, 2);
    window->close();
}

TEST(ColorWellVariantsTest, SpaceOpensAnEnabledWellsPaletteAndTheFocusRingShows)
{
    tn::test::HeadlessApp app;
    NSApplication::sharedApplication();
    // A fixed screen gives the window and popover the same surroundings on any machine. The
    // setting is global, which is why the test resets it at the end.
    NSScreen::setScreens({ NSMake<NSScreen>(CGRectMake(0, 0, 1280, 900), CGRectMake(0, 0, 1280, 880), 1) });
    auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 100));
    auto well = NSMake<TNXIViewColorWell>(CGRectMake(20, 40, 44, 24));
    well->setColorValue({ 1, 1, 1, 1 });
    window->contentView()->addSubview(well);
    window->makeKeyAndOrderFront(nullptr);
    // Samples one point inside the well's left edge, x = 21, at half its height. The well's middle
    // is 40 + 12 from the bottom, which in an image counted from the top is row 100 - 40 - 12 =
    // 48.
    auto ringPixel = [&] {
        CGContextRef context = CGContext::CreateImage(200, 100);
        window->contentView()->displayInContext(*context);
        return context->PixelAt(21, 100 - 40 - 12) & 0xFFFFFF;
    };
    // Taken before the well has the focus; the two pixels are compared only for being different,
    // so the ring's exact colour does not matter.
    const uint32_t unfocused = ringPixel();
    ASSERT_TRUE(window->makeFirstResponder(well.get()));
    EXPECT_NE(ringPixel(), unfocused) << "the ring inside the well's edge";

    // The disabled pass must come first: a popover opened by the enabled pass would still be there
    // and spoil the check for none.
    for (bool enabled : { false, true }) {
        SCOPED_TRACE(enabled);
        well->setEnabled(enabled);
        // The key reaches the well only while it has the focus in the key window. Without these
        // two checks a missing popover in the disabled pass could have another cause.
        ASSERT_EQ(window->firstResponder(), well.get());
        ASSERT_EQ(NSApp->keyWindow(), window.get());
        app.keyDown(" ");
        app.runFor(0.01);
        EXPECT_EQ(well->popover() != nullptr, enabled);
    }
    app.keyDown("x");
    app.runFor(0.01);
    well->closePalette();
    window->close();
    NSScreen::resetScreens();
}

}

namespace {

TEST(ColorWellVariantsTest, TheModalPickerVariantsTakeAnOpaqueColourAndCancelChangesNothing)
{
    tn::test::HeadlessApp app;
    // Answers left by another test would be taken in place of the ones queued here.
    NSColorPicker::clearAnswers();
    for (const char* name : { "TNXIViewColorWellWithModalColorPicker", "TNXIViewColorWellWithModalColorPickerNoHexNoThemes",
             "TNXIViewColorWellWithModalColorPickerNoHexNoThemesNoTransparency" }) {
        SCOPED_TRACE(name);
        NSRef<NSObject> made = NSClassFromString(name)->createInstance();
        auto* well = NSDynamicCast<TNXIViewColorWell>(made.get());
        ASSERT_NE(well, nullptr);
        // The half opacity matters twice: a cancel must keep it, and a colour chosen from the
        // modal picker must replace it with full opacity.
        well->setColorValue({ 0.2f, 0.4f, 0.6f, 0.5f });
        std::vector<Vireo::TNStyle::Color> stored;
        well->setColorChanged([&](const Vireo::TNStyle::Color& c) { stored.push_back(c); });
        NSColorPicker::pushAnswer(std::nullopt);
        well->performClick(nullptr);
        EXPECT_EQ(well->colorValue(), (Vireo::TNStyle::Color { 0.2f, 0.4f, 0.6f, 0.5f })) << "cancelled";
        // The picker's components have 16 bits and the well keeps the high byte: 0xFFFF gives FF,
        // 0x8000 gives 80 and 0x00FF gives 00. Scaling 0x8000 by 65535 and cutting would give 7F
        // instead.
        NSColorPicker::pushAnswer(NSRGBColor16 { 0xFFFF, 0x8000, 0x00FF });
        well->performClick(nullptr);
        EXPECT_EQ(NSColorPicker::answerCount(), 0u);
        const Vireo::TNStyle::Color c = well->colorValue();
        EXPECT_EQ(TruncatedHex(*NSColorWithTNStyleColor(c)), 0xFF8000FFu) << "the high bytes, opaque";
        EXPECT_EQ(c.alpha, 1.0f);
    }
}

}

namespace {

// The special well's other colour runs the colour panel, a window of its
// own, modally: digits typed and Return give the well the colour (stored
// and the action sent); Escape or closing the panel ends the run and
// changes nothing more; digits that are no colour change nothing.
TEST(ColorWellVariantsTest, TheSpecialPanelLoopGivesTheChosenColourAndEndsOnEscapeOrClose)
{
    tn::test::HeadlessApp app;
    NSApplication::sharedApplication();
    const Vireo::TNStyle::Color start { 0.2f, 0.4f, 0.6f, 1 };
    // The digits are taken with or without a leading # and in either case of letters. "12G45Z" has
    // letters beyond F, so it leaves the starting colour in place and stores nothing.
    const struct {
        const char* name;
        const char* digits; // typed, then Return; none: nothing typed
        bool escape;        // ends by Escape, else by closing the panel
        uint32_t hex;       // the well's colour after the run
        size_t stored;
    } cases[] = {
        { "a colour, then Escape", "#CC3300", true, 0xCC3300FF, 1 },
        { "a colour, then close", "00FF7f", false, 0x00FF7FFF, 1 },
        { "Escape alone", nullptr, true, 0x336699FF, 0 },
        { "close alone", nullptr, false, 0x336699FF, 0 },
        { "no colour in the digits", "12G45Z", true, 0x336699FF, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = NSMake<NSWindow>(CGRectMake(100, 300, 200, 100));
        NSRef<NSObject> made = NSClassFromString("TNXIViewColorWellSpecialColorPanelLoop")->createInstance();
        // A counted reference, so the callback queued for time 3 can hold the well by a copy of
        // its own.
        NSRef<TNXIViewColorWell> well(NSDynamicCast<TNXIViewColorWell>(made.get()));
        ASSERT_TRUE(well);
        well->setFrame(CGRectMake(20, 40, 44, 24));
        window->contentView()->addSubview(well);
        window->makeKeyAndOrderFront(nullptr);
        well->setColorValue(start);
        std::vector<Vireo::TNStyle::Color> stored;
        // Attached after the starting colour is set, so the list holds only what the panel's run
        // stores.
        well->setColorChanged([&](const Vireo::TNStyle::Color& color) { stored.push_back(color); });
        NSColorPanel* panel = NSColorPanel::sharedColorPanel();
        std::string shownAtStart;
        bool keyInTheRun = false, runningAfterTheEnd = false;
        // The steps are queued before the click, because performClick does not return until the
        // panel's run is over. They are carried out from within that run.
        app.at(1, [&] {
            shownAtStart = panel->hexField()->stringValue();
            keyInTheRun = panel->isKeyWindow() && well->isOpenModal();
            if (c.digits) {
                panel->makeFirstResponder(panel->hexField());
                // The field already shows the well's colour. Selecting its text makes the typed
                // digits replace 336699 and not add to it.
                panel->hexField()->selectText();
                for (const char* d = c.digits; *d; ++d)
                    app.keyDown(std::string(1, *d));
                app.keyDown("\r", 36);
            }
        });
        // Return gives the well its colour but does not end the run, so each case still needs
        // Escape or a close.
        app.at(2, [&] {
            if (c.escape)
                app.keyDown("\x1b", 53);
            else
                panel->close();
        });
        // Would run only while the panel still runs.
        app.at(3, [&, w = well] { runningAfterTheEnd = w->isOpenModal(); });
        well->performClick(nullptr);
        EXPECT_EQ(shownAtStart, "336699") << "the panel opens on the well's colour";
        EXPECT_TRUE(keyInTheRun);
        EXPECT_FALSE(well->isOpenModal());
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(panel->target(), nullptr) << "the panel lets the well go";
        EXPECT_EQ(TruncatedHex(*NSColorWithTNStyleColor(well->colorValue())), c.hex);
        EXPECT_EQ(stored.size(), c.stored);
        // Lets the callback due at 3 come round within this pass. It refers to this pass's local
        // variables, so it must not be left waiting when they go.
        app.runFor(2);
        EXPECT_FALSE(runningAfterTheEnd);
        window->close();
    }
}

}
