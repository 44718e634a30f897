#include "graph/png_library.h"

#include <dlfcn.h>

#include <string>
#include <string_view>

namespace graph {
namespace {

// What dlerror says, without the soname it starts with when it names the
// library itself ("librsvg-2.so.2: cannot open shared object file: ...").
std::string LoaderReason(const char* soname) {
  const char* said = ::dlerror();
  std::string_view why = said ? said : "cannot be loaded";
  const std::string prefix = std::string(soname) + ": ";
  if (why.substr(0, prefix.size()) == prefix) why.remove_prefix(prefix.size());
  return std::string(why);
}

class Opener {
 public:
  // `package` is the Debian package that installs the library.
  Opener(const char* soname, const char* package) : soname_(soname), package_(package) {
    ::dlerror();
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      failure_ = util::Status::Error("a PNG needs " + std::string(soname) + " (apt-get install " + package_ +
                                     "), which cannot be loaded: " + LoaderReason(soname));
    }
  }

  // The function `name` of the library (or of the libraries it brought
  // with it) as `*function`; a missing one is the first failure kept.
  template <class Function>
  void Find(const char* name, Function* function) {
    if (!failure_.ok()) return;
    ::dlerror();
    void* found = ::dlsym(handle_, name);
    if (!found) {
      failure_ = util::Status::Error("a PNG needs a newer " + std::string(soname_) + " (apt-get install " + package_ +
                                     "): it has no " + name);
      return;
    }
    *function = reinterpret_cast<Function>(found);
  }

  const util::Status& failure() const { return failure_; }

 private:
  const char* soname_;
  const char* package_;
  void* handle_ = nullptr;
  util::Status failure_;
};

}  // namespace

util::Result<PngLibrary> OpenPngLibrary(const char* rsvgSoname, const char* cairoSoname) {
  PngLibrary lib;
  Opener rsvg(rsvgSoname, "librsvg2-2");
  rsvg.Find("rsvg_handle_new_from_data", &lib.rsvgHandleNewFromData);
  rsvg.Find("rsvg_handle_get_intrinsic_size_in_pixels", &lib.rsvgHandleGetIntrinsicSizeInPixels);
  rsvg.Find("rsvg_handle_render_document", &lib.rsvgHandleRenderDocument);
  // glib comes with librsvg, which is made on it.
  rsvg.Find("g_object_unref", &lib.gObjectUnref);
  rsvg.Find("g_error_free", &lib.gErrorFree);
  if (!rsvg.failure().ok()) return rsvg.failure();
  Opener cairo(cairoSoname, "libcairo2");
  cairo.Find("cairo_image_surface_create", &lib.cairoImageSurfaceCreate);
  cairo.Find("cairo_surface_destroy", &lib.cairoSurfaceDestroy);
  cairo.Find("cairo_surface_flush", &lib.cairoSurfaceFlush);
  cairo.Find("cairo_surface_write_to_png_stream", &lib.cairoSurfaceWriteToPngStream);
  cairo.Find("cairo_create", &lib.cairoCreate);
  cairo.Find("cairo_destroy", &lib.cairoDestroy);
  if (!cairo.failure().ok()) return cairo.failure();
  return lib;
}

const util::Result<PngLibrary>& ThePngLibrary() {
  static const util::Result<PngLibrary> library = OpenPngLibrary(kRsvgSoname, kCairoSoname);
  return library;
}

}  // namespace graph
