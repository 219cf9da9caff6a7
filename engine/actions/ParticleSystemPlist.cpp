// Loading a particle system from a particle property list: one dictionary of
// emitter parameters, with the texture named by file or embedded as base64
// text of a zlib- or gzip-compressed image.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ParticleSystem.h"
#include "engine/foundation/Base64.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/MemoryRanOut.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace mosaic {

namespace {

// An embedded texture is a small image; a few bytes of deflate data could
// otherwise claim gigabytes.
constexpr size_t kMaxEmbeddedImageBytes = size_t(32) * 1024 * 1024;

const Value& particlePlistValue(const ValueMap& dictionary, const char* key) {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? Value::Null : found->second;
}

float particlePlistFloat(const ValueMap& dictionary, const char* key) {
    return particlePlistValue(dictionary, key).asFloat();
}

int particlePlistInt(const ValueMap& dictionary, const char* key) {
    return particlePlistValue(dictionary, key).asInt();
}

// Inflates a zlib or gzip stream into a new malloc'd buffer of at most
// kMaxEmbeddedImageBytes; 0 with *out null when the stream is broken,
// truncated or larger than that.
size_t inflateEmbeddedImage(const unsigned char* in, size_t inLength, unsigned char** out) {
    *out = nullptr;
    if (!in || inLength == 0 || inLength > UINT_MAX) return 0;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return 0;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = static_cast<uInt>(inLength);

    size_t capacity = std::min<size_t>(std::max<size_t>(inLength * 4, 4096), kMaxEmbeddedImageBytes);
    auto* buffer = static_cast<unsigned char*>(MemoryRanOut::allocate(capacity));
    size_t written = 0;
    bool ok = false;
    while (buffer) {
        zs.next_out = buffer + written;
        zs.avail_out = static_cast<uInt>(capacity - written);
        const int err = inflate(&zs, Z_NO_FLUSH);
        written = capacity - zs.avail_out;
        if (err == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (err != Z_OK && err != Z_BUF_ERROR) break;
        if (written < capacity) break;  // room left but no progress: truncated input
        if (capacity >= kMaxEmbeddedImageBytes) break;
        const size_t grown = std::min(capacity * 2, kMaxEmbeddedImageBytes);
        auto* bigger = static_cast<unsigned char*>(MemoryRanOut::reallocate(buffer, grown));
        if (!bigger) break;
        buffer = bigger;
        capacity = grown;
    }
    inflateEnd(&zs);
    if (!ok) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return written;
}

// The texture name, moved into the folder of the property list.
std::string particleTexturePath(const std::string& name, const std::string& dirname) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        const std::string dir = name.substr(0, slash + 1);
        if (!dirname.empty() && dir != dirname) return dirname + name.substr(slash + 1);
        return name;
    }
    if (!dirname.empty() && !name.empty()) return dirname + name;
    return name;
}

// Decodes the embedded image; null when any step fails.
Texture2D* embeddedParticleTexture(const std::string& text, const std::string& key) {
    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<unsigned int>(std::min<size_t>(text.size(), UINT_MAX)),
                                           &decoded);
    if (!decoded || decodedLength <= 0) {
        std::free(decoded);
        return nullptr;
    }
    unsigned char* inflated = nullptr;
    const size_t inflatedLength = inflateEmbeddedImage(decoded, static_cast<size_t>(decodedLength), &inflated);
    std::free(decoded);
    if (!inflated) return nullptr;

    Texture2D* texture = nullptr;
    Image* image = new (std::nothrow) Image();
    if (image && image->initWithImageData(inflated, static_cast<ssize_t>(inflatedLength))) {
        texture = Director::getInstance()->getTextureCache()->addImage(image, key);
    }
    std::free(inflated);
    if (image) image->release();
    return texture;
}

// What a particle of `size` points, give or take `variance`, covers on
// average: the mean square of a size spread evenly over that range. A size
// that is not a number draws nothing.
double meanParticleArea(float size, float variance) {
    const double s = std::fabs(double(size));
    const double v = std::fabs(double(variance));
    const double area = s * s + v * v / 3.0;
    return area >= 0.0 ? area : 0.0;
}

}  // namespace

int ParticleSystem::weighParticleFill(int count, const ValueMap& d) const {
    if (count <= 0) return count;
    const float startSize = particlePlistFloat(d, "startParticleSize");
    const float startSizeVar = particlePlistFloat(d, "startParticleSizeVariance");
    const float endSize = particlePlistFloat(d, "finishParticleSize");
    double area = meanParticleArea(startSize, startSizeVar);
    if (endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        area = std::max(
            area, meanParticleArea(endSize, particlePlistFloat(d, "finishParticleSizeVariance")));
    }
    Size view = _director ? _director->getWinSize() : Size::ZERO;
    if (!(view.width > 0.0f && view.height > 0.0f)) {
        view =
            Size(float(ContentLimits::kDefaultViewWidth), float(ContentLimits::kDefaultViewHeight));
    }
    const double viewArea = double(view.width) * double(view.height);
    // A particle is clipped to the view: at most it covers the view once.
    const double each = std::min(area, viewArea);
    const double most = double(ContentLimits::kMaxParticleFillScreens) * viewArea;
    if (!(each > 0.0) || double(count) * each <= most) return count;
    const int kept = static_cast<int>(std::min(double(count), std::floor(most / each)));
    mosaic::log(
        "%s: %d particles of %g points would cover the %.0fx%.0f view %.0f times a frame, "
        "past the most of %zu views a system's file may fill; the first %d are kept",
        _plistFile.empty() ? "a particle system" : _plistFile.c_str(), count, std::sqrt(area),
        double(view.width), double(view.height), double(count) * each / viewArea,
        ContentLimits::kMaxParticleFillScreens, kept);
    return kept;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    _plistFile = FileUtils::getInstance()->fullPathForLoading(plistFile);
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(_plistFile);
    const size_t slash = plistFile.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1);
    return initWithDictionary(dictionary, dirname);
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary) { return initWithDictionary(dictionary, ""); }

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
    const ValueMap& d = dictionary;
    // Particles that would cover the view more times a frame than a
    // system's file may have them, or more than a system holds, are cut
    // to what it may, with a line.
    const int maxParticles = weighParticleFill(particlePlistInt(d, "maxParticles"), d);
    if (!initWithTotalParticles(maxParticles)) return false;

    _configName = particlePlistValue(d, "configName").asString();
    const bool named = !_configName.empty();
    _angle = particlePlistFloat(d, "angle");
    _angleVar = particlePlistFloat(d, "angleVariance");
    _duration = particlePlistFloat(d, "duration");
    // Value's integer reading truncates a number of any form and holds it to
    // the range of int; a float cast to unsigned would not.
    _blendFunc.src = static_cast<unsigned int>(particlePlistInt(d, "blendFuncSource"));
    _blendFunc.dst = static_cast<unsigned int>(particlePlistInt(d, "blendFuncDestination"));

    _startColor = Color4F(particlePlistFloat(d, "startColorRed"), particlePlistFloat(d, "startColorGreen"),
                          particlePlistFloat(d, "startColorBlue"), particlePlistFloat(d, "startColorAlpha"));
    _startColorVar = Color4F(particlePlistFloat(d, "startColorVarianceRed"),
                             particlePlistFloat(d, "startColorVarianceGreen"),
                             particlePlistFloat(d, "startColorVarianceBlue"),
                             particlePlistFloat(d, "startColorVarianceAlpha"));
    _endColor = Color4F(particlePlistFloat(d, "finishColorRed"), particlePlistFloat(d, "finishColorGreen"),
                        particlePlistFloat(d, "finishColorBlue"), particlePlistFloat(d, "finishColorAlpha"));
    _endColorVar = Color4F(particlePlistFloat(d, "finishColorVarianceRed"),
                           particlePlistFloat(d, "finishColorVarianceGreen"),
                           particlePlistFloat(d, "finishColorVarianceBlue"),
                           particlePlistFloat(d, "finishColorVarianceAlpha"));

    _startSize = particlePlistFloat(d, "startParticleSize");
    _startSizeVar = particlePlistFloat(d, "startParticleSizeVariance");
    _endSize = particlePlistFloat(d, "finishParticleSize");
    _endSizeVar = particlePlistFloat(d, "finishParticleSizeVariance");

    setPosition(particlePlistFloat(d, "sourcePositionx"), particlePlistFloat(d, "sourcePositiony"));
    _posVar = Vec2(particlePlistFloat(d, "sourcePositionVariancex"), particlePlistFloat(d, "sourcePositionVariancey"));

    _startSpin = particlePlistFloat(d, "rotationStart");
    _startSpinVar = particlePlistFloat(d, "rotationStartVariance");
    _endSpin = particlePlistFloat(d, "rotationEnd");
    _endSpinVar = particlePlistFloat(d, "rotationEndVariance");

    const int emitterType = particlePlistInt(d, "emitterType");
    if (emitterType == static_cast<int>(Mode::GRAVITY)) {
        _emitterMode = Mode::GRAVITY;
        _modeA.gravity = Vec2(particlePlistFloat(d, "gravityx"), particlePlistFloat(d, "gravityy"));
        _modeA.speed = particlePlistFloat(d, "speed");
        _modeA.speedVar = particlePlistFloat(d, "speedVariance");
        _modeA.radialAccel = particlePlistFloat(d, "radialAcceleration");
        _modeA.radialAccelVar = particlePlistFloat(d, "radialAccelVariance");
        _modeA.tangentialAccel = particlePlistFloat(d, "tangentialAcceleration");
        _modeA.tangentialAccelVar = particlePlistFloat(d, "tangentialAccelVariance");
        _modeA.rotationIsDir = particlePlistValue(d, "rotationIsDir").asBool();
    } else if (emitterType == static_cast<int>(Mode::RADIUS)) {
        _emitterMode = Mode::RADIUS;
        // Files written with an emitter name store these as whole numbers.
        _modeB.startRadius = named ? static_cast<float>(particlePlistInt(d, "maxRadius"))
                                   : particlePlistFloat(d, "maxRadius");
        _modeB.startRadiusVar = particlePlistFloat(d, "maxRadiusVariance");
        _modeB.endRadius = named ? static_cast<float>(particlePlistInt(d, "minRadius"))
                                 : particlePlistFloat(d, "minRadius");
        _modeB.endRadiusVar = particlePlistFloat(d, "minRadiusVariance");
        _modeB.rotatePerSecond = named ? static_cast<float>(particlePlistInt(d, "rotatePerSecond"))
                                       : particlePlistFloat(d, "rotatePerSecond");
        _modeB.rotatePerSecondVar = particlePlistFloat(d, "rotatePerSecondVariance");
    } else {
        return false;
    }

    _life = particlePlistFloat(d, "particleLifespan");
    _lifeVar = particlePlistFloat(d, "particleLifespanVariance");
    _emissionRate = static_cast<float>(_totalParticles) / _life;

    if (_batchNode) return true;

    _opacityModifyRGB = false;
    const std::string textureName =
        particleTexturePath(particlePlistValue(d, "textureFileName").asString(), dirname);
    Texture2D* texture = nullptr;
    if (!textureName.empty()) {
        FileUtils* files = FileUtils::getInstance();
        // A list read from a file finds its picture as every reader finds a
        // neighbour; a picture found nowhere is said unless the list carries
        // the image itself.
        std::string texturePath = textureName;
        if (!_plistFile.empty() && textureName.compare(0, dirname.size(), dirname) == 0) {
            std::string reference = textureName.substr(dirname.size());
            // A picture named outside the game's folders is looked for by its
            // file name, as one named in another folder is.
            if (files->referenceLeavesRoots(reference, _plistFile))
                reference = reference.substr(reference.rfind('/') + 1);
            texturePath = d.count("textureImageData")
                              ? files->findReference(reference, _plistFile)
                              : files->fullPathForReference(reference, _plistFile);
            if (texturePath.empty() && !files->referenceLeavesRoots(reference, _plistFile))
                texturePath = dirname + reference;
        }
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        texture = _director->getTextureCache()->addImage(texturePath);
        files->setPopupNotify(notify);
    }
    if (texture) {
        setTexture(texture);
    } else if (d.count("textureImageData")) {
        const std::string data = particlePlistValue(d, "textureImageData").asString();
        if (!data.empty()) {
            Texture2D* embedded = embeddedParticleTexture(data, _plistFile + textureName);
            if (!embedded) return false;
            setTexture(embedded);
        }
    }

    const Value& flipped = particlePlistValue(d, "yCoordFlipped");
    _yCoordFlipped = d.count("yCoordFlipped") ? flipped.asInt() : 1;
    return true;
}

}  // namespace mosaic
