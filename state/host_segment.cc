#include "state/host_segment.h"

#include <array>

namespace state {
namespace {

using addinrt::ColorSet;
namespace co = addinrt::color_offset;

// The "Default  " scheme: 17 single words, then the 13 sets in table order.
constexpr std::array<uint16_t, 17> kDefaultWords{0x020F, 0,      0x0302, 0x0303, 0x0304, 0x0305, 0x030E, 0x0002, 0x000E,
                                                 0x0005, 0x020F, 7,      7,      3,      6,      3,      6};

struct DefaultSet {
  int offset;
  ColorSet set;
};
constexpr DefaultSet kDefaultSets[] = {
    {co::kMainMenu, {{0x0000, 0x0000, 0x0000, 0x0203, 0x020E, 0x0000, 0x0000, 0x020E, 0}}},
    {co::kMenuA, {{0x000F, 0x020E, 0x0000, 0x000F, 0x020F, 0x0001, 0x0201, 0x0003, 0}}},
    {co::kMenuB, {{0x000F, 0x020F, 0x0000, 0x000F, 0x0203, 0x0001, 0x0203, 0x0003, 0}}},
    {co::kLegendMenu, {{0x000F, 0x020F, 0x0000, 0x000F, 0x020E, 0x0001, 0x0203, 0x0003, 0}}},
    {co::kSettingA, {{0x020F, 0x020E, 0x020F, 0x020F, 0x0203, 0x0203, 0x0202, 0x0203, 0}}},
    {co::kSettingB, {{0x020F, 0x0203, 0x020F, 0x020F, 0x020E, 0x020E, 0x0202, 0x020E, 0}}},
    {co::kDirectory, {{0x020F, 0x0203, 0x020F, 0x020F, 0x020E, 0x0000, 0x0000, 0x0000, 0}}},
    {co::kInput, {{0x020F, 0x020F, 0x0000, 0x020F, 0x0000, 0x020E, 0x0000, 0x0000, 0}}},
    {co::kVerifyYesNo, {{0x020F, 0x020F, 0x020F, 0x020E, 0x0000, 0x020F, 0x0000, 0x0000, 0}}},
    {co::kVerify, {{0x020F, 0x020F, 0x020F, 0x0203, 0x0000, 0x020F, 0x0000, 0x0000, 0}}},
    {co::kFileSelect, {{0x0005, 0x0205, 0x020E, 0x0202, 0x020F, 0x020F, 0x020E, 0x0000, 0}}},
    {co::kFileWindow, {{0x0003, 0x0003, 0x0005, 0x0001, 0x020E, 0x0202, 0x0204, 0x0305, 0}}},
    {co::kError, {{0x0204, 0x0204, 0x0000, 0x0204, 0x0000, 0x0204, 0x0000, 0x0000, 0}}},
};

// The legend-string template: the attribute words a new text starts with.
// Their meaning is the host's own (size, direction, colour).
constexpr int16_t kLegendWord0 = 1, kLegendWord2 = 0, kLegendWord4 = 7;

}  // namespace

pc98::FarPtr HostSegment::serviceSlot() const { return memory_.Pointer(At(addinrt::HostPointer::kHostServiceSlot)); }

void HostSegment::set_serviceSlot(pc98::FarPtr entry) const {
  memory_.SetPointer(At(addinrt::HostPointer::kHostServiceSlot), entry);
}

void FillDefaultColors(const addinrt::ColorTableView& table) {
  for (size_t i = 0; i < kDefaultWords.size(); ++i) {
    table.set_word(static_cast<int>(2 * i), kDefaultWords[i]);
  }
  for (const DefaultSet& s : kDefaultSets) table.set_set(s.offset, s.set);
}

void HostSegment::FillDefaults() const {
  memory_.Fill({seg_, 0}, kBytes, 0);

  addinrt::HostInfoView info = hostInfo();
  info.set_signature(addinrt::kExpectedSignature);
  info.set_version(addinrt::kExpectedVersion);
  info.set_versionChar(static_cast<uint8_t>(addinrt::kExpectedVersionChar));
  info.set_prmTag(kHostPrmTag);
  info.set_dpmTag(kHostDpmTag);

  keyTable().set_codes(addinrt::kBuiltInKeys);
  FillDefaultColors(colorTable());

  // Entry 0 is the template of every new data file: columns 1 and 2 as a
  // straight line, every line to the end.
  addinrt::DataFileTableView files = dataFileTable();
  files.set_count(0);
  addinrt::DataFileEntryView tmpl = files.entry(0);
  tmpl.set_xColumn(1);
  tmpl.set_yColumn(2);
  tmpl.set_plotType(0);
  tmpl.set_entryStepLines(1);
  tmpl.set_entrySkipLines(0);
  tmpl.set_entryFinalLine(-1);
  // The unused entries read as the template does: a 5.0 parameter file
  // fills an entry without its final line, which would else be 0 (no
  // line read at all).
  for (int k = 1; k <= addinrt::DataFileTableView::kMaxFiles; ++k) {
    addinrt::DataFileEntryView e = files.entry(k);
    e.set_entryStepLines(1);
    e.set_entryFinalLine(-1);
  }

  fitResult().set_fitKind(-1);

  addinrt::LegendStringView legend = legendStringTable().entry(0);
  legend.set_stringWord0(kLegendWord0);
  legend.set_stringWord2(kLegendWord2);
  legend.set_stringWord4(kLegendWord4);

  // Plain linear axes with automatic scales (what a scale clear sets).
  for (int k = 0; k < addinrt::AxisTableView::kRecords; ++k) {
    addinrt::AxisRecordView axis = axisTable().record(k);
    axis.set_axisReal0(-1.0);
    axis.set_axisReal8(1.0);
    axis.set_axisReal16(1.0);
    axis.set_axisLog(0);
  }
}

void HostSegment::SetRunFields(const RunFields& run) const {
  addinrt::HostInfoView info = hostInfo();
  info.set_hiRes(run.hiRes ? 1 : 0);
  info.set_textMode(HostTextMode(run.hiRes));
  info.set_workDirectory(run.workDirectory);
  info.set_exitHook(run.exitProcedure);
  set_serviceSlot(run.serviceEntry);
}

void HostSegment::LoadImage(std::span<const uint8_t> image) const {
  memory_.Write({seg_, 0}, image.data(), image.size() < kBytes ? image.size() : kBytes);
}

std::vector<uint8_t> HostSegment::Image() const {
  std::vector<uint8_t> bytes(kBytes);
  memory_.Read({seg_, 0}, bytes.data(), kBytes);
  return bytes;
}

uint16_t HostTextMode(bool hiRes) { return hiRes ? 3 : 2; }

}  // namespace state
