/*
 * Publishes jsb.ParticleSystem3D, the base that jsb.PUParticleSystem3D names as its parent, so
 * playback, quota and blending controls bound here serve both. Calls forward directly to the
 * engine, except that the renderer is reported as null and a change of quota passes through the
 * account check.
 */
#include "engine/particle3d/system/ParticleSystem3D.h"
#include "engine/scripting/js-bindings/auto/jsb_mosaic_3d_extension_auto.h"
#include "engine/scripting/js-bindings/manual/AccountRefusalCheck.h"
#include "engine/scripting/js-bindings/manual/BindingToolkit.h"

namespace mosaic {

void js_mosaic_3d_extension_ParticleSystem3D_register(BindingContext& ctx) {
    using System3D = ParticleSystem3D;
    ctx.cls<System3D>("jsb", "ParticleSystem3D")
        .parent<Node>()
        .constructor()
        .method("resumeParticleSystem", &System3D::resumeParticleSystem)
        .method("startParticleSystem", &System3D::startParticleSystem)
        .method("isEnabled", &System3D::isEnabled)
        // No script class stands for a renderer.
        .method("getRender", [](System3D&) { return nullptr; })
        .method("isKeepLocal", &System3D::isKeepLocal)
        .method("setEnabled", &System3D::setEnabled)
        .method("getParticleQuota", &System3D::getParticleQuota)
        .method("getBlendFunc", [](System3D& s) { return s.getBlendFunc(); })
        .method("pauseParticleSystem", &System3D::pauseParticleSystem)
        .method("getState", &System3D::getState)
        .method("getAliveParticleCount", &System3D::getAliveParticleCount)
        // A raise the account refuses (its line said) is the script's to catch.
        .method("setParticleQuota", [](System3D& s, unsigned int quota) {
            // The inner lambda returns nothing, so the helper's own result is what tells the
            // toolkit whether the account refused. It has to be returned; dropping it would make a
            // refused quota look like a successful call.
            return jsbRefusedByAccount([&] { s.setParticleQuota(quota); });
        })
        .method("setBlendFunc", [](System3D& s, const BlendFunc& f) { s.setBlendFunc(f); })
        .method("stopParticleSystem", &System3D::stopParticleSystem)
        .method("setKeepLocal", &System3D::setKeepLocal);
}

}  // namespace mosaic
