// The Jet SQL parser: text to syntax tree. Internal to the translator.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace jet::sql {

struct Statement;

// Parses one Jet statement (a trailing ";" is allowed). Throws jet::Error
// with DAO's number and description for what Jet would refuse.
std::unique_ptr<Statement> Parse(std::string_view text);

// The text with the value of every "PWD=" of a connect string masked, for
// error descriptions.
std::string RedactPasswords(std::string_view text);

}  // namespace jet::sql
