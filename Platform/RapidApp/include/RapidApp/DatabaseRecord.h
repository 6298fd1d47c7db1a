#pragma once

#include <string>
#include <utility>
#include <vector>

namespace RapidApp {

// Named text columns; setting a column again replaces its value and keeps
// the order in which the columns were first set.
class DatabaseRecord {
public:
    void Column(const std::string& name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Columns() const { return m_columns; }

private:
    std::vector<std::pair<std::string, std::string>> m_columns;
};

}
