#pragma once

// Hears that the lists of a client user data manager have changed.
class ClientUserDataDirectorCallback {
public:
    virtual ~ClientUserDataDirectorCallback() = default;
    virtual void OnDataListsChanged() = 0;
};
