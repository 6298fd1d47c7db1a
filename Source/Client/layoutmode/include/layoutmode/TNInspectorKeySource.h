#pragma once

#include "AppKit/NSKeyValueObservable.h"
#include "AppKit/NSObject.h"
#include "AppKit/NSValueTransformer.h"

#include <map>
#include <string>
#include <vector>

class TNPropertyModelMac;
class PropBase;

// What the inspector window's controls bind to: the key paths of the
// property model ("TextSize.value", "FillColor.isEnabled") as keys; a key
// that goes through a transformer names it after a bar
// ("TextSize.value|TNXPointSizetoStringTransformer"), so that one path can
// be shown both ways. A colour property reads and takes an
// NSColor. Changes of a property's value announce each of its tracked
// keys. Validation turns a value back through the transformer and typed
// text into a number; a value that is no finite number in the range of
// the property's type, or of the wrong kind, changes nothing.
class TNInspectorKeySource : public NSObject, public NSKeyValueObservable {
    NS_DECLARE_CLASS(TNInspectorKeySource)
public:
    explicit TNInspectorKeySource(TNPropertyModelMac& model);
    ~TNInspectorKeySource() override;

    static std::string KeyWithTransformer(const std::string& keyPath, const std::string& transformer)
    {
        return transformer.empty() ? keyPath : keyPath + "|" + transformer;
    }
    // Starts announcing the key with its property's changes.
    void track(const std::string& keyPath);
    void setTransformer(const std::string& keyPath, NSRef<NSValueTransformer> transformer);
    // While locked every "isEnabled" key answers false.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    NSRef<NSObject> valueForKey(const std::string& keyPath) override;
    bool validateValueForKey(NSRef<NSObject>& value, const std::string& keyPath, std::string* error) override;

protected:
    bool storeValueForKey(const NSRef<NSObject>& value, const std::string& keyPath) override;

private:
    PropBase* Property(const std::string& keyPath) const;
    void Announce(const std::string& valuePath);

    TNPropertyModelMac& m_model;
    std::map<std::string, NSRef<NSValueTransformer>> m_transformers;
    // The model's "<Key>.value" to the keys it changes.
    std::map<std::string, std::vector<std::string>> m_tracked;
    std::map<std::string, int> m_tokens;
    bool m_locked = false;
};
