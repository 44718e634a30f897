#include "host/add_ins.h"

#include <cctype>

#include "calc/calc_program.h"
#include "color/color_program.h"
#include "fft/fft_program.h"
#include "fitlegend/fitlegend_program.h"
#include "host/hosttest_program.h"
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
      {kHostTestName, kHostTestParagraphs, &MakeHostTestProgram},
  };
  return addIns;
}

std::string AddInName(std::string_view name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const AddIn& a : AddIns()) {
    if (a.name == upper) return upper;
  }
  return "";
}

void RegisterAddIns(pc98::Processes& processes) {
  for (const AddIn& a : AddIns()) processes.Register(a.name, a.imageParagraphs, a.make);
}

}  // namespace host
