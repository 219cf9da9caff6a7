// An outside program using the installed engine: it must compile against the
// installed headers and behave as the engine does in-tree.
#include "mosaic.h"

#include <cstdio>

namespace {
int destroyed = 0;
struct Probe : mosaic::Ref {
    ~Probe() override { ++destroyed; }
};
}  // namespace

int main() {
    auto* probe = new Probe();
    probe->autorelease();
    mosaic::PoolManager::getInstance()->getCurrentPool()->clear();
    if (destroyed != 1) {
        std::fprintf(stderr, "autoreleased object survived the pool clear\n");
        return 1;
    }
    std::puts("installed engine works");
    return 0;
}
