#pragma once
#include <ostream>

// Checks that every file the game loads exists under the asset folder and loads:
// images decode, sheets list their frames inside their atlas, particle files parse,
// fonts parse and cover every glyph of every text in every language, sounds decode,
// level tables read. Prints one line per problem and a summary; returns the number
// of problems.
int checkAssets(std::ostream& out);

// True when the asset folder (and overlay) hold none of the files the game loads: the
// folder is missing, empty or not an asset folder at all. Then one message says where
// it looked and how to build the assets, instead of a line for every file.
bool assetsMissing(std::ostream& out);
