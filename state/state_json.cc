#include "state/state_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "addinrt/memory_view.h"
#include "pc98/sjis.h"
#include "state/state_file.h"
#include "util/number_syntax.h"
#include "util/shift_jis.h"

namespace state {
namespace {

using T = FieldType;

// ---- Coverage -------------------------------------------------------------------

void Mark(std::vector<bool>& covered, const Field& f, size_t base) {
  int n = f.count == 0 ? 1 : f.count;
  for (int k = 0; k < n; ++k) {
    size_t at = base + f.offset + static_cast<size_t>(k) * f.stride;
    if (f.type == T::kRecord) {
      for (const Field& sub : f.record->fields) Mark(covered, sub, at);
    } else {
      for (size_t i = 0; i < FieldSize(f) && at + i < covered.size(); ++i) covered[at + i] = true;
    }
  }
}

std::string HexOffset(uint16_t off) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%04x", off);
  return buf;
}

// ---- Dump -------------------------------------------------------------------------

using Runs = std::vector<std::pair<uint16_t, uint16_t>>;

// The runs follow from the layout alone: worked out once a table, not for
// every dump.
const Runs& KeptRuns(const TableLayout& table) {
  static const std::map<const TableLayout*, Runs> kept = [] {
    std::map<const TableLayout*, Runs> runs;
    for (const TableLayout& t : StateTables()) runs[&t] = UnnamedRuns(t);
    return runs;
  }();
  return kept.at(&table);
}

using Json = nlohmann::ordered_json;

// Reals as JSON numbers: a whole value an integer can hold exactly prints
// as that integer ("0", "-1"), as the dump always showed them; JSON has no
// NaN or infinities, so they are strings.
// An object of `n` members. Its members sit in a vector of pairs whose
// keys are const, so every growth would copy them all.
Json ObjectOf(size_t n) {
  Json obj = Json::object();
  obj.get_ref<Json::object_t&>().reserve(n);
  return obj;
}

Json RealValue(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  const bool negativeZero = v == 0 && std::signbit(v);
  if (v == std::trunc(v) && std::fabs(v) <= kExactIntegers && !negativeZero) {
    return static_cast<int64_t>(v);
  }
  return v;
}

class Dumper {
 public:
  Dumper(pc98::Memory& memory, uint16_t seg) : memory_(memory), seg_(seg) {}

  Json Table(const TableLayout& t) const {
    addinrt::MemoryView v(memory_, {seg_, t.offset()});
    if (t.form != TableForm::kObject) return FieldValue(v, t.fields[0], 0);
    Json obj = ObjectOf(t.fields.size() + 1);
    for (const Field& f : t.fields) obj[std::string(f.name)] = FieldValue(v, f, 0);
    const Runs& runs = KeptRuns(t);
    if (!runs.empty()) {
      Json unnamed = Json::object();
      for (auto [off, len] : runs) {
        std::string hex;
        for (int i = 0; i < len; ++i) {
          char b[3];
          std::snprintf(b, sizeof b, "%02x", v.U8(off + i));
          hex += b;
        }
        unnamed[HexOffset(off)] = hex;
      }
      obj["unnamed"] = std::move(unnamed);
    }
    return obj;
  }

 private:
  Json FieldValue(const addinrt::MemoryView& v, const Field& f, int base) const {
    if (f.count == 0) return Element(v, f, base + f.offset);
    Json arr = Json::array();
    arr.get_ref<Json::array_t&>().reserve(static_cast<size_t>(f.count));
    for (int k = 0; k < f.count; ++k) {
      int at = base + f.offset + k * f.stride;
      if (f.type != T::kRecord) {
        arr.push_back(Element(v, f, at));
        continue;
      }
      Json rec = ObjectOf(f.record->fields.size() + 1);
      rec["index"] = k;
      for (const Field& sub : f.record->fields) rec[std::string(sub.name)] = FieldValue(v, sub, at);
      arr.push_back(std::move(rec));
    }
    return arr;
  }

  Json Element(const addinrt::MemoryView& v, const Field& f, int at) const {
    switch (f.type) {
      case T::kU8: return v.U8(at);
      case T::kChar: return pc98::SjisToUtf8(std::string(1, static_cast<char>(v.U8(at))));
      case T::kI16: return v.I16(at);
      case T::kU16: return v.U16(at);
      case T::kI32: return v.I32(at);
      case T::kReal: return RealValue(v.Real(at));
      case T::kText: return pc98::SjisToUtf8(v.Text(at, f.capacity));
      case T::kFarPtr: return v.Pointer(at).ToString();
      case T::kRecord: {
        Json rec = ObjectOf(f.record->fields.size());
        for (const Field& sub : f.record->fields) rec[std::string(sub.name)] = FieldValue(v, sub, at);
        return rec;
      }
    }
    return nullptr;
  }

  pc98::Memory& memory_;
  uint16_t seg_;
};

// ---- Paths ------------------------------------------------------------------------

struct Segment {
  std::string_view name;
  std::optional<int32_t> index;
};

std::optional<std::vector<Segment>> SplitPath(std::string_view path) {
  std::vector<Segment> out;
  size_t i = 0;
  while (true) {
    size_t start = i;
    while (i < path.size() && path[i] != '.' && path[i] != '[') ++i;
    Segment s{path.substr(start, i - start), std::nullopt};
    if (s.name.empty()) return std::nullopt;
    if (i < path.size() && path[i] == '[') {
      size_t close = path.find(']', i);
      if (close == std::string_view::npos) return std::nullopt;
      s.index = util::ReadInteger(path.substr(i + 1, close - i - 1), util::NumberDialect::kStateValue);
      if (!s.index) return std::nullopt;
      i = close + 1;
    }
    out.push_back(s);
    if (i == path.size()) return out;
    if (path[i] != '.') return std::nullopt;
    ++i;
  }
}

// The field a path names: its layout and where it lies in the segment.
struct Leaf {
  Field field{};
  uint32_t offset = 0;  // from the start of the data segment
  uint16_t bytes = 0;   // unnamed runs: their length
  bool unnamed = false;
};

util::Result<Leaf> Resolve(std::string_view path) {
  Leaf leaf;
  auto segs = SplitPath(path);
  if (!segs) return util::Status::Error("not a field path");
  const TableLayout* table = FindTable((*segs)[0].name);
  if (!table) return util::Status::Error("no table named \"" + std::string((*segs)[0].name) + "\"");
  uint32_t base = table->offset();
  std::span<const Field> fields = table->fields;
  size_t next = 0;  // segment to match against `fields`

  if (table->form == TableForm::kObject) {
    if ((*segs)[0].index) return util::Status::Error("the table is not an array");
    next = 1;
    if (segs->size() == 3 && (*segs)[1].name == "unnamed" && !(*segs)[1].index && !(*segs)[2].index) {
      for (auto [off, len] : UnnamedRuns(*table)) {
        if (HexOffset(off) == (*segs)[2].name) {
          leaf.unnamed = true;
          leaf.offset = base + off;
          leaf.bytes = len;
          return leaf;
        }
      }
      return util::Status::Error("no unnamed run starts at " + std::string((*segs)[2].name));
    }
  } else {
    // The table is its one field: the path's first segment names it.
    Segment first = (*segs)[0];
    first.name = fields[0].name;
    (*segs)[0] = first;
  }

  while (true) {
    if (next >= segs->size()) return util::Status::Error("names a record; add one of its fields");
    const Segment& s = (*segs)[next];
    auto f = std::find_if(fields.begin(), fields.end(), [&](const Field& x) { return x.name == s.name; });
    if (f == fields.end()) return util::Status::Error("no field named \"" + std::string(s.name) + "\"");
    uint32_t at = base + f->offset;
    if (f->count > 0) {
      // The data files' numbers are what a user gets wrong first.
      const std::string hint = (*segs)[0].name == "dataFileTable" && s.name == "entries"
                                   ? " (entries 1-20 are the data files, 0 is the template for new ones)"
                                   : "";
      if (!s.index) return util::Status::Error("an index [0-" + std::to_string(f->count - 1) + "] is needed" + hint);
      if (*s.index < 0 || *s.index >= f->count) {
        return util::Status::Error("index " + std::to_string(*s.index) + " is outside 0-" +
                                   std::to_string(f->count - 1) + hint);
      }
      at += static_cast<uint32_t>(*s.index) * f->stride;
    } else if (s.index) {
      return util::Status::Error("\"" + std::string(s.name) + "\" is not an array");
    }
    ++next;
    if (f->type == T::kRecord) {
      base = at;
      fields = f->record->fields;
      continue;
    }
    if (next != segs->size()) return util::Status::Error("\"" + std::string(s.name) + "\" has no fields");
    leaf.field = *f;
    leaf.offset = at;
    return leaf;
  }
}

// ---- Values -----------------------------------------------------------------------

util::Status WriteLeaf(addinrt::MemoryView v, const Leaf& leaf, std::string_view value) {
  if (leaf.unnamed) {
    if (value.size() % 2 != 0) return util::Status::Error("an even number of hex digits is needed");
    if (value.size() / 2 > leaf.bytes) {
      return util::Status::Error(std::to_string(value.size() / 2) + " bytes do not fit the run of " +
                                 std::to_string(leaf.bytes));
    }
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < value.size(); i += 2) {
      const std::optional<uint32_t> b = util::ReadHex(value.substr(i, 2), 2);
      if (!b) return util::Status::Error("not hex bytes");
      bytes.push_back(static_cast<uint8_t>(*b));
    }
    for (size_t i = 0; i < bytes.size(); ++i) v.SetU8(static_cast<int>(i), bytes[i]);
    return {};
  }
  const Field& f = leaf.field;
  auto integer = [&](long long lo, long long hi) -> std::optional<long long> {
    auto n = util::ReadInteger(value, util::NumberDialect::kStateValue);
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
  };
  auto range = [](long long lo, long long hi) {
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " is needed";
  };
  switch (f.type) {
    case T::kU8: {
      auto n = integer(0, 255);
      if (!n) return util::Status::Error(range(0, 255));
      v.SetU8(0, static_cast<uint8_t>(*n));
      return {};
    }
    case T::kI16: {
      auto n = integer(-32768, 32767);
      if (!n) return util::Status::Error(range(-32768, 32767));
      v.SetI16(0, static_cast<int16_t>(*n));
      return {};
    }
    case T::kU16: {
      auto n = integer(0, 65535);
      if (!n) return util::Status::Error(range(0, 65535));
      v.SetU16(0, static_cast<uint16_t>(*n));
      return {};
    }
    case T::kI32: {
      auto n = integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      if (!n)
        return util::Status::Error(range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      v.SetI32(0, static_cast<int32_t>(*n));
      return {};
    }
    case T::kReal: {
      auto r = util::ReadReal(value, util::NumberDialect::kStateValue);
      if (!r) return util::Status::Error("a number is needed");
      v.SetReal(0, *r);
      return {};
    }
    case T::kChar:
    case T::kText: {
      auto sj = util::Utf8ToCp932Exact(value);
      if (!sj) return util::Status::Error("the text has a character that Shift-JIS lacks");
      size_t cap = f.type == T::kChar ? 1 : f.capacity;
      if (f.type == T::kChar && sj->size() != 1) return util::Status::Error("one single-byte character is needed");
      if (sj->size() > cap) {
        return util::Status::Error("the text is " + std::to_string(sj->size()) +
                                   " bytes in Shift-JIS; the field holds " + std::to_string(cap));
      }
      if (f.type == T::kChar) {
        v.SetU8(0, static_cast<uint8_t>((*sj)[0]));
      } else {
        v.SetText(0, f.capacity, *sj);
      }
      return {};
    }
    case T::kFarPtr: {
      const size_t colon = value.find(':');
      const std::optional<uint32_t> seg = util::ReadHex(value.substr(0, colon), 4);
      const std::optional<uint32_t> off =
          colon == std::string_view::npos ? std::nullopt : util::ReadHex(value.substr(colon + 1), 4);
      if (!seg || !off) return util::Status::Error("a far pointer SSSS:OOOO in hex is needed");
      v.SetPointer(0, {static_cast<uint16_t>(*seg), static_cast<uint16_t>(*off)});
      return {};
    }
    case T::kRecord: break;
  }
  return util::Status::Error("cannot be set");
}

}  // namespace

std::vector<std::pair<uint16_t, uint16_t>> UnnamedRuns(const TableLayout& table) {
  std::vector<bool> covered(table.size, false);
  for (const Field& f : table.fields) Mark(covered, f, 0);
  std::vector<std::pair<uint16_t, uint16_t>> runs;
  for (size_t i = 0; i < covered.size();) {
    if (covered[i]) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < covered.size() && !covered[i]) ++i;
    runs.emplace_back(static_cast<uint16_t>(start), static_cast<uint16_t>(i - start));
  }
  return runs;
}

namespace {

// The dump is printed on a terminal. JSON escapes the C0 controls but
// lets DEL stand, which a host's text passes on as it is: it gets an
// escape too, the same value for a reader of JSON. Outside strings the
// dump holds no DEL.
std::string EscapeDel(std::string json) {
  for (size_t at = json.find('\x7F'); at != std::string::npos; at = json.find('\x7F', at)) {
    json.replace(at, 1, "\\u007f");
  }
  return json;
}

}  // namespace

std::string DumpStateJson(pc98::Memory& memory, uint16_t dataSeg) {
  Dumper d(memory, dataSeg);
  Json all = ObjectOf(StateTables().size());
  for (const TableLayout& t : StateTables()) all[std::string(t.key)] = d.Table(t);
  // Texts come from the host's bytes: a sequence that is not UTF-8 is shown
  // replaced rather than ending the dump.
  return EscapeDel(all.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
}

util::Status SetStateField(pc98::Memory& memory, uint16_t dataSeg, std::string_view assignment) {
  size_t eq = assignment.find('=');
  if (eq == std::string_view::npos) {
    return util::Status::Error(std::string(assignment) + ": PATH=VALUE expected");
  }
  std::string_view path = assignment.substr(0, eq);
  std::string_view value = assignment.substr(eq + 1);
  util::Result<Leaf> leaf = Resolve(path);
  if (!leaf.ok()) return leaf.status().Context(path);
  addinrt::MemoryView v(memory, {dataSeg, static_cast<uint16_t>(leaf->offset)});
  std::vector<uint8_t> before(kStateSize);
  memory.Read({dataSeg, 0}, before.data(), before.size());
  if (util::Status written = WriteLeaf(v, *leaf, value); !written.ok()) return written.Context(path);
  // A value that would make the state one kxhost refuses to load (another
  // signature or version) is put back.
  std::vector<uint8_t> after(kStateSize);
  memory.Read({dataSeg, 0}, after.data(), after.size());
  if (util::Status check = CheckStateImage(after); !check.ok()) {
    memory.Write({dataSeg, 0}, before.data(), before.size());
    return util::Status::Error("the state would no longer load: " + check.message()).Context(path);
  }
  return {};
}

}  // namespace state
