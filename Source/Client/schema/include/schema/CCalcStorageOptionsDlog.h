#pragma once

namespace Vireo {
class DBField;
}

// The storage options dialog of a calculation field. Until the field
// definition dialogs exist it shows nothing and answers Cancel.
class CCalcStorageOptionsDlog {
public:
    enum Result : int { kOK = 1, kCancel = 2 };

    CCalcStorageOptionsDlog(Vireo::DBField& field, bool mustBeUnstored, bool option)
        : m_field(field), m_mustBeUnstored(mustBeUnstored), m_option(option)
    {
    }

    int DoModal() { return kCancel; }
    Vireo::DBField& GetField() const { return m_field; }
    bool MustBeUnstored() const { return m_mustBeUnstored; }
    bool GetOption() const { return m_option; }

private:
    Vireo::DBField& m_field;
    bool m_mustBeUnstored;
    bool m_option;
};
