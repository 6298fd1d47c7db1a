/*
 * Stands in for the view that hosts a block, answering the block's questions from public fields
 * and maps that a test fills. A style has to be added before a block can find it, since a
 * component without one yields null. Frames that a block stores go into a map keyed by component
 * and state and are read back from there. The tree builder pairs each block with a host of its
 * own, and the length helpers at the end make values for its setup functions.
 */
#pragma once

#include "DesignSurface/CSSBlockView.h"
#include "DesignSurface/RenderStyle.h"

#include <functional>
#include <map>
#include <memory>

// A host that keeps one render style per block, so each block of a tree can
// be given its own box model; styles ignore the rect they are asked for.
class TestHost : public IBlockHostView {
public:
    Vireo::CoordRect bounds { 0, 0, 200, 100 };
    State state = Vireo::TNStyle::kNormal;
    int scheduled = 0;
    // With useCache off no new frames are stored, but one already in the map is still returned by
    // GetCachedFrame.
    bool reserveOnePt = false, classicFocus = false, useCache = true;
    std::map<Component, std::unique_ptr<RenderStyle>> styles;
    std::map<Component, std::unique_ptr<RenderStyle>> normalStyles; // for focus-state tests
    std::map<std::pair<int, int>, Vireo::CoordRect> cache;

    RenderStyle& Add(Component c, const StyleValues& v = {})
    {
        // Adding a component again destroys its earlier style, and references to that one with it.
        // Adding other components leaves the returned reference valid.
        styles[c] = std::make_unique<RenderStyle>(Vireo::CoordRect { 0, 0, 10, 10 }, v, c, kRenderBoxNormal,
            RenderStyleContext {});
        return *styles[c];
    }

    Vireo::CoordRect GetHostBounds() const override { return bounds; }
    State GetState() const override { return state; }
    void ScheduleComponentLayout(bool, bool) override { ++scheduled; }
    RenderStyle* GetWritableStyle(const Vireo::CoordRect&, Component c, State) override
    {
        auto it = styles.find(c);
        return it == styles.end() ? nullptr : it->second.get();
    }
    const RenderStyle* GetStyle(const Vireo::CoordRect& r, Component c, State s) const override
    {
        // Only a request for the normal state while the host is in another state looks here first.
        // Without an entry it falls back to the one style that serves all states.
        if (s == Vireo::TNStyle::kNormal && state != s) {
            auto it = normalStyles.find(c);
            if (it != normalStyles.end())
                return it->second.get();
        }
        return const_cast<TestHost*>(this)->GetWritableStyle(r, c, s);
    }
    const Vireo::CoordRect* GetCachedFrame(Component c, State s) const override
    {
        auto it = cache.find({ int(c), int(s) });
        return it == cache.end() ? nullptr : &it->second;
    }
    void SetCachedFrame(const Vireo::CoordRect& r, Component c, State s) override
    {
        if (useCache)
            cache[{ int(c), int(s) }] = r;
    }
    bool ShouldUseCachedLayout(Component) const override { return useCache; }
    bool ReserveSpaceForOnePtBorder(bool) const override { return reserveOnePt; }
    bool ShouldUseClassicFocusLayout(Component) const override { return classicFocus; }
};

// One host per block, so that each block has its own style.
struct BlockTree {
    // Hosts and blocks grow together, so index i names a block and its host. The hosts come first
    // so that they outlive the blocks, and are held by pointer so that their addresses stay put as
    // the vector grows.
    std::vector<std::unique_ptr<TestHost>> hosts;
    std::vector<Vireo::RefCountedObjPtr<CSSBlockView>> blocks;

    // A block with its own host; parent null makes a root.
    CSSBlockView* Add(CSSBlockView* parent, const std::function<void(RenderStyle&)>& setup = {},
        const StyleValues& values = {}, Vireo::TNStyle::Component c = Vireo::TNStyle::kSelf)
    {
        hosts.push_back(std::make_unique<TestHost>());
        RenderStyle& s = hosts.back()->Add(c, values);
        // In flow, whatever the component's own box model.
        s.BlockLayout() = {};
        s.SetWidthLength({});
        s.SetHeightLength({});
        s.SetOffsetLengths({}, {}, {}, {});
        for (int i = 0; i < 4; ++i) {
            s.SetMarginLength(i, { 0, RenderLength::kFixed });
            s.SetPaddingLength(i, { 0, RenderLength::kFixed });
        }
        // Runs after the resets above, so that what the caller sets is what counts, and before the
        // block is initialised.
        if (setup)
            setup(s);
        Vireo::RefCountedObjPtr<CSSBlockView> b(new CSSBlockView);
        b->Init(hosts.back().get(), c, {}, nullptr, false);
        if (parent)
            parent->AddChild(b.get());
        blocks.push_back(b);
        // The pointer stays valid as long as the tree, which keeps its own reference in blocks.
        return b.get();
    }
    TestHost& HostOf(size_t i) { return *hosts[i]; }
};

inline RenderLength Fixed(double v) { return { v, RenderLength::kFixed }; }
inline RenderLength Percent(double v) { return { v, RenderLength::kPercent }; }
inline RenderLength AutoLength() { return {}; }
