#pragma once

class IView;

// A view outside the layout and its parts that can host the edited object:
// the edit's clone is shown in the view it answers.
class IActiveObjectViewHost {
public:
    virtual ~IActiveObjectViewHost() = default;
    virtual IView* GetHostView() = 0;
};
