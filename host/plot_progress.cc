#include "host/plot_progress.h"

#include <algorithm>

#include "addinrt/key_translation.h"
#include "addinrt/sjis_text.h"
#include "util/shift_jis.h"

namespace host {

namespace {
constexpr int kBarCells = 20;
}  // namespace

std::string ProgressStatusText(const std::string& label, double fraction, int width) {
  const int percent = graph::PercentOf(fraction);
  const int filled = percent * kBarCells / 100;
  std::string text = label + " [" + std::string(filled, '#') + std::string(kBarCells - filled, '.') + "] " +
                     std::to_string(percent) + "%  " + util::Utf8ToCp932("Esc stops  Escで中止");
  if (width >= 0 && static_cast<int>(text.size()) > width) text.resize(static_cast<size_t>(width));
  return text;
}

StatusLineProgress::StatusLineProgress(pc98::Machine& machine, const addinrt::KeyCodes& keys, std::string label,
                                       Show show, int width)
    : machine_(machine), keys_(keys), label_(std::move(label)), show_(std::move(show)), width_(width) {}

bool StatusLineProgress::Report(double fraction) {
  if (stopped_) return false;
  show_(ProgressStatusText(label_, fraction, width_));
  // No wait: the terminal paints what changed and hands over what came.
  machine_.clock().Wait(0);
  if (pc98::InputSource* input = machine_.inputSource(); input != nullptr && input->TakeInterrupt()) {
    interrupted_ = stopped_ = true;
  }
  pc98::Keyboard& keyboard = machine_.keyboard();
  while (!keyboard.empty()) {
    uint16_t key = keyboard.ReadByte();
    if (key == 0 && !keyboard.empty()) key = static_cast<uint16_t>(keyboard.ReadByte() << 8);
    if (addinrt::TranslateKey(key, keys_).ch == keys_[addinrt::kCloseWindow]) stopped_ = true;
  }
  return !stopped_;
}

void StatusLineProgress::Finish() {}

}  // namespace host
