#pragma once

// A texture atlas: pages (images) and the named regions packed on them,
// read from the line-based atlas text.

extern "C" {

struct spAtlas;

typedef enum {
    SP_ATLAS_ALPHA,
    SP_ATLAS_INTENSITY,
    SP_ATLAS_LUMINANCE_ALPHA,
    SP_ATLAS_RGB565,
    SP_ATLAS_RGBA4444,
    SP_ATLAS_RGB888,
    SP_ATLAS_RGBA8888
} spAtlasFormat;

typedef enum {
    SP_ATLAS_NEAREST,
    SP_ATLAS_LINEAR,
    SP_ATLAS_MIPMAP,
    SP_ATLAS_MIPMAP_NEAREST_NEAREST,
    SP_ATLAS_MIPMAP_LINEAR_NEAREST,
    SP_ATLAS_MIPMAP_NEAREST_LINEAR,
    SP_ATLAS_MIPMAP_LINEAR_LINEAR
} spAtlasFilter;

typedef enum { SP_ATLAS_MIRROREDREPEAT, SP_ATLAS_CLAMPTOEDGE, SP_ATLAS_REPEAT } spAtlasWrap;

typedef struct spAtlasPage {
    const struct spAtlas* atlas;
    const char* name;
    int format;  // index in the format names, or -1
    int minFilter, magFilter;  // index in the filter names, or -1
    int uWrap, vWrap;
    void* rendererObject;  // the page's texture
    int width, height;
    struct spAtlasPage* next;
} spAtlasPage;

typedef struct spAtlasRegion {
    const char* name;
    int x, y, width, height;
    float uMin, vMin, uMax, vMax;
    int offsetX, offsetY;
    int originalWidth, originalHeight;
    int index;
    int rotate;
    int* splits;
    int* pads;
    spAtlasPage* page;
    struct spAtlasRegion* next;
} spAtlasRegion;

typedef struct spAtlas {
    spAtlasPage* pages;
    spAtlasRegion* regions;
    void* rendererObject;
} spAtlas;

// Null when the text is malformed or a page texture cannot be made.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject);
spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject);
// The page image that made the last spAtlas_create on this thread fail, or
// null when it did not fail for want of a page image.
const char* spAtlas_getFailedPageImage(void);
void spAtlas_dispose(spAtlas* atlas);
spAtlasRegion* spAtlas_findRegion(const spAtlas* self, const char* name);

// Engine hooks (skeletal-mosaic.cpp).
void spAtlasPage_createTexture(spAtlasPage* self, const char* path);
void spAtlasPage_disposeTexture(spAtlasPage* self);
// The whole file in a new buffer (the caller frees it), or null when it
// cannot be read or is empty.
char* spReadFile(const char* path, int* length);

}
