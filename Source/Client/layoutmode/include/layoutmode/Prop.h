#pragma once

#include "layoutmode/PropBase.h"

#include "Plinth/NotificationSubject.h"
#include "Trellis/TNStyle.h"

#include <cstdint>
#include <functional>

// One formatting attribute of a selection: its value, whether the
// selection holds different values (mixed) and whether the attribute
// applies to it at all. Observers hear of every change; a value set
// through the setters goes to the selection through the applier.
class Prop : public Vireo::NotificationSubject {
public:
    using Applier = std::function<void(Prop&)>;

    explicit Prop(PropBase::Key key) : m_key(key) {}

    PropBase::Key GetKey() const { return m_key; }
    bool GetMixed() const { return m_mixed; }
    bool GetApplicable() const { return m_applicable; }

    bool GetValueBool() const { return m_number != 0; }
    int16_t GetValueShort() const;
    int32_t GetValueInt() const;
    double GetValueDouble() const { return m_number; }
    Vireo::TNStyle::Color GetValueColor() const { return m_color; }

    void SetValueBool(bool value) { SetValueDouble(value ? 1 : 0); }
    void SetValueInt(int32_t value) { SetValueDouble(value); }
    void SetValueDouble(double value);
    void SetValueColor(const Vireo::TNStyle::Color& value);

    // What the selection holds, as read from it: notifies only on a change.
    void Read(double number, bool applicable, bool mixed);
    void ReadColor(const Vireo::TNStyle::Color& color, bool applicable, bool mixed);
    void SetApplier(Applier applier) { m_applier = std::move(applier); }

private:
    void Apply();

    PropBase::Key m_key;
    double m_number = 0;
    Vireo::TNStyle::Color m_color;
    bool m_mixed = false;
    bool m_applicable = false;
    Applier m_applier;
};
