/*
 * Tests key-value observing and the bindings that tie a control's value, range or visibility to a
 * key of an object. Pager is the observed model: a change passes from a key to those that depend
 * on it, and bound controls then read the new value through valueForKey. In the other direction a
 * control's sendAction offers its value to the model, which may correct or refuse it in
 * validateValueForKey before storeValueForKey keeps it. Only after that does the control's own
 * action go out.
 */
#include "AppKit/NSButton.h"
#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSSlider.h"
#include "AppKit/NSString.h"
#include "AppKit/NSTextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// "index" is announced only by its source; "target" follows it, "canGoBack"
// follows "target"; "loopA" and "loopB" depend on each other.
class Pager : public NSKeyValueObservable {
public:
    int64_t index = 1;
    int64_t target = 1;
    int64_t last = 10;
    bool omit = false;
    // Counts the values accepted by storeValueForKey, so a test can tell a refused value from one
    // stored again unchanged.
    int stores = 0;

    void moveTo(int64_t n)
    {
        // "index" is not an automatic key, so this pair is what tells observers of the change. The
        // assignment must stand between the two calls.
        willChangeValueForKey("index");
        index = n;
        didChangeValueForKey("index");
    }
    void setTarget(int64_t n)
    {
        changeValueForKey("target", [&] { target = n; });
    }

    // Names only the direct dependencies. Longer paths are followed from these: "index" reaches
    // "canGoBack" by way of "target", and "loopA" by way of "loopB".
    std::vector<std::string> keyPathsForValuesAffectingValueForKey(const std::string& key) const override
    {
        static const std::map<std::string, std::vector<std::string>> affecting {
            { "target", { "index" } }, { "canGoBack", { "target" } }, { "loopA", { "loopB" } },
            { "loopB", { "loopA", "index" } } };
        auto it = affecting.find(key);
        return it == affecting.end() ? std::vector<std::string> {} : it->second;
    }
    bool automaticallyNotifiesObserversForKey(const std::string& key) const override { return key != "index"; }

    NSRef<NSObject> valueForKey(const std::string& key) override
    {
        if (key == "index")
            return NSNumber::numberWithInt(index);
        if (key == "target")
            return NSNumber::numberWithInt(target);
        if (key == "last")
            return NSNumber::numberWithInt(last);
        if (key == "omit")
            return NSNumber::numberWithInt(omit);
        // Computed from target and not stored, so it can change only when target does, which is
        // why it is listed as depending on it.
        if (key == "canGoBack")
            return NSNumber::numberWithInt(target > 1);
        return {};
    }
    // Targets are held to 1 ... last; text is no target. Only a change of omit passes.
    bool validateValueForKey(NSRef<NSObject>& value, const std::string& key, std::string* error) override
    {
        if (key == "omit") {
            auto* number = NSDynamicCast<NSNumber>(value.get());
            // Accepts only a number that differs from the current state: with omit false, 0 is
            // refused and 1 passes.
            return number && number->boolValue() != omit;
        }
        if (key != "target")
            return true;
        auto* number = NSDynamicCast<NSNumber>(value.get());
        // Text without leading digits gives 0 from atol, so "text" and "0" are refused alike.
        const long n = number ? number->intValue() : std::atol(NSDynamicCast<NSString>(value.get())->UTF8String().c_str());
        if (n == 0) {
            if (error)
                *error = "not a record number";
            return false;
        }
        // The value is replaced through the reference, so the caller goes on with the corrected
        // one: with last at 10, 99 becomes 10 and -3 becomes 1.
        value = NSNumber::numberWithInt(std::clamp<long>(n, 1, last));
        return true;
    }

protected:
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& key) override
    {
        auto* number = NSDynamicCast<NSNumber>(value.get());
        auto* text = NSDynamicCast<NSString>(value.get());
        const long n = number ? number->intValue() : text ? std::atol(text->UTF8String().c_str()) : 0;
        ++stores;
        if (key == "target")
            setTarget(n);
        else if (key == "omit")
            changeValueForKey("omit", [&] { omit = n != 0; });
        else if (key == "index")
            index = n;
        else {
            // An unknown key stores nothing, so the count made above is taken back.
            --stores;
            return false;
        }
        return true;
    }
};

// Records the actions a control sends.
class KeyValueReceiver : public NSObject {
    NS_DECLARE_CLASS(KeyValueReceiver)
public:
    int actions = 0;
    void act(NSObject*) { ++actions; }
};

void AddReceiverActions(NSClass& cls)
{
    // Controls send by selector, so act has to be registered under that name to be found.
    cls.addMethod(SEL("act:"), &KeyValueReceiver::act);
}

NS_DEFINE_CLASS(KeyValueReceiver, NSObject, AddReceiverActions)

void Heard(Pager& pager, std::initializer_list<const char*> keys, std::vector<std::string>& log)
{
    // The observers hold a reference to log, so it must outlive every notice the pager gives.
    for (const char* key : keys)
        pager.addObserverForKeyPath(key, [&log](const std::string& k) { log.push_back(k); });
}

}

TEST(NSKeyValueBindingTest, DependentKeysHearTheChangesTheyFollowThrough)
{
    Pager pager;
    std::vector<std::string> heard;
    Heard(pager, { "canGoBack", "target", "index", "loopA" }, heard);
    pager.moveTo(4);
    // After the changed key, the dependents come in the order they were observed here, not by
    // distance: "canGoBack" precedes "target". "loopB" has no observer, but the path to "loopA"
    // still runs through it.
    EXPECT_EQ(heard, (std::vector<std::string> { "index", "canGoBack", "target", "loopA" }))
        << "the key itself first, then every key depending on it, however far, and a loop ends";
    heard.clear();
    pager.setTarget(2);
    EXPECT_EQ(heard, (std::vector<std::string> { "target", "canGoBack" })) << "nothing the key does not affect";
    heard.clear();
    pager.didChangeValueForKey("index");
    EXPECT_TRUE(heard.empty()) << "a did without a will is no change";
}

TEST(NSKeyValueBindingTest, OnlyAutomaticKeysAnnounceTheirSetters)
{
    Pager pager;
    std::vector<std::string> heard;
    Heard(pager, { "index", "target", "omit" }, heard);
    struct Case {
        const char* key;
        bool stored;
        std::vector<std::string> heard;
    } cases[] = {
        { "target", true, { "target" } },
        { "omit", true, { "omit" } },
        { "index", true, {} },
        { "unknown", false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        heard.clear();
        // Setting does not validate: 3 is stored in omit as true.
        EXPECT_EQ(pager.setValueForKey(NSNumber::numberWithInt(3), c.key), c.stored);
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_EQ(pager.index, 3) << "stored without a notice";
}

TEST(NSKeyValueBindingTest, BoundControlsShowTheirKeysAndFollowChanges)
{
    Pager pager;
    auto field = NSMake<NSTextField>();
    auto slider = NSMake<NSSlider>();
    auto box = NSMake<NSButton>();
    box->setButtonType(NSButtonTypeSwitch);
    field->bind("value", pager, "target");
    field->bind("hidden", pager, "omit");
    slider->bind("maxValue", pager, "last");
    slider->bind("value", pager, "target");
    slider->bind("enabled", pager, "canGoBack");
    box->bind("value", pager, "omit");
    EXPECT_EQ(field->stringValue(), "1") << "shown when bound";
    EXPECT_EQ(slider->maxValue(), 10);
    EXPECT_FALSE(slider->isEnabled());

    // A plain assignment tells nobody. The field learns of the 7 only because moveTo announces
    // "index", which "target" follows; moveTo itself leaves target alone.
    pager.target = 7;
    pager.moveTo(7);
    EXPECT_EQ(field->stringValue(), "7") << "a change of the key the bound key depends on";
    EXPECT_EQ(slider->doubleValue(), 7);
    EXPECT_TRUE(slider->isEnabled());
    // One change reaches two controls: the field hides and the box turns on.
    pager.setValueForKey(NSNumber::numberWithInt(1), "omit");
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(box->state(), NSControlStateValueOn);

    // After unbinding, or once the object has gone, nothing is shown or stored.
    field->unbindObserved("value");
    pager.setTarget(2);
    EXPECT_EQ(field->stringValue(), "7");
    {
        // Held by pointer so that the object can be destroyed while the slider is still bound to
        // it.
        auto gone = std::make_unique<Pager>();
        slider->bind("value", *gone, "target");
        gone.reset();
        slider->setDoubleValue(5);
        EXPECT_FALSE(slider->sendAction(slider->action(), slider->target())) << "no object to store in";
    }
}

TEST(NSKeyValueBindingTest, AUserValueIsValidatedStoredAndThenTheActionGoesOut)
{
    Pager pager;
    auto receiver = NSMake<KeyValueReceiver>();
    auto field = NSMake<NSTextField>();
    field->setTarget(receiver.get());
    field->setAction(SEL("act:"));
    field->bind("value", pager, "target", { .validatesImmediately = true });
    struct Typed {
        const char* text;
        bool sent;
        int64_t target;
        const char* shown;
    } typed[] = {
        { "4", true, 4, "4" },
        { "99", true, 10, "10" },
        { "-3", true, 1, "1" },
        { "text", false, 1, "1" },
    };
    // The rows build on each other: "text" is refused, so target keeps the 1 that "-3" left, and
    // the field goes back to showing it.
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        const int before = receiver->actions;
        field->setStringValue(t.text);
        // Setting the string only changes the display; sending the action is what offers the value
        // to the pager, as a user's entry would.
        EXPECT_EQ(field->sendAction(field->action(), field->target()), t.sent);
        EXPECT_EQ(receiver->actions - before, t.sent ? 1 : 0) << "a refused value sends nothing";
        EXPECT_EQ(pager.target, t.target);
        EXPECT_EQ(field->stringValue(), t.shown) << "the replaced or the kept value";
    }

    // A check box whose current value fails validation stores nothing.
    auto box = NSMake<NSButton>();
    box->setButtonType(NSButtonTypeSwitch);
    box->bind("value", pager, "omit", { .validatesImmediately = true });
    const int stores = pager.stores;
    // omit is already false, so Off is no change and validation refuses it.
    box->setState(NSControlStateValueOff);
    EXPECT_FALSE(box->sendAction(box->action(), box->target()));
    EXPECT_EQ(pager.stores, stores);
    // The click turns the box on before sending, so the value now differs and is stored exactly
    // once.
    box->performClick(nullptr);
    EXPECT_TRUE(pager.omit);
    EXPECT_EQ(pager.stores, stores + 1);

    // Without validation the value is stored as it is.
    auto plain = NSMake<NSTextField>();
    plain->bind("value", pager, "target");
    plain->setStringValue("99");
    plain->sendAction(plain->action(), plain->target());
    // The same 99 was cut to 10 when validation was on.
    EXPECT_EQ(pager.target, 99);
}
