// Batch text through the batch reader and its checks, the whole before a
// line runs: no crash, a refusal is one line that names its line and
// passes nothing on that acts on a terminal, and every line reads alike
// alone and among the others (the lines share one grammar).

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "fuzz/text_checks.h"
#include "host/batch_reader.h"

namespace fuzz {
namespace {

// The lines of a batch as the reader splits them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  }
  return lines;
}

}  // namespace

util::Status BatchLinesTarget(Input input) {
  using util::Status;
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  const pc98::ScreenGeometry& g = pc98::kNormalScreen;
  const std::vector<std::string_view> lines = SplitLines(text);
  // One reader for every input, as kxhost has one for every line.
  static host::BatchReader reader;
  const util::Result<host::Batch> batch = reader.Read(text, g);
  if (!batch.ok()) {
    const std::string& why = batch.error();
    if (Status bad = CheckTerminalText(why, false); !bad.ok()) return bad.Context("the refusal");
    const std::string head = "batch line ";
    if (why.rfind(head, 0) != 0) return Status::Error("the refusal names no line: " + why);
    size_t end = head.size();
    while (end < why.size() && why[end] >= '0' && why[end] <= '9') ++end;
    const size_t number = std::stoul("0" + why.substr(head.size(), end - head.size()));
    if (number < 1 || number > lines.size() || why.compare(end, 2, ": ") != 0) {
      return Status::Error("the refusal names line " + std::to_string(number) + " of " + std::to_string(lines.size()));
    }
    // The same line alone is refused for the same reason.
    const util::Result<host::Batch> alone = reader.Read(lines[number - 1], g);
    if (alone.ok() || alone.error() != "batch line 1" + why.substr(end)) {
      return Status::Error("line " + std::to_string(number) +
                           " alone: " + (alone.ok() ? std::string("accepted") : alone.error()));
    }
    return {};
  }
  const host::Batch& b = *batch;
  if (b.lines.size() != b.commands.size() || !std::is_sorted(b.lines.begin(), b.lines.end()) ||
      std::adjacent_find(b.lines.begin(), b.lines.end()) != b.lines.end() ||
      (!b.lines.empty() && (b.lines.front() < 1 || static_cast<size_t>(b.lines.back()) > lines.size()))) {
    return Status::Error("the commands' lines do not match the batch's");
  }
  // Each line alone gives the command of its kind: nothing of one line
  // reaches the next.
  for (size_t k = 0; k < b.commands.size(); ++k) {
    const util::Result<host::Batch> alone = reader.Read(lines[static_cast<size_t>(b.lines[k]) - 1], g);
    if (!alone.ok() || alone->commands.size() != 1 || alone->commands[0].index() != b.commands[k].index()) {
      return Status::Error("line " + std::to_string(b.lines[k]) + " reads otherwise alone");
    }
  }
  return {};
}

}  // namespace fuzz
