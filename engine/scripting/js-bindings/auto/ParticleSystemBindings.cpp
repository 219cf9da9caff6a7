/*
 * Publishes the 2D particle classes under cc: the base emitter, the quad emitter, the batch node,
 * the particle record and eleven ready-made effects. Order matters, because the base and the quad
 * emitter share the script name ParticleSystem: the base must be registered first, then the quad
 * emitter takes over the name and chains to it, and the effects chain to the quad emitter. Emitter
 * initialisers and pool changes bound as instance methods run inside jsbRefusedByAccount, so that
 * a refused pool reaches the script as an error it can catch.
 */
#include "engine/scripting/js-bindings/auto/ParticleSystemBindings.h"

#include <string>

#include "engine/actions/ParticleBatchNode.h"
#include "engine/actions/ParticleExamples.h"
#include "engine/actions/ParticleSystem.h"
#include "engine/actions/ParticleSystemQuad.h"
#include "engine/foundation/EventCustom.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scripting/js-bindings/manual/AccountRefusalCheck.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

namespace {

// Every ready-made effect: its own initialisers and creation functions,
// nothing else (the emitter functions come through the prototype chain).
template <class E>
void particleSystemBindingsEffect(BindingContext& ctx, const char* name) {
    // The template keyword before parent is required: the builder's type depends on E, and without
    // it the angle bracket would be parsed as a comparison. E must derive from ParticleSystemQuad,
    // and E::create and E::createWithTotalParticles must each name a single function, since a bare
    // address cannot choose among overloads.
    ctx.cls<E>("cc", name)
        .template parent<ParticleSystemQuad>()
        .constructor()
        .method("init", [](E& e) { return jsbRefusedByAccount([&] { return e.init(); }); })
        .method("initWithTotalParticles", [](E& e, int count) {
            // The inner return passes the engine's own answer to the helper, so an initialiser's
            // result still gets back to the script when the account does not object.
            return jsbRefusedByAccount([&] { return e.initWithTotalParticles(count); });
        })
        .staticMethod("create", &E::create)
        .staticMethod("createWithTotalParticles", &E::createWithTotalParticles);
}

}  // namespace

void js_mosaic_ParticleSystem_register(BindingContext& ctx) {
    using P = ParticleSystem;
    // Once the quad emitter is registered, this class is no longer what cc.ParticleSystem names,
    // but its prototype stays in the chain. The getters and setters here therefore serve quad
    // emitters and all the effects, and need no second binding there. The two static functions are
    // different: the quad emitter binds its own create and createWithTotalParticles.
    ctx.cls<P>("cc", "ParticleSystem")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("getStartSizeVar", &P::getStartSizeVar)
        .method("getTexture", &P::getTexture)
        .method("isFull", &P::isFull)
        .method("getBatchNode", &P::getBatchNode)
        .method("getStartColor", &P::getStartColor)
        .method("getPositionType", &P::getPositionType)
        .method("setPosVar", &P::setPosVar)
        .method("getEndSpin", &P::getEndSpin)
        .method("setRotatePerSecondVar", &P::setRotatePerSecondVar)
        .method("getStartSpinVar", &P::getStartSpinVar)
        .method("getRadialAccelVar", &P::getRadialAccelVar)
        .method("getEndSizeVar", &P::getEndSizeVar)
        .method("setTangentialAccel", &P::setTangentialAccel)
        .method("getRadialAccel", &P::getRadialAccel)
        .method("setStartRadius", &P::setStartRadius)
        .method("setRotatePerSecond", &P::setRotatePerSecond)
        .method("setEndSize", &P::setEndSize)
        .method("getGravity", &P::getGravity)
        .method("getTangentialAccel", &P::getTangentialAccel)
        .method("setEndRadius", &P::setEndRadius)
        .method("getSpeed", &P::getSpeed)
        .method("getAngle", &P::getAngle)
        .method("setEndColor", &P::setEndColor)
        .method("setStartSpin", &P::setStartSpin)
        .method("setDuration", &P::setDuration)
        // A pool the account refuses (its line said) is the script's to
        // catch, from a constructor's initialiser too.
        .method("initWithTotalParticles", [](P& p, int count) {
            // The particle count goes on unchanged, zero and negative values included, and the
            // engine's initialiser decides what to do with them.
            return jsbRefusedByAccount([&] { return p.initWithTotalParticles(count); });
        })
        .method("addParticles", &P::addParticles)
        .method("setTexture", &P::setTexture)
        .method("getPosVar", &P::getPosVar)
        .method("updateWithNoTime", &P::updateWithNoTime)
        .method("isBlendAdditive", &P::isBlendAdditive)
        .method("getSpeedVar", &P::getSpeedVar)
        .method("setPositionType", &P::setPositionType)
        .method("stopSystem", &P::stopSystem)
        .method("getSourcePosition", &P::getSourcePosition)
        .method("setLifeVar", &P::setLifeVar)
        // A larger pool the account refuses (its line said) is the script's
        // to catch; the system keeps the pool it held.
        .method("setTotalParticles", [](P& p, int total) {
            // Nothing is returned from the inner lambda, so the helper's result reports only
            // whether the account refused. If a system with a pool of 100 asks for 5000 and is
            // refused, it carries on with its 100.
            return jsbRefusedByAccount([&] { p.setTotalParticles(total); });
        })
        .method("setEndColorVar", &P::setEndColorVar)
        .method("getAtlasIndex", &P::getAtlasIndex)
        .method("getStartSize", &P::getStartSize)
        .method("setStartSpinVar", &P::setStartSpinVar)
        .method("resetSystem", &P::resetSystem)
        .method("setAtlasIndex", &P::setAtlasIndex)
        .method("setTangentialAccelVar", &P::setTangentialAccelVar)
        .method("setEndRadiusVar", &P::setEndRadiusVar)
        .method("getEndRadius", &P::getEndRadius)
        .method("isActive", &P::isActive)
        .method("setRadialAccelVar", &P::setRadialAccelVar)
        .method("setStartSize", &P::setStartSize)
        .method("setSpeed", &P::setSpeed)
        .method("getStartSpin", &P::getStartSpin)
        .method("getResourceFile", &P::getResourceFile)
        .method("getRotatePerSecond", &P::getRotatePerSecond)
        .method("setEmitterMode", &P::setEmitterMode)
        .method("getDuration", &P::getDuration)
        .method("setSourcePosition", &P::setSourcePosition)
        .method("stop", &P::stop)
        .method("updateParticleQuads", &P::updateParticleQuads)
        .method("getEndSpinVar", &P::getEndSpinVar)
        .method("setBlendAdditive", &P::setBlendAdditive)
        .method("setLife", &P::setLife)
        .method("setAngleVar", &P::setAngleVar)
        .method("setRotationIsDir", &P::setRotationIsDir)
        .method("start", &P::start)
        .method("setEndSizeVar", &P::setEndSizeVar)
        .method("setAngle", &P::setAngle)
        .method("setBatchNode", &P::setBatchNode)
        .method("getTangentialAccelVar", &P::getTangentialAccelVar)
        .method("getEmitterMode", &P::getEmitterMode)
        .method("setEndSpinVar", &P::setEndSpinVar)
        .method("initWithFile", [](P& p, const std::string& file) {
            return jsbRefusedByAccount([&] { return p.initWithFile(file); });
        })
        .method("getAngleVar", &P::getAngleVar)
        .method("setStartColor", &P::setStartColor)
        .method("getRotatePerSecondVar", &P::getRotatePerSecondVar)
        .method("getEndSize", &P::getEndSize)
        .method("getLife", &P::getLife)
        .method("setSpeedVar", &P::setSpeedVar)
        .method("setAutoRemoveOnFinish", &P::setAutoRemoveOnFinish)
        .method("setGravity", &P::setGravity)
        .method("postStep", &P::postStep)
        .method("setEmissionRate", &P::setEmissionRate)
        .method("getEndColorVar", &P::getEndColorVar)
        .method("getRotationIsDir", &P::getRotationIsDir)
        .method("getEmissionRate", &P::getEmissionRate)
        .method("getEndColor", &P::getEndColor)
        .method("getLifeVar", &P::getLifeVar)
        .method("setStartSizeVar", &P::setStartSizeVar)
        .method("getStartRadius", &P::getStartRadius)
        .method("getParticleCount", [](P& p) { return static_cast<unsigned int>(p.getParticleCount()); })
        .method("getStartRadiusVar", &P::getStartRadiusVar)
        .method("getBlendFunc", &P::getBlendFunc)
        .method("setStartColorVar", &P::setStartColorVar)
        .method("setEndSpin", &P::setEndSpin)
        .method("setRadialAccel", &P::setRadialAccel)
        .method("initWithDictionary", overloads(
                                     [](P& p, const ValueMap& dictionary) {
                                         // The one-argument form leaves the directory out and lets
                                         // the engine's own one-argument initialiser deal with
                                         // that. The dictionary is captured by reference, which
                                         // avoids copying the whole map.
                                         return jsbRefusedByAccount(
                                             [&] { return p.initWithDictionary(dictionary); });
                                     },
                                     [](P& p, const ValueMap& dictionary, const std::string& dirname) {
                                         // Both forms need the wrapper, since either one may have
                                         // to size a pool from the dictionary's contents.
                                         return jsbRefusedByAccount([&] {
                                             return p.initWithDictionary(dictionary, dirname);
                                         });
                                     }))
        .method("isAutoRemoveOnFinish", &P::isAutoRemoveOnFinish)
        .method("getTotalParticles", &P::getTotalParticles)
        .method("setStartRadiusVar", &P::setStartRadiusVar)
        .method("setBlendFunc", &P::setBlendFunc)
        .method("getEndRadiusVar", &P::getEndRadiusVar)
        .method("getStartColorVar", &P::getStartColorVar)
        .staticMethod("create", &P::create)
        .staticMethod("createWithTotalParticles", &P::createWithTotalParticles);
}

// Registered under the same script name: it replaces the base class on the
// namespace and chains its prototype to the base's.
void js_mosaic_ParticleSystemQuad_register(BindingContext& ctx) {
    using Q = ParticleSystemQuad;
    // finish() closes the chain early and returns the class record, which is needed below to find
    // the constructor. The other register functions have no use for the record and let the builder
    // end by itself.
    js_type_class* quad =
        ctx.cls<Q>("cc", "ParticleSystem", "ParticleSystemQuad")
            .parent<ParticleSystem>()
            .constructor()
            .method("setDisplayFrame", &Q::setDisplayFrame)
            .method("setTextureWithRect", &Q::setTextureWithRect)
            // The event only says that the renderer was recreated.
            .method("listenRendererRecreated",
                    [](Q& q, EventCustom*) { q.listenRendererRecreated(); })
            .staticMethod(
                "create",
                overloads([] { return Q::create(); },
                          [](const std::string& file) { return Q::create(file); },
                          [](const ValueMap& dictionary) { return Q::create(dictionary); }))
            .staticMethod("createWithTotalParticles", &Q::createWithTotalParticles)
            .finish();
    // The engine's own name reaches the same class.
    JSContext* cx = ctx.cx();
    // Without a class record or a context there is nothing to alias, so only the second name is
    // given up.
    if (!quad || !cx) return;
    // The calls below may run the garbage collector, which can move objects, so each object is
    // kept in a rooted handle and not in a raw pointer.
    JS::RootedObject proto(cx, quad->proto);
    // Taken from the prototype's constructor property, so the alias is the same function object
    // and not a second class: instanceof gives the same answer under either name.
    JS::RootedObject ctor(cx, JS_GetConstructor(cx, proto));
    JS::RootedValue ns(cx);
    // The tests stop at the first failure, and isObject() must hold before toObject() is called
    // below.
    if (!ctor || !JS_GetProperty(cx, ctx.global(), "cc", &ns) || !ns.isObject()) {
        // A failed lookup can leave an exception pending on the context, which would then surface
        // in some unrelated later call. The alias is an extra, so its failure is swallowed and the
        // class keeps its main name.
        JS_ClearPendingException(cx);
        return;
    }
    JS::RootedObject cc(cx, &ns.toObject());
    // Permanent means that scripts can neither delete nor reconfigure the alias; with no read-only
    // flag it can still be assigned to. A failure here is cleared for the same reason as above.
    if (!JS_DefineProperty(cx, cc, "ParticleSystemQuad", ctor, JSPROP_ENUMERATE | JSPROP_PERMANENT))
        JS_ClearPendingException(cx);
}

void js_mosaic_ParticleBatchNode_register(BindingContext& ctx) {
    using B = ParticleBatchNode;
    // Textures are accepted as ordinary objects, but the atlas behind them is not: its getter
    // answers null whatever the node holds, so a null from getTextureAtlas does not mean that the
    // node has no atlas. Both creation functions may be called without a capacity, in which case
    // kDefaultCapacity is used.
    ctx.cls<B>("cc", "ParticleBatchNode")
        .parent<Node>()
        .constructor()
        .extendable()
        .method("setTexture", &B::setTexture)
        .method("initWithTexture", &B::initWithTexture)
        .method("disableParticle", &B::disableParticle)
        .method("getTexture", &B::getTexture)
        // The atlas has no script class: only null can be given, and none
        // comes back.
        .method("setTextureAtlas", [](B& b, JsbNullOnly) { b.setTextureAtlas(nullptr); })
        .method("initWithFile", &B::initWithFile)
        .method("setBlendFunc", &B::setBlendFunc)
        .method("removeAllChildrenWithCleanup", &B::removeAllChildrenWithCleanup)
        .method("getTextureAtlas", [](B&) { return nullptr; })
        .method("getBlendFunc", &B::getBlendFunc)
        // The engine places the system's run without looking: no system, no
        // run to place.
        .method("insertChild", [](B& b, ParticleSystem* system, int index) {
            if (!system) return JsbRefusal{true};
            // Reached only with a real system. The index is handed on as the script gave it.
            b.insertChild(system, index);
            return JsbRefusal{false};
        })
        .method("removeChildAtIndex", &B::removeChildAtIndex)
        .staticMethod("create", defaults(
                                    [](const std::string& file, int capacity) { return B::create(file, capacity); },
                                    int(B::kDefaultCapacity)))
        .staticMethod("createWithTexture", defaults(
                                               [](Texture2D* texture, int capacity) {
                                                   // The lambda gives defaults a callable with a fixed
                                                   // two-argument signature. Writing int(...) around
                                                   // the constant yields a temporary, so the constant
                                                   // is used by value and no reference to it is bound.
                                                   return B::createWithTexture(texture, capacity);
                                               },
                                               int(B::kDefaultCapacity)));
}

void js_mosaic_ParticleData_register(BindingContext& ctx) {
    using D = ParticleData;
    // The record names no parent and has no create function, so a script makes one with new. It
    // must then call init before copyParticle, which refuses a record that holds no arrays. The
    // maximum count is widened to unsigned int on its way out.
    ctx.cls<D>("cc", "ParticleData")
        .constructor()
        .method("release", &D::release)
        .method("getMaxCount", [](D& d) { return static_cast<unsigned int>(d.getMaxCount()); })
        .method("init", &D::init)
        // Both entries must lie in arrays the record holds: the engine copy
        // looks at neither.
        .method("copyParticle", [](D& d, int to, int from) {
            // posX stands in for the whole set of arrays: if it is null, the record holds none and
            // no index can be valid. Otherwise both indices must lie from 0 up to one below the
            // maximum. With a maximum of 10, copying entry 9 to entry 0 passes, while 10 or -1 on
            // either side is refused.
            if (!d.posX || to < 0 || from < 0 || to >= d.getMaxCount() || from >= d.getMaxCount())
                return JsbRefusal{true};
            d.copyParticle(to, from);
            return JsbRefusal{false};
        });
}

// The fire effect binds no initialisers of its own: the inherited ones reach
// the same virtual operations.
void js_mosaic_ParticleFire_register(BindingContext& ctx) {
    // Calls not bound here climb the chain: initWithTotalParticles is found on the base emitter,
    // where it is wrapped in the account check, and init is found on cc.Node. The two creation
    // functions have to be bound here, since the inherited ones would make a plain quad emitter
    // and not a fire.
    ctx.cls<ParticleFire>("cc", "ParticleFire")
        .parent<ParticleSystemQuad>()
        .constructor()
        .staticMethod("create", &ParticleFire::create)
        .staticMethod("createWithTotalParticles", &ParticleFire::createWithTotalParticles);
}

// The ten effects from here down share the template and differ only in the type and the string.
// The two must agree: the type decides which effect is created, the string which name under cc
// reaches it.
void js_mosaic_ParticleFireworks_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleFireworks>(ctx, "ParticleFireworks"); }

void js_mosaic_ParticleSun_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleSun>(ctx, "ParticleSun"); }

void js_mosaic_ParticleGalaxy_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleGalaxy>(ctx, "ParticleGalaxy"); }

void js_mosaic_ParticleFlower_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleFlower>(ctx, "ParticleFlower"); }

// As with its siblings, init on this effect resolves to the template's wrapped version before the
// lookup gets as far as the one bound on cc.Node.
void js_mosaic_ParticleMeteor_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleMeteor>(ctx, "ParticleMeteor"); }

void js_mosaic_ParticleSpiral_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleSpiral>(ctx, "ParticleSpiral"); }

void js_mosaic_ParticleExplosion_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleExplosion>(ctx, "ParticleExplosion"); }

void js_mosaic_ParticleSmoke_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleSmoke>(ctx, "ParticleSmoke"); }

void js_mosaic_ParticleSnow_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleSnow>(ctx, "ParticleSnow"); }

// A call such as setGravity on a rain object passes the effect's own prototype and the quad
// emitter's before it is found on the base emitter's, which is why the quad emitter must be
// registered before any effect.
void js_mosaic_ParticleRain_register(BindingContext& ctx) { particleSystemBindingsEffect<ParticleRain>(ctx, "ParticleRain"); }

}  // namespace mosaic
