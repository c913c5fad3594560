// The palveron program: plays the host console and starts the add-in.
//
//   palveron --demo DIR [--demo-size small|large] [--demo-seed N]
//       makes a demo site in DIR first, unless DIR already holds one.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "admin/demo.h"

namespace {

struct Options {
  std::optional<std::filesystem::path> demo;  // --demo
  std::optional<host::DemoSize> demoSize;     // --demo-size
  std::optional<uint64_t> demoSeed;           // --demo-seed
};

constexpr const char* kUsage =
    "usage: palveron [--demo DIR [--demo-size small|large] [--demo-seed N]]\n";

// Reads the command line into `o`; the reason when it cannot.
std::optional<std::string> ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The option's value, when it takes one.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needs = [&](const char* what) { return std::string(arg) + " needs " + what; };
    if (arg == "--demo") {
      if (!value || !*value) return needs("a folder");
      o.demo = value;
      ++i;
    } else if (arg == "--demo-size") {
      if (!value || !(o.demoSize = host::ParseDemoSize(value))) return needs("small or large");
      ++i;
    } else if (arg == "--demo-seed") {
      uint64_t seed = 0;
      const std::string_view v = value ? value : "";
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (v.empty() || ec != std::errc() || end != v.data() + v.size())
        return needs("a whole number");
      o.demoSeed = seed;
      ++i;
    } else {
      return "unknown argument \"" + std::string(arg) + "\"";
    }
  }
  if (!o.demo && (o.demoSize || o.demoSeed)) return "--demo-size and --demo-seed go with --demo";
  return std::nullopt;
}

// Makes the demo site unless the folder holds one; says where it is.
void PrepareDemoSite(const Options& o) {
  const std::filesystem::path folder = std::filesystem::absolute(*o.demo).lexically_normal();
  if (host::DemoSiteExists(folder)) {
    std::printf("Demo site: %s\n", folder.c_str());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  const host::DemoSite site =
      admin::MakeDemoSite(folder, o.demoSize.value_or(host::DemoSize::Small),
                          o.demoSeed.value_or(host::kDefaultDemoSeed));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const host::DemoSummary& s = site.summary;
  std::printf(
      "Demo site created in %s (%.1f s): %ld items, %ld tasks, %ld routines, "
      "%ld open work orders, %ld in history.\n",
      site.folder.c_str(), seconds, s.items, s.tasks, s.routines, s.openWorkOrders,
      s.historyOrders);
  std::printf("Its profile: %s\n", site.profilePath.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const std::optional<std::string> error = ParseArgs(argc, argv, options)) {
    std::fprintf(stderr, "palveron: %s\n%s", error->c_str(), kUsage);
    return 2;
  }
  if (options.demo) {
    try {
      PrepareDemoSite(options);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "palveron: %s\n", e.what());
      return 1;
    }
  }
  std::puts("Palveron cannot start yet: its start-up sequence is not built.");
  return 0;
}
