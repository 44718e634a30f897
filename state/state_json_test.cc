#include "state/state_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "state/host_segment.h"
#include "util/shift_jis.h"

namespace state {
namespace {

constexpr uint16_t kSeg = 0x2000;

class StateJsonTest : public ::testing::Test {
 protected:
  StateJsonTest() : segment_(memory_, kSeg) { segment_.FillDefaults(); }
  std::string Set(const std::string& a) { return SetStateField(memory_, kSeg, a).message(); }

  pc98::Memory memory_;
  HostSegment segment_;
};

// Calls `leaf` with the path and layout of every value the dump prints.
void ForEachLeaf(const std::function<void(const std::string&, const Field&)>& leaf) {
  std::function<void(const std::string&, std::span<const Field>)> walk = [&](const std::string& prefix,
                                                                             std::span<const Field> fields) {
    for (const Field& f : fields) {
      std::string name = prefix.empty() ? std::string(f.name) : prefix + "." + std::string(f.name);
      int n = f.count == 0 ? 1 : f.count;
      for (int k = 0; k < n; ++k) {
        std::string path = f.count == 0 ? name : name + "[" + std::to_string(k) + "]";
        if (f.type == FieldType::kRecord) {
          walk(path, f.record->fields);
        } else {
          leaf(path, f);
        }
      }
    }
  };
  for (const TableLayout& t : StateTables()) {
    if (t.form == TableForm::kObject) {
      walk(std::string(t.key), t.fields);
    } else {
      walk("", t.fields);  // the table is its one field and bears its name
    }
  }
}

TEST(StateLayoutTest, FieldsStayInsideTheirTablesAndDoNotOverlap) {
  for (const TableLayout& t : StateTables()) {
    std::vector<int> owner(t.size, -1);
    std::function<void(std::span<const Field>, int, int)> walk = [&](std::span<const Field> fields, int base,
                                                                     int limit) {
      for (const Field& f : fields) {
        int n = f.count == 0 ? 1 : f.count;
        for (int k = 0; k < n; ++k) {
          int at = base + f.offset + k * f.stride;
          ASSERT_LE(at + FieldSize(f), limit) << t.key << "." << f.name << "[" << k << "]";
          if (f.type == FieldType::kRecord) {
            walk(f.record->fields, at, at + f.record->size);
            continue;
          }
          for (int i = at; i < at + FieldSize(f); ++i) {
            // userFunction is fitFunctions[0] under its own name.
            bool alias = t.key == "fitResult" && f.name == "fitFunctions" && k == 0;
            ASSERT_TRUE(owner[i] == -1 || alias) << t.key << "." << f.name << " at " << i;
            owner[i] = at;
          }
        }
      }
    };
    walk(t.fields, 0, t.size);
    // A table shown bare has no place for unnamed bytes.
    if (t.form != TableForm::kObject) {
      EXPECT_TRUE(UnnamedRuns(t).empty()) << t.key;
    }
  }
}

TEST(StateLayoutTest, UnnamedRunsAreTheGapsBetweenFields) {
  using Runs = std::vector<std::pair<uint16_t, uint16_t>>;
  EXPECT_EQ(UnnamedRuns(*FindTable("hostInfo")), (Runs{{19, 1}, {23, 9}, {50, 206}, {336, 590}}));
  EXPECT_EQ(UnnamedRuns(*FindTable("fitResult")), (Runs{{132, 4}, {144, 8}, {2269, 1}}));
  EXPECT_EQ(UnnamedRuns(*FindTable("hostTable14")), (Runs{{357, 1}}));
  EXPECT_TRUE(UnnamedRuns(*FindTable("dataFileTable")).empty());
}

TEST_F(StateJsonTest, EveryPrintedPathCanBeSet) {
  int leaves = 0;
  ForEachLeaf([&](const std::string& path, const Field& f) {
    ++leaves;
    std::string value;
    switch (f.type) {
      case FieldType::kText: value = "x"; break;
      case FieldType::kChar: value = "2"; break;
      case FieldType::kFarPtr: value = "1234:5678"; break;
      default: value = "1"; break;
    }
    // What the add-ins' handshake compares cannot be changed.
    const bool handshake = path == "hostInfo.signature" || path == "hostInfo.version" || path == "hostInfo.versionChar";
    const std::string why = Set(path + "=" + value);
    if (handshake) {
      EXPECT_NE(why.find(": the state would no longer load: "), std::string::npos) << path << ": " << why;
    } else {
      EXPECT_EQ(why, "") << path;
    }
  });
  EXPECT_GT(leaves, 1000);
  EXPECT_EQ(Set("hostInfo.signature= Kurvex "), "") << "its own value again";
}

TEST_F(StateJsonTest, SetWritesThroughTheTablesViews) {
  EXPECT_EQ(Set("fitResult.fitKind=0"), "");
  EXPECT_EQ(Set("fitResult.coefficients[1]=-2.5"), "");
  EXPECT_EQ(Set("legendStringTable[3].stringText=Y=あ"), "");
  EXPECT_EQ(Set("dataFileTable.entries[21].entryFinalLine=-2147483648"), "");
  EXPECT_EQ(Set("colorTable.error.frame=0x0204"), "");
  segment_.hostInfo().set_versionChar('2');  // a state kxhost refuses, until it is set right
  EXPECT_EQ(Set("hostInfo.versionChar=1"), "");
  EXPECT_EQ(Set("hostServiceSlot=00A0:0100"), "");
  EXPECT_EQ(Set("axisTable[2].texts[11]=abcd"), "");
  EXPECT_EQ(Set("fitResult.correlation=NaN"), "");
  EXPECT_EQ(Set("hostInfo.unnamed.0x0013=ff"), "");
  EXPECT_EQ(Set("fitResult.userFunction=%00*X"), "");

  EXPECT_EQ(segment_.fitResult().fitKind(), 0);
  EXPECT_EQ(segment_.fitResult().coefficient(1), -2.5);
  EXPECT_EQ(segment_.legendStringTable().entry(3).stringText(), util::Utf8ToCp932("Y=あ"));
  EXPECT_EQ(segment_.dataFileTable().entry(21).entryFinalLine(), INT32_MIN);
  EXPECT_EQ(segment_.colorTable().set(addinrt::color_offset::kError)[0], 0x0204);
  EXPECT_EQ(segment_.hostInfo().versionChar(), '1');
  EXPECT_EQ(segment_.serviceSlot(), (pc98::FarPtr{0x00A0, 0x0100}));
  EXPECT_EQ(segment_.axisTable().record(2).text(11), "abcd");
  EXPECT_TRUE(std::isnan(segment_.fitResult().correlation()));
  EXPECT_EQ(segment_.hostInfo().U8(19), 0xFF);
  EXPECT_EQ(segment_.fitResult().fitFunction(0), "%00*X");

  std::string text = DumpStateJson(memory_, kSeg);
  for (const char* shown :
       {"\"fitKind\": 0", "\"stringText\": \"Y=あ\"", "\"hostServiceSlot\": \"00A0:0100\"", "\"correlation\": \"NaN\"",
        "\"0x0013\": \"ff\"", "\"entryFinalLine\": -2147483648", "\"versionChar\": \"1\""}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // Whole reals print as integers, others in their shortest exact form.
  const nlohmann::json json = nlohmann::json::parse(text);
  const nlohmann::json& coefficients = json["fitResult"]["coefficients"];
  EXPECT_TRUE(coefficients[0].is_number_integer());
  EXPECT_EQ(coefficients[0].dump(), "0");
  EXPECT_EQ(coefficients[1].dump(), "-2.5");
}

TEST_F(StateJsonTest, DumpKeepsTheTablesOrderAndReadsBackEveryReal) {
  for (double v : {0.1, -1e-300, 1e300, 123456789.25, 9007199254740993.0, -0.0}) {
    segment_.fitResult().set_coefficient(0, v);
    const nlohmann::json json = nlohmann::json::parse(DumpStateJson(memory_, kSeg));
    const double back = json["fitResult"]["coefficients"][0].get<double>();
    EXPECT_EQ(back, v) << v;
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
  }
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(DumpStateJson(memory_, kSeg));
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  const std::vector<std::string> expected = {"hostInfo",      "hostServiceSlot", "keyTable",    "colorTable",
                                             "dataFileTable", "fitResult",       "axisTable",   "legendStringTable",
                                             "hostBlock2",    "hostTable8",      "hostTable9",  "hostTable10",
                                             "hostTable11",   "hostTable12",     "hostTable14", "hostTable15"};
  EXPECT_EQ(keys, expected);
}

TEST_F(StateJsonTest, DumpEscapesEveryControlCharacterAndKeepsItsValue) {
  segment_.legendStringTable().entry(1).set_stringText(
      "a\x7F"
      "b\x1B"
      "c");
  const std::string dump = DumpStateJson(memory_, kSeg);
  EXPECT_EQ(dump.find('\x7F'), std::string::npos);
  EXPECT_EQ(dump.find('\x1B'), std::string::npos);
  EXPECT_NE(dump.find("a\\u007fb\\u001bc"), std::string::npos);
  const nlohmann::json json = nlohmann::json::parse(dump);
  EXPECT_EQ(json["legendStringTable"][1]["stringText"],
            "a\x7F"
            "b\x1B"
            "c");
}

TEST_F(StateJsonTest, ValuesThatDoNotFitAreRefusedNamingTheField) {
  std::vector<uint8_t> before = segment_.Image();
  const char* refused[] = {
      "fitResult.fitText160=abcde",   // 5 bytes into 4
      "fitResult.fitText160=あいう",  // 6 Shift-JIS bytes into 4
      "dataFileTable.count=32768",
      "dataFileTable.count=-32769",
      "dataFileTable.count=1.5",
      "keyTable.moveUp=256",
      "keyTable.moveUp=-1",
      "colorTable.menuA.frame=65536",
      "dataFileTable.entries[1].entrySkipLines=2147483648",
      "fitResult.coefficients[16]=1",
      "fitResult.coefficients=1",
      "fitResult.fitKind[0]=1",
      "fitResult.correlation=abc",
      "fitResult.nothing=1",
      "colorTable.menuA=1",
      "nothing.fitKind=1",
      "legendStringTable.stringText=x",
      "legendStringTable[21].stringText=x",
      "hostInfo.versionChar=12",
      "hostInfo.versionChar=2",
      "hostInfo.signature=EVIL",
      "hostInfo.version=ver. 5.2",
      "hostInfo.exitHook=12345:0",
      "hostInfo.exitHook=12:zz",
      "hostInfo.unnamed.0x0013=ffff",
      "hostInfo.unnamed.0x0014=00",
      "hostInfo.workDirectory=€",
      "fitResult.fitKind",
      "fitResult..fitKind=1",
  };
  for (const char* a : refused) {
    std::string why = Set(a);
    EXPECT_NE(why, "") << a;
    std::string path(a, std::string_view(a).find('=') == std::string_view::npos ? std::string_view(a).size()
                                                                                : std::string_view(a).find('='));
    EXPECT_EQ(why.rfind(path, 0), 0u) << a << " -> " << why;
  }
  EXPECT_EQ(segment_.Image(), before);
}

TEST_F(StateJsonTest, DumpShowsTheDefaults) {
  std::string json = DumpStateJson(memory_, kSeg);
  for (const char* shown : {"\"signature\": \" Kurvex \"", "\"version\": \"ver. 5.3\"", "\"versionChar\": \"1\"",
                            "\"prmTag\": \"PRM file\"", "\"dpmTag\": \"DPM file\"", "\"fitKind\": -1", "\"count\": 0",
                            "\"entryFinalLine\": -1", "\"closeWindow\": 27", "\"axisReal0\": -1",
                            "\"legendStringTable\": [", "\"hostTable15\": {"}) {
    EXPECT_NE(json.find(shown), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace state
