#include "RapidApp/DatabaseRecord.h"

namespace RapidApp {

void DatabaseRecord::Column(const std::string& name, std::string value)
{
    for (auto& column : m_columns) {
        if (column.first == name) {
            column.second = std::move(value);
            return;
        }
    }
    m_columns.emplace_back(name, std::move(value));
}

}
