#pragma once

#include "dialogs/CTNDialog.h"
#include "Plinth/QuadChar.h"

#include <cstdint>
#include <memory>
#include <vector>

class TNDocWindow;
class TNUserFieldListData;

// The fields an export writes, in order: the table's fields, each ticked
// to go out; OK needs at least one, and a container only goes into a
// database file.
class CExportMapDialog : public CTNDialog {
public:
    static constexpr unsigned kTemplate = 5040;
    static constexpr int kList = 100;

    CExportMapDialog(TNDocWindow& window, Vireo::QuadChar type);
    ~CExportMapDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;
    const std::vector<uint64_t>& GetFields() const { return m_fields; }
    TNUserFieldListData& GetListData() { return *m_data; }

private:
    TNDocWindow& m_window;
    Vireo::QuadChar m_type;
    std::unique_ptr<TNUserFieldListData> m_data;
    std::vector<uint64_t> m_fields;
};
