#pragma once

#include "AppKit/NSObject.h"
#include "scripting/CSModelObject.h"
#include "scripting/OSLModelObject.h"

// Gives a node made while resolving its peer (which the node alone owns),
// makes it lazy and puts it into the token.
template <typename Peer, typename Node>
Node* OSLAttachPeer(Node* node, AEDesc& token)
{
    NSRef<Peer> peer = NSMake<Peer>();
    node->SetCSModelObject(peer.get());
    peer->oslData.oslModelObject = node;
    node->SetLaziness(true);
    OSLModelObject::PutInToken(node, token);
    return node;
}
