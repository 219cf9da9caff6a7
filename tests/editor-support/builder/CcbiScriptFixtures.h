#pragma once

// The builder documents the script-level tests load (tests/js/assets/builder)
// and the binding tests write: a script-controlled document whose root is
// its own outlet and callback node, with an owner outlet on a layer of the
// empty class name, document and owner callbacks, keyframe callbacks and a
// moving child.

#include <string>
#include <utility>
#include <vector>

#include "CcbiWriter.h"

namespace mosaic {
namespace ccbi_test {

inline Document scriptControlledDocument() {
    Document doc;
    doc.jsControlled = true;
    doc.root.className = "CCLayer";
    doc.root.controllerName = "MainScene";
    doc.root.memberType = 1;
    doc.root.memberName = "rootSelf";
    doc.root.properties = {{21, "block", value::callback("onRoot", 1)}};

    NodeRecord ownerLayer;
    ownerLayer.className = "";
    ownerLayer.memberType = 2;
    ownerLayer.memberName = "ownerLayer";
    ownerLayer.properties = {{21, "block", value::callback("onOwnerPress:", 2)}};

    NodeRecord title;
    title.memberType = 1;
    title.memberName = "title";
    title.properties = {{0, "position", value::position(0, 0, 0)},
                        {25, "ccControl", value::controlCallback("onTitle", 1, 32)}};
    title.sequences = {{0, {{"position", 0, {{0.0f, 1, 0.0f, value::pair(0, 0)}, {1.0f, 1, 0.0f, value::pair(100, 50)}}}}}};

    doc.root.children = {ownerLayer, title};
    doc.sequences = {{1.0f, "intro", 0, -1, {{0.25f, "onHit", 1}, {0.5f, "onOwnerHit", 2}}, {}},
                     {0.5f, "outro", 1, -1, {}, {}}};
    doc.autoPlayId = -1;
    return doc;
}

inline std::vector<std::pair<std::string, Document>> scriptFixtureDocuments() {
    return {{"controlled.ccbi", scriptControlledDocument()}};
}

}  // namespace ccbi_test
}  // namespace mosaic
