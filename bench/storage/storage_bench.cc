// Measures what one storage request costs the handler, with 100 and with
// 10,000 items of 100 bytes in the storage directory: the median of many
// requests of each kind, timed one by one. Writes overwrite existing items,
// so the number of items stays put. Log output is dropped.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/message_handlers/local_storage_message_handler.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kFewItems = 100;
constexpr int kManyItems = 10000;
constexpr size_t kValueBytes = 100;
constexpr double kTargetRatio = 1.5;
// Writes force two syncs each, so fewer of them.
constexpr int kWriteRuns = 200;
constexpr int kOtherRuns = 2000;

class DiscardingCallback : public engine::MessageRouterBrowserSide::Callback {
 public:
  void Success(std::string) override {}
  void Failure(int error_code, const std::string& message) override {
    std::fprintf(stderr, "storage_bench: request failed: %d %s\n", error_code,
                 message.c_str());
    std::exit(1);
  }
};

std::string KeyName(int index) { return "item-" + std::to_string(index); }

std::string Value(std::mt19937& generator) {
  std::string value(kValueBytes, ' ');
  for (char& c : value) c = static_cast<char>('a' + generator() % 26);
  return value;
}

double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Median microseconds of `runs` requests; `request` gives the i-th text.
double MedianCost(engine::MessageRouterBrowserSide::Handler& handler, int runs,
                  const std::function<std::string(int)>& request) {
  auto callback = engine::MakeRef<DiscardingCallback>();
  std::vector<double> samples;
  for (int i = 0; i < runs; ++i) {
    const std::string text = request(i);
    const Clock::time_point start = Clock::now();
    handler.OnQuery(nullptr, nullptr, i, text, false, callback);
    samples.push_back(Microseconds(Clock::now() - start).count());
  }
  return Median(samples);
}

// Median microseconds per request kind with `items` items stored.
std::map<std::string, double> Measure(int items) {
  std::string pattern = (fs::temp_directory_path() / "storage-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) {
    std::perror("storage_bench: mkdtemp");
    std::exit(1);
  }
  const fs::path directory = pattern;
  std::mt19937 generator(items);
  for (int i = 0; i < items; ++i) {
    std::ofstream(directory / KeyName(i), std::ios::binary) << Value(generator);
  }

  std::map<std::string, double> costs;
  {
    kiosk::LocalStorageMessageHandler storage(directory.string());
    // Driven as the router drives it.
    engine::MessageRouterBrowserSide::Handler& handler = storage;
    auto any_key = [&] { return KeyName(generator() % items); };
    costs["getItem"] = MedianCost(handler, kOtherRuns, [&](int) {
      return "storage.getItem:\"" + any_key() + "\"";
    });
    costs["key"] = MedianCost(handler, kOtherRuns, [&](int) {
      return "storage.key:" + std::to_string(generator() % items);
    });
    costs["length"] =
        MedianCost(handler, kOtherRuns, [](int) { return "storage.length"; });
    costs["setItem"] = MedianCost(handler, kWriteRuns, [&](int) {
      return "storage.setItem:{\"key\":\"" + any_key() + "\",\"value\":\"" +
             Value(generator) + "\"}";
    });
    // A write renames a file into the directory, so the next request that
    // needs the key list lists the directory again.
    auto callback = engine::MakeRef<DiscardingCallback>();
    std::vector<double> samples;
    for (int i = 0; i < kWriteRuns / 4; ++i) {
      const std::string write = "storage.setItem:{\"key\":\"" + any_key() +
                                "\",\"value\":\"" + Value(generator) + "\"}";
      handler.OnQuery(nullptr, nullptr, i, write, false, callback);
      const Clock::time_point start = Clock::now();
      handler.OnQuery(nullptr, nullptr, i, "storage.length", false, callback);
      samples.push_back(Microseconds(Clock::now() - start).count());
    }
    costs["length after a write"] = Median(samples);
  }
  fs::remove_all(directory);
  return costs;
}

}  // namespace

int main() {
  engine::StartThreads();
  engine::SetLogHandlerForTesting(
      [](engine::LogSeverity, const std::string&, int, const std::string&) {});
  const std::map<std::string, double> few = Measure(kFewItems);
  const std::map<std::string, double> many = Measure(kManyItems);
  engine::SetLogHandlerForTesting(nullptr);
  engine::StopThreads();

  std::printf("storage request, median us  %8d items %8d items   ratio\n",
              kFewItems, kManyItems);
  for (const char* kind : {"setItem", "getItem", "key", "length"}) {
    const double ratio = many.at(kind) / few.at(kind);
    std::printf("  %-24s %14.1f %14.1f %7.2f  (target <= %.1f: %s)\n", kind,
                few.at(kind), many.at(kind), ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "MISSED");
  }
  const char* relist = "length after a write";
  std::printf("  %-24s %14.1f %14.1f %7.2f  (lists the directory; no target)\n",
              relist, few.at(relist), many.at(relist),
              many.at(relist) / few.at(relist));
  return 0;
}
