#ifndef ADDINRT_HOST_INFO_H_
#define ADDINRT_HOST_INFO_H_

#include <string>

#include "addinrt/memory_view.h"

namespace addinrt {

// The host's signature record.
class HostInfoView : public MemoryView {
 public:
  using MemoryView::MemoryView;
  static constexpr int kSignature = 0, kVersion = 9, kVersionChar = 18, kHiRes = 20, kTextMode = 21, kPrmTag = 32,
                       kDpmTag = 41, kWorkDirectory = 256, kExitHook = 926;

  std::string signature() const { return Text(kSignature, 8); }
  void set_signature(std::string_view s) const { SetText(kSignature, 8, s); }
  std::string version() const { return Text(kVersion, 8); }
  void set_version(std::string_view s) const { SetText(kVersion, 8, s); }
  uint8_t versionChar() const { return U8(kVersionChar); }
  void set_versionChar(uint8_t c) const { SetU8(kVersionChar, c); }
  uint8_t hiRes() const { return U8(kHiRes); }
  void set_hiRes(uint8_t v) const { SetU8(kHiRes, v); }
  uint16_t textMode() const { return U16(kTextMode); }
  void set_textMode(uint16_t v) const { SetU16(kTextMode, v); }
  // The tags are texts of up to 8 bytes: each lies 9 bytes before the next.
  std::string prmTag() const { return Text(kPrmTag, 8); }
  void set_prmTag(std::string_view s) const { SetText(kPrmTag, 8, s); }
  std::string dpmTag() const { return Text(kDpmTag, 8); }
  void set_dpmTag(std::string_view s) const { SetText(kDpmTag, 8, s); }
  std::string workDirectory() const { return Text(kWorkDirectory, 79); }
  void set_workDirectory(std::string_view s) const { SetText(kWorkDirectory, 79, s); }
  pc98::FarPtr exitHook() const { return Pointer(kExitHook); }
  void set_exitHook(pc98::FarPtr p) const { SetPointer(kExitHook, p); }
};

// The three parts of the signature every add-in expects.
inline constexpr std::string_view kExpectedSignature = " Kurvex ";
inline constexpr std::string_view kExpectedVersion = "ver. 5.3";
inline constexpr char kExpectedVersionChar = '1';

// What the handshake compares: the three parts one after the other, each
// as long as its own length says.
inline std::string HandshakeText(std::string_view signature, std::string_view version, char versionChar) {
  return std::string(signature) + std::string(version) + versionChar;
}
inline std::string HandshakeText(const HostInfoView& info) {
  return HandshakeText(info.signature(), info.version(), static_cast<char>(info.versionChar()));
}
inline std::string ExpectedHandshakeText() {
  return HandshakeText(kExpectedSignature, kExpectedVersion, kExpectedVersionChar);
}

}  // namespace addinrt

#endif  // ADDINRT_HOST_INFO_H_
