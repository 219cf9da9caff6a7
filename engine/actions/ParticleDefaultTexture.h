#pragma once

namespace mosaic {

// The PNG image every particle preset draws with: 32 x 32, white, with a
// round soft spot in the alpha channel.
extern const unsigned char kParticleDefaultTexturePng[];
extern const unsigned int kParticleDefaultTexturePngSize;

}  // namespace mosaic
