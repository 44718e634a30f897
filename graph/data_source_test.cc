#include "graph/data_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "graph/plot_data.h"
#include "testing/temp_folder.h"

namespace graph {
namespace {

namespace fs = std::filesystem;

class Count : public PointSink {
 public:
  void Take(std::span<const PlotPoint> points) override { n += points.size(); }
  size_t n = 0;
};

class DataSourceTest : public ::testing::Test {
 protected:
  kxtest::TempFolder temp_{"source"};
  const fs::path dir_ = temp_.path();
};

TEST_F(DataSourceTest, WhatCannotBeOpenedSaysWhy) {
  ASSERT_EQ(::mkfifo((dir_ / "PIPE").c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {
      {dir_ / "NONE.DAT", "cannot be read: No such file or directory"},
      {dir_, "cannot be read: Is a directory"},
      {dir_ / "PIPE", "cannot be read: not a regular file"},  // and no wait for a writer
  };
  for (const auto& c : cases) {
    const util::Result<DataSource> opened = DataSource::Open(c.path);
    EXPECT_EQ(opened.error(), c.error) << c.path;
  }
}

TEST_F(DataSourceTest, AFileCutShortWhileItIsReadIsAnErrorNotASignal) {
  // The size is taken when the file is opened; one that is shorter when
  // its bytes are read has changed under the reader.
  std::string file;
  for (int i = 0; i < 1000000; ++i) file += std::to_string(i) + " 1\n";  // 9 MB: parts
  const fs::path path = dir_ / "CUT.DAT";
  std::ofstream(path, std::ios::binary) << file;
  util::Result<DataSource> source = DataSource::Open(path);
  ASSERT_TRUE(source.ok()) << source.error();
  EXPECT_EQ(source->size(), file.size());
  fs::resize_file(path, file.size() / 3);

  for (int threads : {1, 4}) {
    ReadControl control;
    control.threads = threads;
    const StreamOutcome read = StreamPlotData(
        *source, PlotRequest{}, [] { return std::make_unique<Count>(); }, control);
    EXPECT_EQ(read.failed.message(), "changed while it was read") << threads;
    EXPECT_TRUE(read.parts.empty());
  }
  // What was added after the open is not read.
  fs::resize_file(path, 0);
  std::ofstream(path, std::ios::binary) << "1 2\n3 4\n";
  source = DataSource::Open(path);
  ASSERT_TRUE(source.ok());
  std::ofstream(path, std::ios::binary | std::ios::app) << "5 6\n";
  const StreamOutcome read = StreamPlotData(*source, PlotRequest{}, [] { return std::make_unique<Count>(); });
  ASSERT_TRUE(read.failed.ok()) << read.failed.message();
  EXPECT_EQ(read.counts.points, 2);
}

}  // namespace
}  // namespace graph
