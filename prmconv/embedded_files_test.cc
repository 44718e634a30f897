#include "prmconv/embedded_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "param_format/end_marker.h"
#include "pc98/machine.h"
#include "testing/file_text.h"
#include "testing/temp_folder.h"

namespace prmconv {

using param_format::kEndMarker;
namespace {

namespace fs = std::filesystem;

// What the copy must give for a stream: the bytes before the first marker,
// or before the end (a ^Z or the last byte) less a marker begun there.
struct Expected {
  std::string out;
  CopyEnd end;
  std::string rest;  // what follows a marker
};
Expected Reference(const std::string& s) {
  const size_t m = s.find(kEndMarker);
  const size_t z = s.find('\x1a');
  if (m != std::string::npos && (z == std::string::npos || m < z))
    return {s.substr(0, m), CopyEnd::kMarker, s.substr(m + kEndMarker.size())};
  std::string out = s.substr(0, z);
  for (size_t k = std::min(out.size(), kEndMarker.size() - 1); k > 0; --k) {
    if (out.compare(out.size() - k, k, kEndMarker.substr(0, k)) == 0) {
      out.resize(out.size() - k);
      break;
    }
  }
  return {out, CopyEnd::kEndOfFile, ""};
}

class CopyToMarkerTest : public ::testing::Test {
 protected:
  CopyToMarkerTest() { machine_.files().MapDrive(0, dir_); }

  // Copies `stream` (and passes it over) and checks both against the
  // reference, and that the reading stops right after the marker.
  void Check(const std::string& stream, const std::string& what) {
    std::ofstream(dir_ / "IN.DAT", std::ios::binary) << stream;
    const Expected want = Reference(stream);
    for (bool writing : {true, false}) {
      pc98::TextFile in(machine_), out(machine_);
      in.Assign("A:\\IN.DAT");
      in.Reset();
      out.Assign("A:\\OUT.DAT");
      out.Rewrite();
      int writeError = 0;
      const CopyEnd end = CopyToMarker(in, writing ? &out : nullptr, machine_.ioStatus(), writeError);
      std::string rest;
      while (!in.Eof()) rest += in.ReadChar();
      in.Close();
      out.Close();
      EXPECT_EQ(machine_.ioStatus().Take(), 0) << what;
      EXPECT_EQ(writeError, 0) << what;
      EXPECT_EQ(end, want.end) << what << " writing " << writing;
      if (want.end == CopyEnd::kMarker) {
        EXPECT_TRUE(rest == want.rest) << what;
      }
      const std::string got = kxtest::ReadFile(dir_ / "OUT.DAT");
      EXPECT_TRUE(got == (writing ? want.out : "")) << what << ": " << got.size() << " bytes, not " << want.out.size();
    }
  }

  kxtest::TempFolder temp_{"copy_marker"};
  const fs::path dir_ = temp_.path();
  pc98::Machine machine_;
};

std::string Lines(size_t size, const std::string& line) {
  std::string s;
  while (s.size() < size) s += line;
  s.resize(size);
  return s;
}

TEST_F(CopyToMarkerTest, MarkerAtEveryPlaceAroundTheBufferEnd) {
  constexpr size_t kBuffer = 64 * 1024;
  for (size_t before = kBuffer - 12; before <= kBuffer + 2; ++before) {
    const std::string filler = Lines(before, "1.5 2.5\r\n");
    Check(filler + std::string(kEndMarker) + "tail\r\n", "marker at " + std::to_string(before));
    // A near miss there is content; the real marker comes later.
    Check(filler + "\r\n[EOF]\rX" + Lines(100, "[3]\r\n") + std::string(kEndMarker) + "t",
          "near miss at " + std::to_string(before));
  }
}

TEST_F(CopyToMarkerTest, EndsOfTheStream) {
  const std::string big = Lines(200000, "[x] 1\r\n");  // brackets everywhere
  Check(big + std::string(kEndMarker), "many brackets");
  Check(big + "\r\n[EO", "cut short by the end");
  Check(big + "\r\n[E\x1a" + std::string(kEndMarker), "cut short by a ^Z");
  Check(Lines(65535, "ab\r\n") + "\x1a" + "more", "^Z at the buffer end");
  Check("", "empty");
}

}  // namespace
}  // namespace prmconv
