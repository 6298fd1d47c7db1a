#pragma once

#include "docwindow/IKeyedObjectCollection.h"

class TNDocWindow;

// The layouts the status toolbar's layout pop-up offers: in the file's
// order, hidden ones only in layout mode, the current one always.
class LayoutKeyCollection : public IKeyedObjectCollection {
public:
    explicit LayoutKeyCollection(TNDocWindow& window) : m_window(window) {}
    std::unique_ptr<IKeyedObjectCollectionIterator> CreateIterator() override;

private:
    TNDocWindow& m_window;
};
