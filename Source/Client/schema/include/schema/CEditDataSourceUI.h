#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class CEditDataSourceModel;

// The edit-data-source dialog: the caller runs DoModal (1 is OK).
class CEditDataSourceUI : public virtual ModalDialogUI {
public:
    ~CEditDataSourceUI() override = default;
    static std::unique_ptr<CEditDataSourceUI> Create(CEditDataSourceModel& model);
};
