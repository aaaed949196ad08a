// The shape of every table, element by element, and the settings the rules make idle: faults
// the game reads past without a word.
#pragma once

#include <string>
#include <vector>

namespace hexmerge::sim {

// Findings lines that start with this are warnings: worth knowing, but no fault.
inline constexpr const char* kWarningPrefix = "warning: ";

// Unknown elements and attributes (with the nearest known name), a piece listed twice in one
// weight tier, and chances outside [0, 1], in the tables of the loaded resources.
void CheckTableSchemas(std::vector<std::string>& findings);

// Warnings for settings that change nothing while the step counter is held at its maximum.
void CheckSettingsWithoutEffect(std::vector<std::string>& findings);

// The edit distance of two names, a swap of neighbouring letters counting as one edit; letters
// are compared without case.
int NameDistance(const std::string& a, const std::string& b);

}  // namespace hexmerge::sim
