#pragma once
// Set-up faults that a tick meets (a missing team dictionary, rule-set row or configuration key)
// are logged once per process and kind, not every tick; the match's start check refuses such a
// match before it runs.
#include <string>
#include <string_view>

namespace Sim::Diagnostics {

// Writes message as an error line the first time key is seen; true when it wrote.
bool LogErrorOnce(std::string_view key, const std::string& message);
// Forgets the keys seen (tests).
void ResetLogOnce();

}  // namespace Sim::Diagnostics
