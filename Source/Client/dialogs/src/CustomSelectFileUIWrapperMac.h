#pragma once

#include "CustomSelectFileUI.h"

// Runs an open panel for the model, with the accessory the model names
// (made by class name) for the length of the run.
class CustomSelectFileUIWrapperMac : public CustomSelectFileUI {
public:
    explicit CustomSelectFileUIWrapperMac(CustomSelectFileModel& model) : m_model(model) {}

    long DoModal() override;
    CustomSelectFileModel& GetDialogModel() const override { return m_model; }

private:
    CustomSelectFileModel& m_model;
};
