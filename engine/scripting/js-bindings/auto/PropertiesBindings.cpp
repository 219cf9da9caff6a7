#include "engine/scripting/js-bindings/auto/PropertiesBindings.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/Mat4.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/foundation/Properties.h"
#include "engine/foundation/Quaternion.h"
#include "engine/foundation/Vec2.h"
#include "engine/foundation/Vec3.h"
#include "engine/foundation/Vec4.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"
#include "engine/scripting/js-bindings/manual/ScriptingCore.h"

namespace mosaic {

// A text argument that may be left out: a missing name is the current
// property, a missing default no default (both reach the engine as null).
// Rows take it by reference: a default handed back by the engine points into
// it and must live until the result is converted.
struct PropertiesBindingsText {
    std::string text;
    bool given = false;
    const char* get() const { return given ? text.c_str() : nullptr; }
};

template <>
struct JsbArg<PropertiesBindingsText> {
    using Storage = PropertiesBindingsText;
    static JsbConv from(JsbCallContext& c, JS::HandleValue v, Storage& out) {
        out.given = jsval_to_std_string(c.cx, v, &out.text);
        return out.given ? JsbConv::Ok : JsbConv::Failed;
    }
    static Storage& pass(Storage& s) { return s; }
};

// The out-argument of getPath: no script value can be one, so the row
// always fails its conversion.
struct PropertiesBindingsPathOut {};

namespace {

// Out-arguments: only null can be passed (no script class exists for these
// value types). The engine still gets somewhere to write, and the script
// sees only whether the text parses.
template <class V>
V* propertiesBindingsOut(V* given, V& scratch) {
    return given ? given : &scratch;
}

// Trees made for scripts live as long as the host: with its cleanup their
// script objects are unbound (every namespace of the tree) and the trees
// deleted, so repeated loading does not pile them up for the whole process.
struct PropertiesBindingsTrees {
    std::vector<std::unique_ptr<Properties>> trees;
    bool hooked = false;
    // Times the list took more room, for js_mosaic_Properties_treeListGrowths.
    size_t growths = 0;
};

PropertiesBindingsTrees& propertiesBindingsTrees() {
    static PropertiesBindingsTrees* trees = new PropertiesBindingsTrees();
    return *trees;
}

void propertiesBindingsUnbind(JSContext* cx, Properties* block) {
    if (jsb_get_native_proxy(static_cast<void*>(block))) jsb_unroot_and_remove_proxy(cx, block);
    block->rewind();
    while (Properties* child = block->getNextNamespace()) propertiesBindingsUnbind(cx, child);
}

void propertiesBindingsDropTrees() {
    PropertiesBindingsTrees& state = propertiesBindingsTrees();
    JSContext* cx = ScriptingCore::getInstance()->getGlobalContext();
    for (auto& tree : state.trees) {
        if (cx) propertiesBindingsUnbind(cx, tree.get());
    }
    // Its room goes with them: a host started again grows it from nothing.
    std::vector<std::unique_ptr<Properties>>().swap(state.trees);
    state.hooked = false;
}

}  // namespace

// A tree just read, handed to the script: kept with the host's trees once
// its script object is made, freed where that is refused or fails.
struct PropertiesBindingsNewTree {
    Properties* tree = nullptr;
};

template <>
struct JsbRet<PropertiesBindingsNewTree> {
    static JS::Value to(JSContext* cx, const PropertiesBindingsNewTree& made,
                        const JsbMethodInfo*) {
        std::unique_ptr<Properties> tree(made.tree);
        if (!tree) return JS::NullValue();
        PropertiesBindingsTrees& state = propertiesBindingsTrees();
        // The hook and the room first: either may run out of memory, and
        // then the tree goes unbound.
        if (!state.hooked) {
            ScriptingCore::getInstance()->addCleanupHook(propertiesBindingsDropTrees);
            state.hooked = true;
        }
        if (state.trees.size() == state.trees.capacity()) {
            state.trees.reserve(std::max<size_t>(16, state.trees.size() * 2));
            ++state.growths;
        }
        JSObject* obj = js_get_or_create_jsobject(cx, tree.get());
        if (!obj) return JS::NullValue();
        state.trees.push_back(std::move(tree));
        return JS::ObjectValue(*obj);
    }
};

size_t js_mosaic_Properties_treeListGrowths() { return propertiesBindingsTrees().growths; }

void js_mosaic_Properties_register(BindingContext& ctx) {
    const PropertiesBindingsText none;
    ctx.cls<Properties>("cc", "Properties")
        .noConstructor()
        .method("getVariable", defaults(
                                   [](Properties& p, const std::string& name,
                                      const PropertiesBindingsText& fallback) {
                                       return p.getVariable(name.c_str(), fallback.get());
                                   },
                                   none))
        .method("getString", defaults(
                                 [](Properties& p, const PropertiesBindingsText& name,
                                    const PropertiesBindingsText& fallback) {
                                     return p.getString(name.get(), fallback.get());
                                 },
                                 none, none))
        .method("getLong", defaults(
                               [](Properties& p, const PropertiesBindingsText& name) {
                                   return std::to_string(p.getLong(name.get()));
                               },
                               none))
        .method("getNamespace",
                overloads([](Properties& p) { return p.getNamespace(); },
                          [](Properties& p, const std::string& id) {
                              return p.getNamespace(id.c_str(), false, true);
                          },
                          [](Properties& p, const std::string& id, bool searchNames) {
                              return p.getNamespace(id.c_str(), searchNames, true);
                          },
                          [](Properties& p, const std::string& id, bool searchNames, bool recurse) {
                              return p.getNamespace(id.c_str(), searchNames, recurse);
                          }))
        .method("getPath", [](Properties&, const std::string&, PropertiesBindingsPathOut) {})
        .method("getMat4",
                [](Properties& p, const std::string& name, Mat4* out) {
                    Mat4 scratch;
                    return p.getMat4(name.c_str(), propertiesBindingsOut(out, scratch));
                })
        .method("exists",
                [](Properties& p, const std::string& name) { return p.exists(name.c_str()); })
        .method("setString",
                [](Properties& p, const std::string& name, const std::string& value) {
                    return p.setString(name.c_str(), value.c_str());
                })
        .method("getId", &Properties::getId)
        .method("rewind", &Properties::rewind)
        .method("setVariable",
                [](Properties& p, const std::string& name, const std::string& value) {
                    p.setVariable(name.c_str(), value.c_str());
                })
        .method("getBool", defaults([](Properties& p, const PropertiesBindingsText& name,
                                       bool fallback) { return p.getBool(name.get(), fallback); },
                                    none, false))
        .method("getColor", overloads(
                                [](Properties& p, const std::string& name, Vec4* out) {
                                    Vec4 scratch;
                                    return p.getColor(name.c_str(), propertiesBindingsOut(out, scratch));
                                },
                                [](Properties& p, const std::string& name, Vec3* out) {
                                    Vec3 scratch;
                                    return p.getColor(name.c_str(), propertiesBindingsOut(out, scratch));
                                }))
        .method("getType", defaults(
                               [](Properties& p, const PropertiesBindingsText& name) {
                                   return static_cast<int>(p.getType(name.get()));
                               },
                               none))
        .method("getNextNamespace", &Properties::getNextNamespace)
        .method("getInt",
                defaults([](Properties& p,
                            const PropertiesBindingsText& name) { return p.getInt(name.get()); },
                         none))
        .method("getVec3",
                [](Properties& p, const std::string& name, Vec3* out) {
                    Vec3 scratch;
                    return p.getVec3(name.c_str(), propertiesBindingsOut(out, scratch));
                })
        // The parsed point goes to a copy of the list's first element (or
        // nowhere) and is dropped: the script's array stays as it was.
        .method("getVec2",
                [](Properties& p, const std::string& name, std::vector<Vec2> points) {
                    Vec2 scratch = points.empty() ? Vec2() : points.front();
                    return p.getVec2(name.c_str(), &scratch);
                })
        .method("getVec4",
                [](Properties& p, const std::string& name, Vec4* out) {
                    Vec4 scratch;
                    return p.getVec4(name.c_str(), propertiesBindingsOut(out, scratch));
                })
        .method("getNextProperty", &Properties::getNextProperty)
        .method("getFloat",
                defaults([](Properties& p,
                            const PropertiesBindingsText& name) { return p.getFloat(name.get()); },
                         none))
        .method("getQuaternionFromAxisAngle",
                [](Properties& p, const std::string& name, Quaternion* out) {
                    Quaternion scratch;
                    return p.getQuaternionFromAxisAngle(name.c_str(), propertiesBindingsOut(out, scratch));
                })
        .staticMethod("parseColor", overloads(
                                        [](const std::string& text, Vec4* out) {
                                            Vec4 scratch;
                                            return Properties::parseColor(text.c_str(),
                                                                          propertiesBindingsOut(out, scratch));
                                        },
                                        [](const std::string& text, Vec3* out) {
                                            Vec3 scratch;
                                            return Properties::parseColor(text.c_str(),
                                                                          propertiesBindingsOut(out, scratch));
                                        }))
        .staticMethod("parseVec3",
                      [](const std::string& text, Vec3* out) {
                          Vec3 scratch;
                          return Properties::parseVec3(text.c_str(), propertiesBindingsOut(out, scratch));
                      })
        .staticMethod("parseAxisAngle",
                      [](const std::string& text, Quaternion* out) {
                          Quaternion scratch;
                          return Properties::parseAxisAngle(text.c_str(), propertiesBindingsOut(out, scratch));
                      })
        .staticMethod("parseVec2",
                      [](const std::string& text, std::vector<Vec2> points) {
                          Vec2 scratch = points.empty() ? Vec2() : points.front();
                          return Properties::parseVec2(text.c_str(), &scratch);
                      })
        .staticMethod("createNonRefCounted",
                      [](const std::string& url) {
                          // A tree that lost a part as memory ran out is not
                          // kept: the making fails whole.
                          const size_t ranOut = MemoryRanOut::count();
                          std::unique_ptr<Properties> tree(Properties::createNonRefCounted(url));
                          if (MemoryRanOut::count() != ranOut) tree.reset();
                          return PropertiesBindingsNewTree{tree.release()};
                      })
        .staticMethod("parseVec4", [](const std::string& text, Vec4* out) {
            Vec4 scratch;
            return Properties::parseVec4(text.c_str(), propertiesBindingsOut(out, scratch));
        });
}

}  // namespace mosaic
