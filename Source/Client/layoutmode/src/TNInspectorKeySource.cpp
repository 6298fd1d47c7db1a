/*
 * Stands between the inspector's controls and the property model, serving keys such as
 * "TextSize.value", optionally followed by "|" and a transformer name, and plain model keys
 * without a dot. Reading goes through valueForKey, which converts colours and applies the key's
 * transformer. Writing is split: validateValueForKey brings the control's value into the model's
 * form, and storeValueForKey writes it and reports whether it took. track subscribes to the model
 * once per property, and Announce passes a change on to the tracked keys. The model is held by
 * reference and must outlive this object.
 */
#include "layoutmode/TNInspectorKeySource.h"

#include "layoutmode/PropBase.h"
#include "layoutmode/PropGroupProxy.h"
#include "layoutmode/TNPropertyModelMac.h"

#include "AppKit/NSColor.h"
#include "AppKit/NSNumber.h"
#include "AppKit/NSString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

NS_DEFINE_CLASS(TNInspectorKeySource, NSObject, nullptr)

namespace {

constexpr int kColorType = 19;
constexpr int kFloatType = 9;

// "TextSize.value" gives "TextSize"; without a dot, find returns npos and the whole string comes
// back.
std::string KeyOf(const std::string& keyPath) { return keyPath.substr(0, keyPath.find('.')); }

// The model's key path of a key: the key less its "|<transformer>".
std::string ModelPath(const std::string& key) { return key.substr(0, key.find('|')); }

bool IsPlainKey(const std::string& key) { return ModelPath(key).find('.') == std::string::npos; }

// "TextSize.isEnabled" gives "isEnabled"; a plain key counts as a value.
std::string AttributeOf(const std::string& key)
{
    const std::string keyPath = ModelPath(key);
    const size_t dot = keyPath.find('.');
    return dot == std::string::npos ? "value" : keyPath.substr(dot + 1);
}

// The range of the property's storage type; min and max of the property
// itself when it has one.
bool InRange(const PropBase& prop, double v)
{
    double low = -3.4028234663852886e38, high = 3.4028234663852886e38;
    switch (prop.GetType()) {
    case 1: low = 0, high = 1; break;
    case 3: low = -128, high = 127; break;
    case 4: low = 0, high = 255; break;
    case 5: low = -32768, high = 32767; break;
    case 6:
    case 25: low = 0, high = 65535; break;
    case 7: low = -2147483648.0, high = 2147483647.0; break;
    case 8:
    case 18: low = 0, high = 4294967295.0; break;
    // Types without a case, kFloatType among them, keep the bounds of the largest finite float.
    default: break;
    }
    return v >= low && v <= high;
}

// Only values are stored, colours as colours and numbers finite within
// their type's range.
bool Acceptable(const PropBase& prop, const std::string& keyPath, NSObject* value)
{
    if (AttributeOf(keyPath) != "value" || !value)
        return false;
    if (prop.GetType() == kColorType)
        return NSDynamicCast<NSColor>(value) != nullptr;
    // The finite test matters because strtod accepts "nan" and "inf". A value that is no number,
    // such as an index set, passes without a range check.
    if (auto* number = NSDynamicCast<NSNumber>(value))
        return std::isfinite(number->doubleValue()) && InRange(prop, number->doubleValue());
    return true;
}

}

TNInspectorKeySource::TNInspectorKeySource(TNPropertyModelMac& model) : m_model(model) {}

TNInspectorKeySource::~TNInspectorKeySource()
{
    // The callbacks capture this, so none may stay registered with the model after destruction.
    for (const auto& [path, token] : m_tokens)
        m_model.removeObserver(token);
}

PropBase* TNInspectorKeySource::Property(const std::string& keyPath) const
{
    const std::string key = KeyOf(keyPath);
    // The selection's property wins; the document window's is used only where the selection has
    // none of that name.
    if (PropBase* p = PropGroupProxy::GetSelectionPropsProxy().GetPropBase(key))
        return p;
    return PropGroupProxy::GetDocWindowPropsProxy().GetPropBase(key);
}

void TNInspectorKeySource::track(const std::string& keyPath)
{
    // The keys of one property share one subscription on its ".value" path, so a change there
    // announces "TextSize.isEnabled" together with "TextSize.value".
    const std::string valuePath = KeyOf(keyPath) + ".value";
    std::vector<std::string>& keys = m_tracked[valuePath];
    if (std::find(keys.begin(), keys.end(), keyPath) == keys.end())
        keys.push_back(keyPath);
    if (!m_tokens.count(valuePath))
        m_tokens[valuePath] = m_model.addObserverForKeyPath(valuePath, [this](const std::string& path) { Announce(path); });
}

void TNInspectorKeySource::Announce(const std::string& valuePath)
{
    auto it = m_tracked.find(valuePath);
    if (it == m_tracked.end())
        return;
    // A copy, because an observer may call track during the loop and grow the vector.
    const std::vector<std::string> keys = it->second;
    for (const std::string& key : keys) {
        willChangeValueForKey(key);
        didChangeValueForKey(key);
    }
}

void TNInspectorKeySource::setTransformer(const std::string& keyPath, NSRef<NSValueTransformer> transformer)
{
    m_transformers[keyPath] = std::move(transformer);
}

void TNInspectorKeySource::setLocked(bool locked)
{
    // An unchanged lock announces nothing. Otherwise only the isEnabled keys are announced, since
    // the lock changes no other answer of valueForKey.
    if (locked == m_locked)
        return;
    m_locked = locked;
    for (const auto& [valuePath, keys] : m_tracked) {
        for (const std::string& key : keys) {
            if (AttributeOf(key) == "isEnabled") {
                willChangeValueForKey(key);
                didChangeValueForKey(key);
            }
        }
    }
}

NSRef<NSObject> TNInspectorKeySource::valueForKey(const std::string& keyPath)
{
    if (m_locked && AttributeOf(keyPath) == "isEnabled")
        return NSNumber::numberWithInt(0);
    NSRef<NSObject> value;
    const PropBase* prop = Property(keyPath);
    if (prop && prop->GetType() == kColorType && AttributeOf(keyPath) == "value") {
        // Colours by their components; none, mixed or not applicable as no colour.
        const Vireo::TNStyle::Color& c = prop->GetValueColor();
        if (prop->GetApplicable() && !prop->GetMixed() && !c.none)
            value = NSColor::colorWithDeviceRed(c.red, c.green, c.blue, c.alpha);
    } else {
        value = m_model.valueForKeyPath(ModelPath(keyPath));
    }
    // Looked up by the full key, transformer name included, so two controls can show one property
    // in different forms. A null value is never transformed.
    auto it = m_transformers.find(keyPath);
    if (it != m_transformers.end() && it->second && value)
        return it->second->transformedValue(value.get());
    return value;
}

bool TNInspectorKeySource::validateValueForKey(NSRef<NSObject>& value, const std::string& keyPath, std::string* error)
{
    auto it = m_transformers.find(keyPath);
    if (it != m_transformers.end() && it->second) {
        if (!it->second->allowsReverseTransformation())
            return false;
        value = it->second->reverseTransformedValue(value.get());
    }
    const PropBase* prop = Property(keyPath);
    if (!prop) {
        // A plain key of the model (a pop-up's index): a whole number.
        auto* number = NSDynamicCast<NSNumber>(value.get());
        // For example, 3.0 passes, while 2.5 and 1e9 are refused.
        return IsPlainKey(keyPath) && number && std::isfinite(number->doubleValue())
            && number->doubleValue() == std::floor(number->doubleValue()) && std::fabs(number->doubleValue()) < 1e9;
    }
    // Typed text becomes a number for a numeric property.
    if (auto* text = NSDynamicCast<NSString>(value.get()); text && prop->GetType() != 11 && prop->GetType() != kColorType) {
        const std::string& s = text->UTF8String();
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || end == s.c_str())
            return false;
        // strtod stops at the first character it can't use, so "12 " becomes 12 and "12pt" is
        // refused.
        while (*end == ' ')
            ++end;
        if (*end)
            return false;
        value = NSNumber::numberWithDouble(v);
    }
    return Acceptable(*prop, keyPath, value.get()) && m_model.validateValueForKey(value, ModelPath(keyPath), error);
}

bool TNInspectorKeySource::storeValueForKey(const NSRef<NSObject>& value, const std::string& keyPath)
{
    PropBase* prop = Property(keyPath);
    if (!prop && IsPlainKey(keyPath) && !m_locked) {
        // The copy is needed because validateValueForKey may replace its argument. A locked source
        // skips this branch, and the key is then refused below for want of a property.
        NSRef<NSObject> checked = value;
        return validateValueForKey(checked, keyPath, nullptr) && m_model.setValueForKey(checked, ModelPath(keyPath));
    }
    // No transformer runs from here on, so the value of a property key must already be in the form
    // validateValueForKey leaves it in.
    if (!prop || !Acceptable(*prop, keyPath, value.get()))
        return false;
    if (prop->GetType() == kColorType) {
        auto* color = NSDynamicCast<NSColor>(value.get());
        Vireo::TNStyle::Color c;
        c.red = float(color->redComponent());
        c.green = float(color->greenComponent());
        c.blue = float(color->blueComponent());
        c.alpha = float(color->alphaComponent());
        prop->SetValueColor(c);
        return true;
    }
    if (!m_model.setValueForKeyPath(value.get(), ModelPath(keyPath)))
        return false;
    // A measure the selection refused (one past the layout's edges) leaves
    // the property as it was; the control is to show that, not what was typed.
    if (prop->GetType() != kFloatType)
        return true;
    auto* stored = NSDynamicCast<NSNumber>(value.get());
    const NSRef<NSObject> now = m_model.valueForKeyPath(ModelPath(keyPath));
    auto* held = NSDynamicCast<NSNumber>(now.get());
    if (!stored || !held)
        return true;
    const double want = stored->doubleValue();
    // The allowance covers rounding to float. For a typed 5000 it is 0.005, so a held 4990 returns
    // false; for values below 1 it stays at 1e-6.
    return std::fabs(held->doubleValue() - want) <= 1e-6 * std::max(1.0, std::fabs(want));
}
