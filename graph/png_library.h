#ifndef GRAPH_PNG_LIBRARY_H_
#define GRAPH_PNG_LIBRARY_H_

// The few functions of librsvg and cairo a PNG is drawn with, looked up
// when a PNG is first asked for. kxhost links neither library: the loader
// would map some fifty shared objects (cairo, pango, glib, X11, ICU) at
// every start, for the one command that writes a PNG.
//
// The headers give the functions' types only; nothing here links them.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "util/status.h"

namespace graph {

struct PngLibrary {
  decltype(&::rsvg_handle_new_from_data) rsvgHandleNewFromData = nullptr;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvgHandleGetIntrinsicSizeInPixels = nullptr;
  decltype(&::rsvg_handle_render_document) rsvgHandleRenderDocument = nullptr;
  decltype(&::g_object_unref) gObjectUnref = nullptr;
  decltype(&::g_error_free) gErrorFree = nullptr;
  decltype(&::cairo_image_surface_create) cairoImageSurfaceCreate = nullptr;
  decltype(&::cairo_surface_destroy) cairoSurfaceDestroy = nullptr;
  decltype(&::cairo_surface_flush) cairoSurfaceFlush = nullptr;
  decltype(&::cairo_surface_write_to_png_stream) cairoSurfaceWriteToPngStream = nullptr;
  decltype(&::cairo_create) cairoCreate = nullptr;
  decltype(&::cairo_destroy) cairoDestroy = nullptr;
};

// The libraries as Debian installs them.
inline constexpr const char* kRsvgSoname = "librsvg-2.so.2";
inline constexpr const char* kCairoSoname = "libcairo.so.2";

// The libraries of these sonames opened (and kept open: glib is not made
// to be unloaded) and the functions found, or one line saying which
// library is missing and the Debian package that brings it.
util::Result<PngLibrary> OpenPngLibrary(const char* rsvgSoname, const char* cairoSoname);

// The Debian libraries, opened by the first call and shared by every
// later one (an answer of failure too: a library does not appear while
// kxhost runs).
const util::Result<PngLibrary>& ThePngLibrary();

}  // namespace graph

#endif  // GRAPH_PNG_LIBRARY_H_
