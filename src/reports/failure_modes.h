// How often each failure mode and each root cause was recorded on closed
// work orders, most frequent first: for all closed orders, one item, a
// range of closing dates, or one item within a range.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 58 to 65.
void InstallFailureModes(core::Program& p);

}  // namespace reports
