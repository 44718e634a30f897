#include "host/add_ins.h"

#include <cctype>

#include "calc/calc_program.h"
#include "color/color_program.h"
#include "fft/fft_program.h"
#include "fitlegend/fitlegend_program.h"
#include "key/key_program.h"
#include "mouse/mouse_program.h"
#include "prmconv/prmconv_program.h"

// Each add-in adds its include and its line below when its program exists.

namespace host {

const std::vector<AddIn>& AddIns() {
  static const std::vector<AddIn> addIns = {
      {"FFT", fft::kImageParagraphs, &fft::MakeProgram},
      {"CALC", calc::kImageParagraphs, &calc::MakeProgram},
      {"COLOR", color::kImageParagraphs, &color::MakeProgram},
      {"FITLEGEND", fitlegend::kImageParagraphs, &fitlegend::MakeProgram},
      {"KEY", key::kImageParagraphs, &key::MakeProgram},
      {"PRMCONV", prmconv::kImageParagraphs, &prmconv::MakeProgram},
      {"MOUSE", mouse::kImageParagraphs, &mouse::MakeProgram},
  };
  return addIns;
}

namespace {

std::vector<AddIn>& TestPrograms() {
  static std::vector<AddIn> programs;
  return programs;
}

// Calls `f` with each add-in, then each test program.
template <class F>
void ForEachProgram(F&& f) {
  for (const AddIn& a : AddIns()) f(a);
  for (const AddIn& a : TestPrograms()) f(a);
}

}  // namespace

void AddTestProgram(AddIn program) { TestPrograms().push_back(std::move(program)); }

std::string AddInName(std::string_view name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  bool found = false;
  ForEachProgram([&](const AddIn& a) { found = found || a.name == upper; });
  return found ? upper : "";
}

void RegisterAddIns(pc98::Processes& processes) {
  ForEachProgram([&](const AddIn& a) { processes.Register(a.name, a.imageParagraphs, a.make); });
}

}  // namespace host
