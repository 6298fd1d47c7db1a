/*
 * Ties a modal dialog to a model passed by reference; Create gives the caller sole ownership.
 */
#pragma once

#include "cocoa/ModalDialogUI.h"

#include <memory>

class NetworkResilienceModel;

// The connection-lost dialog over its model.
class NetworkResilienceUI : public virtual ModalDialogUI {
public:
    ~NetworkResilienceUI() override = default;
    static std::unique_ptr<NetworkResilienceUI> Create(NetworkResilienceModel& model);
};
