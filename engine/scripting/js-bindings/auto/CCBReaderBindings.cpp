#include <new>
#include <string>

#include "engine/editor-support/builder/CCBAnimationManager.h"
#include "engine/editor-support/builder/CCBMemberVariableAssigner.h"
#include "engine/editor-support/builder/CCBReader.h"
#include "engine/editor-support/builder/CCBSelectorResolver.h"
#include "engine/editor-support/builder/CCBSequence.h"
#include "engine/editor-support/builder/NodeLoaderLibrary.h"
#include "engine/editor-support/builder/NodeLoaderListener.h"
#include "engine/scene/Node.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_builder_auto.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

using builder::CCBAnimationManager;
using builder::CCBMemberVariableAssigner;
using builder::CCBReader;
using builder::CCBSelectorResolver;
using builder::CCBSequence;
using builder::NodeLoaderLibrary;
using builder::NodeLoaderListener;

namespace {

// The arguments of `new cc._Reader(...)`, by the first of its forms that
// converts: (parent reader), (loader library), (library, assigner),
// (library, assigner, resolver), (library, assigner, resolver, listener),
// or none. A form that does not convert gives way to the next one of the
// same count; when none is left the constructor's counting error is raised.
struct BuilderReaderArgs {
    int form = 0;
    CCBReader* parent = nullptr;
    NodeLoaderLibrary* library = nullptr;
    CCBMemberVariableAssigner* assigner = nullptr;
    CCBSelectorResolver* resolver = nullptr;
    NodeLoaderListener* listener = nullptr;

    CCBReader* make() const {
        switch (form) {
            case 1: return new (std::nothrow) CCBReader(parent);
            case 2: return new (std::nothrow) CCBReader(library);
            case 3: return new (std::nothrow) CCBReader(library, assigner);
            case 4: return new (std::nothrow) CCBReader(library, assigner, resolver);
            case 5: return new (std::nothrow) CCBReader(library, assigner, resolver, listener);
            default: return new (std::nothrow) CCBReader();
        }
    }
};

// One object argument of a form: Ok, Failed (the form gives way), or Abort
// (an object without a native, already reported).
template <class E>
JsbConv builderObject(JsbCallContext& c, unsigned index, E** out) {
    return JsbArg<E*>::from(c, c.args[index], *out);
}

JsbConv builderReaderForm(JsbCallContext& c, BuilderReaderArgs& out) {
    const unsigned argc = c.args.length();
    if (argc == 0) {
        out.form = 6;
        return JsbConv::Ok;
    }
    if (argc == 1) {
        JsbConv r = builderObject(c, 0, &out.parent);
        if (r != JsbConv::Failed) {
            out.form = 1;
            return r;
        }
    }
    if (argc > 4) return JsbConv::Failed;
    JsbConv r = builderObject(c, 0, &out.library);
    if (r == JsbConv::Ok && argc >= 2) r = builderObject(c, 1, &out.assigner);
    if (r == JsbConv::Ok && argc >= 3) r = builderObject(c, 2, &out.resolver);
    if (r == JsbConv::Ok && argc >= 4) r = builderObject(c, 3, &out.listener);
    out.form = int(argc) + 1;
    return r;
}

const char* const kBuilderNotReading = "no document is being read";
const char* const kBuilderNoSequence = "no sequence to read into";

// The keyframe channel reads take the sequence being read; outside a read
// there is no data for them.
template <bool (CCBReader::*Read)(CCBSequence*)>
JsbChecked<bool> builderReadChannel(CCBReader& reader, CCBSequence* sequence) {
    if (!sequence) return {kBuilderNoSequence};
    if (!reader.isReading()) return {kBuilderNotReading};
    return {nullptr, (reader.*Read)(sequence)};
}

}  // namespace

template <>
struct JsbArg<BuilderReaderArgs> {
    using Storage = BuilderReaderArgs;
    static JsbConv from(JsbCallContext& c, JS::HandleValue, Storage& out) {
        const JsbConv r = builderReaderForm(c, out);
        if (r != JsbConv::Failed) return r;
        // A conversion that threw keeps its own exception.
        if (!JS_IsExceptionPending(c.cx)) jsb_binding_count_error_short(c.cx, c.method.function.c_str());
        return JsbConv::Abort;
    }
    static const BuilderReaderArgs& pass(Storage& s) { return s; }
};

void js_mosaic_builder_CCBReader_register(BindingContext& ctx) {
    ctx.cls<CCBReader>("cc", "_Reader", "CCBReader")
        .constructor([](const BuilderReaderArgs& args) { return args.make(); })
        .method("getAnimationManager", &CCBReader::getAnimationManager)
        .method("setAnimationManager", &CCBReader::setAnimationManager)
        .method("addOwnerOutletName", &CCBReader::addOwnerOutletName)
        .method("getOwnerCallbackNames", &CCBReader::getOwnerCallbackNames)
        .method("addDocumentCallbackControlEvents", &CCBReader::addDocumentCallbackControlEvents)
        .method("setCCBRootPath", &CCBReader::setCCBRootPath)
        .method("addOwnerOutletNode", &CCBReader::addOwnerOutletNode)
        .method("getOwnerCallbackNodes", &CCBReader::getOwnerCallbackNodes)
        .method("readSoundKeyframesForSeq", builderReadChannel<&CCBReader::readSoundKeyframesForSeq>)
        .method("getCCBRootPath", &CCBReader::getCCBRootPath)
        .method("getOwnerCallbackControlEvents", &CCBReader::getOwnerCallbackControlEvents)
        .method("getOwnerOutletNodes", &CCBReader::getOwnerOutletNodes)
        .method("readUTF8", [](CCBReader& reader) -> JsbChecked<std::string> {
            if (!reader.isReading()) return {kBuilderNotReading};
            return {nullptr, reader.readUTF8()};
        })
        .method("addOwnerCallbackControlEvents", &CCBReader::addOwnerCallbackControlEvents)
        .method("getOwnerOutletNames", &CCBReader::getOwnerOutletNames)
        .method("readCallbackKeyframesForSeq", builderReadChannel<&CCBReader::readCallbackKeyframesForSeq>)
        .method("getAnimationManagersForNodes", &CCBReader::getAnimationManagersForNodes)
        .method("getNodesWithAnimationManagers", &CCBReader::getNodesWithAnimationManagers)
        .staticMethod("setResolutionScale", &CCBReader::setResolutionScale);
}

}  // namespace mosaic
