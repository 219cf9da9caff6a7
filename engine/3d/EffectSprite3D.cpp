/*
 * Queues the render commands of a sprite and its effects in drawing order: effects of negative
 * order, then the sprite or the effect that replaces it, then effects of positive order. addEffect
 * keeps the list sorted, which draw relies on. The sprite holds a reference to its effects and
 * owns the commands of the listed ones until it is destroyed.
 */
#include "engine/3d/EffectSprite3D.h"

#include <algorithm>
#include <new>

#include "engine/3d/Effect3D.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

namespace mosaic {

Effect3D::~Effect3D() { safeRelease(_glProgramState); }

EffectSprite3D* EffectSprite3D::create(const std::string& modelPath) {
    return initAutoreleased(new (std::nothrow) EffectSprite3D(),
                            [&](EffectSprite3D& made) { return made.initWithFile(modelPath); });
}

EffectSprite3D* EffectSprite3D::createFromObjFileAndTexture(const std::string& objFilePath,
                                                           const std::string& textureFilePath) {
    EffectSprite3D* sprite = create(objFilePath);
    if (sprite && !textureFilePath.empty()) sprite->setTexture(textureFilePath);
    return sprite;
}

EffectSprite3D::~EffectSprite3D() {
    for (EffectEntry& entry : _effects) {
        safeRelease(entry.effect);
        delete entry.command;
    }
    safeRelease(_defaultEffect);
}

void EffectSprite3D::setEffect3D(Effect3D* effect) {
    if (_defaultEffect == effect) return;
    setRetained(_defaultEffect, effect);
}

void EffectSprite3D::addEffect(Effect3D* effect, ssize_t order) {
    if (effect == nullptr) return;
    effect->retain();
    effect->bindSprite(this);
    // The command lives on the heap, so its address, which draw gives to the renderer, does not
    // change when the vector grows or is sorted.
    _effects.push_back(EffectEntry{order, effect, new CustomCommand()});
    // Orders 2, -1, 1 become -1, 1, 2; effects of equal order keep the sequence in which they were
    // added.
    std::stable_sort(_effects.begin(), _effects.end(),
                     [](const EffectEntry& a, const EffectEntry& b) { return a.order < b.order; });
}

void EffectSprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer == nullptr) return;
    for (EffectEntry& entry : _effects) {
        // The list is sorted, so no negative order can follow.
        if (entry.order >= 0) break;
        Effect3D* effect = entry.effect;
        // The transform is captured by value, so the command does not depend on the caller's
        // matrix.
        entry.command->func = [effect, transform]() { effect->draw(transform); };
        renderer->addCommand(entry.command);
    }
    if (_defaultEffect != nullptr) {
        _command.init(_globalZOrder, transform, flags);
        Effect3D* effect = _defaultEffect;
        _command.func = [effect, transform]() { effect->draw(transform); };
        renderer->addCommand(&_command);
    } else {
        Sprite3D::draw(renderer, transform, flags);
    }
    for (EffectEntry& entry : _effects) {
        if (entry.order <= 0) continue;
        Effect3D* effect = entry.effect;
        entry.command->func = [effect, transform]() { effect->draw(transform); };
        renderer->addCommand(entry.command);
    }
}

}  // namespace mosaic
