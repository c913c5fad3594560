// The client-specific accountability reports: figures of hours logged,
// orders closed, time worked against estimates, open, late and over-run
// orders and hours still available, for a picked range, each figure
// covering the task types that its preference variable lists.
#pragma once

namespace core {
class Program;
}

namespace reports {

// Registers the bodies of codes 701, 702 and 703.
void InstallAccountability(core::Program& p);

}  // namespace reports
