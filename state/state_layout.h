#ifndef STATE_STATE_LAYOUT_H_
#define STATE_STATE_LAYOUT_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "addinrt/host_area.h"

namespace state {

// The named fields of the host's tables, as `dump` prints them and `set`
// changes them. Offsets are from the start of the table or record.
enum class FieldType {
  kU8,
  kChar,
  kI16,
  kU16,
  kI32,
  kReal,
  kText,    // length byte and `capacity` bytes
  kFarPtr,  // offset word, then segment word
  kRecord,  // a nested record (`record`)
};

struct RecordLayout;

struct Field {
  std::string_view name;
  FieldType type;
  uint16_t offset;
  uint16_t capacity = 0;                 // kText only
  uint16_t count = 0;                    // 0: one value; n: an array of n values
  uint16_t stride = 0;                   // bytes from one array element to the next
  const RecordLayout* record = nullptr;  // kRecord only
};

struct RecordLayout {
  uint16_t size;
  std::span<const Field> fields;
};

// How a table appears in the JSON dump: an object of its fields, the bare
// array of its one record array, or the bare value of its one field.
enum class TableForm { kObject, kArray, kValue };

struct TableLayout {
  std::string_view key;
  addinrt::HostPointer pointer;
  uint16_t size;
  TableForm form;
  std::span<const Field> fields;
  uint16_t offset() const { return addinrt::HostOffset(pointer); }
};

// Bytes one value of the field takes (one element of an array).
uint16_t FieldSize(const Field& f);

// Every table the dump shows, in the dump's order.
std::span<const TableLayout> StateTables();
const TableLayout* FindTable(std::string_view key);

}  // namespace state

#endif  // STATE_STATE_LAYOUT_H_
