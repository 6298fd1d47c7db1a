#pragma once

#include "Trellis/DataEntryValidationHandler.h"

// The application's answer to a value its field's validation refused: an
// alert whose buttons depend on whether the value may be accepted and on
// the record flag. Messages are also allowed while a dialog is open.
class FieldValidationHandler : public Vireo::DataEntryValidationHandler {
public:
    FieldValidationHandler(bool showAlerts = false, bool strict = false, bool quiet = false, bool record = false,
        Vireo::TNWindowModel* window = nullptr)
        : DataEntryValidationHandler(showAlerts, strict, quiet, record, window)
    {
    }

    bool AllowErrorMessage() const override;
    // 1 store the value, 2 refuse it, 3 go back to it.
    short PostAlert(const Vireo::unistring& message, bool firstFlag, bool mayAccept) override;
};
