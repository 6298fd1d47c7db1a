/*
 * Serves rows already held in memory as import records, after AddRow has filled them and
 * RestartFile has set the start.
 */
#include "Trellis/TNImportRowTranslator.h"

namespace Vireo {

void TNImportRowTranslator::ClearRows()
{
    m_rows.clear();
    m_rowNumbers.clear();
    m_next = 0;
}

void TNImportRowTranslator::AddRow(std::vector<unistring> values, int64_t line)
{
    // m_rows and m_rowNumbers run in parallel and must grow together.
    m_rows.push_back(std::move(values));
    m_rowNumbers.push_back(line);
}

Error TNImportRowTranslator::RestartFile()
{
    m_next = 0;
    m_line = 0;
    m_columnNames.clear();
    // The names row stays in m_rows and is merely stepped over, so restarting can be repeated.
    if (m_firstRowNames && !m_rows.empty()) {
        m_columnNames = m_rows[0];
        m_next = 1;
    }
    return {};
}

Error TNImportRowTranslator::NextRecord(std::vector<unistring>& values, bool& end)
{
    end = m_next >= m_rows.size();
    if (end) {
        values.clear();
        return {};
    }
    m_line = m_rowNumbers[m_next];
    values = m_rows[m_next++];
    return {};
}

}
