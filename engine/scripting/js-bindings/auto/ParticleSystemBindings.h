#pragma once

namespace mosaic {

class BindingContext;

// The particle emitters: the base cc.ParticleSystem (emitter properties,
// controls, initialisers) and the drawing emitter registered under the same
// script name right after it, which then holds cc.ParticleSystem.
void js_mosaic_ParticleSystem_register(BindingContext& ctx);
void js_mosaic_ParticleSystemQuad_register(BindingContext& ctx);

// cc.ParticleBatchNode (many emitters, one atlas) and cc.ParticleData (the
// script-owned per-particle record, deleted by its object's finalizer).
void js_mosaic_ParticleBatchNode_register(BindingContext& ctx);
void js_mosaic_ParticleData_register(BindingContext& ctx);

// The eleven ready-made effects, all over the drawing emitter.
void js_mosaic_ParticleFire_register(BindingContext& ctx);
void js_mosaic_ParticleFireworks_register(BindingContext& ctx);
void js_mosaic_ParticleSun_register(BindingContext& ctx);
void js_mosaic_ParticleGalaxy_register(BindingContext& ctx);
void js_mosaic_ParticleFlower_register(BindingContext& ctx);
void js_mosaic_ParticleMeteor_register(BindingContext& ctx);
void js_mosaic_ParticleSpiral_register(BindingContext& ctx);
void js_mosaic_ParticleExplosion_register(BindingContext& ctx);
void js_mosaic_ParticleSmoke_register(BindingContext& ctx);
void js_mosaic_ParticleSnow_register(BindingContext& ctx);
void js_mosaic_ParticleRain_register(BindingContext& ctx);

}  // namespace mosaic
