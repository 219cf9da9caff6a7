/*
 * Checks the engine's Configuration singleton: its built-in keys, the merging of property list
 * files, and the capability flags derived from a driver's extension list. The file tests load
 * generated plists and count the "config_file_loaded" event through a listener on the director's
 * dispatcher. The extension tests feed invented driver data to applyGPUInfo and compare the stored
 * keys with the getters. One last test lets gatherGPUInfo question a real context made through
 * EGL. Since the singleton is shared by the whole process, the tests destroy it before and after
 * use to keep keys from leaking between them.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Director.h"
#include "engine/foundation/EventCustom.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/EventListenerCustom.h"
#include "foundation/GeneratedFixtures.h"
#include "support/DirectorTeardown.h"
#include "support/GLAvailability.h"

namespace mosaic {
namespace configuration_test {

// Filled on first use and then kept. ConfigurationRejectTest inherits SetUpTestSuite, which
// googletest runs once per suite, and the emptiness check there stops the fixtures from being
// generated a second time.
std::string configTestDirectory;

std::string configTestFile(const std::string& name) {
    return configTestDirectory + "/" + name + ".plist";
}

// Configuration property lists written by python's plistlib.
const char* const kConfigTestFixtures = R"PY(
import os, plistlib, sys
d = sys.argv[1]
def put(name, root):
    with open(os.path.join(d, name + ".plist"), "wb") as f:
        plistlib.dump(root, f)
good = {"metadata": {"format": 1}}
put("format2", {"metadata": {"format": 2}, "data": {"mosaic.fps": 30, "custom.key": "x"}})
put("no_metadata", {"data": {"custom.key": "x"}})
put("metadata_not_dict", {"metadata": "format 1", "data": {"custom.key": "x"}})
put("no_format", {"metadata": {"version": 1}, "data": {"custom.key": "x"}})
put("no_data", dict(good))
put("data_not_dict", dict(good, data=["custom.key"]))
put("merge", dict(good, data={"gl.vendor": "File Vendor", "mosaic.version": "file-0.0",
                              "custom.key": "from file", "custom.number": 7}))
put("point4", dict(good, data={"mosaic.3d.max_point_light_in_shader": 4, "mosaic.3d.animate_quality": 2}))
)PY";

// Gives each test a fresh Configuration and a listener that records what a load announces.
// loadedEvents counts deliveries, while pointLightsSeen keeps the point light limit as it stood
// during the latest one.
class ConfigurationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (configTestDirectory.empty()) configTestDirectory = generated_fixtures::generate("configuration", kConfigTestFixtures);
    }

    void SetUp() override {
        Configuration::destroyInstance();
        config = Configuration::getInstance();
        ASSERT_NE(config, nullptr);
        dispatcher = Director::getInstance()->getEventDispatcher();
        ASSERT_NE(dispatcher, nullptr);
        // A disabled dispatcher would leave loadedEvents at zero whatever the loader did, so it is
        // forced on here and its former state is put back in TearDown.
        wasEnabled = dispatcher->isEnabled();
        dispatcher->setEnabled(true);
        listener = dispatcher->addCustomEventListener("config_file_loaded", [this](EventCustom* event) {
            ++loadedEvents;
            // Reading the getter inside the callback shows whether the field was already updated
            // when the event went out, which a check after the load could not tell.
            pointLightsSeen = config->getMaxSupportPointLightInShader();
            EXPECT_EQ(event->getEventName(), "config_file_loaded");
        });
    }

    void TearDown() override {
        // The listener captures the fixture, so it has to go before the fixture does. It and the
        // enabled state are handled while the dispatcher still exists, which means before the
        // director is ended.
        dispatcher->removeEventListener(listener);
        dispatcher->setEnabled(wasEnabled);
        Configuration::destroyInstance();
        // SetUp made the director for its dispatcher; later cases expect none.
        testing::endSharedDirector();
    }

    Configuration* config = nullptr;
    EventDispatcher* dispatcher = nullptr;
    EventListenerCustom* listener = nullptr;
    bool wasEnabled = false;
    int loadedEvents = 0;
    // Starts at -1 so that a test can tell "no event arrived" from a real light count.
    int pointLightsSeen = -1;
};

TEST_F(ConfigurationTest, FreshInstanceHoldsExactlyTheBuildKeys) {
    ValueMap expected;
    // The whole description is compared as text, and the order in which a hash map lists its
    // entries depends on its bucket count. The load factor influences that count, so it is set
    // before the first insertion.
    expected.max_load_factor(1.0f);
    expected["mosaic.version"] = Value(mosaicVersion());
    expected["mosaic.compiled_with_profiler"] = Value(false);
    expected["mosaic.compiled_with_gl_state_cache"] = Value(true);
    expected["mosaic.build_type"] = Value("RELEASE");
    EXPECT_EQ(config->getInfo(), Value(expected).getDescription());
    EXPECT_EQ(std::string(mosaicVersion()), "mosaic-3.11.1");
    EXPECT_EQ(config->getValue("mosaic.version").asString(), "mosaic-3.11.1");
    EXPECT_EQ(config->getValue("mosaic.build_type").asString(), "RELEASE");
    EXPECT_TRUE(config->getValue("mosaic.compiled_with_gl_state_cache").asBool());
    // No driver has been probed yet, so the gl keys are absent, and an absent key reads as a value
    // of type NONE.
    EXPECT_EQ(config->getValue("gl.vendor").getType(), Value::Type::NONE);
}

TEST_F(ConfigurationTest, GetValueAnswersStoredValueOrTheDefault) {
    Value sixty(60);
    const Value& absent = config->getValue("mosaic.fps", sixty);
    // For a missing key the result refers to the caller's own default and not to a copy. The
    // default must therefore outlive the returned reference; a temporary passed here would leave
    // it dangling after the statement.
    EXPECT_EQ(&absent, &sixty);
    EXPECT_EQ(absent.asInt(), 60);
    config->setValue("mosaic.fps", Value(30));
    const Value& stored = config->getValue("mosaic.fps", sixty);
    EXPECT_EQ(stored.asInt(), 30);
    // Both lookups give the same address, with or without a default, so a hit refers to the stored
    // entry itself.
    EXPECT_EQ(&stored, &config->getValue("mosaic.fps"));
    config->setValue("mosaic.fps", Value(20));
    EXPECT_EQ(config->getValue("mosaic.fps").asInt(), 20);
}

TEST_F(ConfigurationTest, DestroyInstanceForgetsEverything) {
    config->setValue("custom.key", Value("set"));
    Configuration::destroyInstance();
    // The pointer taken in SetUp belonged to the destroyed instance, so the member is fetched
    // again before it is used.
    config = Configuration::getInstance();
    EXPECT_TRUE(config->getValue("custom.key").isNull());
    EXPECT_EQ(config->getValue("mosaic.version").asString(), mosaicVersion());
}

// Runs one body over several plist names, each of which the loader has to refuse as a whole.
class ConfigurationRejectTest : public ConfigurationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConfigurationRejectTest, ChangesNothingAndDispatchesNothing) {
    // The description covers every key, so comparing it before and after catches a partial merge
    // as well as a full one.
    std::string before = config->getInfo();
    config->loadConfigFile(configTestFile(GetParam()));
    EXPECT_EQ(config->getInfo(), before);
    EXPECT_TRUE(config->getValue("custom.key").isNull());
    // An accepted load writes this key even when the file lacks it, as
    // MissingLightKeysAreWrittenBackWithTheFieldValues shows. Its absence means that a refused
    // file does not reach that step either.
    EXPECT_TRUE(config->getValue("mosaic.3d.animate_quality").isNull());
    EXPECT_EQ(loadedEvents, 0);
}

// The names match the fixtures generated above, except "does_not_exist", for which no file is
// written. The "format2" file is well formed and differs from the accepted ones in its format
// number, 2 instead of 1.
INSTANTIATE_TEST_SUITE_P(Files, ConfigurationRejectTest,
                         mosaic_params::Values("format2", "no_metadata", "metadata_not_dict", "no_format", "no_data",
                                           "data_not_dict", "does_not_exist"));

TEST_F(ConfigurationTest, MergeKeepsKeysAlreadyPresent) {
    // The merge file also carries "gl.vendor" and "mosaic.version". The first is set here and the
    // second comes with a new instance, so both count as already present and the file's values
    // lose, while its two custom keys are added.
    config->setValue("gl.vendor", Value("Engine Vendor"));
    config->loadConfigFile(configTestFile("merge"));
    EXPECT_EQ(config->getValue("gl.vendor").asString(), "Engine Vendor");
    EXPECT_EQ(config->getValue("mosaic.version").asString(), mosaicVersion());
    EXPECT_EQ(config->getValue("custom.key").asString(), "from file");
    EXPECT_EQ(config->getValue("custom.number").asInt(), 7);
    EXPECT_EQ(loadedEvents, 1);
}

TEST_F(ConfigurationTest, MissingLightKeysAreWrittenBackWithTheFieldValues) {
    config->loadConfigFile(configTestFile("merge"));
    for (const char* key : {"mosaic.3d.max_dir_light_in_shader", "mosaic.3d.max_point_light_in_shader",
                            "mosaic.3d.max_spot_light_in_shader", "mosaic.3d.animate_quality"}) {
        // The merge file names none of these keys, so the integer 1 found under each was put there
        // by the load itself. Afterwards a lookup by key gives a value even for settings that the
        // file left out.
        const Value& v = config->getValue(key);
        EXPECT_EQ(v.getType(), Value::Type::INTEGER) << key;
        EXPECT_EQ(v.asInt(), 1) << key;
    }
}

TEST_F(ConfigurationTest, LightKeysFromTheFileSetTheFieldsBeforeTheEvent) {
    // This file sets the point light limit to 4 and the animation quality to 2. It is silent about
    // directional and spot lights, whose limits stay at 1.
    config->loadConfigFile(configTestFile("point4"));
    EXPECT_EQ(config->getMaxSupportPointLightInShader(), 4);
    EXPECT_EQ(config->getAnimate3DQuality(), 2);
    EXPECT_EQ(config->getMaxSupportDirLightInShader(), 1);
    EXPECT_EQ(config->getMaxSupportSpotLightInShader(), 1);
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(pointLightsSeen, 4);
}

TEST_F(ConfigurationTest, ValuesSetBeforeLoadingWinOverTheFileForLightsToo) {
    // The file asks for 4, but 2 was stored first. The getter answers 2, so the field follows the
    // merged value and not the file's own number.
    config->setValue("mosaic.3d.max_point_light_in_shader", Value(2));
    config->loadConfigFile(configTestFile("point4"));
    EXPECT_EQ(config->getMaxSupportPointLightInShader(), 2);
}

// The loaded event is one object reused for every load; a listener that
// stops it once must not silence later loads.
TEST_F(ConfigurationTest, StoppedEventDoesNotStarveTheNextLoad) {
    int stopperCalls = 0;
    // Stops the event on its first call only. In the first load the stopper cuts the event off and
    // the fixture's listener stays at 0; in the second it lets the event pass and the count
    // becomes 1. A stop mark left over from the first load would keep it at 0.
    EventListenerCustom* stopper = dispatcher->addCustomEventListener("config_file_loaded", [&](EventCustom* e) {
        if (++stopperCalls == 1) e->stopPropagation();
    });
    // Run the stopper first.
    dispatcher->setPriority(stopper, -1);
    config->loadConfigFile(configTestFile("merge"));
    EXPECT_EQ(stopperCalls, 1);
    EXPECT_EQ(loadedEvents, 0);
    config->loadConfigFile(configTestFile("merge"));
    EXPECT_EQ(stopperCalls, 2);
    EXPECT_EQ(loadedEvents, 1);
    // The callback holds a reference to a local counter, so it must be removed before this
    // function returns.
    dispatcher->removeEventListener(stopper);
}

// The flags each extension row should produce, in the probe's order.
struct ConfigExtensionCase {
    const char* name;
    const char* extensions;  // null: the driver gave no list
    // The rows below fill these flags by position. Inserting or reordering a field would shift the
    // values without a compile error, since they are all bools.
    bool etc1, s3tc, atitc, pvrtc, bgra8888, discard, vao, depth24, packedDepthStencil;
};

// Googletest finds this overload by argument lookup and uses it to show a parameter in its output,
// which then names the driver instead of listing the struct's bytes.
void PrintTo(const ConfigExtensionCase& c, std::ostream* os) {
    *os << c.name;
}

// The adjacent literals join into one string, so the space at the end of each piece is what
// separates its last name from the first name of the next piece.
const char* const kConfigMesaLlvmpipeExtensions =
    "GL_EXT_blend_minmax GL_EXT_multi_draw_arrays GL_EXT_texture_filter_anisotropic "
    "GL_EXT_texture_compression_s3tc GL_EXT_texture_compression_dxt1 GL_EXT_texture_compression_rgtc "
    "GL_EXT_texture_format_BGRA8888 GL_OES_compressed_ETC1_RGB8_texture GL_OES_depth24 "
    "GL_OES_element_index_uint GL_OES_fbo_render_mipmap GL_OES_mapbuffer GL_OES_rgb8_rgba8 "
    "GL_OES_standard_derivatives GL_OES_stencil8 GL_OES_texture_3D GL_OES_texture_float "
    "GL_OES_texture_float_linear GL_OES_texture_half_float GL_OES_texture_half_float_linear "
    "GL_OES_texture_npot GL_OES_vertex_half_float GL_EXT_draw_instanced GL_EXT_texture_sRGB_decode "
    "GL_OES_EGL_image GL_OES_depth_texture GL_OES_packed_depth_stencil GL_EXT_texture_type_2_10_10_10_REV "
    "GL_NV_conditional_render GL_OES_get_program_binary GL_APPLE_texture_max_level "
    "GL_EXT_discard_framebuffer GL_EXT_read_format_bgra GL_NV_pack_subimage GL_EXT_frag_depth "
    "GL_NV_fbo_color_attachments GL_OES_EGL_image_external GL_OES_EGL_sync GL_OES_vertex_array_object "
    "GL_OES_viewport_array GL_ANGLE_pack_reverse_row_order GL_ANGLE_texture_compression_dxt3 "
    "GL_ANGLE_texture_compression_dxt5 GL_EXT_occlusion_query_boolean GL_EXT_robustness GL_EXT_texture_rg "
    "GL_EXT_unpack_subimage GL_NV_draw_buffers GL_NV_read_buffer GL_NV_read_depth GL_NV_read_depth_stencil "
    "GL_NV_read_stencil GL_EXT_draw_buffers GL_EXT_map_buffer_range GL_KHR_debug GL_KHR_robustness "
    "GL_KHR_texture_compression_astc_ldr GL_NV_pixel_buffer_object GL_OES_depth_texture_cube_map "
    "GL_OES_required_internalformat GL_OES_surfaceless_context GL_EXT_color_buffer_float GL_EXT_debug_label "
    "GL_EXT_sRGB_write_control GL_EXT_separate_shader_objects GL_EXT_shader_framebuffer_fetch "
    "GL_EXT_shader_group_vote GL_EXT_shader_implicit_conversions GL_EXT_shader_integer_mix "
    "GL_EXT_tessellation_point_size GL_EXT_tessellation_shader GL_ANDROID_extension_pack_es31a "
    "GL_ARM_shader_framebuffer_fetch_depth_stencil GL_EXT_base_instance GL_EXT_compressed_ETC1_RGB8_sub_texture "
    "GL_EXT_copy_image GL_EXT_draw_buffers_indexed GL_EXT_draw_elements_base_vertex GL_EXT_gpu_shader5 "
    "GL_EXT_polygon_offset_clamp GL_EXT_primitive_bounding_box GL_EXT_render_snorm GL_EXT_shader_io_blocks "
    "GL_EXT_texture_border_clamp GL_EXT_texture_buffer GL_EXT_texture_cube_map_array GL_EXT_texture_norm16 "
    "GL_EXT_texture_view GL_KHR_blend_equation_advanced GL_KHR_blend_equation_advanced_coherent "
    "GL_KHR_context_flush_control GL_KHR_robust_buffer_access_behavior GL_NV_image_formats "
    "GL_NV_shader_noperspective_interpolation GL_OES_copy_image GL_OES_draw_buffers_indexed "
    "GL_OES_draw_elements_base_vertex GL_OES_gpu_shader5 GL_OES_primitive_bounding_box GL_OES_sample_shading "
    "GL_OES_sample_variables GL_OES_shader_io_blocks GL_OES_shader_multisample_interpolation "
    "GL_OES_tessellation_point_size GL_OES_tessellation_shader GL_OES_texture_border_clamp GL_OES_texture_buffer "
    "GL_OES_texture_cube_map_array GL_OES_texture_stencil8 GL_OES_texture_storage_multisample_2d_array "
    "GL_OES_texture_view GL_EXT_blend_func_extended GL_EXT_buffer_storage GL_EXT_float_blend "
    "GL_EXT_geometry_point_size GL_EXT_geometry_shader GL_EXT_texture_filter_minmax GL_EXT_texture_sRGB_R8 "
    "GL_EXT_texture_sRGB_RG8 GL_KHR_no_error GL_KHR_texture_compression_astc_sliced_3d "
    "GL_OES_EGL_image_external_essl3 GL_OES_geometry_point_size GL_OES_geometry_shader "
    "GL_OES_shader_image_atomic GL_EXT_clear_texture GL_EXT_clip_cull_distance GL_EXT_disjoint_timer_query "
    "GL_EXT_texture_compression_s3tc_srgb GL_MESA_shader_integer_functions GL_EXT_clip_control "
    "GL_EXT_color_buffer_half_float GL_EXT_memory_object GL_EXT_memory_object_fd "
    "GL_EXT_texture_compression_bptc GL_EXT_texture_mirror_clamp_to_edge GL_KHR_parallel_shader_compile "
    "GL_EXT_EGL_image_storage GL_EXT_shader_framebuffer_fetch_non_coherent GL_EXT_texture_shadow_lod "
    "GL_MESA_framebuffer_flip_y GL_EXT_depth_clamp GL_EXT_texture_query_lod GL_MESA_bgra ";

// Works without a GL context or a director, because the driver's answers are passed in as plain
// data.
class ConfigurationExtensionTest : public ::testing::TestWithParam<ConfigExtensionCase> {
protected:
    void SetUp() override {
        Configuration::destroyInstance();
        config = Configuration::getInstance();
    }
    void TearDown() override { Configuration::destroyInstance(); }
    Configuration* config = nullptr;
};

TEST_P(ConfigurationExtensionTest, FlagsFollowSubstringsOfTheList) {
    const ConfigExtensionCase& c = GetParam();
    Configuration::GPUInfo info;
    info.vendor = "Vendor";
    info.renderer = "Renderer";
    info.version = "OpenGL ES 2.0";
    // A missing list and an empty one are different cases. The "Empty" row sets hasExtensions with
    // an empty string, while "NoList" clears it; the conditional on the next line also keeps a
    // null pointer from being used to build a std::string.
    info.hasExtensions = c.extensions != nullptr;
    info.extensions = c.extensions ? c.extensions : "";
    info.maxTextureSize = 4096;
    info.maxTextureUnits = 16;
    info.maxSamplesAllowed = 4;
    config->applyGPUInfo(info);

    // Each row pairs a key's expected value with what the matching getter or lookup reports, so
    // the map and the fields are held to the same answer. ETC1 and S3TC go through
    // checkForGLExtension because their supports getters answer false here even when the driver
    // lists the extension. NPOT is expected in every case, including the one without a list.
    struct {
        const char* key;
        bool expected;
        bool field;
    } flags[] = {
        {"gl.supports_ETC1", c.etc1, config->checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture")},
        {"gl.supports_S3TC", c.s3tc, config->checkForGLExtension("GL_EXT_texture_compression_s3tc")},
        {"gl.supports_ATITC", c.atitc, config->supportsATITC()},
        {"gl.supports_PVRTC", c.pvrtc, config->supportsPVRTC()},
        {"gl.supports_NPOT", true, config->supportsNPOT()},
        {"gl.supports_BGRA8888", c.bgra8888, config->supportsBGRA8888()},
        {"gl.supports_discard_framebuffer", c.discard, config->supportsDiscardFramebuffer()},
        {"gl.supports_vertex_array_object", c.vao, config->supportsShareableVAO()},
        {"gl.supports_OES_depth24", c.depth24, config->supportsOESDepth24()},
        {"gl.supports_OES_packed_depth_stencil", c.packedDepthStencil, config->supportsOESPackedDepthStencil()},
    };
    for (const auto& flag : flags) {
        const Value& v = config->getValue(flag.key);
        // An absent key reads as NONE, so the type check tells a stored false from a key that was
        // never written.
        EXPECT_EQ(v.getType(), Value::Type::BOOLEAN) << flag.key;
        EXPECT_EQ(v.asBool(), flag.expected) << flag.key;
        EXPECT_EQ(flag.field, flag.expected) << flag.key;
    }
    // Decoded in software on this platform whatever the driver lists.
    EXPECT_FALSE(config->supportsETC());
    EXPECT_FALSE(config->supportsS3TC());
    // Only the missing list gives a null pointer; an empty list still gives a non-null one.
    EXPECT_EQ(config->getGLExtensions() != nullptr, c.extensions != nullptr);

    EXPECT_EQ(config->getMaxTextureSize(), 4096);
    EXPECT_EQ(config->getValue("gl.max_texture_size").asInt(), 4096);
    EXPECT_EQ(config->getValue("gl.max_texture_units").asInt(), 16);
    EXPECT_EQ(config->getValue("gl.max_samples_allowed").asInt(), 4);
    EXPECT_EQ(config->getValue("gl.vendor").asString(), "Vendor");
    EXPECT_EQ(config->getValue("gl.version").asString(), "OpenGL ES 2.0");
    EXPECT_EQ(config->getMaxModelviewStackDepth(), 0);
}

// The flags follow the field order of ConfigExtensionCase: in the "Adreno" row the third, atitc,
// and the ninth, packedDepthStencil, are true, matching its two extensions. The vertex array flag
// is expected for both the OES name in the Mesa list and the APPLE name in the "PowerVR" one. The
// row's name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Drivers, ConfigurationExtensionTest,
    mosaic_params::Values(
        // Mesa has the EXT BGRA8888 upload extension, not the IMG one the
        // probe looks for.
        ConfigExtensionCase{"MesaLlvmpipe", kConfigMesaLlvmpipeExtensions, true, true, false, false, false, true,
                            true, true, true},
        ConfigExtensionCase{"PowerVR",
                            "GL_OES_depth24 GL_IMG_texture_compression_pvrtc GL_IMG_texture_format_BGRA8888 "
                            "GL_EXT_discard_framebuffer GL_APPLE_vertex_array_object",
                            false, false, false, true, true, true, true, true, false},
        ConfigExtensionCase{"Adreno", "GL_AMD_compressed_ATC_texture GL_OES_packed_depth_stencil", false, false,
                            true, false, false, false, false, false, true},
        ConfigExtensionCase{"Empty", "", false, false, false, false, false, false, false, false, false},
        ConfigExtensionCase{"NoList", nullptr, false, false, false, false, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<ConfigExtensionCase>& info) { return std::string(info.param.name); });

TEST(ConfigurationProbeTest, ExtensionChecksAreFalseBeforeTheProbe) {
    Configuration::destroyInstance();
    Configuration* config = Configuration::getInstance();
    // An empty name is a substring of every string, so a false answer here has to come from there
    // being no list yet and not from a failed search.
    EXPECT_FALSE(config->checkForGLExtension(""));
    EXPECT_FALSE(config->checkForGLExtension("GL_OES_depth24"));
    EXPECT_EQ(config->getGLExtensions(), nullptr);
    EXPECT_FALSE(config->supportsNPOT());
    Configuration::destroyInstance();
}

// A real driver: a surfaceless Mesa context through EGL, loaded at run time
// so the engine does not link EGL for this. Skipped where no EGL works.
class ConfigurationEGLContext {
public:
    // Goes through the EGL start-up step by step and returns at the first failure, leaving
    // current() false. The destructor can still clean up after a partial start, because it tests
    // the pointers it needs.
    ConfigurationEGLContext() {
        _lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!_lib) return;
        using Proc = void* (*)(const char*);
        // The platform display call belongs to an EGL extension, and such functions are obtained
        // through eglGetProcAddress. The core functions are looked up in the library directly.
        auto getProc = reinterpret_cast<Proc>(dlsym(_lib, "eglGetProcAddress"));
        auto getPlatformDisplay = reinterpret_cast<void* (*)(unsigned, void*, const intptr_t*)>(
            getProc ? getProc("eglGetPlatformDisplayEXT") : nullptr);
        _initialize = reinterpret_cast<unsigned (*)(void*, int*, int*)>(dlsym(_lib, "eglInitialize"));
        auto chooseConfig =
            reinterpret_cast<unsigned (*)(void*, const int*, void**, int, int*)>(dlsym(_lib, "eglChooseConfig"));
        auto bindApi = reinterpret_cast<unsigned (*)(unsigned)>(dlsym(_lib, "eglBindAPI"));
        auto createContext =
            reinterpret_cast<void* (*)(void*, void*, void*, const int*)>(dlsym(_lib, "eglCreateContext"));
        auto createPbuffer =
            reinterpret_cast<void* (*)(void*, void*, const int*)>(dlsym(_lib, "eglCreatePbufferSurface"));
        _makeCurrent = reinterpret_cast<unsigned (*)(void*, void*, void*, void*)>(dlsym(_lib, "eglMakeCurrent"));
        _terminate = reinterpret_cast<unsigned (*)(void*)>(dlsym(_lib, "eglTerminate"));
        // A symbol that was not found is a null pointer, so all of them are checked before the
        // first is called.
        if (!getPlatformDisplay || !_initialize || !chooseConfig || !bindApi || !createContext || !createPbuffer ||
            !_makeCurrent || !_terminate)
            return;
        const unsigned kPlatformSurfacelessMesa = 0x31DD;
        // The surfaceless platform needs no window system, which is why no native display is
        // passed.
        _display = getPlatformDisplay(kPlatformSurfacelessMesa, nullptr, nullptr);
        if (!_display || !_initialize(_display, nullptr, nullptr)) return;
        // EGL reads attribute lists as pairs of name and value up to the NONE entry. A pbuffer
        // configuration is requested because there is no window to render to.
        const int configAttribs[] = {0x3033 /*SURFACE_TYPE*/, 0x0001 /*PBUFFER_BIT*/, 0x3040 /*RENDERABLE_TYPE*/,
                                     0x0004 /*OPENGL_ES2_BIT*/, 0x3038 /*NONE*/};
        void* eglConfig = nullptr;
        int count = 0;
        // The call can succeed and still match nothing, so the count is tested as well as the
        // result.
        if (!chooseConfig(_display, configAttribs, &eglConfig, 1, &count) || count < 1) return;
        // A context is created for whichever API is bound at that moment, so the binding has to
        // come before createContext.
        bindApi(0x30A0 /*OPENGL_ES_API*/);
        const int contextAttribs[] = {0x3098 /*CONTEXT_CLIENT_VERSION*/, 2, 0x3038};
        void* context = createContext(_display, eglConfig, nullptr, contextAttribs);
        // The size matters little, since the test only queries the context and draws nothing to
        // the surface.
        const int surfaceAttribs[] = {0x3057 /*WIDTH*/, 16, 0x3056 /*HEIGHT*/, 16, 0x3038};
        void* surface = createPbuffer(_display, eglConfig, surfaceAttribs);
        if (!context || !surface) return;
        _current = _makeCurrent(_display, surface, surface, context) != 0;
    }
    ~ConfigurationEGLContext() {
        // The context is released first because EGL puts off destroying one that is still current.
        // The context and surface handles are not kept: terminating the display also marks its
        // contexts and surfaces for deletion.
        if (_display && _makeCurrent) _makeCurrent(_display, nullptr, nullptr, nullptr);
        if (_display && _terminate) _terminate(_display);
        // The library stays loaded: Mesa does not like being unloaded.
    }
    bool current() const { return _current; }

private:
    void* _lib = nullptr;
    // May be set even when current() is false, for example when no configuration matched, so the
    // destructor looks at this pointer and not at _current.
    void* _display = nullptr;
    bool _current = false;
    unsigned (*_initialize)(void*, int*, int*) = nullptr;
    unsigned (*_makeCurrent)(void*, void*, void*, void*) = nullptr;
    unsigned (*_terminate)(void*) = nullptr;
};

TEST(ConfigurationProbeTest, GathersTheCapabilitiesOfARealContext) {
    // Must exist before gatherGPUInfo, which asks whichever context is current on this thread. As
    // a local declared first, it stays current until the test ends.
    ConfigurationEGLContext context;
    if (!context.current()) MOSAIC_GL_UNAVAILABLE() << "no EGL context available";
    Configuration::destroyInstance();
    Configuration* config = Configuration::getInstance();
    config->gatherGPUInfo();
    EXPECT_FALSE(config->getValue("gl.vendor").asString().empty());
    EXPECT_FALSE(config->getValue("gl.renderer").asString().empty());
    EXPECT_NE(config->getValue("gl.version").asString().find("OpenGL ES"), std::string::npos);
    // OpenGL ES 2.0 requires a maximum texture size of at least 64 and at least 8 texture units,
    // so these bounds hold on any conforming driver.
    EXPECT_GE(config->getMaxTextureSize(), 64);
    EXPECT_EQ(config->getValue("gl.max_texture_size").asInt(), config->getMaxTextureSize());
    EXPECT_GE(config->getMaxTextureUnits(), 8);
    ASSERT_NE(config->getGLExtensions(), nullptr);
    EXPECT_TRUE(config->supportsNPOT());
    // Every GLES2 driver lists some OES extension.
    EXPECT_TRUE(config->checkForGLExtension("GL_OES_"));
    Configuration::destroyInstance();
}

}  // namespace configuration_test
}  // namespace mosaic
