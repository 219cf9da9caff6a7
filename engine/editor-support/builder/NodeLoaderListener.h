#pragma once

namespace mosaic {

class Node;

namespace builder {

class NodeLoader;

// Told when a node record and all its children are complete.
class NodeLoaderListener {
public:
    virtual ~NodeLoaderListener() = default;
    virtual void nodeLoaded(Node* node, NodeLoader* nodeLoader) = 0;
};

}  // namespace builder
}  // namespace mosaic
