// report.html: one self-contained page of plots (Vega-Lite, bundled in) and tables for one set
// of games, or for two sets side by side with their differences.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunData.h"

namespace hexmerge::sim {

// The folder holding vega.min.js, vega-lite.min.js and vega-embed.min.js: the environment's
// HEXMERGE_SIM_REPORT_LIBS, else the build's own copy, else the installed one. Empty when none
// holds all three.
std::string FindReportLibraries();

// `comparison`: null for one set, else the lines of the comparison (see Compare.h).
bool WriteReport(const std::string& path, const std::vector<RunData>& runs,
                 const nlohmann::json& comparison, std::string* error);

}  // namespace hexmerge::sim
