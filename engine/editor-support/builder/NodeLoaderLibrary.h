#pragma once

#include <map>
#include <string>

#include "engine/foundation/Ref.h"

namespace mosaic {
namespace builder {

class NodeLoader;

// Class names of node records to the loaders that make their nodes.
class NodeLoaderLibrary : public Ref {
public:
    // The shared library with the default loaders, made on first use and
    // kept to the end of the program.
    static NodeLoaderLibrary* getInstance();
    // A new, empty library (autoreleased).
    static NodeLoaderLibrary* library();
    // A new library with the default loaders (autoreleased).
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

    NodeLoaderLibrary() = default;
    ~NodeLoaderLibrary() override;

    void registerDefaultNodeLoaders();
    // A name already present keeps its earlier loader.
    void registerNodeLoader(const char* className, NodeLoader* nodeLoader);
    // Null when no loader is registered under the name.
    NodeLoader* getNodeLoader(const char* className) const;
    void purge(bool releaseNodeLoaders);

private:
    std::map<std::string, NodeLoader*> _nodeLoaders;
};

}  // namespace builder
}  // namespace mosaic
