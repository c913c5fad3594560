// Translate(): parse, write, and keep the result for the next time the same
// SQL text comes by. The program builds most statements from a handful of
// skeletons, so a small least-recently-used cache catches nearly all of them.
#include <list>
#include <mutex>
#include <unordered_map>

#include "jet/sql.h"
#include "jet/sql_ast.h"
#include "jet/sql_parser.h"
#include "jet/sql_writer.h"

namespace jet {
namespace {

class TranslationCache {
 public:
  static constexpr size_t kCapacity = 2048;

  std::shared_ptr<const Translation> Find(std::string_view sql) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(std::string(sql));
    if (it == map_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
  }

  void Put(std::string_view sql, std::shared_ptr<const Translation> t) {
    std::lock_guard lock(mutex_);
    std::string key(sql);
    if (auto it = map_.find(key); it != map_.end()) {
      order_.splice(order_.begin(), order_, it->second);
      return;
    }
    order_.emplace_front(key, std::move(t));
    map_.emplace(std::move(key), order_.begin());
    if (order_.size() > kCapacity) {
      map_.erase(order_.back().first);
      order_.pop_back();
    }
  }

 private:
  using Entry = std::pair<std::string, std::shared_ptr<const Translation>>;
  std::mutex mutex_;
  std::list<Entry> order_;
  std::unordered_map<std::string, std::list<Entry>::iterator> map_;
};

TranslationCache& SqlTranslateCache() {
  static TranslationCache cache;
  return cache;
}

}  // namespace

namespace sql {
std::shared_ptr<const Translation> TranslateUncached(std::string_view jetSql) {
  auto t = std::make_shared<Translation>();
  std::unique_ptr<Statement> st = Parse(jetSql);
  WriteStatement(*st, *t);
  return t;
}
}  // namespace sql

std::shared_ptr<const Translation> Translate(std::string_view jetSql) {
  if (auto hit = SqlTranslateCache().Find(jetSql)) return hit;
  auto t = sql::TranslateUncached(jetSql);
  SqlTranslateCache().Put(jetSql, t);
  return t;
}

}  // namespace jet
