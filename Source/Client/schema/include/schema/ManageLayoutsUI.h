#pragma once

#include <memory>

class ManageLayoutsModel;
class NSWindow;

// The Manage Layouts window over its model. Deleting it closes the window.
class ManageLayoutsUI {
public:
    virtual ~ManageLayoutsUI() = default;
    // Null when the window cannot be made. The model outlives the UI.
    static std::unique_ptr<ManageLayoutsUI> Create(ManageLayoutsModel& model);
    virtual void Show() = 0;
    // Closes the window and lets go of the model.
    virtual void Close() = 0;
    virtual NSWindow* GetWindow() const = 0;
};
