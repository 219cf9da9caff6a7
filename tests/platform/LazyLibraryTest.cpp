/*
 * Calls libcurl, Cairo and Pango by their ordinary function names and asks lazylibrary whether the
 * shared libraries behind them have been opened. The tests check that results come back, that
 * variadic and floating-point arguments arrive unchanged, and that calls made during a background
 * opening still work. They are compiled only where MOSAIC_LAZY_LIBRARIES is defined.
 */
#include <cairo.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <pango/pangocairo.h>
#include <string>
#include <thread>

#include "engine/platform/linux/LazyLibrary.h"

namespace mosaic {
namespace lazy_library_test {

#if defined(MOSAIC_LAZY_LIBRARIES)

TEST(LazyLibraryTest, TheFirstCallOpensTheLibraryAndReturnsItsResult) {
    const char* message = curl_easy_strerror(CURLE_OK);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(std::string(message), "No error");
    EXPECT_TRUE(lazylibrary::isOpen("libcurl.so.4"));
    // A lower bound, because other tests in the same process may have opened more libraries.
    EXPECT_GE(lazylibrary::openCount(), 1u);
    EXPECT_FALSE(lazylibrary::isOpen("libnot-a-library.so.1"));
}

TEST(LazyLibraryTest, VariadicArgumentsPassThrough) {
    CURL* handle = curl_easy_init();
    ASSERT_NE(handle, nullptr);
    int marker = 0;
    // curl_easy_setopt takes its value as a variadic argument whose type depends on the option: a
    // pointer here, a long below. The L suffix on 1234 matters, since curl reads that argument as
    // a long.
    ASSERT_EQ(curl_easy_setopt(handle, CURLOPT_PRIVATE, &marker), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 1234L), CURLE_OK);
    void* back = nullptr;
    ASSERT_EQ(curl_easy_getinfo(handle, CURLINFO_PRIVATE, &back), CURLE_OK);
    // The same address coming back shows that the pointer went through whole.
    EXPECT_EQ(back, &marker);
    curl_easy_cleanup(handle);
}

TEST(LazyLibraryTest, FloatingPointArgumentsPassThrough) {
    unsigned char pixels[4 * 4 * 4] = {0};
    // The surface draws straight into pixels without owning them, so the array must outlive it.
    // The stride of 16 is 4 pixels of 4 bytes.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, 4, 4, 16);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1.0, 0.5, 0.25, 1.0);
    // The stroke is centred on the rectangle's edge and reaches 4 pixels to either side, so it
    // covers the whole 4 × 4 image and the first pixel gets the full colour.
    cairo_set_line_width(cr, 8.0);
    cairo_rectangle(cr, 0.0, 0.0, 4.0, 4.0);
    cairo_stroke(cr);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, so the bytes are read only after it.
    cairo_surface_flush(surface);
    // ARGB32 in memory on a little-endian machine: blue, green, red, alpha.
    EXPECT_EQ(pixels[0], 0x40);
    EXPECT_EQ(pixels[1], 0x80);
    EXPECT_EQ(pixels[2], 0xFF);
    EXPECT_EQ(pixels[3], 0xFF);
    cairo_surface_destroy(surface);
    EXPECT_TRUE(lazylibrary::isOpen("libcairo.so.2"));
}

// A label made while the text libraries open on their thread waits for them
// instead of opening them a second time or finding a half-filled slot.
TEST(LazyLibraryTest, SystemFontLibrariesOpenInTheBackgroundWhileTheyAreCalled) {
    lazylibrary::openSystemFontLibrariesInBackground();
    // Asking twice must be harmless.
    lazylibrary::openSystemFontLibrariesInBackground();
    // The default font map belongs to Pango and is not released here; the context and the layout
    // are this test's to unref.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    ASSERT_NE(context, nullptr);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_text(layout, "Tessaro", -1);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    EXPECT_GT(logical.width, 0) << "the text was measured with a real font";
    EXPECT_GT(logical.height, 0);
    g_object_unref(layout);
    g_object_unref(context);
    const char* const libraries[] = {"libglib-2.0.so.0",  "libgobject-2.0.so.0",  "libfreetype.so.6",
                                     "libfontconfig.so.1", "libcairo.so.2",       "libpango-1.0.so.0",
                                     "libpangoft2-1.0.so.0", "libpangocairo-1.0.so.0"};
    // The opening may still be going on when the label is done, so each library is polled up to
    // 1000 times, 10 ms apart, about ten seconds. The check after the loop decides, as the loop
    // also ends when time runs out.
    for (const char* soname : libraries) {
        // Bounded: a library that never opens fails here, not by hanging.
        for (int wait = 0; wait < 1000 && !lazylibrary::isOpen(soname); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(lazylibrary::isOpen(soname)) << soname;
    }
}

#endif

}  // namespace lazy_library_test
}  // namespace mosaic
