// The conditions of a WHERE clause and their parameters.
#include "jet/where.h"

#include <cctype>
#include <stdexcept>

#include "jet/names.h"

namespace jet {

namespace {

bool WordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether the text holds OR as a word outside quotes, so that it needs
// parentheses beside other conditions.
bool HasOr(std::string_view text) {
  char quote = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (i + 2 <= text.size() && EqualsNoCase(text.substr(i, 2), "or") &&
        (i == 0 || !WordChar(text[i - 1])) && (i + 2 == text.size() || !WordChar(text[i + 2]))) {
      return true;
    }
  }
  return false;
}

bool EndsWithWord(std::string_view text, std::string_view word) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (text.size() < word.size() || !EqualsNoCase(text.substr(text.size() - word.size()), word))
    return false;
  return text.size() == word.size() || !WordChar(text[text.size() - word.size() - 1]);
}

}  // namespace

Where& Where::Add(Joiner joiner, std::string condition, jet::Params params) {
  if (joiner == kAnd && HasOr(condition)) condition = "(" + condition + ")";
  return Append(joiner, condition, std::move(params));
}

Where& Where::Append(Joiner joiner, const std::string& text, jet::Params params) {
  if (!empty()) {
    // The second condition sets the way; a mix would hang on precedence.
    if (joiner_ != kNone && joiner_ != joiner)
      throw std::logic_error("jet::Where joins its conditions one way; group the others");
    joiner_ = joiner;
    conditions_ += joiner == kAnd ? " AND " : " OR ";
  }
  conditions_ += text;
  for (vb::Variant& v : params) params_.push_back(std::move(v));
  return *this;
}

Where& Where::AddList(Joiner joiner, std::string columnIn, jet::Params members) {
  if (!EndsWithWord(columnIn, "in"))
    throw std::logic_error("jet::Where: a list goes with \"<column> in\": " + columnIn);
  if (members.empty()) {
    // "in ()" is no SQL: an empty list matches nothing, or everything after NOT.
    std::string_view head = columnIn;
    head = head.substr(0, head.find_last_not_of(" \t") + 1);
    head.remove_suffix(2);  // "in"
    const bool negated = EndsWithWord(head, "not");
    return Add(joiner, negated ? "1 = 1" : "1 = 0", {});
  }
  std::string marks;
  for (size_t i = 0; i < members.size(); ++i) marks += i ? ", ?" : "?";
  while (!columnIn.empty() && std::isspace(static_cast<unsigned char>(columnIn.back())))
    columnIn.pop_back();
  return Add(joiner, columnIn + " (" + marks + ")", std::move(members));
}

Where& Where::AddGroup(Joiner joiner, const Where& group) {
  if (group.empty()) return *this;
  return Append(joiner, "(" + group.conditions_ + ")", group.params_);
}

std::string Where::Sql() const {
  return empty() ? std::string() : " WHERE " + conditions_;
}

}  // namespace jet
