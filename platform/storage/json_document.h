// Defensive parsing of the JSON files the platform keeps in the data folder.
//
// Those files may be edited by hand, cut short by a full disk or come from another program, so
// parsing never throws: a text that is not one well-formed JSON document, or that nests deeper than
// the bound, gives false and a short problem text with the place in the text.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// Whether arrays and objects outside strings nest at most `limit` deep in `text`; if not, `where` is the
// byte that goes past it. A cheap scan before parsing keeps a hostile file from building a tree that
// later code (copies, comparisons, dumps) would walk recursively.
bool JsonDepthWithin(std::string_view text, int limit, std::size_t& where);

// Parses `text` into `out`. On failure `out` is left null and `problem` says what and where.
bool ParseJsonDocument(std::string_view text, nlohmann::json& out, std::string& problem, int maxDepth = 64);

}  // namespace platform
