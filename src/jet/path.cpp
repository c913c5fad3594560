// Case-insensitive lookup of file paths. A component that exists as written
// costs one stat(); only a component spelled in another case costs a scan of
// its folder, and the answers are remembered (and checked again on use).
#include "jet/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "jet/names.h"

namespace jet {
namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  if (dir.back() == '/') return dir + std::string(name);
  return dir + "/" + std::string(name);
}

// The entry of `dir` that matches `name` without regard to case; the first in
// byte order when several do, so the answer doesn't depend on readdir order.
std::optional<std::string> MatchInDir(const std::string& dir, std::string_view name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    if (EqualsNoCase(e->d_name, name)) found.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end());
}

// Walks the components of a normalized path, matching each without case.
std::optional<std::string> Walk(const std::string& norm) {
  std::string cur = norm.starts_with('/') ? "/" : "";
  size_t i = 0;
  while (i <= norm.size()) {
    size_t j = norm.find('/', i);
    if (j == std::string::npos) j = norm.size();
    std::string_view comp(norm.data() + i, j - i);
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    std::string exact = Join(cur, comp);
    if (comp == ".." || Exists(exact)) {
      cur = std::move(exact);
      continue;
    }
    auto entry = MatchInDir(cur, comp);
    if (!entry) return std::nullopt;
    cur = Join(cur, *entry);
  }
  if (cur.empty()) cur = ".";
  return cur;
}

std::mutex gMutex;
std::unordered_map<std::string, std::string> gResolved;  // normalized -> found

}  // namespace

std::string NormalizePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  if (out.size() >= 2 && out[1] == ':' &&
      ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'))) {
    out.erase(0, 2);
    if (out.empty() || out[0] != '/') out.insert(out.begin(), '/');
  }
  return out;
}

std::optional<std::string> FindPath(std::string_view path) {
  std::string norm = NormalizePath(path);
  if (norm.empty()) return std::nullopt;
  if (Exists(norm)) return norm;
  {
    std::lock_guard lock(gMutex);
    auto it = gResolved.find(norm);
    if (it != gResolved.end()) {
      if (Exists(it->second)) return it->second;
      gResolved.erase(it);
    }
  }
  auto found = Walk(norm);
  if (found) {
    std::lock_guard lock(gMutex);
    if (gResolved.size() > 4096) gResolved.clear();
    gResolved[norm] = *found;
  }
  return found;
}

std::optional<std::string> ResolveNewPath(std::string_view path) {
  std::string norm = NormalizePath(path);
  while (norm.size() > 1 && norm.back() == '/') norm.pop_back();
  if (norm.empty() || norm == "/") return std::nullopt;
  if (Exists(norm)) return norm;
  size_t slash = norm.rfind('/');
  std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : norm.substr(0, slash));
  std::string name = slash == std::string::npos ? norm : norm.substr(slash + 1);
  auto folder = FindPath(dir);
  if (!folder) return std::nullopt;
  struct stat st;
  if (::stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  if (auto entry = MatchInDir(*folder, name)) return Join(*folder, *entry);
  return Join(*folder, name);
}

}  // namespace jet
