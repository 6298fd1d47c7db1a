#pragma once

#include "Trellis/TNImportTranslator.h"

#include <cstdint>
#include <vector>

namespace Vireo {

// A source read whole into rows before the import takes them: each row's
// values and the line (row number) it came from. With the first row as
// names, that row gives the column names and is no record.
class TNImportRowTranslator : public TNImportTranslator {
public:
    Error NextRecord(std::vector<unistring>& values, bool& end) override;
    Error RestartFile() override;
    int64_t GetProgress() const override { return int64_t(m_next); }
    int64_t GetProgressEnd() const override { return int64_t(m_rows.size()); }

protected:
    void ClearRows();
    void AddRow(std::vector<unistring> values, int64_t line);

private:
    std::vector<std::vector<unistring>> m_rows;
    std::vector<int64_t> m_rowNumbers;
    size_t m_next = 0;
};

}
