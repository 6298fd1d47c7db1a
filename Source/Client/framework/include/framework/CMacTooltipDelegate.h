#pragma once

#include "Plinth/unistring.h"

#include <optional>

// Answers the tool tip of a row of one of its lists.
class CMacTooltipDelegate {
public:
    virtual std::optional<Vireo::unistring> ToolTipForRow(int listId, int row);

protected:
    ~CMacTooltipDelegate() = default;
};
