#pragma once

#include <memory>

class CustomSelectFileModel;

// The custom select-file panel: DoModal answers 1 for OK, 0 for Cancel and
// -1 when no panel could be made.
class CustomSelectFileUI {
public:
    virtual ~CustomSelectFileUI() = default;
    static std::unique_ptr<CustomSelectFileUI> Create(CustomSelectFileModel& model);
    virtual long DoModal() = 0;
    virtual CustomSelectFileModel& GetDialogModel() const = 0;
};
