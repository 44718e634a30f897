#include "host/demo.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "pc98/key_script.h"
#include "pc98/memory.h"
#include "pc98/sjis.h"
#include "state/host_segment.h"
#include "state/state_file.h"
#include "util/data_file_lines.h"
#include "util/number_syntax.h"
#include "util/safe_file.h"
#include "util/whole_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStateName = "KURVEX.STA";

// A quadratic fit as the host's fitting would leave it.
const std::vector<std::string> kFitPreset = {
    "fitResult.fitKind=2",
    "fitResult.coefficientCount=3",
    "fitResult.coefficients[0]=0.5",
    "fitResult.coefficients[1]=-1.25",
    "fitResult.coefficients[2]=0.75",
    "fitResult.correlation=0.9876",
};

// The tables as a life left them, read from the state file.
class SavedState {
 public:
  bool Load(const fs::path& file) {
    util::Result<state::StateImage> load = state::LoadStateFile(file);
    if (!load.ok() || !*load) return false;
    state::HostSegment(memory_, kSeg).LoadImage(**load);
    return true;
  }
  state::HostSegment segment() { return state::HostSegment(memory_, kSeg); }

 private:
  static constexpr uint16_t kSeg = 0x1000;
  pc98::Memory memory_;
};

std::string Utf8(const std::string& sjis) { return pc98::SjisToUtf8(sjis); }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TourStep {
  const char* addIn;
  const char* what;
  const char* keys;
  // What the step left, given the tables before and after it.
  std::function<std::string(state::HostSegment before, state::HostSegment after, const fs::path& dir)> result;
};

// The data files from entry `from` on.
std::string FilesFrom(state::HostSegment after, int from) {
  std::string s;
  for (int k = from; k <= after.dataFileTable().count(); ++k) {
    addinrt::DataFileEntryView e = after.dataFileTable().entry(k);
    s += (s.empty() ? "" : ", ") + Utf8(e.path());
    if (!e.legend().empty()) s += " \"" + Utf8(e.legend()) + "\"";
  }
  return s;
}

std::string NewFiles(state::HostSegment before, state::HostSegment after) {
  std::string s = FilesFrom(after, before.dataFileTable().count() + 1);
  return "data files " + std::to_string(after.dataFileTable().count()) + (s.empty() ? "" : " (new: " + s + ")");
}

const std::vector<TourStep>& Tour() {
  static const std::vector<TourStep> steps = {
      {"FFT", "FFT of NOISE.DAT (column 2, real, range 1)",
       // The input file through the selector (mask N*.DAT), real part in
       // column 2, range 1, real data, execute.
       "<HOME><CR><S-HOME>N*.DAT<CR><CR><DOWN><DOWN><CR><S-HOME>2<CR>"
       "<DOWN><DOWN><CR>1<CR><DOWN><DOWN><DOWN><DOWN><CR><DOWN><CR>",
       [](state::HostSegment before, state::HostSegment after, const fs::path& dir) {
         int line = StrongestLine(ReadFile(dir / "$FFT$.DAT"));
         return "strongest line " + std::to_string(line) + " (the 16 Hz sine); " + NewFiles(before, after);
       }},
      {"CALC", "CALC with the function of the fit result", "<UP><UP><UP><CR><CR><DOWN><DOWN><DOWN><CR>",
       [](state::HostSegment before, state::HostSegment after, const fs::path&) {
         addinrt::DataFileTableView t = after.dataFileTable();
         std::string y = t.count() > 0 ? Utf8(t.entry(t.count()).yExpression()) : "";
         return "Y=" + y + "; " + NewFiles(before, after);
       }},
      {"FITLEGEND", "FITLEGEND puts the fit into a legend string", "<CR><CR>",
       [](state::HostSegment, state::HostSegment after, const fs::path&) {
         addinrt::LegendStringTableView t = after.legendStringTable();
         for (int k = 20; k >= 1; --k) {
           std::string text = t.entry(k).stringText();
           if (!text.empty()) return "legend string " + std::to_string(k) + ": " + Utf8(text);
         }
         return std::string("no legend string");
       }},
      {"PRMCONV", "PRMCONV loads SAMPLE53.DPM", "<S-HOME>SAMPLE53.DPM<CR>Y",
       [](state::HostSegment, state::HostSegment after, const fs::path& dir) {
         // The parameter file replaces the whole plot setup.
         return std::string(fs::exists(dir / "COSINE.DAT") ? "COSINE.DAT extracted; " : "") + "data files " +
                std::to_string(after.dataFileTable().count()) + ": " + FilesFrom(after, 1);
       }},
  };
  return steps;
}

}  // namespace

util::Result<DemoFolder> MakeDemoFolder(const fs::path& samples, const fs::path& parent) {
  DemoFolder f;
  std::error_code ec;
  if (!fs::is_directory(samples, ec)) {
    return util::Status::Error("no samples in " + samples.string());
  }
  for (int n = 1; n < 1000 && f.dir.empty(); ++n) {
    fs::path dir = parent / (n == 1 ? std::string("kx-demo") : "kx-demo-" + std::to_string(n));
    if (fs::exists(dir, ec)) continue;
    if (!fs::create_directory(dir, ec)) {
      if (ec) {
        return util::Status::Error("cannot make " + dir.string() + ": " + ec.message());
      }
      continue;  // made by someone else just now
    }
    f.dir = dir;
  }
  if (f.dir.empty()) {
    return util::Status::Error("no free kx-demo folder name in " + parent.string());
  }
  for (const fs::directory_entry& e : fs::directory_iterator(samples, ec)) {
    if (!e.is_regular_file()) continue;
    const std::optional<std::string> bytes = util::ReadWholeFile(e.path());
    if (!bytes) return util::Status::Error("cannot read " + e.path().string());
    const fs::path to = f.dir / e.path().filename();
    if (util::Status copied = util::WriteFileSafely(to, *bytes); !copied.ok()) {
      return copied.Context("cannot write " + to.string());
    }
  }
  if (ec) {
    return util::Status::Error("cannot read " + samples.string() + ": " + ec.message());
  }
  f.state = f.dir / kStateName;
  HostSetup setup = DemoSetup(f);
  // The two data files listed, so that Plot draws them at once.
  setup.commands = {SetCommand{kFitPreset}};
  for (const auto& [path, legend] : {std::pair{"A:\\NOISE.DAT", "noise"}, {"A:\\SINE.DAT", "sine"}}) {
    AddCommand add;
    add.typedPath = path;
    add.legend = legend;
    setup.commands.push_back(add);
  }
  std::ostringstream out;
  if (const HostEnd end = RunHost(setup, {}, out); !end.failure.ok()) return end.failure;
  return f;
}

HostSetup DemoSetup(const DemoFolder& folder) {
  HostSetup s;
  s.drives.emplace_back('A', folder.dir);
  s.statePath = folder.state;
  return s;
}

util::Status RunDemoTour(const DemoFolder& folder, std::ostream& out) {
  SavedState before, after;
  if (!before.Load(folder.state)) return util::Status::Error("demo: no state in " + folder.state.string());
  int step = 0;
  for (const TourStep& t : Tour()) {
    ++step;
    HostSetup setup = DemoSetup(folder);
    RunCommand run;
    run.name = t.addIn;
    pc98::KeyScript keys = pc98::ParseKeyScript(t.keys, pc98::kNormalScreen);
    run.script = keys.value();
    setup.commands = {run};
    std::ostringstream quiet;
    const HostEnd end = RunHost(setup, {}, quiet);
    util::Status failed = end.failure;
    if (failed.ok() && !after.Load(folder.state)) {
      failed = util::Status::Error("demo: no state in " + folder.state.string() + " after " + t.addIn);
    }
    if (!failed.ok()) {
      out << step << ". " << t.what << ": failed\n";
      return failed;
    }
    out << step << ". " << t.what << ": exit code " << end.status << "; "
        << t.result(before.segment(), after.segment(), folder.dir) << "\n";
    before.Load(folder.state);
  }
  return {};
}

int StrongestLine(const std::string& fftFile) {
  // The spectrum read as the data file it is: "(re, im)" lines after a
  // head line that holds no number.
  std::vector<double> magnitude;
  std::string lineScratch, fieldScratch;
  const auto value = [&](std::string_view field) {
    return util::ReadReal(util::NormaliseField(field, fieldScratch), util::NumberDialect::kDataField);
  };
  for (std::string_view rest = fftFile; !rest.empty() && rest[0] != util::kDataFileEnd;) {
    const util::DataLineSpan span = util::FindDataLine(rest);
    rest.remove_prefix(span.next);
    util::FieldScanner fields(util::KeepDataLine(span.raw, lineScratch));
    const std::optional<double> re = value(fields.Next());
    const std::optional<double> im = value(fields.Next());
    if (re && im) magnitude.push_back(std::hypot(*re, *im));
  }
  int best = -1;
  for (size_t k = 1; k < magnitude.size() / 2; ++k) {
    if (best < 0 || magnitude[k] > magnitude[static_cast<size_t>(best)]) best = static_cast<int>(k);
  }
  return best;
}

}  // namespace host
