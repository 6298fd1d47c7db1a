#pragma once

#include "Plinth/unistring.h"
#include "Trellis/TNScript.h"
#include "Trellis/TNStyle.h"

class IScriptView;
class NativeScript;

// A step of a script as the workspace shows it: its name, colour and
// indentation, over the step at its index of the owner's step list.
class NativeScriptStep {
public:
    // The colours of the scripting preferences a step is shown in.
    enum ColorIndex : int { kFlowColor = 0, kCommentColor = 1, kDisabledColor = 2, kIncompatibleColor = 3,
        kPlainColor = 5 };

    NativeScriptStep(int indent, int index, NativeScript& owner, IScriptView* view);

    Vireo::unistring GetName() const;
    int GetID() const;
    int GetIndent() const { return m_indent; }
    int GetIndex() const { return m_index; }
    int GetColorIndex() const;
    Vireo::TNStyle::Color GetColor() const;
    bool IsEnabled() const;
    // Against the view's compatibility type; without a view, true.
    bool IsCompatible() const;
    // Type 0 always; 1 to 6 by the step's options; any other type never.
    bool IsCompatible(int type) const;
    bool IsObsolete() const;
    // Drops what was read of the step's options; read again on next use.
    void InvalidateParameters() { ++m_invalidations; }
    int GetInvalidationCount() const { return m_invalidations; }
    // Opens the owner for editing.
    bool OpenScript();

private:
    // Null when the index is outside the owner's list.
    const Vireo::TNScriptStep* EngineStep() const;

    int m_indent;
    int m_index;
    NativeScript& m_owner;
    IScriptView* m_view;
    int m_invalidations = 0;
};
