// Copying 64 MiB a byte at a time through the machine's text files beside
// the same byte loop on C streams with 64 KiB buffers.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/scratch_dir.h"
#include "pc98/machine.h"
#include "pc98/text_file.h"

namespace {

constexpr size_t kSize = size_t{64} << 20;

const bench::ScratchDir& CopyDir() {
  static const bench::ScratchDir dir("textfile");
  static const bool written = [] {
    std::string chunk(1 << 20, '\0');
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(' ' + i % 90);
    std::ofstream out(dir / "SRC.DAT", std::ios::binary);
    for (size_t n = 0; n < kSize; n += chunk.size()) out << chunk;
    return true;
  }();
  (void)written;
  return dir;
}

void TextFileOurs(benchmark::State& state) {
  const bench::ScratchDir& dir = CopyDir();
  pc98::Machine machine;
  machine.files().MapDrive(0, dir.path());
  for (auto _ : state) {
    pc98::TextFile in(machine), out(machine);
    in.Assign("SRC.DAT");
    in.Reset();
    out.Assign("COPY.DAT");
    out.Rewrite();
    while (!in.Eof()) out.WriteChar(in.ReadChar());
    in.Close();
    out.Close();
  }
  if (machine.ioStatus().Take() != 0 || std::filesystem::file_size(dir / "COPY.DAT") != kSize)
    state.SkipWithError("the copy is not whole");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(TextFileOurs)->Name("textfile/ours")->Unit(benchmark::kMillisecond);

void TextFilePeer(benchmark::State& state) {
  const bench::ScratchDir& dir = CopyDir();
  for (auto _ : state) {
    std::FILE* in = std::fopen((dir / "SRC.DAT").c_str(), "rb");
    std::FILE* out = std::fopen((dir / "PLAIN.DAT").c_str(), "wb");
    std::setvbuf(in, nullptr, _IOFBF, 64 << 10);
    std::setvbuf(out, nullptr, _IOFBF, 64 << 10);
    for (int c; (c = std::getc(in)) != EOF;) std::putc(c, out);
    std::fclose(in);
    std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
BENCHMARK(TextFilePeer)->Name("textfile/peer")->Unit(benchmark::kMillisecond);

}  // namespace
