#include "graph/png_plot.h"

#include <cmath>
#include <memory>

#include "graph/png_library.h"

namespace graph {
namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

util::Result<std::string> RenderPng(std::string_view svg) {
  const util::Result<PngLibrary>& loaded = ThePngLibrary();
  if (!loaded.ok()) return loaded.status();
  const PngLibrary& lib = *loaded;
  // The failure a GError carries, freed.
  auto failed = [&lib](GError* error, const char* otherwise) {
    const std::string why = error ? error->message : otherwise;
    if (error) lib.gErrorFree(error);
    return util::Status::Error("the graph cannot be rendered: " + why);
  };
  GError* error = nullptr;
  std::unique_ptr<RsvgHandle, decltype(lib.gObjectUnref)> handle(
      lib.rsvgHandleNewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error), lib.gObjectUnref);
  if (!handle) return failed(error, "not a picture");
  gdouble width = 0, height = 0;
  if (!lib.rsvgHandleGetIntrinsicSizeInPixels(handle.get(), &width, &height)) {
    return util::Status::Error("the graph has no size to render");
  }
  const int w = static_cast<int>(std::ceil(width)), h = static_cast<int>(std::ceil(height));
  std::unique_ptr<cairo_surface_t, decltype(lib.cairoSurfaceDestroy)> surface(
      lib.cairoImageSurfaceCreate(CAIRO_FORMAT_ARGB32, w, h), lib.cairoSurfaceDestroy);
  std::unique_ptr<cairo_t, decltype(lib.cairoDestroy)> cr(lib.cairoCreate(surface.get()), lib.cairoDestroy);
  const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  if (!lib.rsvgHandleRenderDocument(handle.get(), cr.get(), &viewport, &error)) return failed(error, "unknown");
  cr.reset();
  lib.cairoSurfaceFlush(surface.get());
  std::string png;
  if (lib.cairoSurfaceWriteToPngStream(surface.get(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS) {
    return util::Status::Error("the graph cannot be rendered: cairo cannot encode the PNG");
  }
  return png;
}

}  // namespace graph
