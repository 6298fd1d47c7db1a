#pragma once

#include "dialogs/CTNDialog.h"

namespace Vireo {
class DBValueList;
}

// Edits the custom values of one value list, a value a line, stored as
// typed. It opens the value-list catalogue for editing when nobody has and
// then commits or aborts it itself.
class EditCustomValueListDlog : public CTNDialog {
public:
    static constexpr uint32_t kTemplate = 5019;
    enum : int { kValuesEdit = 100 };
    static constexpr long kMaxLength = 30000;

    // True when the user confirmed with OK; lists that are not of custom
    // values are not edited.
    static bool Edit(Vireo::DBValueList& list);

    explicit EditCustomValueListDlog(Vireo::DBValueList& list);
    ~EditCustomValueListDlog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ReleaseEdits();

    Vireo::DBValueList& m_list;
    bool m_listEditOpen = false;
    bool m_catalogOpened = false;
};
