// Names as users and sites write them, with the characters that a joined
// text or a quoted SQL text could take for its own: the middle dot that the
// windows show between fields (a Catalan spelling), a bar, quotes, and
// letters of other scripts.
#pragma once

namespace test {

inline constexpr const char* kNamesOfAnyCharacters[] = {
    "JOAN COL·LELL", "PIPE|FITTER", "O'NEIL", "SAY \"WHEN\"", "ØRSTED", "Łukasz", "ПЕТРОВ", "山田",
};

}  // namespace test
