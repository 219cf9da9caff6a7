#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/particle3d/emitters/PUEmitter.h"
#include "engine/particle3d/system/PUParticleSystem3D.h"

namespace mosaic {

class PUSlaveBehaviour;

// Emits one particle for every particle a master technique (a sibling)
// emits, at the master particle's position and with its direction, and
// points the new particle's slave behaviours at the master. It cuts those
// links when the master expires or its record is emitted again, so a slave
// never follows a reused or freed record.
class PUSlaveEmitter : public PUEmitter, public PUListener {
public:
    static PUSlaveEmitter* create();
    ~PUSlaveEmitter() override;

    PUEmitter* clone() override;
    void copyAttributesTo(PUEmitter* emitter) override;
    void notifyStart() override;
    void prepare() override;
    void unPrepare() override;
    void initParticlePosition(PUParticle3D* particle) override;
    void initParticleDirection(PUParticle3D* particle) override;
    void particleEmitted(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;
    void particleExpired(PUParticleSystem3D* particleSystem, PUParticle3D* particle) override;

    const std::string& getMasterTechniqueName() const { return _masterTechniqueName; }
    void setMasterTechniqueName(const std::string& name) { _masterTechniqueName = name; }
    const std::string& getMasterEmitterName() const { return _masterEmitterName; }
    void setMasterEmitterName(const std::string& name);
    // The technique the emitter listens to (retained while it listens,
    // unless it is the emitter's own technique).
    PUParticleSystem3D* getMasterTechnique() const { return _masterTechnique; }

private:
    PUParticleSystem3D* findMasterTechnique() const;
    void stopListening();
    // Cuts every slave link this emitter made that still points at master:
    // the links are kept by master, so an expiry costs the master's own
    // slaves, not a walk of every record of the technique.
    void unlinkSlavesOf(PUParticle3D* master);
    void unlinkAllSlaves();

    PUParticle3D* _masterParticle = nullptr;
    std::string _masterTechniqueName;
    std::string _masterEmitterName;
    Vec3 _masterPosition;
    Vec3 _masterDirection;
    bool _masterEmitterNameSet = false;
    PUParticleSystem3D* _masterTechnique = nullptr;
    bool _retainsMaster = false;
    // The slave behaviours linked to each master particle, retained while
    // listed: a slave record may be freed before its master expires.
    std::unordered_map<PUParticle3D*, std::vector<PUSlaveBehaviour*>> _slavesByMaster;
    // Set while this emitter emits: a technique that is its own master hears
    // of its slaves' particles too, and following them would recurse.
    bool _emitting = false;
};

}  // namespace mosaic
