#include "state/state_layout.h"

#include "addinrt/axis_table.h"
#include "addinrt/color_table.h"
#include "addinrt/data_file_table.h"
#include "addinrt/fit_result.h"
#include "addinrt/host_info.h"
#include "addinrt/key_table.h"
#include "addinrt/legend_string_table.h"
#include "addinrt/settings_tables.h"

namespace state {
namespace {

using T = FieldType;
using HP = addinrt::HostPointer;

constexpr Field Text(std::string_view name, uint16_t offset, uint16_t capacity, uint16_t count = 0,
                     uint16_t stride = 0) {
  return {name, T::kText, offset, capacity, count, stride, nullptr};
}
constexpr Field Value(std::string_view name, FieldType type, uint16_t offset, uint16_t count = 0, uint16_t stride = 0) {
  return {name, type, offset, 0, count, stride, nullptr};
}
constexpr Field Records(std::string_view name, const RecordLayout& r, uint16_t offset, uint16_t count) {
  return {name, T::kRecord, offset, 0, count, r.size, &r};
}

// ---- HostInfo, HostServiceSlot, KeyTable -----------------------------------

using Info = addinrt::HostInfoView;
constexpr Field kHostInfo[] = {
    Text("signature", Info::kSignature, 8),
    Text("version", Info::kVersion, 8),
    Value("versionChar", T::kChar, Info::kVersionChar),
    Value("hiRes", T::kU8, Info::kHiRes),
    Value("textMode", T::kU16, Info::kTextMode),
    Text("prmTag", Info::kPrmTag, 8),
    Text("dpmTag", Info::kDpmTag, 8),
    Text("workDirectory", Info::kWorkDirectory, 79),
    Value("exitHook", T::kFarPtr, Info::kExitHook),
};

constexpr Field kServiceSlot[] = {Value("hostServiceSlot", T::kFarPtr, 0)};

constexpr Field kKeyTable[] = {
    Value("closeWindow", T::kU8, addinrt::kCloseWindow),     Value("backSpace", T::kU8, addinrt::kBackSpace),
    Value("selectMenu", T::kU8, addinrt::kSelectMenu),       Value("moveUp", T::kU8, addinrt::kMoveUp),
    Value("moveDown", T::kU8, addinrt::kMoveDown),           Value("moveLeft", T::kU8, addinrt::kMoveLeft),
    Value("moveRight", T::kU8, addinrt::kMoveRight),         Value("homePosition", T::kU8, addinrt::kHomePosition),
    Value("finalPosition", T::kU8, addinrt::kFinalPosition), Value("rollUp", T::kU8, addinrt::kRollUp),
    Value("rollDown", T::kU8, addinrt::kRollDown),           Value("delete", T::kU8, addinrt::kDelete),
};

// ---- ColorTable ---------------------------------------------------------------

using CS = addinrt::ColorSet;
constexpr Field kColorSetFields[] = {
    Value("frame", T::kU16, 2 * CS::kFrame),           Value("upperTitle", T::kU16, 2 * CS::kUpperTitle),
    Value("lowerTitle", T::kU16, 2 * CS::kLowerTitle), Value("backGround", T::kU16, 2 * CS::kBackGround),
    Value("selectBar", T::kU16, 2 * CS::kSelectBar),   Value("markedEntry", T::kU16, 2 * CS::kMarkedEntry),
    Value("markedBar", T::kU16, 2 * CS::kMarkedBar),   Value("firstLetter", T::kU16, 2 * CS::kFirstLetter),
    Value("shadow", T::kU16, 2 * CS::kShadow),
};
constexpr RecordLayout kColorSet{18, kColorSetFields};

namespace co = addinrt::color_offset;
constexpr Field kColorTable[] = {
    Value("messageFrame", T::kU16, 0),
    Value("messageShadow", T::kU16, 2),
    Value("settingMessage", T::kU16, 4),
    Value("drawingMessage", T::kU16, 6),
    Value("plottingMessage", T::kU16, 8),
    Value("legendMessage", T::kU16, 10),
    Value("mergingMessage", T::kU16, 12),
    Value("parameterColumn", T::kU16, 14),
    Value("commentColumn", T::kU16, 16),
    Value("scaleColumn", T::kU16, 18),
    Value("maskSwitchColumn", T::kU16, 20),
    Value("graphicsColor22", T::kU16, 22),
    Value("gauge1", T::kU16, 24),
    Value("gauge2", T::kU16, 26),
    Value("arrow", T::kU16, 28),
    Value("line1", T::kU16, 30),
    Value("line2", T::kU16, 32),
    Records("mainMenu", kColorSet, co::kMainMenu, 0),
    Records("menuA", kColorSet, co::kMenuA, 0),
    Records("menuB", kColorSet, co::kMenuB, 0),
    Records("legendMenu", kColorSet, co::kLegendMenu, 0),
    Records("settingA", kColorSet, co::kSettingA, 0),
    Records("settingB", kColorSet, co::kSettingB, 0),
    Records("directory", kColorSet, co::kDirectory, 0),
    Records("input", kColorSet, co::kInput, 0),
    Records("verifyYesNo", kColorSet, co::kVerifyYesNo, 0),
    Records("verify", kColorSet, co::kVerify, 0),
    Records("fileSelect", kColorSet, co::kFileSelect, 0),
    Records("fileWindow", kColorSet, co::kFileWindow, 0),
    Records("error", kColorSet, co::kError, 0),
};

// ---- DataFileTable --------------------------------------------------------------

using DF = addinrt::DataFileEntryView;
constexpr Field kDataFileEntryFields[] = {
    Text("path", DF::kPath, 79),
    Value("xColumn", T::kI16, DF::kXColumn),
    Value("yColumn", T::kI16, DF::kYColumn),
    Value("xAxis", T::kI16, DF::kXAxis),
    Value("yAxis", T::kI16, DF::kYAxis),
    Value("plotType", T::kI16, DF::kPlotType),
    Value("entryWord90", T::kI16, DF::kWord90),
    Value("entryWord92", T::kI16, DF::kWord92),
    Value("entryWord94", T::kI16, DF::kWord94),
    Value("entryWord96", T::kI16, DF::kWord96),
    Value("entryWord98", T::kI16, DF::kWord98),
    Value("entryStepLines", T::kI16, DF::kStepLines),
    Value("entryWord102", T::kI16, DF::kWord102),
    Value("entryWord104", T::kI16, DF::kWord104),
    Value("entryLong106", T::kI32, DF::kLong106),
    Value("entrySkipLines", T::kI32, DF::kSkipLines),
    Value("entryFinalLine", T::kI32, DF::kFinalLine),
    Text("legend", DF::kLegend, 29),
    Value("entryByte148", T::kU8, DF::kByte148),
    Value("entryWord149", T::kI16, DF::kWord149),
    Value("entryReal151", T::kReal, DF::kReal151),
    Value("entryReal159", T::kReal, DF::kReal159),
    Text("xExpression", DF::kXExpression, 255),
    Text("yExpression", DF::kYExpression, 255),
};
constexpr RecordLayout kDataFileEntry{DF::kSize, kDataFileEntryFields};

constexpr Field kDataFileTable[] = {
    Value("count", T::kI16, 0),
    Records("entries", kDataFileEntry, 2, addinrt::DataFileTableView::kEntries),
};

// ---- FitResult ------------------------------------------------------------------

using FR = addinrt::FitResultView;
constexpr Field kFitResult[] = {
    Value("fitKind", T::kI16, FR::kFitKind),
    Value("coefficientCount", T::kI16, FR::kCoefficientCount),
    Value("coefficients", T::kReal, FR::kCoefficients, FR::kMaxCoefficients, 8),
    Value("correlation", T::kReal, FR::kCorrelation),
    Value("fitReal152", T::kReal, FR::kFitReal152),
    Text("fitText160", FR::kFitText160, 4),
    Value("fitParameters", T::kReal, FR::kFitParameters, 7, 8),
    // userFunction is fitFunctions[0]; both names are shown.
    Text("userFunction", FR::kFitFunctions, 255),
    Text("fitFunctions", FR::kFitFunctions, 255, FR::kFunctionCount, 256),
};

// ---- AxisTable ------------------------------------------------------------------

using AR = addinrt::AxisRecordView;
constexpr Field kAxisRecordFields[] = {
    Value("axisReal0", T::kReal, AR::kReal0),
    Value("axisReal8", T::kReal, AR::kReal8),
    Value("axisReal16", T::kReal, AR::kReal16),
    Value("axisByte24", T::kU8, AR::kByte24),
    Value("axisByte25", T::kU8, AR::kByte25),
    Value("axisByte26", T::kU8, AR::kByte26),
    Value("axisLog", T::kI16, AR::kLog),
    Text("texts", AR::kTexts, 4, 12, 5),
    Value("values89", T::kI16, AR::kValues89, 7, 2),
    Value("values103", T::kI16, AR::kValues103, 5, 2),
    Value("values113", T::kI16, AR::kValues113, 5, 2),
    Value("values123", T::kI16, AR::kValues123, 5, 2),
    Value("values133", T::kI16, AR::kValues133, 3, 2),
};
constexpr RecordLayout kAxisRecord{AR::kSize, kAxisRecordFields};
constexpr Field kAxisTable[] = {Records("axisTable", kAxisRecord, 0, addinrt::AxisTableView::kRecords)};

// ---- LegendStringTable ---------------------------------------------------------

using LS = addinrt::LegendStringView;
constexpr Field kLegendStringFields[] = {
    Value("stringWord0", T::kI16, LS::kWord0),
    Value("stringWord2", T::kI16, LS::kWord2),
    Value("stringWord4", T::kI16, LS::kWord4),
    Text("stringText", LS::kText, 255),
};
constexpr RecordLayout kLegendString{LS::kSize, kLegendStringFields};
constexpr Field kLegendStringTable[] = {
    Records("legendStringTable", kLegendString, 0, addinrt::LegendStringTableView::kEntries)};

// ---- The settings tables that only the parameter-file loader writes ------------

namespace st = addinrt::settings;
constexpr Field kHostBlock2[] = {
    Value("words", T::kI16, st::kBlock2Words, 8, 2), Text("texts4", st::kBlock2Texts4, 4, 4, 5),
    Text("textsA", st::kBlock2TextsA, 20, 7, 21),    Text("textsB", st::kBlock2TextsB, 20, 7, 21),
    Text("text331", st::kBlock2Text331, 255),        Text("text587", st::kBlock2Text587, 255),
};

constexpr Field kTable8RecordFields[] = {
    Value("word0", T::kI16, 0),
    Value("long2", T::kI32, 2),
    Value("real6", T::kReal, 6),
    Value("real14", T::kReal, 14),
};
constexpr RecordLayout kTable8Record{st::kTable8Record, kTable8RecordFields};
constexpr Field kHostTable8[] = {
    Value("count", T::kI16, 0),
    Records("records", kTable8Record, 2, 21),
};

constexpr Field kTable9RecordFields[] = {
    Value("word0", T::kI16, 0),    Value("real2", T::kReal, 2),   Value("real10", T::kReal, 10),
    Value("real18", T::kReal, 18), Value("real26", T::kReal, 26),
};
constexpr RecordLayout kTable9Record{st::kTable9Record, kTable9RecordFields};
constexpr Field kHostTable9[] = {
    Value("count", T::kI16, 0),
    Records("records", kTable9Record, 2, 21),
};

constexpr Field kTable11RecordFields[] = {
    Text("text0", 0, 79),
    Value("word80", T::kI16, 80),
    Value("word82", T::kI16, 82),
    Value("word84", T::kI16, 84),
};
constexpr RecordLayout kTable11Record{st::kTable11Record, kTable11RecordFields};
constexpr Field kHostTable11[] = {Records("records", kTable11Record, 0, 11)};

constexpr Field kTable12RecordFields[] = {
    Value("word0", T::kI16, 0),
    Value("word2", T::kI16, 2),
    Text("text4", 4, 255),
};
constexpr RecordLayout kTable12Record{st::kTable12Record, kTable12RecordFields};
constexpr Field kHostTable12[] = {Records("records", kTable12Record, 0, 6)};

constexpr Field kTable14RecordFields[] = {
    Value("words", T::kI16, 0, 8, 2),
    Value("byte16", T::kU8, 16),
};
constexpr RecordLayout kTable14Record{st::kTable14Record, kTable14RecordFields};
constexpr Field kHostTable14[] = {Records("records", kTable14Record, 0, 21)};

constexpr Field kTable15RecordFields[] = {Value("words", T::kI16, 0, 27, 2)};
constexpr RecordLayout kTable15Record{st::kTable15Record, kTable15RecordFields};
constexpr Field kHostTable15[] = {Records("records", kTable15Record, 0, 21)};

uint16_t Size(HP p) { return addinrt::kHostPointers[static_cast<int>(p)].size; }

const TableLayout kTables[] = {
    {"hostInfo", HP::kHostInfo, Size(HP::kHostInfo), TableForm::kObject, kHostInfo},
    {"hostServiceSlot", HP::kHostServiceSlot, Size(HP::kHostServiceSlot), TableForm::kValue, kServiceSlot},
    {"keyTable", HP::kKeyTable, Size(HP::kKeyTable), TableForm::kObject, kKeyTable},
    {"colorTable", HP::kColorTable, Size(HP::kColorTable), TableForm::kObject, kColorTable},
    {"dataFileTable", HP::kDataFileTable, Size(HP::kDataFileTable), TableForm::kObject, kDataFileTable},
    {"fitResult", HP::kFitResult, Size(HP::kFitResult), TableForm::kObject, kFitResult},
    {"axisTable", HP::kAxisTable, Size(HP::kAxisTable), TableForm::kArray, kAxisTable},
    {"legendStringTable", HP::kLegendStringTable, Size(HP::kLegendStringTable), TableForm::kArray, kLegendStringTable},
    {"hostBlock2", HP::kHostBlock2, Size(HP::kHostBlock2), TableForm::kObject, kHostBlock2},
    {"hostTable8", HP::kHostTable8, Size(HP::kHostTable8), TableForm::kObject, kHostTable8},
    {"hostTable9", HP::kHostTable9, Size(HP::kHostTable9), TableForm::kObject, kHostTable9},
    {"hostTable10", HP::kHostTable10, Size(HP::kHostTable10), TableForm::kObject, kHostTable8},
    {"hostTable11", HP::kHostTable11, Size(HP::kHostTable11), TableForm::kObject, kHostTable11},
    {"hostTable12", HP::kHostTable12, Size(HP::kHostTable12), TableForm::kObject, kHostTable12},
    {"hostTable14", HP::kHostTable14, Size(HP::kHostTable14), TableForm::kObject, kHostTable14},
    {"hostTable15", HP::kHostTable15, Size(HP::kHostTable15), TableForm::kObject, kHostTable15},
};

}  // namespace

uint16_t FieldSize(const Field& f) {
  switch (f.type) {
    case T::kU8:
    case T::kChar: return 1;
    case T::kI16:
    case T::kU16: return 2;
    case T::kI32:
    case T::kFarPtr: return 4;
    case T::kReal: return 8;
    case T::kText: return static_cast<uint16_t>(f.capacity + 1);
    case T::kRecord: return f.record->size;
  }
  return 0;
}

std::span<const TableLayout> StateTables() { return kTables; }

const TableLayout* FindTable(std::string_view key) {
  for (const TableLayout& t : kTables) {
    if (t.key == key) return &t;
  }
  return nullptr;
}

}  // namespace state
